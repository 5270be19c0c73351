/*
 * Cuts text into lines and lines into items as views, without copying characters.
 */
#include "secondline/dialogs/TestoFrmView.h"

namespace TestoFrmView {

std::vector<std::string_view> DividiRighe(std::string_view testo) {
  std::vector<std::string_view> righe;
  size_t inizio = 0;
  for (;;) {
    const size_t lf = testo.find('\n', inizio);
    if (lf == std::string_view::npos) {
      righe.push_back(testo.substr(inizio));
      return righe;
    }
    size_t fine = lf;
    // The first test keeps an empty line from looking at the character before its start.
    if (fine > inizio && testo[fine - 1] == '\r') --fine;
    righe.push_back(testo.substr(inizio, fine - inizio));
    inizio = lf + 1;
  }
}

std::string_view Elemento(std::string_view riga, size_t n) {
  size_t inizio = 0;
  for (size_t k = 1; k < n; ++k) {
    const size_t blank = riga.find(' ', inizio);
    // For "A  B" item 2 is empty and item 3 is "B"; n = 0 acts like 1.
    if (blank == std::string_view::npos) return {};
    inizio = blank + 1;
  }
  const size_t fine = riga.find(' ', inizio);
  return riga.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
}

}  // namespace TestoFrmView
