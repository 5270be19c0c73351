#pragma once
// The injection sequence table: after the ECU has acquired the firing order of the
// petrol injectors, every petrol input channel (cylinder) is given as gas output the
// cylinder that fires next. The table goes to block 15 elements 6..13 through
// ListaScritturaBlocco15, which the executor then writes.
//
// Block values read: block 3 element 1 (cylinders n), block 15 element 77 (not 0:
// the ECU could not build a sequence) and elements 78..78+n-1 (the 0-based cylinder
// firing i-th).

#include <cstdint>
#include <span>
#include <vector>

#include "main/link/ComandiPendenti.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"

enum class EsitoSequenza {
  Calcolata,    // the list holds the eight records of the new table: write it
  Impossibile,  // the ECU reports the acquisition as impossible: message shown
  NonValida,    // the acquired order is not a firing order of the n cylinders
};

namespace ModBlck {

// For every cylinder c = 0..last the cylinder that fires after it (cyclic) in
// `ordine` (last + 1 cylinder numbers in firing order). False, out untouched, when
// `ordine` holds fewer than last + 1 numbers or a number above last.
bool PermutaSequenza(std::vector<uint8_t>& out, std::span<const uint8_t> ordine, int ultimo);

// Fills ListaScritturaBlocco15 with the new table: record k = {successor of k,
// element 6 + k, mask 0} for the n cylinders, {k, 6 + k, 0} for the channels beyond
// them. Only a true firing order of 1 to 8 cylinders (each cylinder once) gives a
// table; otherwise the list is left in its resting form, so that nothing is written
// over the table the ECU holds. An impossible acquisition also shows the sequence
// page's message for it (TestoSequenzaImpossibile) in a box with the program's title.
EsitoSequenza CalcolaSequenzaIniezione(const ModelloEcu& modello, ComandiPendenti& comandi, RegistroPagine& registro);

}  // namespace ModBlck
