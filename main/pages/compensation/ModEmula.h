#pragma once
// The writer of the lambda emulation block (block 11): what the executor runs for the
// lambda page's codes 40 and 41. Read-modify-write with verification, like the other
// block writers: block 11 is read fresh from the ECU, ListaScritturaLambda is applied to
// a working copy of the fresh values, the whole block is written with CMD_WRIT_EMUS and
// read back, so TabellaBlocchi holds what the ECU holds afterwards.
//
//   - the bridge is in direct mode for the transfer and gets its previous mode back on
//     every path;
//   - the list is copied when the transfer starts (pages keep running while it waits);
//     after a success it is left as one skip entry, after a failure it keeps its
//     entries (the next filler replaces it whole);
//   - TabellaBlocchi never holds changes the ECU did not confirm: once the write was
//     sent and something failed, the block is read once more.
// Nothing here shows a message box: the executor reports a failure with its own text.

#include <cstdint>
#include <string>

#include "main/link/CollegamentoPonte.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ModelloEcu.h"

namespace ModEmula {

// Block 11's element numbers the lambda page relies on.
inline constexpr int32_t EL_GIRI = 0;           // 0..11, one per column
inline constexpr int32_t EL_PRESSIONI = 12;     // 12..15, one per row
inline constexpr int32_t EL_SOGLIE = 16;        // 16..63, row r of column c = 16 + 4c + r
inline constexpr int32_t EL_RITARDO = 64;       // ms
inline constexpr int32_t EL_LIVELLO_ALTO_ANTE = 65;
inline constexpr int32_t EL_LIVELLO_BASSO_ANTE = 66;
inline constexpr int32_t EL_LIVELLO_ALTO_POST = 67;
inline constexpr int32_t EL_LIVELLO_BASSO_POST = 68;
inline constexpr int32_t EL_SONDA1 = 69;
inline constexpr int32_t EL_FILTRO_SONDA2 = 70;  // bits 4..7 filter, bits 0..3 kind of probe 2
inline constexpr int32_t RigheEmulazione = 4;
inline constexpr int32_t ColonneEmulazione = 12;

inline constexpr int32_t ElementoSoglia(int32_t colonna, int32_t riga) {
  return EL_SOGLIE + RigheEmulazione * colonna + riga;
}

// Reads block 11, applies comandi.ListaScritturaLambda, writes and reads it back. True
// only when every step succeeded and the bridge mode was restored. errore (optional)
// gets what failed, "" after a success.
bool ScriviBloccoEmulazione(CollegamentoPonte& ponte, ModelloEcu& modello, ComandiPendenti& comandi,
                            std::string* errore = nullptr);

}  // namespace ModEmula
