#include "bridge/ServizioMessaggiPonte.h"

#include <cstdio>

namespace Ponte {

RispostaMessaggio ServizioMessaggiPonte::Mostra(const std::string& testo, PulsantiMessaggio pulsanti, IconaMessaggio,
                                                const std::string& titolo) {
  // One trace line per message: line breaks of the box text become blanks.
  std::string riga = testo;
  for (char& ch : riga) {
    if (ch == '\r' || ch == '\n') ch = ' ';
  }
  traccia_.ScriviLogRxTx("", riga);
  traccia_.Scarica();
  const std::string& t = titolo.empty() ? Messaggi::TitoloProgramma() : titolo;
  std::fprintf(stderr, "%s: %s\n", t.c_str(), riga.c_str());
  std::fflush(stderr);
  return Messaggi::PrimoPulsante(pulsanti);
}

}  // namespace Ponte
