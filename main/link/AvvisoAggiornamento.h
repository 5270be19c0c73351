#pragma once
// The blinking "UPDATE" notice while a pending command waits or runs: what the
// notice window shows at each tick of its 30 ms timer. The window only applies this
// state to its widgets, so the rule can be checked without a screen.
//
// Tick: show the window and bring it to the front; toggle the label between opaque
// and transparent; while the slot is busy the hide time moves to now + 250,000 µs;
// once now is past the hide time the window hides, the timer stops and the hide time
// goes back to 0. Starting the timer also sets the hide time to at least now +
// 250,000 µs, so a command that ends before the first tick still shows the notice
// for that long.

#include <cstdint>

class AvvisoAggiornamento {
 public:
  static constexpr int32_t PERIODO_MS = 30;
  static constexpr double DURATA_DOPO_US = 250000;

  // The timer goes on (a command posted with the notice flag).
  void Avvia(double adessoUs);
  // One timer tick.
  void Tick(double adessoUs, bool slotOccupato);

  bool TimerAttivo() const { return timerAttivo_; }
  bool Visibile() const { return visibile_; }
  bool EtichettaOpaca() const { return etichettaOpaca_; }
  double OraNascondi() const { return oraNascondi_; }

 private:
  bool timerAttivo_ = false;
  bool visibile_ = false;
  bool etichettaOpaca_ = true;
  double oraNascondi_ = 0;
};
