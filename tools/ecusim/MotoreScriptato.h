#pragma once
// An engine whose readings a test (or the ecusim control line) sets, beside the demo
// cycle of MotoreSimulato: what block 1 reads is what was last set, and the fuel
// follows the ECU's own rules with a switching delay.
//
//   auto motore = std::make_shared<MotoreScriptato>(orologio);
//   sim.Accedi([&](ModelloEcu& m) { motore->Collega(m); });
//   motore->Imposta([](LettureMotore& l) { l.Giri = 0; l.Acceso = false; });  // engine off
//   motore->ChiediCarburante(3);   // the driver presses the switch in the car: gas
//
// Block 1 (written at each read of block 1 or 2, in the ECU's raw units):
//   32 the period that gives Giri back through block 3's constant (0 when Giri is 0)
//   37 bit 0 while Acceso; 42, 43 the two temperatures (C); 33 gas pressure, 48 MAP
//   (mbar); 34 the battery as the count of a 5 V, 10-bit input behind a 6720/1000
//   divider; 8..15 the petrol time of each present cylinder (block 3 element 1);
//   0..7, 16..31 the gas times while on gas: petrol x 1.18 + 350 us + the gas
//   correction of block 2 element 6, times the gas map's factor at the working point
//   (rows and columns as the demo engine finds them), 0 on petrol; 49 the fuel switch
//   LEDs; the other elements as set in Extra.
// Block 2: element 0 (fuel request) is the ECU's, as the tool or ChiediCarburante
// last wrote it; element 1 (fuel in use) takes the request (0 or 3) once it has
// stood RitardoCommutazioneUs, and only while the engine runs. A block-2 write keeps
// element 1 as the ECU has it: the tool asks, the ECU switches.
//
// Thread-safe: the setters take the engine's own lock, so a test calls them from its
// thread while the simulator's thread reads the blocks.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "tools/ecusim/ModelloEcu.h"

namespace SimEcu {

struct LettureMotore {
  int64_t Giri = 850;               // rpm; 0: stopped (no period)
  bool Acceso = true;               // block 1 element 37 bit 0
  int64_t TempMotore = 75;          // element 42 (reducer water, the engine's warmth), C
  int64_t TempGas = 30;             // element 43, C
  int64_t PressioneGas = 1200;      // element 33, mbar
  int64_t PressioneMap = 350;       // element 48, mbar
  double Batteria = 13.8;           // volts (element 34 as its count)
  int64_t TempoBenzinaUs = 3000;    // petrol time of every present cylinder
  int64_t RitardoCommutazioneUs = 1000000;  // a fuel request stands this long before the ECU switches
  std::map<int, int64_t> Extra;     // any other block-1 element, raw
};

class MotoreScriptato : public std::enable_shared_from_this<MotoreScriptato> {
 public:
  // orologio: microseconds, any origin (a test's virtual clock or the monotonic one).
  explicit MotoreScriptato(std::function<int64_t()> orologio);

  // Binds to the model (under the simulator's lock): the read handlers of blocks 1
  // and 2 and the write handler of block 2. False (nothing changed) when the model
  // has no block 1 or 2. The engine must be held by a shared_ptr.
  bool Collega(ModelloEcu& modello);

  void Imposta(const std::function<void(LettureMotore&)>& cambia);
  LettureMotore Letture() const;
  // The fuel request as if from the car's switch: block 2 element 0 at the next read.
  void ChiediCarburante(int64_t carburante);
  // Fuel in use at once (0 or 3), request too: the state a test starts from.
  void ImpostaCarburante(int64_t carburante);

  // Block 1 and the fuel as they stand now (the handlers call it; tests may too,
  // under the simulator's lock).
  void Aggiorna(ModelloEcu& modello);

 private:
  std::function<int64_t()> orologio_;
  mutable std::mutex mutex_;
  LettureMotore letture_;
  std::optional<int64_t> richiestaEsterna_;
  std::optional<int64_t> carburanteImposto_;
  int64_t ultimaRichiesta_ = -1;
  int64_t richiestaDa_ = 0;
};

// The ecusim control form: "giri=900,acceso=0,temp=40,tempgas=25,gas=1100,map=400,
// batteria=12.1,benzina=3200,ritardo=500000,carburante=3,richiesta=3,e52=7".
// False with the reason on a bad item (nothing applied then).
bool ApplicaComandoMotore(MotoreScriptato& motore, const std::string& testo, std::string& errore);

}  // namespace SimEcu
