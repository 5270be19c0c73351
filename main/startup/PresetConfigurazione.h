#pragma once
// The ready-made configuration files of the lng folder: the presets (one per system
// configuration) and the two per-fuel defaults, all with the brand's preset
// extension; the choice of the file that fits the connected ECU; and the MultiAir
// entries of the multi-entry files.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/ContestoConfigurazione.h"
#include "main/startup/FileConfigurazione.h"

// The preset list, built once at start and kept for the run.
struct ElencoPreset {
  // The preset file names without their extension, in the folder's listing order.
  std::vector<std::string> ElencoNomiPreset;
  // Parallel to it: each preset's system configuration id (block 15 element 47 of its
  // "[BLK_6]"); -1 for a preset that does not give one, so it never matches an ECU.
  std::vector<int32_t> ElencoIdPreset;
};

namespace ModMain {

// Lists the files of cartellaLng whose name ends with estensione (compared without
// regard to case) in the folder's listing order, and reads each one's id. No
// matching file: both lists empty.
ElencoPreset ElencaPreset(const ModelloEcu& modello, std::string_view cartellaLng, std::string_view estensione);
// The same for root + "\lng\" and EstensionePreset.
void ElencaPreset(const ContestoConfigurazione& contesto, ElencoPreset& elenchi);

// The full path of a preset: root + "\lng\" + name + EstensionePreset.
std::string PercorsoPreset(const ContestoConfigurazione& contesto, std::string_view nome);

// The configuration file that fits the ECU: the last preset whose id equals block 15
// element 47, when its file still exists; otherwise the default for the ECU's fuel
// (returned even when that file does not exist).
std::string TrovaFileConfigurazioneDefault(const ContestoConfigurazione& contesto, const ElencoPreset& elenchi);

// The MultiAir entry for n of a multi-entry file (entries "[COM_MULTIAIR]", "#m",
// data line): the data line of the first entry in file order with m >= n. When the
// file is missing, no entry qualifies, an entry's number is not a whole number, or
// the chosen data line is no good block-16 frame: the "[COM_MULTIAIR]" line of the
// fuel default file ("" when it has none or it is damaged). Never fails.
std::string LeggiMultiAirDaFile(const ContestoConfigurazione& contesto, int32_t n, std::string_view percorso);

}  // namespace ModMain
