#pragma once
// The bridge's pipe as two byte queues: what the main tool wrote (ingresso, taken by
// the bridge's reads) and what the bridge wrote back (uscita). A wait for a request
// sleeps only while nothing is queued, so the bridge's timed waits pass without a spin;
// with senzaAttese it returns at once (a fuzz run steps the bridge as fast as it can).

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/ContestoPonte.h"
#include "common/platform/Orologio.h"

class CanaleFinto final : public Ponte::CanalePipe {
 public:
  long ByteDisponibili() override { return static_cast<long>(ingresso.size()); }
  std::string Leggi(size_t n) override {
    std::string s = ingresso.substr(0, n);
    ingresso.erase(0, s.size());
    return s;
  }
  bool Scrivi(std::string_view dati) override {
    uscita.append(dati);
    return true;
  }
  void AttendiRichiesta(int64_t attesaUs) override {
    if (ingresso.empty() && !senzaAttese) Piattaforma::Dormi(attesaUs);
  }
  bool FineIngresso() const override { return fine && ingresso.empty(); }
  bool GenitoreCambiato() const override { return genitoreCambiato; }
  void Chiudi() override { chiuso = true; }

  std::string ingresso;
  std::string uscita;
  bool fine = false;
  bool senzaAttese = false;
  bool genitoreCambiato = false;
  bool chiuso = false;
};
