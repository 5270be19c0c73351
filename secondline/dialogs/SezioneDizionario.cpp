/*
 * Looks up window captions in the dictionary by position, counted from a marker entry or from the
 * start, and falls back to the caller's text.
 */
#include "secondline/dialogs/SezioneDizionario.h"

namespace SezioneDizionario {

namespace {
// Leading blanks are kept, so an indented marker is not matched.
std::string_view SenzaCoda(std::string_view t) {
  while (!t.empty() && (t.back() == ' ' || t.back() == '\r' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}
}  // namespace

std::optional<size_t> Marcatore(const ContestoSecondaLinea& c, std::string_view marcatore) {
  const auto& righe = c.Dizionario.TestiDizionario;
  for (size_t i = 0; i < righe.size(); ++i)
    if (SenzaCoda(righe[i]) == marcatore) return i;
  return std::nullopt;
}

std::optional<std::string> Riga(const ContestoSecondaLinea& c, std::string_view marcatore, size_t k) {
  const auto m = Marcatore(c, marcatore);
  const auto& righe = c.Dizionario.TestiDizionario;
  // Only the dictionary's end is checked: a k beyond the section reads into whatever follows it.
  if (!m || *m + k >= righe.size()) return std::nullopt;
  return righe[*m + k];
}

std::string RigaO(const ContestoSecondaLinea& c, std::string_view marcatore, size_t k, std::string progetto) {
  auto r = Riga(c, marcatore, k);
  return r ? *r : progetto;
}

std::string VoceO(const ContestoSecondaLinea& c, size_t n, std::string progetto) {
  const auto& righe = c.Dizionario.TestiDizionario;
  // Trimming serves the blank test alone; the entry is returned with its trailing characters.
  if (n >= righe.size() || SenzaCoda(righe[n]).empty()) return progetto;
  return righe[n];
}

}  // namespace SezioneDizionario
