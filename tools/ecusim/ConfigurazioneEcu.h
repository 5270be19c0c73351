#pragma once
// Fills the simulated ECU's memory from a configuration file of the main tool (.cbm,
// .xbm, .ctz, .xtz): what the ECU holds after the tool has loaded that file into it,
// so a demo starts with a real calibration instead of zeros.
//
// The file is sections of a key line ("[BLK_3]") and one hexadecimal value line:
// the reply frame the tool read the section with, or raw bytes for the extended
// tables and the map-lock bits. Every section is checked on its own before it is
// taken: a frame must be whole (head 42 01, length byte, XOR), answer the read
// command of its memory, carry a status the ECU accepts and exactly as many data
// bytes as that memory holds. A section that fails is reported and its memory keeps
// what it held; the others still load. "[INFO]", "[NOTE]" are text, and "[FW]" is
// the firmware's identity, which no configuration load changes: all three are not
// taken. This reader is our own and does not use the main tool's, so a fault in
// that one cannot hide behind the same fault here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ecusim/ModelloEcu.h"

namespace SimEcu {

struct SezioneRifiutata {
  std::string Chiave;   // "[BLK_3]"
  std::string Motivo;   // one short English phrase
};

struct EsitoConfigurazione {
  bool FileLetto = false;       // false: the file could not be read (Errore says why)
  std::string Errore;
  std::vector<std::string> Caricate;        // keys taken, in section order
  std::vector<SezioneRifiutata> Rifiutate;  // keys present but refused
  // "N sections loaded" and one "KEY: reason" per refused section, for the log.
  std::string Riassunto() const;
};

// Loads a file into the model (whose block definitions must already be in place).
EsitoConfigurazione CaricaConfigurazione(ModelloEcu& modello, const std::string& percorso);

// The same on lines already read (CR at a line's end is ignored).
EsitoConfigurazione CaricaConfigurazioneDaRighe(ModelloEcu& modello, const std::vector<std::string>& righe);

}  // namespace SimEcu
