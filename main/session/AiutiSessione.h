#pragma once
// Small routines of the main window that prepare session data without talking to
// the ECU: clearing the live values, the per-cylinder enables of block 3 from the
// cylinder count, taking over the pages' edited configuration bytes.

#include "main/link/ModelloEcu.h"

namespace ModSessione {

// Block 1 values 0 to 32 (injection times and engine speed) := 0; the other values
// and the last reply stay. A block with fewer values clears the ones it has.
void AzzeraTempoReale(ModelloEcu& modello);

// Block 3 element 16 - i := 1 when i < the cylinder count (element 1), else 0, for
// i = 0 to 7: four cylinders give elements 13..16 = 1 and 9..12 = 0.
void ImpostaCilindriAbilitati(ModelloEcu& modello);

// ByteConfig := ByteConfigModificati.
void ApplicaByteConfig(ModelloEcu& modello);

}  // namespace ModSessione
