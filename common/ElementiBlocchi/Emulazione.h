#pragma once
// Block 11, the lambda emulation: a 4 x 12 threshold map with its axes, the delay,
// the four levels and the probes.

#include <cstdint>

namespace ElementiBlocchi::Emulazione {

inline constexpr int32_t GIRI = 0;        // 0..11, one per column
inline constexpr int32_t PRESSIONI = 12;  // 12..15, one per row
inline constexpr int32_t SOGLIE = 16;     // 16..63, row r of column c = 16 + 4c + r
inline constexpr int32_t RITARDO = 64;    // ms
inline constexpr int32_t LIVELLO_ALTO_ANTE = 65;
inline constexpr int32_t LIVELLO_BASSO_ANTE = 66;
inline constexpr int32_t LIVELLO_ALTO_POST = 67;
inline constexpr int32_t LIVELLO_BASSO_POST = 68;
inline constexpr int32_t SONDA1 = 69;
inline constexpr int32_t FILTRO_SONDA2 = 70;  // bits 4..7 filter, bits 0..3 kind of probe 2
inline constexpr int32_t RIGHE = 4;
inline constexpr int32_t COLONNE = 12;

inline constexpr int32_t Soglia(int32_t colonna, int32_t riga) { return SOGLIE + RIGHE * colonna + riga; }

}  // namespace ElementiBlocchi::Emulazione
