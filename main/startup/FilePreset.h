#pragma once
// The preset configurations shipped in the lng folder (one configuration file per
// system configuration, with the brand's preset extension) and the two readers of a
// configuration file the preset list needs: the line after a section key, and one
// block element decoded from a section.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/ModelloEcu.h"

struct ElencoPreset {
  std::vector<std::string> ElencoNomiPreset;  // file names without their extension
  std::vector<int32_t> ElencoIdPreset;        // block 15 element 47 of each
};

namespace ModMain {

// The line after the first line equal to the key (whole line, case-sensitive), in a
// file of CR LF (or LF) lines. False, riga empty, when the file is missing or
// unreadable, the key is absent or it is the last line.
bool LeggiRigaDopoChiave(std::string_view percorso, std::string_view chiave, std::string& riga);

// One element of a block as a configuration file stores it: the section's line (the
// hexadecimal text of the block's reply frame) decoded into a copy of the block's
// record; the block table itself is not changed. valore is 0 unless the key was
// found (a section that is empty or too short leaves the element's current value in
// the copy). True when the key was found.
bool CaricaBloccoDaFile(ModelloEcu& modello, int32_t blocco, std::string_view percorso, std::string_view chiave,
                        int32_t elemento, int32_t& valore);

// Every file of cartellaLng whose name ends in estensione (".xbm", any case), in name
// order: its name less the extension, and block 15 element 47 of its "[BLK_6]"
// section (0 when it has none).
ElencoPreset ElencaPreset(ModelloEcu& modello, std::string_view cartellaLng, std::string_view estensione);

}  // namespace ModMain
