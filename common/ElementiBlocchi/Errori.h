#pragma once
// Block 4, the fault states (read only).

#include <cstdint>

namespace ElementiBlocchi::Errori {

inline constexpr int32_t STATO = 0;               // 0 + n, the state of fault n (0..31)
inline constexpr int32_t STATO_MEMORIZZATO = 32;  // 32 + n, its stored state

}  // namespace ElementiBlocchi::Errori
