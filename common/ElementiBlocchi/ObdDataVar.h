#pragma once
// Block 18, the live values of the monitored PIDs (read only): bytes A..D of the PID
// in block 19's slot s.

#include <cstdint>

namespace ElementiBlocchi::ObdDataVar {

inline constexpr int32_t VALORI = 3;  // 3 + 4s + i, byte i (A..D) of slot s's PID
inline constexpr int32_t SLOT = 16;

}  // namespace ElementiBlocchi::ObdDataVar
