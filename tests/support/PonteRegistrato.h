#pragma once
// The program's road to the bridge with every request kept, so that a test sees what
// the program asked of the bridge (and what came back), whatever the bridge then did
// with it. It wraps any link: the real pipe client or a scripted one.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/CollegamentoPonte.h"

class PonteRegistrato final : public CollegamentoPonte {
 public:
  struct Voce {
    int32_t Comando;
    std::string Dati;
    int32_t Esito;
    std::string Risposta;  // the reply's payload (empty when the exchange failed)
  };

  explicit PonteRegistrato(CollegamentoPonte& vero) : vero_(vero) {}

  using CollegamentoPonte::InviaRiceviPipe;
  int32_t InviaRiceviPipe(int32_t comando, std::string_view dati, int32_t attesaUs, std::string& risposta) override {
    const int32_t esito = vero_.InviaRiceviPipe(comando, dati, attesaUs, risposta);
    Voci.push_back({comando, std::string(dati), esito, esito == 0 ? vero_.StatoPonte().Dati : std::string()});
    if (Dopo) Dopo(comando);
    return esito;
  }
  RecStatoPonte& StatoPonte() override { return vero_.StatoPonte(); }
  int32_t AttesaPredefinitaUs() const override { return vero_.AttesaPredefinitaUs(); }

  // The records of one pipe command, in order.
  std::vector<Voce> Di(int32_t comando) const {
    std::vector<Voce> v;
    for (const Voce& x : Voci)
      if (x.Comando == comando) v.push_back(x);
    return v;
  }

  std::vector<Voce> Voci;
  // Runs after each exchange, with its pipe command.
  std::function<void(int32_t comando)> Dopo;

 private:
  CollegamentoPonte& vero_;
};
