#pragma once
// The OBD search's dialog and clock for tests: the dialog keeps what the search set
// and logs titles in order; the clock moves on by every wait and lets the test act
// during it, as a click would arrive during a wait.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "main/session/RicercaProtocolloObd.h"

class FinestraInitObdFinta final : public FinestraInitObd {
 public:
  explicit FinestraInitObdFinta(std::vector<std::string>& eventi) : eventi_(eventi) {}
  void ImpostaTitolo(const std::string& t) override {
    Titolo = t;
    eventi_.push_back("T:" + t);
  }
  void ImpostaPulsante(const std::string& c) override { Pulsante = c; }
  void ImpostaColoreBack(uint32_t c) override { Back = c; }
  void ImpostaColoreStato(uint32_t c) override { Stato = c; }
  void ImpostaStatoVisibile(bool v) override {
    if (v != Visibile) ++CommutazioniSotto[Titolo];
    Visibile = v;
  }
  bool StatoVisibile() const override { return Visibile; }
  void Mostra() override { ++Mostrata; }
  void Scarica() override {
    ++Scaricata;
    eventi_.push_back("Scarica");
  }

  std::string Titolo, Pulsante;
  uint32_t Back = 0, Stato = 0;
  bool Visibile = true;                          // as designed
  std::map<std::string, int> CommutazioniSotto;  // status-field toggles by the title shown
  int Mostrata = 0, Scaricata = 0;

 private:
  std::vector<std::string>& eventi_;
};

class OrologioAttivo final : public OrologioSessione {
 public:
  double Adesso = 0;
  std::function<void()> Azione;
  double AdessoUs() override { return Adesso; }
  void AttendiUs(double us) override {
    Adesso += us;
    if (Azione) Azione();
  }
};
