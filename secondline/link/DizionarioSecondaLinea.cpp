#include "secondline/link/DizionarioSecondaLinea.h"

std::optional<size_t> MarcatoreDizionario(const std::vector<std::string>& voci, std::string_view marcatore) {
  for (size_t i = 0; i < voci.size(); ++i) {
    std::string_view r = voci[i];
    while (!r.empty() && (r.back() == ' ' || r.back() == '\r' || r.back() == '\t')) r.remove_suffix(1);
    while (!r.empty() && (r.front() == ' ' || r.front() == '\t')) r.remove_prefix(1);
    if (r == marcatore) return i;
  }
  return std::nullopt;
}
