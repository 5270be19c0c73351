#pragma once
// The petrol samples a running engine lets the ECU learn (the option of ecusim's
// --campioni-benzina, with --motore), so that the main tool's sample collection for
// its minimum-difference and target proposals fills on its own.
//
// The petrol-sample table (Zona::CampioniBenzina: one unused byte, then 120 cells,
// load row x 8 + rpm band) gets one sample every intervallo at the working point the
// main tool finds from block 1: row = manifold pressure (element 48) \ 64 - 1, band =
// rpm \ 512 - 1 (the rpm back from the period of element 32), both held to the table.
// When that cell holds a sample already, the next empty cell of the table after it
// (row-major, round) takes it instead, so that a collection completes even while the
// engine keeps to a few cells. The sample is the petrol time of the first cylinder
// in 0.1 ms, 1..127. Every figure is made up for the demonstration.

#include <cstdint>
#include <functional>

#include "tools/ecusim/ModelloEcu.h"

namespace SimEcu {

struct StatoCampioniBenzina {
  int64_t ProssimoUs = -1;  // when the next sample is due (-1: one interval after the first look)
};

// One look at us microseconds: a sample when it is due. Returns the cell filled, -1
// when none (not due, no block 1, the table full).
int CampionaBenzina(ModelloEcu& modello, int64_t us, StatoCampioniBenzina& stato, int64_t intervalloUs);

// The ECU learns petrol samples as time goes by: before every read of the
// petrol-sample table (CMD_READ_SMPL_BNZ) the due samples are taken at orologio()
// (microseconds). The clear (CMD_CANC_SMPL_BNZ) works as usual.
void AvviaCampioniBenzina(ModelloEcu& modello, std::function<int64_t()> orologio, int64_t intervalloUs = 3000000);

}  // namespace SimEcu
