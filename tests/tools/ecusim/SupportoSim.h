#pragma once
// Helpers of the simulator's tests.

#include <string>
#include <string_view>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace SupportoSim {

// The main tool's settings file: the simulated ECU is laid out by the same "[MSG]"
// definitions the program under test reads.
inline std::string FileImpostazioni() { return std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini"; }

inline std::string Da(std::string_view hex) { return ModGlobFunct::ConvertiEsadecimaleInTesto(hex); }
inline std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

// A request frame.
inline std::string Richiesta(uint8_t comando, std::string_view dati = {}) { return TramaEcu::Richiesta(comando, dati); }

// A simulator of the second-line family.
inline SimEcu::OpzioniSimulatore SecondaLinea() {
  SimEcu::OpzioniSimulatore o;
  o.Famiglia = SimEcu::FamigliaEcu::SecondaLinea;
  return o;
}

}  // namespace SupportoSim
