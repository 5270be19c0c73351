#include "secondline/files/SezioneDizionario.h"

#include "secondline/link/ModGlobFunct.h"

namespace SezioneDizionario {

std::vector<std::string> Testi(const ContestoSecondaLinea& c, std::string_view marcatore, size_t n) {
  std::vector<std::string> t(n);
  const auto& righe = c.Dizionario.TestiDizionario;
  if (const auto m = Marcatore(righe, marcatore))
    for (size_t k = 0; k < n && *m + 1 + k < righe.size(); ++k) t[k] = righe[*m + 1 + k];
  return t;
}

std::optional<size_t> Marcatore(const std::vector<std::string>& voci, std::string_view marcatore) {
  return MarcatoreDizionario(voci, marcatore);
}

std::optional<size_t> Marcatore(const ContestoSecondaLinea& c, std::string_view marcatore) {
  return Marcatore(c.Dizionario.TestiDizionario, marcatore);
}

std::optional<std::string> Riga(const ContestoSecondaLinea& c, std::string_view marcatore, size_t k) {
  const auto m = Marcatore(c, marcatore);
  const auto& righe = c.Dizionario.TestiDizionario;
  if (!m || *m + k >= righe.size()) return std::nullopt;
  return righe[*m + k];
}

std::string VoceO(const ContestoSecondaLinea& c, size_t n, std::string progetto) {
  const auto& righe = c.Dizionario.TestiDizionario;
  if (n >= righe.size() || ModGlobFunct::Rifila(righe[n], " \t\r").empty()) return progetto;
  return righe[n];
}

}  // namespace SezioneDizionario
