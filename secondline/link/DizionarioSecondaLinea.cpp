#include "secondline/link/DizionarioSecondaLinea.h"

#include "secondline/link/ModGlobFunct.h"

std::optional<size_t> MarcatoreDizionario(const std::vector<std::string>& voci, std::string_view marcatore) {
  for (size_t i = 0; i < voci.size(); ++i) {
    if (ModGlobFunct::Rifila(voci[i], " \t\r") == marcatore) return i;
  }
  return std::nullopt;
}
