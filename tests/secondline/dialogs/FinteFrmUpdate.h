#pragma once
// Stand-ins for what the update window gives its rules: a view that keeps what it was
// told (and how often the bar blinked), and configuration files that are written and
// sent as asked, or refused.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/ModGlobFunct.h"
#include "secondline/dialogs/LogicaFrmUpdate.h"

struct VistaFinta final : VistaFrmUpdate {
  std::string Messaggio, EtichettaEcu, EtichettaFile, RilascioEcu, RilascioFile, Passo;
  std::vector<std::string> Passi;  // every step text, in order
  bool Avanti = false, AvantiAbilitato = false, EscVisibile = false, PassoVisibile = false, BarraVisibile_ = false;
  bool Attesa = false;
  int32_t Larghezza = 0, LarghezzaMassima = 0;
  int Chiusure = 0;

  void ImpostaMessaggio(const std::string& t) override { Messaggio = t; }
  void ImpostaEtichetteRilasci(const std::string& e, const std::string& f) override {
    EtichettaEcu = e;
    EtichettaFile = f;
  }
  void ImpostaRilasci(const std::string& e, const std::string& f) override {
    RilascioEcu = e;
    RilascioFile = f;
  }
  void MostraAvanti(bool v) override { Avanti = v; }
  void AbilitaAvanti(bool a) override { AvantiAbilitato = a; }
  void MostraEsc(bool v) override { EscVisibile = v; }
  void MostraPasso(bool v) override { PassoVisibile = v; }
  void ImpostaPasso(const std::string& t) override {
    Passo = t;
    Passi.push_back(t);
  }
  int32_t LarghezzaPasso() const override { return 6090; }
  void MostraBarra(bool v) override { BarraVisibile_ = v; }
  bool BarraVisibile() const override { return BarraVisibile_; }
  void ImpostaLarghezzaBarra(int32_t t) override {
    Larghezza = t;
    LarghezzaMassima = std::max(LarghezzaMassima, t);
  }
  void CursoreAttesa(bool a) override { Attesa = a; }
  std::string Caption() const override { return "FrmUpdate"; }
  void Chiudi() override { ++Chiusure; }
};

struct ConfigurazioneFinta final : ConfigurazioneFrmUpdate {
  std::vector<std::string> Salvati, Inviati;
  bool SalvaRiesce = true;
  bool InviaRiesce = true;
  // What sending does beside being recorded (the tests send the blocks back).
  std::function<bool(const std::string&)> Invio;

  bool SalvaFileConfigurazione(const std::string& p) override {
    Salvati.push_back(p);
    return SalvaRiesce;
  }
  RecBlocco2 Servizio;  // the hours and service fields of the last send
  bool FileParametriInvia(const std::string& p, const RecBlocco2& servizio) override {
    Servizio = servizio;
    Inviati.push_back(p);
    if (!InviaRiesce) return false;
    return Invio ? Invio(p) : true;
  }
};

// The dictionary: entry n reads "<n>".
inline std::string VoceFinta(int n) { return "<" + std::to_string(n) + ">"; }
