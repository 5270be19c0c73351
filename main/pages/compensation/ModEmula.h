#pragma once
// The lambda emulation block (block 11) as the lambda page lays it out. The block is
// written by the executor's codes 40 and 41 through the one write-and-verify road
// (TrasferimentiBlocchi::ScriviListaEmulazione, main/link).

#include <cstdint>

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

}  // namespace ModEmula
