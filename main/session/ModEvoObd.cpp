/*
 * Names the protocol codes and walks the search from one to the next; the caller keeps the current
 * code between calls.
 */
#include "main/session/ModEvoObd.h"

namespace ModEvoObd {

std::string DescriviProtocolloObd(uint8_t codice) {
  switch (codice) {
    case 1: return "ISO KL 5BAUD 9141";
    case 2: return "ISO KL 5BAUD";
    case 3: return "ISO KL FAST";
    case 4: return "CAN STD50";
    case 5: return "CAN STD250";
    case 6: return "CAN STD500";
    case 7: return "CAN EXT250";
    case 8: return "CAN EXT500";
    case 9: return "J1850 PWM";
    case 10: return "J1850 VPW";
    case 11: return "GENERIC";
    default: return "";
  }
}

std::string ScegliProtocolloSuccessivo(uint8_t& codice) {
  switch (codice) {
    case 1:
    case 2: codice = 3; break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: codice = static_cast<uint8_t>(codice + 1); break;
    case 8: codice = 1; break;
    default: codice = 4; break;
  }
  // Only 1 and 3 to 8 get this far, so the bound at 3 separates the buses. After code 6 the bytes
  // are 4, 7, 1.
  const uint8_t bus = codice <= 3 ? 1 : 4;
  return std::string{static_cast<char>(bus), static_cast<char>(codice), '\x01'};
}

}  // namespace ModEvoObd
