#pragma once
// What the configuration files work on beyond the block table, and the routines of
// other modules they call. One ContestoConfigurazione is built by the session and
// handed to the writers, the loader and the preset readers.
//
// The map data and sample texts (MemorieEcu), the extended tables (TabelleEstese)
// and the transfers listed in ServiziConfigurazione belong to the map and command transfers (ModBlck), the line editor (ModRetta) and
// the scan tool (ModTester); the map editor's grid is reached through the pages'
// services (RegistroPagine). The configuration files reach them only through this
// header, so the session wires the real routines in one place and the tests put a
// simulated ECU behind them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ModGlobFunct.h"
#include "main/link/CollegamentoPonte.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/TabelleEstese.h"
#include "main/startup/FileTabelle.h"

class ClsLingue;
struct GlobaliAvvio;

// ---- Routines of other modules -------------------------------------------------------

// Results as the routines give them: 0 = success for the pipe results.
class ServiziConfigurazione {
 public:
  virtual ~ServiziConfigurazione() = default;

  // ModBlck::CommutaCarburante: the on-screen fuel switch, verified press and release.
  virtual bool CommutaCarburante(CollegamentoPonte& ponte) = 0;
  // ModBlck::LeggiCampioni: the four sample replies (0x1B, 0x1C, 0x20, 0x1F) in direct
  // mode; only when all succeeded are the four texts replaced.
  virtual int32_t LeggiCampioni(CollegamentoPonte& ponte, MemorieEcu& memorie) = 0;
  // The clears (ModBlck): one command each, the matching text emptied on success.
  virtual int32_t CancellaCampioniGas(CollegamentoPonte& ponte, MemorieEcu& memorie) = 0;
  virtual int32_t CancellaCampioniBenzina(CollegamentoPonte& ponte, MemorieEcu& memorie) = 0;
  virtual int32_t CancellaIstogramma(CollegamentoPonte& ponte, MemorieEcu& memorie) = 0;
  virtual int32_t AzzeraTabellaAdattiva(CollegamentoPonte& ponte, MemorieEcu& memorie) = 0;
  virtual int32_t CancellaCampioniBenzinaExt(CollegamentoPonte& ponte, TabelleEstese& estese) = 0;
  virtual int32_t CancellaCampioniGasExt(CollegamentoPonte& ponte, TabelleEstese& estese) = 0;
  virtual int32_t CancellaIstogrammaExt(CollegamentoPonte& ponte, TabelleEstese& estese) = 0;
  // ModBlck::TrasferisciVettoriAssi: with scrivi false reads both vectors into the
  // arrays (resized to the bytes received). 0, or 4 for a failed exchange.
  virtual int32_t TrasferisciVettoriAssi(CollegamentoPonte& ponte, std::vector<uint8_t>& vettoreRpm,
                                         std::vector<uint8_t>& vettoreTempoInj, bool scrivi) = 0;
  // ModBlck::VerificaOrdineAssi on the vectors and axes: vettoriInAssi true builds
  // the axes from the vectors, false the vectors from the axes. False (after its
  // message) when the source is not in order; the targets are then unchanged.
  virtual bool VerificaOrdineAssi(MemorieEcu& memorie, bool vettoriInAssi) = 0;
  // ModRetta::EstraiTabellaDaMatrice: the correction table from the map bytes.
  virtual void EstraiTabellaDaMatrice(const MatriceMappa& mappa, TabellaCorrezioni& tabella) = 0;
  // ModTester::VerificaVersioneRichiesta: whether the firmware of the identity data
  // is the oldest release the settings file lists under the key, or later.
  virtual bool VerificaVersioneRichiesta(std::string_view datiIdentita, std::string_view chiave) = 0;
  // ModLingue::AttendiMicrosecondi: a wait that keeps events flowing.
  virtual void AttendiMicrosecondi(double us) = 0;
};

// ---- The context -------------------------------------------------------------------

// The firmware feature state found at connect.
struct StatoFirmware {
  int32_t FamigliaEcu = 0;  // 0 Hw3, 1 Hw5, 2 48P
  bool FwNuovoHw3 = true;
  bool FwDatiInstallatore = true;
};

struct ContestoConfigurazione {
  ContestoConfigurazione(ModelloEcu& modello, MemorieEcu& memorie, TabelleEstese& estese,
                         ServiziConfigurazione& servizi,
                         const TabelleFile& tabelle, const ImpostazioniProgramma& impostazioni)
      : Modello(modello), Memorie(memorie), Estese(estese), Servizi(servizi), Tabelle(tabelle), Impostazioni(impostazioni) {}

  ModelloEcu& Modello;
  MemorieEcu& Memorie;
  TabelleEstese& Estese;
  ServiziConfigurazione& Servizi;
  // RigheFileTabelle (translation lists), VersioneNuovoHw3, the default file paths.
  const TabelleFile& Tabelle;
  // AttesaGlobale_usec and MolAttesaGlobale.
  const ImpostazioniProgramma& Impostazioni;
  // For the "[INFO]" line (entry 0 of the current language); none gives "".
  const ClsLingue* Dizionario = nullptr;

  // The firmware feature state of the connected ECU: read from the program's globals
  // (set at every connect) at each call when Globali is given, else Firmware.
  const GlobaliAvvio* Globali = nullptr;
  StatoFirmware Firmware;
  StatoFirmware FirmwareAttuale() const;
  // The open page (SchedaCorrente) and the pages' services: the map editor's grid is
  // saved with the map when the editor is open. None: no page is open.
  RegistroPagine* Pagine = nullptr;

  // The installation root, the preset extension ("." + "xbm", brand B "xtz") and the
  // backup file (root + "\bin\bm.tmp", brand B kw.tmp).
  std::string CartellaRadice;
  std::string EstensionePreset = ".xbm";
  std::string PercorsoBackupConfigurazione;

  // The notes the writers put under "[NOTE]"; the caller sets them first.
  std::string NoteConfigurazione;
  // The system record of "[INFO]", as read at start.
  ModGlobFunct::RecVersioneWindows VersioneWindows;
};

// The identity data held for block 0 (its last reply: the identification reply's 38
// data bytes after a connect).
std::string DatiIdentita(const ModelloEcu& modello);
