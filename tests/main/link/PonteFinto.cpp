// A stand-in for the bridge that misbehaves on purpose, so the pipe client's
// handling of bad replies can be shown. The first argument chooses the behaviour;
// every request is read whole (by its length) before it is answered.
//   eco     reply echoing command and payload, link status 1
//   link0   the same with link status 0
//   pezzi   the reply in two writes, 60 ms apart
//   doppia  a reply to another command first, then the right one, in one write
//   tronca  the reply without its last byte
//   muto    never answers
//   esce    ends at once
//   prende  reads the first request, then ends without answering
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

#include "tests/support/CanaliStandard.h"

namespace {

using CanaliStandard::LeggiEsatti;
using CanaliStandard::ScriviTutto;

std::string Risposta(uint8_t comando, uint8_t link, const std::string& dati) {
  size_t n = 8 + dati.size();
  std::string r;
  r.push_back(static_cast<char>(n >> 8));
  r.push_back(static_cast<char>(n & 0xFF));
  r.push_back(static_cast<char>(comando));
  r.push_back(static_cast<char>(link));
  r.push_back(0);
  r.push_back(2);  // mode
  r.push_back(3);  // port
  r.push_back(0);  // result
  return r + dati;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string modo = argc > 1 ? argv[1] : "eco";
  if (modo == "esce") return 0;
  for (;;) {
    std::string testa, dati;
    if (!LeggiEsatti(testa, 2)) return 0;
    size_t n = static_cast<uint8_t>(testa[0]) + 256u * static_cast<uint8_t>(testa[1]);
    std::string resto;
    if (n < 2 || !LeggiEsatti(resto, n - 2)) return 0;
    std::string richiesta = testa + resto;
    if (modo == "muto") continue;
    if (modo == "prende") return 0;
    uint8_t comando = richiesta.size() > 2 ? static_cast<uint8_t>(richiesta[2]) : 0;
    dati = richiesta.size() > 8 ? richiesta.substr(8) : std::string();
    std::string r = Risposta(comando, modo == "link0" ? 0 : 1, dati);
    if (modo == "pezzi") {
      ScriviTutto(r.substr(0, 5));
      usleep(60000);
      ScriviTutto(r.substr(5));
    } else if (modo == "doppia") {
      ScriviTutto(Risposta(static_cast<uint8_t>(comando + 1), 1, "vecchia") + r);
    } else if (modo == "tronca") {
      ScriviTutto(r.substr(0, r.size() - 1));
    } else {
      ScriviTutto(r);
    }
  }
}
