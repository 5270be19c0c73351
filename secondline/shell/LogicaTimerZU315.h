#pragma once
// The three timers of the second-line tool's main window as plain handlers over the
// layer and the window's view, so that they run tick by tick without a window:
//
//   Timer1 (1 ms)    takes the link offline when asked; while the link restarts or is
//                    offline raises every read again and, offline, merges the pending
//                    edits, loads a waiting configuration file and stops every write;
//                    then one step of the link and, on a change of the link's state
//                    or every 250th tick, the status bar
//   Timer2 (14 ms)   the wait window; the firmware check until the ECU is accepted;
//                    once every block is read, the block-3 pages; then by its cadence
//                    counters the polling step and the live values (every 4th tick),
//                    the block-3 and block-7 countdowns, the live data, the waiting
//                    configuration file and the open page (8th), the fuel switch
//                    (18th), block 2, the status lamps and the cylinder switch-over
//                    (24th), block 3 and the measures (54th), the variable addresses
//                    (504th); last, the unload when the program is to close
//   Timer3 (250 ms)  while a guided calibration runs: the live data and block 2 read
//                    at once, then the handler of its state when the engine and the
//                    ECU allow it
//
// Each handler returns at once while its previous tick still runs (a wait that is not
// one for the line lets every timer run inside another). The unload waits until no handler of the
// window runs and no exchange is in flight, so the port is never closed under a
// transfer.

#include <array>
#include <cstdint>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/model/TrasferimentiParametri.h"
#include "secondline/shell/PaginaZU740.h"
#include "secondline/shell/StatoFrmZU315.h"

// What the timers need of the window.
class VistaTimerZU315 {
 public:
  virtual ~VistaTimerZU315() = default;
  // The wait window's show and hide (every tick of the 14 ms timer).
  virtual void ElaboraMsgCom() = 0;
  // The wait window is hidden and ElaboraMsgCom would leave it so.
  virtual bool AttesaNascostaFerma() const = 0;
  // The firmware check, every 14 ms tick until it accepts the ECU.
  virtual void VerificaVersioneFirmware() = 0;
  // The link state and the notices of the status bar (every 1 ms tick).
  virtual void AggiornaStatoCom() = 0;
  // The pages' part (PaginaZU740::Evento).
  virtual void Evento(EventoFinestra evento) = 0;
  virtual IdPagina PaginaCorrente() const = 0;
  // A modeling arrow is held (its repeat runs): the model is the installer's edit.
  virtual bool RipetizioneModAttiva() const = 0;
  // The block-3 dependent controls; clears Blocco3Cambiato.
  virtual void AggiornaObjBlock03() = 0;
  // The option-dependent controls and the FTDI device count.
  virtual void AggiornaVisibilitaControlli() = 0;
  // A configuration file: sent (online) or loaded (offline); its samples read offline.
  // True when the path is done with: sent, or refused as missing or damaged (trying
  // it again is pointless); false leaves it for another try.
  virtual bool FileParametriInvia(const std::string& percorso) = 0;
  virtual void CaricaCampioniDaFile(const std::string& percorso) = 0;
  // The window's own blinks and enables on the open page.
  virtual void LampeggiaTastoPlay() = 0;
  virtual void LampeggiaCmdDownMap() = 0;
  virtual void AbilitaComboConfigurazione() = 0;
  // The Modeling page's blink step of the compensation mark and the Alfa and Offset
  // limits.
  virtual void SegnalaLimitiAlfaOffset() = 0;
  // The guided calibration: the handler of a state (false when it has none), and the
  // service read-out of its values.
  virtual bool EseguiStatoTaratura(uint8_t stato) = 0;
  virtual void MostraValoriTaratura() = 0;
  // The live data and block 2 read at once (1 s reply wait, three tries).
  virtual void RileggiMem1() = 0;
  virtual void RileggiMem2() = 0;
  // The program is to close and nothing runs: the window unloads.
  virtual void Scarica() = 0;
};

