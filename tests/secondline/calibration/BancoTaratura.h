#pragma once
// The guided calibration's rules on a fake ECU, engine and page: the context of the
// link's virtual clock (its waits only advance it), an ECU that merges the edit
// records as the encoders do and follows the fuel asked for while in slave, a page
// that records what it is told, and a dictionary whose entry n reads "T<n>" (the
// ECU error list ends at entry 100).

#include <array>
#include <string>
#include <vector>

#include "secondline/calibration/LogicaTaratura.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Taratura.h"
#include "tests/secondline/link/BancoCollegamento.h"

struct EcuFinta final : EcuTaratura {
  explicit EcuFinta(ContestoSecondaLinea& c) : c_(c) {}
  // Writes to fail from now on (each failure uses one).
  int FalliBlocco2 = 0, FalliBlocco3 = 0, FalliTabella = 0;
  std::vector<RecBlocco2> Blocchi2;  // what each good block-2 write sent
  std::vector<RecBlocco3> Blocchi3;
  std::vector<TabelleSecondaLinea::TabellaCorrezione_t> Tabelle;
  TabelleSecondaLinea::TabellaCorrezione_t TabellaEcu{};
  int ModiInviati = 0, Commutazioni = 0, Riletture = 0, Cancellazioni = 0;

  bool ScriviBlocco2() override {
    if (FalliBlocco2 > 0) {
      --FalliBlocco2;
      return false;
    }
    DatiZU315& d = c_.Dati;
    ModZU315::CodificaBlocco2(c_, d.Blocco2, d.ModificheBlocco2);
    if (d.Blocco2.ModoEcu == 1) d.Blocco2.CarburanteAttuale = d.Blocco2.CarburanteRichiesto;
    Blocchi2.push_back(d.Blocco2);
    return true;
  }
  bool ScriviBlocco3() override {
    if (FalliBlocco3 > 0) {
      --FalliBlocco3;
      return false;
    }
    ModZU315::CodificaBlocco3(c_, c_.Dati.Blocco3, c_.Dati.ModificheBlocco3);
    Blocchi3.push_back(c_.Dati.Blocco3);
    return true;
  }
  bool InviaModoEcu() override {
    ++ModiInviati;
    c_.Dati.Blocco2.ModoEcu = c_.Dati.Blocco2.ModoEcu == 1 ? 0 : 1;
    return true;
  }
  bool InviaModoRun() override {
    ++ModiInviati;
    c_.Dati.Blocco2.ModoEcu = 0;
    return true;
  }
  bool InviaModoSlave() override {
    ++ModiInviati;
    c_.Dati.Blocco2.ModoEcu = 1;
    return true;
  }
  bool RileggiMem2() override {
    ++Riletture;
    return true;
  }
  void CommutaCarburante() override {
    ++Commutazioni;
    c_.Dati.Blocco2.CarburanteRichiesto = c_.Dati.Blocco2.CarburanteAttuale = 0;
  }
  bool LeggiTabellaCorrezione() override {
    c_.TabelleEcu.TabellaCorrezioneEcu = TabellaEcu;
    return true;
  }
  bool ScriviTabellaCorrezione() override {
    if (FalliTabella > 0) {
      --FalliTabella;
      return false;
    }
    TabellaEcu = c_.TabelleEcu.TabellaCorrezione;
    Tabelle.push_back(TabellaEcu);
    return true;
  }
  bool CancellaCampioniGas() override {
    ++Cancellazioni;
    return true;
  }
  bool AzzeraCampioniCorretti() override {
    ++Cancellazioni;
    return true;
  }

 private:
  ContestoSecondaLinea& c_;
};

struct VistaFinta final : VistaTaratura {
  std::string Msg, Passo;
  bool Si = true, Esc = false;
  int Lampeggi = 0, Azzeramenti = 0, Riempimenti = 0, Avanzamenti = 0, Ridisegni = 0;
  std::array<bool, 2> Giallo{true, true};  // Giri, Temperatura
  std::vector<std::string> Avvisi;
  std::string CorrMin;
  std::array<double, 17> Storico{};

  std::string Messaggio() const override { return Msg; }
  void ImpostaMessaggio(const std::string& t) override { Msg = t; }
  void ImpostaPasso(const std::string& t) override { Passo = t; }
  void ImpostaPulsanti(bool si, bool esc) override {
    Si = si;
    Esc = esc;
  }
  void LampeggiaBarra() override { ++Lampeggi; }
  void AzzeraBarra() override { ++Azzeramenti; }
  void RiempiBarra() override { ++Riempimenti; }
  void AvanzaBarra(int) override { ++Avanzamenti; }
  void ColoriCasella(CasellaTaratura k, bool giallo) override { Giallo[static_cast<size_t>(k)] = giallo; }
  void InvertiCasella(CasellaTaratura k) override { Giallo[static_cast<size_t>(k)] = !Giallo[static_cast<size_t>(k)]; }
  void RidisegnaModello(bool) override { ++Ridisegni; }
  void MostraCorrMin(const std::string& t) override { CorrMin = t; }
  void Avviso(const std::string& t) override { Avvisi.push_back(t); }
  std::array<double, 17> StoricoTempoBenzina() const override { return Storico; }
  void Benzina(double ms) { Storico.fill(ms); }
};

struct BancoTaratura : BancoCollegamento {
  RecStatoTaratura t;
  EcuFinta ecu{c};
  VistaFinta vista;
  LogicaTaratura l{c, t, ecu, vista};

  BancoTaratura() {
    auto& testi = c.Dizionario.TestiDizionario;
    for (int i = 0; i < 400; ++i) testi.push_back("T" + std::to_string(i));
    testi[100] = "[END_ERROR_ECU]";
    c.SeparatoreDecimale = ",";
    c.Dati.Blocco3.Cilindri = 4;
    c.Dati.TempoReale.Chiave = 1;
    c.Dati.TempoReale.Rpm = 800;
    c.Dati.TempoReale.TempRiduttore = 60;
    c.Dati.ModificheBlocco2 = ModZU315::ModificheVuoteBlocco2();
    c.Dati.ModificheBlocco3 = ModZU315::ModificheVuoteBlocco3();
    ModZU315::CaricaProfiliTaratura(c, 0);
  }
  // One tick of the state as it stands.
  void Tick() { l.EseguiStato(t.Stato); }
  // Ticks until the state changes (at most `massimo`): the ticks run.
  int TickFinche(uint8_t stato, int massimo = 500) {
    int n = 0;
    while (t.Stato != stato && n < massimo) {
      Tick();
      ++n;
    }
    return n;
  }
  // As Yes on an idle page does.
  void Avvia() {
    t.Stato = TARA_INIZIO;
    t.Annulla = 0;
    t.CarburanteCommutato = t.PrimoPassaggioMinimo = t.SecondoPassaggioMinimo = false;
    l.CaricaProfili(0);
  }
};
