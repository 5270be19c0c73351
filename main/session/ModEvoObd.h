#pragma once
// The OBD protocol codes the gas ECU knows (block 12 element 1, ProtocolloObd), the
// text shown for each, and the fixed order in which the protocol search walks them.
// Pure functions, no state.

#include <cstdint>
#include <string>

namespace ModEvoObd {

// 1 "ISO KL 5BAUD 9141", 2 "ISO KL 5BAUD", 3 "ISO KL FAST", 4 "CAN STD50",
// 5 "CAN STD250", 6 "CAN STD500", 7 "CAN EXT250", 8 "CAN EXT500", 9 "J1850 PWM",
// 10 "J1850 VPW", 11 "GENERIC"; "" for any other code.
std::string DescriviProtocolloObd(uint8_t codice);

// Replaces the code with the next one to try (1 and 2 -> 3, 3 -> 4, 4 -> 5 ... 7 -> 8,
// 8 -> 1, any other -> 4) and returns the three bytes that select it in the ECU: the
// bus kind (1 for the K-line codes 1 and 3, 4 for the CAN codes), the new code, 1.
// Codes 2, 9, 10 and 11 are never produced.
std::string ScegliProtocolloSuccessivo(uint8_t& codice);

}  // namespace ModEvoObd
