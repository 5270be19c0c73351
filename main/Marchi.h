#pragma once
// The two brands of the main tool. Each program's main unit picks its own.

#include "main/startup/NomiMarchio.h"

namespace Marchi {

const DatiMarchio& Brimora();   // brand A (MarchioBrimora.cpp)
const DatiMarchio& Tessaro();   // brand B, the program TessaroNew (MarchioTessaro.cpp)

}  // namespace Marchi
