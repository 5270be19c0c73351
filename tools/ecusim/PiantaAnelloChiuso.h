#pragma once
// A closed loop around the scripted engine, for the calibration's injector and idle
// phases: on petrol the car's ECU commands the petrol time of the speed (idle or
// raised); on gas it sees the mixture through its lambda probe and corrects, so the
// petrol time it reports per active cylinder follows the error between the gas
// correction of block 2 element 6 and a hidden right correction, plus a little
// noise. A correction that reaches the right one settles the loop; with Ostinata the
// reported time ignores the correction (a loop that never settles).
//
//   auto pianta = std::make_shared<PiantaAnelloChiuso>(motore);
//   sim.Accedi([&](ModelloEcu& m) { pianta->Collega(m); });  // after motore->Collega
//   pianta->Imposta([](ParametriPianta& p) { p.GiriAlti = true; });  // the driver revs up

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "tools/ecusim/MotoreScriptato.h"

namespace SimEcu {

struct ParametriPianta {
  int64_t BenzinaMinimo = 2400;     // petrol time at idle, us
  int64_t BenzinaAlta = 3600;       // petrol time at the raised speed, us
  int64_t GiriMinimo = 850, GiriAlti = 2600;
  bool Alto = false;                // the driver holds the raised speed
  int64_t CorrezioneGiusta = 600;   // the gas correction the engine needs, us
  double Guadagno = 0.5;            // petrol us per us of correction missing
  int64_t Rumore = 6;               // +- us
  bool Ostinata = false;            // the time ignores the correction
};

class PiantaAnelloChiuso : public std::enable_shared_from_this<PiantaAnelloChiuso> {
 public:
  explicit PiantaAnelloChiuso(std::shared_ptr<MotoreScriptato> motore);
  // Takes over the block-1 read (under the simulator's lock; the engine first binds).
  bool Collega(ModelloEcu& modello);
  void Imposta(const std::function<void(ParametriPianta&)>& cambia);
  ParametriPianta Parametri() const;
  // The petrol time the car's ECU commands with this fuel in use and correction.
  int64_t TempoBenzina(int64_t carburante, int64_t correzione);

 private:
  void Aggiorna(ModelloEcu& modello);
  std::shared_ptr<MotoreScriptato> motore_;
  mutable std::mutex mutex_;
  ParametriPianta p_;
  uint32_t seme_ = 12345;
};

}  // namespace SimEcu
