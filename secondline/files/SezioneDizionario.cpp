#include "secondline/files/SezioneDizionario.h"

#include "secondline/link/ModGlobFunct.h"

namespace SezioneDizionario {

std::vector<std::string> Testi(const ContestoSecondaLinea& c, std::string_view marcatore, size_t n) {
  std::vector<std::string> t(n);
  const auto& righe = c.Dizionario.TestiDizionario;
  if (const auto m = Marcatore(righe, marcatore))
    for (size_t k = 0; k < n; ++k)
      if (const std::string* v = VoceSezione(righe, *m, k + 1)) t[k] = *v;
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
  if (!m) return std::nullopt;
  const std::string* v = VoceSezione(c.Dizionario.TestiDizionario, *m, k);
  if (!v) return std::nullopt;
  return *v;
}

std::string VoceO(const ContestoSecondaLinea& c, size_t n, std::string progetto) {
  const auto& righe = c.Dizionario.TestiDizionario;
  if (n >= righe.size() || ModGlobFunct::Rifila(righe[n], " \t\r").empty()) return progetto;
  return righe[n];
}

}  // namespace SezioneDizionario
