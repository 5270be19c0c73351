#pragma once
// The offline load of a configuration file (MDIFrm.CaricaConfigurazioneOffline): with
// no ECU connected, the load codes 17 (calibration: the gas map and the axes), 18
// (the whole configuration) and 53 (the compensation tables and the OBD blocks 12 and
// 14) put the file into the program's own ECU model instead of the ECU. Nothing is
// sent to the bridge.
//
// The file is checked whole before anything changes: every section the code uses must
// pass the check a load into the ECU makes of it (a whole reply frame with the right
// head, length byte, checksum, command and status; the map chunks, vector halves and
// configuration bytes with exactly their data; a 240-byte table), the blocks 2 and 3
// must be there as the loader into the ECU requires, and the map (and, for code 18,
// its configuration bytes) complete; both halves of a vector or neither.
// A file that fails is refused with one message naming what is wrong, and the model
// keeps what it held. A missing file is told too.

#include <cstdint>
#include <string>
#include <vector>

#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/TabelleEstese.h"
#include "main/session/ConnessioneEcu.h"
#include "main/session/InterfacceSessione.h"
#include "main/session/SezioniConfigurazione.h"
#include "main/startup/ClsLingue.h"

namespace ModConfigurazione {

// Every section name the offline load knows (any other line is skipped).
const std::vector<std::string_view>& SezioniOffline();

// What is wrong with the file's sections for the load code (17, 18 or 53); empty
// when the file can be loaded. Each section the code uses is checked as a load into
// the ECU checks it (FileConfigurazione::VerificaSezione, the commands from the
// model's blocks); on top of that the sections the load needs must be there (blocks
// 2 and 3; the map; for code 18 the configuration bytes), a vector's two halves come
// together, and no section may be the file's last line.
std::vector<std::string> VerificaSezioniOffline(const SezioniFile& sezioni, int32_t codice, const ModelloEcu& modello);

}  // namespace ModConfigurazione

class CaricamentoOfflineEcu final : public CaricamentoOffline {
 public:
  CaricamentoOfflineEcu(ModelloEcu& modello, MemorieEcu& memorie, TabelleEstese& estese, RegistroPagine& registro,
                        const ClsLingue& dizionario, FinestraConnessione* finestra = nullptr);

  // Codes other than 17, 18 and 53 do nothing.
  bool CaricaConfigurazioneOffline(int32_t codice, const std::string& percorso) override;

  // The same, telling whether the file was loaded.
  bool Carica(int32_t codice, const std::string& percorso);

 private:
  void Applica(const ModConfigurazione::SezioniFile& sezioni, int32_t codice);

  ModelloEcu& modello_;
  MemorieEcu& memorie_;
  TabelleEstese& estese_;
  RegistroPagine& registro_;
  const ClsLingue& dizionario_;
  FinestraConnessione finestraNulla_;
  FinestraConnessione* finestra_;
};
