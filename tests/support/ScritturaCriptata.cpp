/*
 * Scrambles text line by line and leaves the CR LF between lines plain, so a stored file can still
 * be split before decoding.
 */
#include "tests/support/ScritturaCriptata.h"

#include <cstdio>

#include "common/ModCript.h"

namespace ScritturaCriptata {

std::string CodificaRiga(std::string_view riga, bool bitBasso) {
  std::string gruppi;
  for (unsigned char c : riga) {
    char buf[8];
    // Always four digits, at most 0511: "AB" gives 01300132, stored reversed as 23100310.
    std::snprintf(buf, sizeof buf, "%04d", c * 2 + (bitBasso ? 1 : 0));
    gruppi += buf;
  }
  return std::string(gruppi.rbegin(), gruppi.rend());
}

std::string CodificaFile(const std::vector<std::string>& righe, bool finaleACapo, std::string_view intestazione) {
  std::string s = CodificaRiga(intestazione.empty() ? ModCript::PAROLA_CHIAVE : intestazione);
  for (const auto& r : righe) s += "\r\n" + CodificaRiga(r);
  if (finaleACapo) s += "\r\n";
  return s;
}

std::string CodificaTesto(std::string_view testoInChiaro) {
  auto righe = ModCript::DividiRighe(testoInChiaro);
  bool finale = !righe.empty() && righe.back().empty();
  // CodificaFile adds the final line end back; keeping the empty line too would write two.
  if (finale) righe.pop_back();
  return CodificaFile(righe, finale);
}

}  // namespace ScritturaCriptata
