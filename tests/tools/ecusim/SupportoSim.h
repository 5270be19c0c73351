#pragma once
// Helpers of the simulator's tests.

#include <string>
#include <string_view>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"

namespace SupportoSim {

// The draft block layout the tests lay the ECU out with.
inline std::string FileBozza() { return std::string(GSK_SOURCE_DIR) + "/tests/tools/ecusim/dati/SetBrm_bozza.ini"; }

inline std::string Da(std::string_view hex) { return ModGlobFunct::ConvertiEsadecimaleInTesto(hex); }
inline std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

// A request frame.
inline std::string Richiesta(uint8_t comando, std::string_view dati = {}) {
  return ModBlck::CostruisciTramaEcu(0x41, 0x02, comando, dati);
}

}  // namespace SupportoSim
