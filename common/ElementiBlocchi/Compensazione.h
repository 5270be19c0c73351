#pragma once
// Blocks 7, 8, 9, 13 and 16, the five compensation tables: point k (0..14) is the axis
// value in element 2k and the correction in 2k + 1.

#include <cstdint>

namespace ElementiBlocchi::Compensazione {

inline constexpr int32_t PUNTI = 0;
inline constexpr int32_t CORREZIONE_ULTIMA = 29;  // the last point's correction
inline constexpr int32_t ABILITAZIONE = 30;
inline constexpr int32_t CHIUSURA = 31;  // the enable copy, the lean-out threshold, the pressure table's own value

}  // namespace ElementiBlocchi::Compensazione