class LogicaTimerZU315 {
 public:
  // The configuration file waiting to be sent and the send's flag are the transfers'
  // (TrasferimentiParametri::FileConfigurazioneInAttesa, InvioInCorso), where the
  // commands that open a file put it.
  LogicaTimerZU315(ContestoSecondaLinea& c, StatoFrmZU315& stato, VistaTimerZU315& vista,
                   TrasferimentiParametri& trasferimenti)
      : c_(c), s_(stato), v_(vista), t_(trasferimenti) {}

  // The cadence counters of the load.
  void ImpostaAvvio();

  void Timer1_Timer();
  // Milliseconds until the 1 ms tick has something to do: 1 while the link works; up
  // to the keep-alive's deadline while it is idle, up to the first moment the reply
  // may be read while it waits for one, while a reply is read up to the moment the
  // bytes it lacks could have come on the line (or its watchdog, if sooner), and never
  // past the status bar's next refresh
  // (the window's timer and the waits for the line sleep that long; the ticks are
  // counted on the clock).
  int ProssimoTickMs() const;
  void Timer2_Timer();
  void Timer3_Timer();

  // The 14 ms steps that follow and would only count the cadence counters down: none
  // while a step runs, inside another handler's wait, while a calibration, a fuel switch
  // or a cylinder switch-over runs, the firmware check runs, the block-3 pages wait for
  // the first read, the wait window is shown or is to be, the link is or goes offline
  // or the program is to close; otherwise those before the first counter fires. The
  // window's timer sleeps over them (ContaPassiMuti at its wake-up).
  int PassiMuti() const;
  // The countdown of n steps slept over (at most PassiMuti when they were planned).
  void ContaPassiMuti(int n);
  // When the 14 ms step after n steps slept over is due, ms of the monotonic clock: as
  // the timer would have fired them one by one (a step due while the one before still
  // ran comes at once after it; the next is due one interval after the one before, or
  // one interval after it came when it came later than that). `scadenza`: when the
  // step that ran was due; `attivazione`: when it came; `fine`: when it ended.
  static int64_t ScadenzaDopoPassiMuti(int64_t scadenza, int64_t attivazione, int64_t fine, int n, int64_t intervallo);

  // A handler of the window that talks to the ECU or waits (a tick, a menu choice, a
  // button): while one runs the window does not unload. Held for the handler's length.
  class Gestore {
   public:
    explicit Gestore(LogicaTimerZU315& t) : t_(t) { ++t_.gestoriInCorso_; }
    ~Gestore() { --t_.gestoriInCorso_; }
    Gestore(const Gestore&) = delete;
    Gestore& operator=(const Gestore&) = delete;

   private:
    LogicaTimerZU315& t_;
  };
  // No handler runs and no exchange is in flight.
  bool NessunGestoreInCorso() const;

  bool Timer1Occupato = false;
  bool Timer2Occupato = false;
  bool Timer3Occupato = false;

  // Cadence counters of Timer2: a counter below 1 fires its step and is reset,
  // otherwise it is lowered by 1 (reset to n: every n + 1 ticks).
  double ContatoreRichieste = 3;
  double ContatoreAggiornamento = 7;
  double ContatoreCommutazione = 17;
  double ContatoreStato = 23;
  double ContatoreBlocco3 = 53;
  double ContatoreIndirizzi = 101;

  // Timer1 refreshes the status bar every this many ticks, and at once when the link's
  // state leaves or rejoins the exchange's cycle.
  static constexpr int TICK_STATO_COM = 250;

 private:
  // The cadence counters, for a step slept over and for the plan of those to come.
  template <typename Logica>
  static auto Contatori(Logica& l) {
    return std::array{&l.ContatoreRichieste, &l.ContatoreAggiornamento, &l.ContatoreCommutazione,
                      &l.ContatoreStato,     &l.ContatoreBlocco3,       &l.ContatoreIndirizzi};
  }
  void LavoroOffline();
  void CompletaPrimaLettura();
  void EseguiStatoTaratura(uint8_t stato);

  ContestoSecondaLinea& c_;
  StatoFrmZU315& s_;
  VistaTimerZU315& v_;
  TrasferimentiParametri& t_;
  int gestoriInCorso_ = 0;
  int statoComMostrato_ = -1;
  bool senzaRispostaMostrata_ = false;
  int tickStatoCom_ = 0;
  double ultimoTick_ = 0;
};
