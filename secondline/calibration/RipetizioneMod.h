#pragma once
// The timing of a held arrow button of the Modeling page: one step at the press, the
// next after 0.2 s, then each pause 1.2 times shorter than the one before until it is
// not above 1/80 s (0.2 / 1.2^16, about 10.8 ms), which it then keeps; the release
// ends the repeat. The page runs it on a timer: Inizia at the press, then a step after
// each pause that Attesa gives.

class RipetizioneMod {
 public:
  static constexpr double ATTESA_INIZIALE = 0.2;  // s
  static constexpr double FATTORE = 1.2;
  static constexpr double ATTESA_MINIMA = 1.0 / 80;

  // The press: the repeat runs, its first pause 0.2 s.
  void Inizia() {
    attiva_ = true;
    attesa_ = ATTESA_INIZIALE;
  }
  // The release (RipetizioneAttiva back to 0).
  void Termina() { attiva_ = false; }
  bool RipetizioneAttiva() const { return attiva_; }
  double AttesaRipetizione() const { return attesa_; }

  // The pause before the next step (s); the following one is shortened, while this one
  // is above 1/80 s.
  double Attesa() {
    const double a = attesa_;
    if (attesa_ > ATTESA_MINIMA) attesa_ /= FATTORE;
    return a;
  }

 private:
  bool attiva_ = false;
  double attesa_ = ATTESA_INIZIALE;
};
