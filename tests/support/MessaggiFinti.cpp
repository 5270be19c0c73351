/*
 * Acts as the message service while it lives, logging each box and answering at once from a queue.
 */
#include "tests/support/MessaggiFinti.h"

MessaggiFinti::MessaggiFinti() { Messaggi::ImpostaServizio(this); }

MessaggiFinti::~MessaggiFinti() { Messaggi::ImpostaServizio(nullptr); }

RispostaMessaggio MessaggiFinti::Mostra(const std::string& testo, PulsantiMessaggio pulsanti, IconaMessaggio icona,
                                        const std::string& titolo) {
  // Recorded before an answer is chosen, so boxes answered by default are listed too.
  mostrati_.push_back({testo, pulsanti, icona, titolo});
  if (!risposte_.empty()) {
    RispostaMessaggio r = risposte_.front();
    risposte_.pop_front();
    return r;
  }
  return Messaggi::PrimoPulsante(pulsanti);
}
