#pragma once
// The main window as the layer's tests stand it in: controls by name with their
// visibility, tag, colour, appearance and caption, the caption of the window, the two
// timers' state, and every refresh and viewer call counted.

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "secondline/model/VistaFrmZU315.h"

class VistaFinta final : public VistaFrmZU315 {
 public:
  struct Controllo {
    bool Visibile = false;
    std::string Tag;
    uint32_t Colore = 0;
    int Appearance = 0;
    std::string Caption;
  };

  std::string CaptionFinestra;
  bool Timer2Attivo = true;
  bool Timer1Tick = false;
  VistaFrmZU315::NomiCanali CanaliVisualizzatore{};
  // Called when the viewer is shown (a test changes what the viewer would change).
  std::function<void()> AlVisualizzatore;

  // A control's state; element indice of an array.
  Controllo& C(std::string_view nome, int indice = NESSUN_INDICE) { return controlli_[{std::string(nome), indice}]; }
  int Chiamate(const std::string& nome) const {
    auto it = chiamate_.find(nome);
    return it == chiamate_.end() ? 0 : it->second;
  }

  void ImpostaCaption(const std::string& caption) override { CaptionFinestra = caption; }
  void FermaTimer2() override {
    Timer2Attivo = false;
    ++chiamate_["FermaTimer2"];
  }
  void AvviaTimer2() override {
    Timer2Attivo = true;
    ++chiamate_["AvviaTimer2"];
  }
  bool Timer1InCorso() const override { return Timer1Tick; }

  void ImpostaVisibile(std::string_view controllo, int indice, bool visibile) override {
    C(controllo, indice).Visibile = visibile;
  }
  void ImpostaTag(std::string_view controllo, const std::string& tag) override { C(controllo).Tag = tag; }
  std::string Tag(std::string_view controllo) const override { return Leggi(controllo, NESSUN_INDICE).Tag; }
  uint32_t Colore(std::string_view controllo, int indice) const override { return Leggi(controllo, indice).Colore; }
  void ImpostaColore(std::string_view controllo, int indice, uint32_t colore) override {
    C(controllo, indice).Colore = colore;
    ++chiamate_["ImpostaColore " + std::string(controllo)];
  }
  int Appearance(std::string_view controllo) const override { return Leggi(controllo, NESSUN_INDICE).Appearance; }
  std::string Caption(std::string_view controllo) const override { return Leggi(controllo, NESSUN_INDICE).Caption; }

  void AggiornaObjBlock03() override { ++chiamate_["AggiornaObjBlock03"]; }
  void DisegnaRettaMod() override { ++chiamate_["DisegnaRettaMod"]; }
  void PlottaMatricePuntiMod(int cinema) override { ++chiamate_["PlottaMatricePuntiMod " + std::to_string(cinema)]; }
  void AggiornaStatoPuntoMod() override { ++chiamate_["AggiornaStatoPuntoMod"]; }
  void MostraVisualizzatore(const NomiCanali& canali) override {
    CanaliVisualizzatore = canali;
    ++chiamate_["MostraVisualizzatore"];
    if (AlVisualizzatore) AlVisualizzatore();
  }

 private:
  Controllo Leggi(std::string_view nome, int indice) const {
    auto it = controlli_.find({std::string(nome), indice});
    return it == controlli_.end() ? Controllo{} : it->second;
  }
  std::map<std::pair<std::string, int>, Controllo> controlli_;
  std::map<std::string, int> chiamate_;
};
