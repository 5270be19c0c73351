#pragma once
// Virtual time for the main window's tests: a wait passes at once, running the 1 ms
// timer's handler at every millisecond it crosses, and the 14 ms and 250 ms timers'
// handlers when they are set.

#include <algorithm>
#include <functional>

#include "secondline/link/OrologioSecondaLinea.h"

// Virtual time: a wait passes at once, running the 1 ms timer at every millisecond it
// crosses, and the 14 ms and 250 ms timers when they are switched on.
class OrologioFinestra final : public OrologioSecondaLinea {
 public:
  double Microsecondi() override { return ora_; }
  void Attendi(double us) override {
    const double fine = ora_ + std::max(0.0, us);
    for (;;) {
      Scatta();
      if (ora_ >= fine) break;
      ora_ = std::min(fine, Prossimo());
    }
  }
  void ElaboraMessaggi(double massimoUs) override {
    if (massimoUs <= 0) {
      Scatta();
      return;
    }
    Attendi(std::min(massimoUs, Prossimo() - ora_));
  }
  std::function<void()> Tick1, Tick2, Tick3;

 protected:
  // A wait for the line runs the 1 ms timer's handler alone, as the program's does.
  void AttendiSoloLinea(double istante) override {
    for (;;) {
      if (Tick1 && ora_ >= t1_) {
        t1_ = ora_ + 1000;
        Tick1();
      }
      if (ora_ >= istante) break;
      ora_ = Tick1 ? std::min(istante, std::max(t1_, ora_ + 1)) : istante;
    }
  }

 private:
  double Prossimo() const {
    double p = ora_ + 1e9;
    if (Tick1) p = std::min(p, t1_);
    if (Tick2) p = std::min(p, t2_);
    if (Tick3) p = std::min(p, t3_);
    return std::max(p, ora_ + 1);
  }
  void Scatta() {
    if (Tick1 && ora_ >= t1_) {
      t1_ = ora_ + 1000;
      Tick1();
    }
    if (Tick2 && ora_ >= t2_) {
      t2_ = ora_ + 14000;
      Tick2();
    }
    if (Tick3 && ora_ >= t3_) {
      t3_ = ora_ + 250000;
      Tick3();
    }
  }
  double ora_ = 1e9;
  double t1_ = 1e9, t2_ = 1e9 + 14000, t3_ = 1e9 + 250000;
};


// The test's event loop on this clock: true once cond holds, false after massimoUs.
inline bool EseguiFinche(OrologioFinestra& o, const std::function<bool()>& cond, double massimoUs) {
  const double fine = o.Microsecondi() + massimoUs;
  while (!cond()) {
    if (o.Microsecondi() > fine) return false;
    o.Attendi(1000);
  }
  return true;
}
