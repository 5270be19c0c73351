#pragma once
// The guided calibration without a window (LogicaTaratura): the handlers of its states,
// run by the main window's 250 ms tick on the calibration record (RecStatoTaratura),
// and the calibration record file "TaraCorr.txt".
//
// It measures the petrol injection time at idle and at a raised speed on petrol (the
// references), then runs the engine on gas and moves the Offset of the modeling line
// until the petrol time on gas matches them, first at the raised speed, then at idle;
// it ends by reshaping the line with the calibration profile and checking it against
// the limits. An abort puts back blocks 2 and 3, the correction table and the model as
// they were at the start.
//
// Its neighbours, each behind an interface so that the rules run without a window:
// - EcuTaratura: the ECU exchanges (blocks 2 and 3 encoded from the current record
//   and its edit record, the run and slave frames, the fuel switch, the table write,
//   the sample clears);
// - VistaTaratura: the page (message, step caption, buttons, progress bar, the blinks
//   of the speed and temperature boxes, the model's redraw, warnings) and the main
//   window's history of the petrol time;
// - the clock of the context (c.Orologio), whose waits let the window run meanwhile.
// The line model is the layer's MatricePuntiMod, changed through ModModellazione.

#include <array>
#include <cstdint>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/shell/StatoFrmZU315.h"

class EcuTaratura {
 public:
  virtual ~EcuTaratura() = default;
  // Block 2 (3) encoded from the current record with its edit record merged, written.
  virtual bool ScriviBlocco2() = 0;
  virtual bool ScriviBlocco3() = 0;
  // The slave frame while block 2 says run, the run frame while it says slave.
  virtual bool InviaModoEcu() = 0;
  virtual bool InviaModoRun() = 0;
  virtual bool InviaModoSlave() = 0;
  // Block 2 read again (a few tries).
  virtual bool RileggiMem2() = 0;
  // The fuel switched to the other one; returns once the ECU reports it.
  virtual void CommutaCarburante() = 0;
  // The ECU's correction table read into TabellaCorrezioneEcu.
  virtual bool LeggiTabellaCorrezione() = 0;
  // The working table TabellaCorrezione written as it stands, and read back.
  virtual bool ScriviTabellaCorrezione() = 0;
  virtual bool CancellaCampioniGas() = 0;
  virtual bool AzzeraCampioniCorretti() = 0;
};

// The engine-speed box TxtRpm(1) and the vaporiser-temperature box TxtTmpVap(1).
enum class CasellaTaratura : uint8_t { Giri, Temperatura };

class VistaTaratura {
 public:
  virtual ~VistaTaratura() = default;
  virtual std::string Messaggio() const = 0;
  virtual void ImpostaMessaggio(const std::string& testo) = 0;  // LblCalMsg
  virtual void ImpostaPasso(const std::string& testo) = 0;      // LblCalStep
  virtual void ImpostaPulsanti(bool si, bool esc) = 0;          // CmdCalStart, CmdCalCancel enabled
  // The progress bar ShpCalStep(1).
  virtual void LampeggiaBarra() = 0;
  virtual void AzzeraBarra() = 0;
  virtual void RiempiBarra() = 0;
  virtual void AvanzaBarra(int passo) = 0;
  // giallo: yellow with black text; otherwise black with yellow text.
  virtual void ColoriCasella(CasellaTaratura casella, bool giallo) = 0;
  virtual void InvertiCasella(CasellaTaratura casella) = 0;
  // The modeling page shows MatricePuntiMod again (points, their state, the line);
  // deseleziona: the point selection cleared too.
  virtual void RidisegnaModello(bool deseleziona) = 0;
  // The extended view's CorrMin (already formatted).
  virtual void MostraCorrMin(const std::string& testo) = 0;
  virtual void Avviso(const std::string& testo) = 0;
  // The main window's last 17 mean petrol injection times (ms), newest first.
  virtual std::array<double, 17> StoricoTempoBenzina() const = 0;
};

