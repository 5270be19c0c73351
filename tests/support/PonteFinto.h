#pragma once
// A scripted bridge for unit tests of the main tool's transfers and session: it records
// every request and answers each with a scripted reply (or a default one), filling
// StatoPonte the way the real pipe client does.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "main/link/CollegamentoPonte.h"

class PonteFinto final : public CollegamentoPonte {
 public:
  struct Richiesta {
    int32_t Comando;
    std::string Dati;
  };
  struct Risposta {
    int32_t Esito = 0;        // the result InviaRiceviPipe returns
    uint8_t StatoLink = 1;    // link status of the reply
    std::string Dati;         // payload (for PIPE_LEGGI_MESSAGGIO the ECU frame)
  };
  // Answers a request when no scripted reply is queued; the default echoes the
  // payload of every command but PIPE_LEGGI_MESSAGGIO, which gets an empty payload.
  std::function<Risposta(const Richiesta&)> Rispondi;

  using CollegamentoPonte::InviaRiceviPipe;
  int32_t InviaRiceviPipe(int32_t comando, std::string_view dati, int32_t attesaUs, std::string& risposta) override;
  RecStatoPonte& StatoPonte() override { return stato_; }
  int32_t AttesaPredefinitaUs() const override { return 1000000; }

  void Accoda(Risposta r) { coda_.push_back(std::move(r)); }
  const std::vector<Richiesta>& Richieste() const { return richieste_; }
  uint8_t Modo() const { return modo_; }

 private:
  RecStatoPonte stato_;
  uint8_t modo_ = 0;
  std::deque<Risposta> coda_;
  std::vector<Richiesta> richieste_;
};
