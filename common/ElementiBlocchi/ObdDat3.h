#pragma once
// Block 19, the scan tool's PID lists: the PIDs the gas ECU monitors and the PIDs the
// car's engine ECU supports. Slots 0..7 are block 12's elements 18..25 in the ECU.

#include <cstdint>

namespace ElementiBlocchi::ObdDat3 {

inline constexpr int32_t PID_MONITORATI = 0;  // 0 + s, the PID monitored in slot s; 0 a free slot
inline constexpr int32_t SLOT_MONITORATI = 16;
inline constexpr int32_t PRIMO_SLOT_INSTALLATORE = 8;  // slots 0..7 the ECU's own, 8..15 the installer's
// 20..51, the supported-PID bitmap: byte i (A..D) of the PID 00 / 20 / ... / E0 reply
// r at 20 + 4r + i, so PID n at 20 + (n - 1) / 8, bit 0x80 >> (n - 1) % 8.
inline constexpr int32_t PRIMO_ELEMENTO_SUPPORTATI = 20;
inline constexpr int32_t INTERVALLI_SUPPORTATI = 8;

}  // namespace ElementiBlocchi::ObdDat3