class LogicaTaratura {
 public:
  LogicaTaratura(ContestoSecondaLinea& c, RecStatoTaratura& t, EcuTaratura& ecu, VistaTaratura& vista);

  // The calibration starts: the fuel's parameters read (0 LPG, 1 CNG); settings the
  // measurement cannot work with are raised to the least it can, with one warning.
  void CaricaProfili(uint8_t carburante);
  // The handler of the state; false when the state has none.
  bool EseguiStato(uint8_t stato);
  // Yes on the end screen: the ECU back to gas with adaptivity on, the learned samples
  // cleared. False (nothing changed) when the block-2 write failed.
  bool Applica();

  // Appends one line to the calibration record "TaraCorr.txt" beside the program.
  // False when the file cannot be written (one warning a run).
  bool ScriviDatiTaratura(const std::string& etichetta, double tInjRef, double tInjMed, double tCorr, double offset,
                          double tempVap, double pressVap);
  // The line's text, without its quotes.
  static std::string RigaDatiTaratura(const std::string& etichetta, double tInjRef, double tInjMed, double tCorr,
                                      double offset, double tempVap, double pressVap, const std::string& separatore);
  std::string PercorsoDatiTaratura() const;

  // ---- the working values (ms unless marked)
  int ContatoreTaratura = 0;
  double RpmMinimoRif = 0, TBenMin = 0, RpmMassimoRif = 0, TBenMas = 0;
  double TBenCorr = 0, RpmCiclo = 0, CorrCiclo = 0, PressioneCiclo = 0, TempCiclo = 0;
  double CorrMin = 0, TBenLoad = 0;
  int CicliTaratura = 0, CicliSenzaCorrezione = 0;
  uint8_t CodiceRisultatoTaratura = 0;
  // What the abort puts back.
  bool CopieBlocchiTaratura = false;
  RecBlocco2 CopiaBlocco2Taratura;
  RecBlocco3 CopiaBlocco3Taratura;
  TabelleSecondaLinea::TabellaCorrezione_t CopiaTabellaTaratura{};
  RecMatricePuntiMod CopiaMatriceTaratura;
  // The evaluation of a raised-speed cycle took its last sample already (its petrol
  // request failed and is repeated alone).
  bool CampioneValutazionePreso = false;

 private:
  std::string Testo(size_t voce) const;
  std::string TestoE(size_t k) const;  // k entries after "[END_ERROR_ECU]"
  // An entry of the page's choices ("Start: ...", a run of blanks, "Esc: ..."): one
  // choice a line, so that the page's word wrap never parts one.
  std::string Scelte(size_t voce) const;
  static std::string Unisci(std::initializer_list<std::string> parti);
  void Cornice(const char* passo);
  void Messaggio(const std::string& testo);
  double MediaStorico() const;
  bool RichiestaCarburante(uint8_t carburante);
  void Ridisegna();
  void Campione(bool minimo);
  void AggiornaOffset();
  void Finitura();
  void AnnullaConMessaggio(const std::string& perche);
  void AggiornaValori();

  void ChiudiTaratura();
  void ChiediAnnullaTaratura();
  void TaraInizio();
  void EseguiStatoTaratura03();
  void EseguiStatoTaratura06();
  void EseguiStatoTaratura07();
  void EseguiStatoTaratura08();
  void EseguiStatoTaratura09();
  void EseguiCicloTaraMax();
  void EseguiStatoTaratura11();
  void EseguiStatoTaratura12();
  void EseguiCicloTaraMin();
  void EseguiStatoTaratura14();
  void EseguiStatoTaratura20();
  void EseguiStatoTaratura21();
  void AnnullaTaratura();

  ContestoSecondaLinea& c_;
  RecStatoTaratura& t_;
  EcuTaratura& ecu_;
  VistaTaratura& v_;
  bool avvisoFileDato_ = false;
};
