#pragma once
// The clock and the waits of the second-line tool's link. Every deadline, time stamp
// and wait of the link goes through one OrologioSecondaLinea, so that the tests can
// run the link on a virtual clock; the program uses OrologioSistema.
//
// The link's waits let window messages run: the main window's timers (the 1 ms link
// tick among them) fire inside them. Nothing here spins a core.

class OrologioSecondaLinea {
 public:
  virtual ~OrologioSecondaLinea() = default;

  // Microseconds of the monotonic clock since an arbitrary origin.
  virtual double Microsecondi() = 0;

  // Returns once the clock has passed the time of the call plus us, letting window
  // messages run all the while; us <= 0 lets them run once.
  virtual void Attendi(double us) = 0;

  // Lets window messages run once: what is pending is dispatched; with massimoUs > 0
  // it then waits up to that long for further events (returning sooner when one came).
  virtual void ElaboraMessaggi(double massimoUs) = 0;
};

// The program's clock: ModGlobFunct::LeggiTempoMicrosecondi, the pumping
// ModGlobFunct::AttendiMicrosecondi and the program's message pump (common/PompaMessaggi.h).
class OrologioSistema final : public OrologioSecondaLinea {
 public:
  double Microsecondi() override;
  void Attendi(double us) override;
  void ElaboraMessaggi(double massimoUs) override;
};
