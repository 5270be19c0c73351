#pragma once
// A running engine on gas behind the simulated ECU, for demonstrations: block 1 (the
// real-time readings) follows the engine as time goes by, block 2 says the engine
// runs on gas. The readings are worked out from the time alone, at the moment block
// 1 is read (no thread of its own), so the same time always gives the same bytes.
//
// The engine (every figure made up for the demonstration, none from a real car):
//   rpm        a slow 90 s cycle between idle (about 750) and about 3000, with a
//              small idle wobble; sent as the period the main tool turns back into
//              rpm with the constant of block 3 elements 0, 1 (or 33, 42)
//   load       follows the rpm a few seconds ahead; the manifold pressure (element
//              48) 330..850 mbar, petrol times 2.3..8 ms, gas times about 1.18 x
//              petrol + 0.35 ms, corrected by the gas map's factor at the working point
//   lambda     both probes (35, 36) and both emulated outputs (38, 39) swing between
//              about 110 and 890 mV, just under once a second, the second probe late
//   gas        pressure (33) about 1.15..1.23 bar, reducer water (42) warming from 45
//              towards 80 C, gas (43) from 22 towards 30 C; battery 13.9 V
//   map point  row (50) and column (51) read from the rpm and injection-time axis
//              vectors as the ECU holds them, at the rpm and the petrol time
//   state      element 37 bit 0 (running), the fuel switch LEDs (49): level three
//              quarters, and the mode LED while on gas; no strategy, fault or
//              sampling bits
// Cylinders past block 3 element 1 read 0. While block 2 element 1 says petrol, the
// gas times read 0.

#include <cstdint>
#include <functional>

#include "tools/ecusim/ModelloEcu.h"

namespace SimEcu {

// Block 1 as the engine reads at us microseconds after it started. False when the
// model has no block 1 of the layout the readings need.
bool ScriviTempoReale(ModelloEcu& modello, int64_t us);

// The adaptive map's sampling at the engine's working point (the option of
// AvviaMotore): the MAP row is element 48 \ 64 - 1 and the rpm column the rpm \ 256 - 2
// (\ 512 + 3 from 2816 rpm), as the main tool finds them. While the point stays in
// one cell the FLAG01_MAP bits (element 52) come on one by one: bit 0 at once, bit 1
// after 1 s, bit 2 after 2 s; after 3 s the cell gets its samples in the 240-byte
// tables (petrol: the petrol time in 0.1 ms; gas: that times 1 + a few percent that
// differ by cell), only where the cell has none yet, and bit 3 is on for the second
// after. A move to another cell starts again with bit 0 alone. Made-up figures.
struct StatoCampionamento {
  int Cella = -1;
  int64_t InizioUs = 0;     // when the point came into the cell
  int64_t CampioneUs = -1;  // when the cell got its samples
};
void CampionaMappa(ModelloEcu& modello, int64_t us, StatoCampionamento& stato);

// Starts the engine: block 2 elements 0 and 1 to 3 (gas), block 4 (faults) cleared,
// and the model's handlers set so that every block-1 read first writes the readings
// at orologio() (microseconds since the engine started), and a block-2 write moves
// the reported fuel (element 1) to the requested one (element 0) when that is 0 or
// 3, as the ECU does once it has switched. With campionamento every block-1 read
// also samples the adaptive map (CampionaMappa). False (and nothing changed) when the
// model has no block 1 or 2.
bool AvviaMotore(ModelloEcu& modello, std::function<int64_t()> orologio, bool campionamento = false);

}  // namespace SimEcu
