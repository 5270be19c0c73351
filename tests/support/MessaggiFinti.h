#pragma once
// A message service for tests: records every box and answers from a queue (the
// first button of the set once the queue is empty). Installs itself for its lifetime.

#include <deque>
#include <string>
#include <vector>

#include "common/ServizioMessaggi.h"

class MessaggiFinti final : public ServizioMessaggi {
 public:
  struct Messaggio {
    std::string Testo;
    PulsantiMessaggio Pulsanti;
    IconaMessaggio Icona;
    std::string Titolo;
  };

  MessaggiFinti();
  ~MessaggiFinti() override;

  RispostaMessaggio Mostra(const std::string& testo, PulsantiMessaggio pulsanti, IconaMessaggio icona,
                           const std::string& titolo) override;

  void Rispondi(RispostaMessaggio r) { risposte_.push_back(r); }
  const std::vector<Messaggio>& Mostrati() const { return mostrati_; }
  void Svuota() { mostrati_.clear(); }

 private:
  std::deque<RispostaMessaggio> risposte_;
  std::vector<Messaggio> mostrati_;
};
