/*
 * Adds quotes only where a plain field would read back changed.
 */
#include "common/CampoRiga.h"

namespace CampoRiga {

std::string Scrivi(std::string_view testo) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // The empty test comes first because front() and back() need a character.
  const bool quota =
      !testo.empty() && (testo.find(',') != std::string_view::npos || blank(testo.front()) || blank(testo.back()));
  return quota ? "\"" + std::string(testo) + "\"" : std::string(testo);
}

}  // namespace CampoRiga
