#pragma once
// What the configuration files work on beyond the block table, and the routines of
// other modules they call. One ContestoConfigurazione is built by the session and
// handed to the writers, the loader and the preset readers.
//
// The map data, the sample texts and the transfers listed in ServiziConfigurazione
// belong to the map and command transfers (ModBlck), the line editor (ModRetta) and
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
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/startup/FileTabelle.h"

class ClsLingue;

// ---- Map data and sample texts -------------------------------------------------------

namespace FileConfigurazione {
inline constexpr int COLONNE = 23;  // injection-time columns of the gas map
inline constexpr int RIGHE = 24;    // rpm rows
inline constexpr int BYTE_MAPPA = COLONNE * RIGHE;  // 552
inline constexpr int VOCI_RPM = 128;
inline constexpr int VOCI_TEMPO_INJ = 180;
}  // namespace FileConfigurazione

// The gas map: first index the injection-time column 0..22, second the rpm row
// 0..23. The ECU keeps it row after row: cell (c, r) at offset 23 r + c.
using MappaConfigurazione = std::array<std::array<uint8_t, FileConfigurazione::RIGHE>, FileConfigurazione::COLONNE>;
// The line-correction table: 176 single-precision entries.
using RettaConfigurazione = std::array<float, 176>;

// The map data and the sample texts of the main tool, as the configuration files
// read and write them; the owners of these data keep them under the same names.
struct MemorieConfigurazione {
  MemorieConfigurazione();

  MappaConfigurazione MappaGas{};  // 128 = factor 1.0 (all 128 at start)
  RettaConfigurazione TabellaRetta{};
  std::array<uint8_t, FileConfigurazione::RIGHE> AsseRpm{};         // breakpoints x 64 rpm
  std::array<uint8_t, FileConfigurazione::COLONNE> AsseTempoInj{};  // breakpoints x 0.128 ms
  std::vector<uint8_t> VettoreRpm;       // 128 entries
  std::vector<uint8_t> VettoreTempoInj;  // 180 entries
  // Whole reply frames of the sample reads 0x1B, 0x1C, 0x20, 0x1F.
  std::string CampioniBenzina, CampioniGas, CampioniRisultato, CampioniIstogramma;
};

// The four 240-byte tables of the adaptive map and the map-lock bits, raw bytes.
struct TabelleEsteseConfigurazione {
  std::string CampioniGasExt, CampioniBenzinaExt, CampioniRisultatoExt, CampioniIstogrammaExt, BitBloccaMappa;
};

namespace FileConfigurazione {
// The 552 map bytes in the ECU's order, and back (a shorter text fills the cells it
// reaches).
std::string MappaInMemoria(const MappaConfigurazione& mappa);
void MemoriaInMappa(std::string_view memoria, MappaConfigurazione& mappa);
}  // namespace FileConfigurazione

// ---- Routines of other modules -------------------------------------------------------

// Results as the routines give them: 0 = success for the pipe results.
class ServiziConfigurazione {
 public:
  virtual ~ServiziConfigurazione() = default;

  // ModBlck::CommutaCarburante: the on-screen fuel switch, verified press and release.
  virtual bool CommutaCarburante(CollegamentoPonte& ponte) = 0;
  // ModBlck::LeggiCampioni: the four sample replies (0x1B, 0x1C, 0x20, 0x1F) in direct
  // mode; only when all succeeded are the four texts replaced.
  virtual int32_t LeggiCampioni(CollegamentoPonte& ponte, MemorieConfigurazione& memorie) = 0;
  // The clears (ModBlck): one command each, the matching text emptied on success.
  virtual int32_t CancellaCampioniGas(CollegamentoPonte& ponte, MemorieConfigurazione& memorie) = 0;
  virtual int32_t CancellaCampioniBenzina(CollegamentoPonte& ponte, MemorieConfigurazione& memorie) = 0;
  virtual int32_t CancellaIstogramma(CollegamentoPonte& ponte, MemorieConfigurazione& memorie) = 0;
  virtual int32_t AzzeraTabellaAdattiva(CollegamentoPonte& ponte, MemorieConfigurazione& memorie) = 0;
  virtual int32_t CancellaCampioniBenzinaExt(CollegamentoPonte& ponte, TabelleEsteseConfigurazione& estese) = 0;
  virtual int32_t CancellaCampioniGasExt(CollegamentoPonte& ponte, TabelleEsteseConfigurazione& estese) = 0;
  virtual int32_t CancellaIstogrammaExt(CollegamentoPonte& ponte, TabelleEsteseConfigurazione& estese) = 0;
  // ModBlck::TrasferisciVettoriAssi: with scrivi false reads both vectors into the
  // arrays (resized to the bytes received). 0, or 4 for a failed exchange.
  virtual int32_t TrasferisciVettoriAssi(CollegamentoPonte& ponte, std::vector<uint8_t>& vettoreRpm,
                                         std::vector<uint8_t>& vettoreTempoInj, bool scrivi) = 0;
  // ModBlck::VerificaOrdineAssi on the vectors and axes: vettoriInAssi true builds
  // the axes from the vectors, false the vectors from the axes. False (after its
  // message) when the source is not in order; the targets are then unchanged.
  virtual bool VerificaOrdineAssi(MemorieConfigurazione& memorie, bool vettoriInAssi) = 0;
  // ModRetta::EstraiTabellaDaMatrice: the correction table from the map bytes.
  virtual void EstraiTabellaDaMatrice(const MappaConfigurazione& mappa, RettaConfigurazione& tabella) = 0;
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
  ContestoConfigurazione(ModelloEcu& modello, MemorieConfigurazione& memorie, TabelleEsteseConfigurazione& estese,
                         ServiziConfigurazione& servizi,
                         const TabelleFile& tabelle, const ImpostazioniProgramma& impostazioni)
      : Modello(modello), Memorie(memorie), Estese(estese), Servizi(servizi), Tabelle(tabelle), Impostazioni(impostazioni) {}

  ModelloEcu& Modello;
  MemorieConfigurazione& Memorie;
  TabelleEsteseConfigurazione& Estese;
  ServiziConfigurazione& Servizi;
  // RigheFileTabelle (translation lists), VersioneNuovoHw3, the default file paths.
  const TabelleFile& Tabelle;
  // AttesaGlobale_usec and MolAttesaGlobale.
  const ImpostazioniProgramma& Impostazioni;
  // For the "[INFO]" line (entry 0 of the current language); none gives "".
  const ClsLingue* Dizionario = nullptr;

  StatoFirmware Firmware;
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
