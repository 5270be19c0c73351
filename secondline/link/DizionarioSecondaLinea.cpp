#include "secondline/link/DizionarioSecondaLinea.h"

#include "secondline/link/ModGlobFunct.h"

std::optional<size_t> MarcatoreDizionario(const std::vector<std::string>& voci, std::string_view marcatore) {
  for (size_t i = 0; i < voci.size(); ++i) {
    if (ModGlobFunct::Rifila(voci[i], " \t\r") == marcatore) return i;
  }
  return std::nullopt;
}

bool RigaMarcatore(std::string_view voce) {
  const std::string_view r = ModGlobFunct::Rifila(voce, " \t\r");
  return r.size() >= 2 && r.front() == '[' && r.back() == ']';
}

const std::string* VoceSezione(const std::vector<std::string>& voci, size_t marcatore, size_t k) {
  if (k == 0) return nullptr;
  for (size_t i = marcatore + 1; i <= marcatore + k; ++i)
    if (i >= voci.size() || RigaMarcatore(voci[i])) return nullptr;
  return &voci[marcatore + k];
}
