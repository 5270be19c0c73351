#include "secondline/model/EstraiParola.h"

namespace ModZU315 {

std::string EstraiParola(std::string_view testo, uint8_t n) {
  for (uint8_t i = 0; i < n; ++i) {
    const size_t blank = testo.find(' ');
    if (blank == std::string_view::npos) return {};
    testo.remove_prefix(blank + 1);
  }
  // Cut at the next blank, a word has no blanks left around it.
  return std::string(testo.substr(0, testo.find(' ')));
}

}  // namespace ModZU315
