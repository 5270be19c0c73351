#pragma once
// The clock and the waits of the second-line tool's link. Every deadline, time stamp
// and wait of the link goes through one OrologioSecondaLinea, so that the tests can
// run the link on a virtual clock; the program uses OrologioSistema.
//
// Two kinds of wait. Attendi and ElaboraMessaggi let window messages run: clicks,
// every timer and every window. A wait for the line (AttendiLinea: a byte's gap, a
// reply, the line to become free, a restart's pause) runs the link's own tick alone,
// so that nothing can start a second exchange, or open a window, on top of a frame
// half sent or a reply awaited; the user's input and the other timers are served once
// the wait is over. Nothing here spins a core (a wait for the line watches the clock
// for its last few microseconds only).

#include <functional>

#include "common/CadenzaByte.h"

class OrologioSecondaLinea {
 public:
  virtual ~OrologioSecondaLinea() = default;

  // A wait for the line: returns once the clock has passed the time of the call plus
  // us. Meanwhile only TickLinea runs, at each millisecond of the clock the wait
  // crosses (the link's 1 ms tick counted from the clock; a wait shorter than a tick,
  // a request byte's gap, leaves a tick due to the next wait), and the windows repaint.
  void AttendiLinea(double us) { AttendiLineaFinoA(Microsecondi() + us); }
  // The same to an instant of the clock (at once when it has passed).
  void AttendiLineaFinoA(double istante);
  // A wait for the line up to the link's next tick, that tick included: what only a
  // tick can change (an exchange's end) is looked at again once it has run. A clock
  // without a link tick of its own waits one millisecond.
  void AttendiTickLinea();
  // True inside a wait for the line (also inside a tick that such a wait runs).
  bool InAttesaLinea() const { return attesaLinea_ > 0; }
  // The link's tick as the main window runs it (set by the window for its lifetime),
  // and the milliseconds after a tick until the next is due (empty: 1).
  std::function<void()> TickLinea;
  std::function<int()> ProssimoTickLineaMs;

  // Microseconds of the monotonic clock since an arbitrary origin.
  virtual double Microsecondi() = 0;

  // Returns once the clock has passed the time of the call plus us, letting window
  // messages run all the while; us <= 0 lets them run once.
  virtual void Attendi(double us) = 0;

  // Lets window messages run once: what is pending is dispatched; with massimoUs > 0
  // it then waits up to that long for further events (returning sooner when one came).
  virtual void ElaboraMessaggi(double massimoUs) = 0;

 protected:
  // The wait of AttendiLineaFinoA. By default a clock without a link tick of its own
  // waits as Attendi does.
  virtual void AttendiSoloLinea(double istante) { Attendi(istante - Microsecondi()); }
  // The wait of AttendiTickLinea. By default a millisecond, as AttendiSoloLinea waits it.
  virtual void AttendiSoloTickLinea() { AttendiSoloLinea(Microsecondi() + 1000); }

 private:
  int attesaLinea_ = 0;
};

// The program's clock: ModGlobFunct::LeggiTempoMicrosecondi, the pumping
// ModGlobFunct::AttendiMicrosecondi and the program's message pump (common/PompaMessaggi.h).
// A wait for the line sleeps on the clock between the ticks of TickLinea and flushes the
// windows' pending repaints; without TickLinea (no main window) it is the pumping wait.
class OrologioSistema final : public OrologioSecondaLinea {
 public:
  double Microsecondi() override;
  void Attendi(double us) override;
  void ElaboraMessaggi(double massimoUs) override;

 protected:
  void AttendiSoloLinea(double istante) override;
  void AttendiSoloTickLinea() override;

 private:
  // The link's tick now, the time of the next one, and the repaints when due.
  void EseguiTickLinea(double ora);
  // The next tick brought forward to what the link's state now asks: the state may
  // have changed since the last tick planned it (an exchange begun after a long idle
  // sleep).
  void RiprogrammaTick();

  double ultimoTick_ = 0;
  double prossimoTick_ = 0;
  double prossimoRidisegno_ = 0;
  CadenzaByte cadenza_;
};
