#pragma once
// Block 20, the selective OBD fault erase: its options and the trouble codes it
// erases.

#include <cstdint>

namespace ElementiBlocchi::ObdErr {

inline constexpr int32_t OPZIONI = 0;
inline constexpr int32_t BIT_TIPO_1 = 0x01;      // bits 0 and 3: the kind of erase
inline constexpr int32_t BIT_CHIAVE_OFF = 0x02;  // erase at key-off
inline constexpr int32_t BIT_TIPO_2 = 0x08;
inline constexpr int32_t BIT_CHIAVE_ON = 0x10;  // erase at key-on
inline constexpr int32_t PRIMO_CODICE = 2;      // 2..26, the trouble codes; 0 a free slot
inline constexpr int32_t ULTIMO_CODICE = 26;

}  // namespace ElementiBlocchi::ObdErr
