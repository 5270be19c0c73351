#pragma once
// The second-line tool's 1 ms link timer as the tests run it, until the main window
// brings its own: a guarded tick (one that comes while the previous one still runs
// returns at once, as the window's timer handler does) that switches the link
// offline when asked, raises the data model's reads again while the link restarts or
// is offline (and stops its writes offline), and then runs one step of the link.
// Beside it, optionally, the 14 ms timer of the request flags (TimerRichieste). Two
// ways to drive them:
// - PompaCollegamento, in real time: the program's message pump, so that every wait
//   of the link (the pumping ModGlobFunct::AttendiMicrosecondi) runs the tick each
//   millisecond, and the test's own event loop;
// - OrologioVirtuale, a clock whose waits pass at once, running the tick at each
//   millisecond they cross, for the tests of the link's timing rules.

#include <cstdint>
#include <functional>

#include "common/PompaMessaggi.h"
#include "secondline/link/ContestoSecondaLinea.h"

class TimerCollegamento {
 public:
  explicit TimerCollegamento(ContestoSecondaLinea& c) : c_(c) {}

  // One tick of the main window's 1 ms timer.
  void Tick();

  // The user asked for offline work: the next tick puts the link offline.
  bool RichiestaOffline = false;
  // Called after each tick that ran, with the link state the tick began in (the
  // tests watch the port search with it).
  std::function<void(uint8_t statoPrima)> DopoTick;
  uint64_t Eseguiti() const { return eseguiti_; }

 private:
  ContestoSecondaLinea& c_;
  bool inCorso_ = false;
  uint64_t eseguiti_ = 0;
};

// The 14 ms timer as the main window will run it: while the ECU has not been accepted
// it runs the firmware check (by default: the identity read, the two version checks,
// the ECU accepted once the link is idle with an answering ECU), else one tick of
// ModZU315::PassoTimerRichieste.
class TimerRichieste {
 public:
  explicit TimerRichieste(ContestoSecondaLinea& c);
  void Tick();
  std::function<void(ContestoSecondaLinea&)> VerificaFirmware;
  uint64_t Eseguiti() const { return eseguiti_; }

 private:
  ContestoSecondaLinea& c_;
  bool inCorso_ = false;
  uint64_t eseguiti_ = 0;
};

// Real time: installed as the program's message pump for its lifetime.
class PompaCollegamento final : public PompaMessaggi {
 public:
  explicit PompaCollegamento(TimerCollegamento& timer);
  ~PompaCollegamento() override;
  PompaCollegamento(const PompaCollegamento&) = delete;
  PompaCollegamento& operator=(const PompaCollegamento&) = delete;

  // Runs the tick when it is due, then sleeps until the next one (or massimoUs).
  void ElaboraMessaggi(int64_t massimoUs) override;

  // The test's event loop: ticks until cond holds or massimoUs have passed; true when
  // cond held.
  bool EseguiFinche(const std::function<bool()>& cond, int64_t massimoUs);
  void Esegui(int64_t us);
  // The 14 ms timer runs beside the link's from now on (nullptr: no more).
  void ImpostaTimerRichieste(TimerRichieste* t);

 private:
  void TickSeDovuto();
  TimerCollegamento& timer_;
  PompaMessaggi* precedente_;
  int64_t prossimo_ = 0;
  TimerRichieste* richieste_ = nullptr;
  int64_t prossimoRichieste_ = 0;
};

// Virtual time, starting at 1,000 s.
class OrologioVirtuale final : public OrologioSecondaLinea {
 public:
  double Microsecondi() override { return ora_; }
  // Advances to now + us, running the tick at every 1 ms step it crosses.
  void Attendi(double us) override;
  // Runs the tick when it is due; with massimoUs > 0 advances up to the next tick.
  void ElaboraMessaggi(double massimoUs) override;

  void ImpostaTimer(TimerCollegamento* timer) { timer_ = timer; }
  void ImpostaTimerRichieste(TimerRichieste* t) {
    richieste_ = t;
    prossimoRichieste_ = ora_ + 14000;
  }
  // The test's event loop on this clock.
  bool EseguiFinche(const std::function<bool()>& cond, double massimoUs);
  void Esegui(double us) { Attendi(us); }

 protected:
  // A wait for the line runs the link's tick alone, as the program's does.
  void AttendiSoloLinea(double istante) override;

 private:
  void TickSeDovuto(bool soloLinea = false);
  double ora_ = 1e9;
  double prossimo_ = 1e9;
  TimerCollegamento* timer_ = nullptr;
  TimerRichieste* richieste_ = nullptr;
  double prossimoRichieste_ = 0;
};
