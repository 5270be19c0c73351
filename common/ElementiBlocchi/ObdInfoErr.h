#pragma once
// Block 21, what the selective OBD fault erase reports (read only).

#include <cstdint>

namespace ElementiBlocchi::ObdInfoErr {

inline constexpr int32_t STATO = 0;
inline constexpr int32_t BIT_DATI_VALIDI = 0x08;  // the block's information is valid

}  // namespace ElementiBlocchi::ObdInfoErr
