#pragma once
// The gas injectors' states in block 3 as the ECU moves them: the tool switches an
// injector on by writing its state 1, then 2; the ECU takes it over and reports 3 a
// short time later. Injector k's state is block 3 element 16 - k (k = 0..7).
//
// With the handlers set, every block-3 write (0x11) that takes an injector from 1 to
// 2 starts that injector's wait; the first block-3 read after `ritardoUs` finds it at
// 3 (when it is still at 2). Any other state written stays as written.

#include <cstdint>
#include <functional>

#include "tools/ecusim/ModelloEcu.h"

namespace SimEcu {

inline constexpr int64_t RITARDO_INIETTORE_US = 300000;

// False (nothing set) when the model has no block 3 reaching element 16.
bool AvviaIniettori(ModelloEcu& modello, std::function<int64_t()> orologio, int64_t ritardoUs = RITARDO_INIETTORE_US);

}  // namespace SimEcu
