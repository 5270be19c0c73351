#include "secondline/dialogs/SezioneDizionario.h"

namespace SezioneDizionario {

std::vector<std::string> Testi(const ContestoSecondaLinea& c, std::string_view marcatore, size_t n) {
  std::vector<std::string> t(n);
  const auto& righe = c.Dizionario.TestiDizionario;
  for (size_t i = 0; i < righe.size(); ++i) {
    std::string_view r = righe[i];
    while (!r.empty() && (r.back() == ' ' || r.back() == '\r')) r.remove_suffix(1);
    if (r != marcatore) continue;
    for (size_t k = 0; k < n && i + 1 + k < righe.size(); ++k) t[k] = righe[i + 1 + k];
    break;
  }
  return t;
}

}  // namespace SezioneDizionario
