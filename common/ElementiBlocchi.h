#pragma once
// The names of the ECU data blocks' elements: the element numbers a write list, a
// decode step, a page, the simulated ECU and the tests use, one namespace per block
// in a header of its own under common/ElementiBlocchi/, so that a unit includes the
// blocks it reads and a change to one block's names rebuilds only what reads that
// block. A name that a header of the main tool declares a constant from may stand in
// a narrower header of its own, which the block's header includes (ServizioRetta.h).
// This header lists them all (for a reader, and for code that really uses most
// blocks); include the block's own header instead.
//
// A bit mask that belongs to an element follows it, named after what the bit means.
// Only elements the code reaches are named; add a name before writing a new element
// number. The block numbers are in common/NumeroBlocco.h.

#include "common/ElementiBlocchi/Collaudo.h"        // block 5
#include "common/ElementiBlocchi/Compensazione.h"   // blocks 7, 8, 9, 13, 16
#include "common/ElementiBlocchi/Configurazione.h"  // block 3
#include "common/ElementiBlocchi/Emulazione.h"      // block 11
#include "common/ElementiBlocchi/Errori.h"          // block 4
#include "common/ElementiBlocchi/ObdDat3.h"         // block 19
#include "common/ElementiBlocchi/ObdData.h"         // block 12
#include "common/ElementiBlocchi/ObdDataVar.h"      // block 18
#include "common/ElementiBlocchi/ObdErr.h"          // block 20
#include "common/ElementiBlocchi/ObdInfoErr.h"      // block 21
#include "common/ElementiBlocchi/ObdTempi.h"        // block 14
#include "common/ElementiBlocchi/Servizio.h"        // block 15
#include "common/ElementiBlocchi/Stato.h"           // block 2
#include "common/ElementiBlocchi/TempoReale.h"      // block 1
#include "common/NumeroBlocco.h"
