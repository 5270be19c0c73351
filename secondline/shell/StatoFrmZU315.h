#pragma once
// What the second-line tool's main window keeps besides the layer's data model, and
// what its pages and windows read and set through their handle: the close and
// offline requests, the wait window's first-reading flag, the configuration file
// waiting to be sent, the service controls switch and the guided calibration's
// record. One instance lives in the main window for its whole life.
//
// Values the layer already keeps are not repeated here: the ECU accepted after the
// firmware check (RichiesteEcu::EcuVerificata), the block-3 pages to rebuild once every
// block is read (DatiZU315::RicaricaPagineBlocco3), the first offline switch that
// loads the LPG defaults (ContestoSecondaLinea::DefaultDaCaricare), the write
// countdowns (RichiesteEcu::Ritardo*).

#include <cstdint>
#include <string>

#include "secondline/model/VistaFrmZU315.h"

// The guided calibration's states the main window knows by code.
enum StatoTaratura : uint8_t {
  TARA_RIPOSO = 0,
  TARA_CHIEDI_ANNULLA = 1,
  TARA_INIZIO = 2,
  TARA_STATO_03 = 3,
  TARA_PREPARAZIONE = 3,
  TARA_ATTESA_MINIMO = 6,
  TARA_RIFERIMENTO_MINIMO = 7,
  TARA_ATTESA_MASSIMO = 8,
  TARA_RIFERIMENTO_MASSIMO = 9,
  TARA_CICLO_MAX = 10,
  TARA_PAUSA_MAX = 11,
  TARA_RITORNO_MINIMO = 12,
  TARA_CICLO_MIN = 13,
  TARA_PAUSA_MIN = 14,
  TARA_ATTESA_CARICO = 15,
  TARA_CONFERMA_CARICO = 17,
  TARA_CICLO_LOAD = 18,
  TARA_FINE = 20,
  TARA_RISULTATO = 21,
  TARA_RISULTATO_2 = 22,
  TARA_ANNULLA = 23,
  TARA_VERIFICA_CORREZIONE = 24,
};

// The guided calibration's record as the main window's 250 ms timer, the Yes and Esc
// buttons and the service read-out use it; the calibration's own values live beside
// these.
struct RecStatoTaratura {
  uint8_t Stato = TARA_RIPOSO;
  uint8_t StatoSalvato = TARA_RIPOSO;  // the state to resume after the abort question
  uint8_t Annulla = 0;                 // not 0: the abort is confirmed, every state runs
  // 250 ms ticks the calibration still waits for a ready engine before it aborts.
  double ContatoreAttesa = 0;

  // ---- values of the run (ms unless marked)
  float Offset = 0;
  double Correzione = 0;
  double TempoBenzinaCorrezione = 0;
  double TempoBenzinaMassimo = 0;
  double TempoBenzinaMinimo = 0;
  double TempoBenzinaCarico = 0;
  float Pendenza = 0;
  double Pressione = 0;     // mbar
  double Temperatura = 0;   // °C
  // The step counter; in the load-point wait it takes AttesaCarico.
  int16_t ContatorePassi = 0;
  // 250 ms ticks of the load-point wait, from the calibration parameters.
  int16_t AttesaCarico = 50;
  uint8_t ConfermaCarico = 0;  // the installer confirmed the load point
  // One-shot flags of a run, cleared at its start.
  bool CarburanteCommutato = false;
  bool PrimoPassaggioMinimo = false;
  bool SecondoPassaggioMinimo = false;
};

struct StatoFrmZU315 {
  // The program is to end: the 14 ms timer's tick that sees it (when nothing else
  // runs) unloads the window. Never cleared.
  bool RichiestaChiusura = false;
  // A close came while a guided calibration ran: the clock time (µs) until which the
  // unload waits for its abort; 0 none.
  double ScadenzaChiusuraTaratura = 0;
  // The user chose OFFLINE: the next 1 ms tick takes the link offline.
  bool RichiestaOffline = false;
  // The link is offline by the user's choice (the wait window stays hidden).
  bool ModoOffline = false;
  // The first reading after a (re)connection is pending (the wait window shows it).
  bool LetturaInizialeInCorso = true;
  // The service controls are shown (Ctrl+Shift+Alt+X).
  bool MostraControlliNascosti = false;
  // The map page's countdown to its next sample read (0 offline).
  double AttesaLetturaCampioni = 0;
  // The ECU error window is open: the General page's error step reads the ECU's
  // error bytes.
  bool LetturaErroriAttiva = false;
  // Code fills the Configuration and Modeling pages' controls: their edit handlers
  // return at once.
  bool AggiornamentoInCorso = false;
  RecStatoTaratura Taratura;
  // The reset question's answer: -1 while unanswered, 0 LPG defaults, 1 CNG defaults,
  // 2 cancelled.
  int16_t RispostaResetParametri = 2;
  // The channel names the recorded-data viewer shows, set before it opens.
  VistaFrmZU315::NomiCanali CanaliVisualizzatore{};
};
