#pragma once
// The demo engine (MotoreSimulato) and the scripted engine (MotoreScriptato, with its
// closed-loop plant) on one ECU: each binds its own handlers of blocks 1 and 2, so the
// one bound last would silence the other. UnisciMotori puts one dispatcher in their
// place that owns the handlers and asks each engine for what it does best:
//   - the fuel (block 2 write and the switching delay) is the scripted engine's;
//   - block 1 reads the demo engine's cycle, with its adaptive-map sampling, while no
//     one holds the engine; while the simulated installer (below) holds it for a
//     calibration, block 1 reads the scripted engine through its plant.
// The other handlers (petrol samples, injectors, OBD, flash) are on other commands or
// chain before these, so they keep working whatever engine reads.
//
// The installer is the person at the car during an auto-calibration, as the page asks
// (every time made up for the demonstration):
//   - the ECU's petrol injection-sequence acquisition (command 0x5C with the data byte
//     4) while the engine runs on petrol (the calibration's preparation, after its
//     first phase brought the engine to petrol) makes it hold the engine at idle;
//   - after MinimoUs at idle it revs up to the plant's raised speed (the page asks for
//     it once the idle petrol samples are taken);
//   - once on gas, when the gas correction (block 2 element 6) has not changed for
//     FermoUs (the injector correction has settled), it lets the engine back to idle;
//   - a block-5 write (the mark of a calibrated ECU, among the final writes) or a
//     block-9 write (the restore after a cancelled or failed run writes it last) after
//     the held engine's block 1 was read lets the engine go: the demo cycle reads
//     again.
// A new acquisition starts it over.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "tools/ecusim/ModelloEcu.h"
#include "tools/ecusim/PiantaAnelloChiuso.h"

namespace SimEcu {

// The handlers an engine bound on blocks 1 and 2 (empty where it bound none).
struct GestoriMotore {
  ModelloEcu::Gestore LetturaTempoReale;  // block 1 read
  ModelloEcu::Gestore LetturaStato;       // block 2 read
  ModelloEcu::Gestore ScritturaStato;     // block 2 write
};
GestoriMotore GestoriDelMotore(const ModelloEcu& modello);

struct TempiInstallatore {
  int64_t MinimoUs = 12000000;  // at idle before revving up
  int64_t FermoUs = 10000000;   // the correction standing still on gas at the raised speed
};

class Installatore : public std::enable_shared_from_this<Installatore> {
 public:
  enum class Fase { Libero, Minimo, Alto, Ritorno };

  // orologio: microseconds, any origin. The plant's raised-speed switch is the
  // installer's foot.
  Installatore(std::shared_ptr<PiantaAnelloChiuso> pianta, std::function<int64_t()> orologio,
               TempiInstallatore tempi = {});

  // Observers on the block-1 read, the acquisition command and the block-5 and 9 writes,
  // each before the handler already bound there (under the simulator's lock; after
  // UnisciMotori, so that the dispatcher sees the stage this read begins). The
  // installer must be held by a shared_ptr.
  bool Collega(ModelloEcu& modello);

  bool Tiene() const;  // holds the engine for a calibration
  Fase FaseAttuale() const;

 private:
  void Lettura(ModelloEcu& modello);
  void Acquisizione(const ModelloEcu& modello);
  void FineTaratura();
  void Piede(bool alto);

  std::shared_ptr<PiantaAnelloChiuso> pianta_;
  std::function<int64_t()> orologio_;
  TempiInstallatore tempi_;
  mutable std::mutex mutex_;
  Fase fase_ = Fase::Libero;
  int64_t da_ = 0;              // when the current stage began
  int64_t correzione_ = -1;     // the correction last seen at the raised speed on gas
  int64_t fermaDa_ = 0;         // since when it stands
  bool letto_ = false;          // the held engine's block 1 has been read
};

// After the demo engine (whose handlers are demo), the scripted engine and its plant
// have bound: the dispatcher above in their place. installatore may be null (the demo
// engine then always reads). False (nothing changed) when a handler is missing.
bool UnisciMotori(ModelloEcu& modello, const GestoriMotore& demo, std::shared_ptr<Installatore> installatore);

}  // namespace SimEcu
