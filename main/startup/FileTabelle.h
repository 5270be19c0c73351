#pragma once
// The table file (ConfigScBrm.ini, brand B ConfigTzr.ini, in the lng folder): what
// the installer cannot change. It is read once at start into RigheFileTabelle; the
// readers here, and the pages that fill their combo boxes from it, work on those
// lines and never open the file again. The injector test file (InjTest.txt) is read
// here too: when it exists its first injector entry replaces the injector table.
//
// Keys are compared with the lines exactly as written (case-sensitive, no
// trimming), except the two translation lists, whose lines are trimmed first.
// Lines that are no key of a reader are skipped by it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Injector type ("[InjType_nnn]", 9 value lines).
struct RecTipoInj {
  std::string Nome;    // value line 1
  int32_t Id = 0;      // the three digits before the closing bracket of the key
  int32_t Dato1 = 0;   // value line 2: block 3 element 6
  int32_t Dato2 = 0;   // value line 4: block 3 element 7
  int32_t Dato3 = 0;   // value line 3: block 3 element 8
  int32_t Dato4 = 0;   // value line 5
  int32_t Dato5 = 0;   // value line 7: a limit of the auto-calibration
  int32_t Dato6 = 0;   // value line 6: block 3 element 36
  int32_t Dato7 = 0;   // value line 8: block 15 element 0, and a limit of the auto-calibration
  int32_t Carburante = 0;  // value line 9: 1 LPG only, 2 CNG only, else both
  bool operator==(const RecTipoInj&) const = default;
};

// Gas level sensor ("[GasLevel_nn]", 10 value lines).
struct RecSensLevel {
  std::string Nome;                 // value line 1
  std::array<int32_t, 6> Soglia{};  // value lines 3 to 8: the default thresholds
  int32_t Id = 0;                   // value line 2: matched with block 3 element 25
  int32_t Opzioni = 0;              // value line 9: bit 0x20 swaps min and max captions
  int32_t Famiglia = 0;             // value line 10: 0 both tables, 1 Hw3 only, 2 Hw5 only
  bool operator==(const RecSensLevel&) const = default;
};

// Lambda probe type ("[Lambda_nn]", 7 value lines).
struct RecLambda {
  std::string Nome;                  // value line 1
  int32_t Id = 0;                    // the two digits before the closing bracket
  int32_t ScalaA = 0;                // value line 2, mV
  int32_t ScalaB = 0;                // value line 3, mV
  std::array<int32_t, 4> Livello{};  // value lines 4 to 7, mV
  bool operator==(const RecLambda&) const = default;
};

// Temperature sensor type ("[SensTemp_nn]", 2 value lines).
struct RecSensTemp {
  std::string Nome;    // value line 1
  int32_t Id = 0;      // the two digits before the closing bracket
  int32_t Valore = 0;  // value line 2: block 3 element 46
  bool operator==(const RecSensTemp&) const = default;
};

// Pressure sensor type, from the sensors page's two "|" lists.
struct RecSensPressione {
  std::string Nome;
  int32_t Valore = 0;
  bool operator==(const RecSensPressione&) const = default;
};

// Everything the table file gives, read once at start and kept for the run.
struct TabelleFile {
  TabelleFile();

  // The file's lines as split at CR LF; "NULLA" alone when the file does not exist.
  std::vector<std::string> RigheFileTabelle;

  // Firmware-version thresholds of the feature flags.
  int32_t VersioneNuovoHw3 = 0x103;
  int32_t VersioneDatiInstallatore = 0x104;
  std::array<int32_t, 2> VersioneSecondaGenerazione{0x105, 0x300};  // Hw3, the other families

  // OBD and MAP timing presets.
  std::array<int32_t, 20> DeffoObd{};
  std::array<int32_t, 20> DeffoMap{};

  // Smoothing weights of the block-1 display copy, 1 (strong) to 10 (none).
  int32_t K_Lambda = 10;
  int32_t K_Pressure = 10;

  // Product tables; a table without entries holds one empty record.
  std::vector<RecTipoInj> TabellaTipiInj;
  std::vector<RecSensLevel> TabellaSensLevelHw3;
  std::vector<RecSensLevel> TabellaSensLevelHw5;  // also the 48P family
  std::vector<RecLambda> TabellaLambda;
  std::vector<RecSensTemp> TabellaSensTemp;
  std::vector<RecSensPressione> TabellaSensPressione;

  // Added by the block-1 decode to every petrol injection time of at least 1 us.
  float SommaTempoInj_usec = 0.0f;

  // Default configuration files; the start-up sets its own values first, the table
  // file may replace them ("[Path Default]", "[Path Default CNG]").
  std::string PercorsoDefaultLpg;
  std::string PercorsoDefaultCng;

  // "[FinestraDisabilitaProcessoAdattativo]" = 1: ask before suspending adaptivity.
  bool ChiediSospensioneAdattivita = false;

  // The injector test file's problems were shown once this run.
  bool ProblemiInjTestMostrati = false;
};

namespace ModMain {

// The line that stands for a file that does not exist.
inline constexpr std::string_view NULLA = "NULLA";

// The file's lines (plain or scrambled): the single line "NULLA" when the file
// does not exist; no lines when a scrambled file's header is wrong (the scrambled
// reader shows its message).
void LeggiRigheFile(std::string_view percorso, std::vector<std::string>& righe);

// The version thresholds and the OBD and MAP presets: the defaults, then the keys.
// A version value that is not hexadecimal, or a preset line without twenty whole
// numbers, keeps the defaults; so does a key on the last line.
void LeggiVersioniEDeffo(const std::vector<std::string>& righe, TabelleFile& tabelle);

// "[K_Lambda]" and "[K_Pressure]": 10 unless read, then held to 1..10. The caller
// then copies block 1 of the block table into the display copy.
void LeggiFattoriK(const std::vector<std::string>& righe, TabelleFile& tabelle);

// An injector-type id through the "[CorrInjSTART]" ... "[CorrInjEND]" list (lines
// "id|LPG value|CNG value"): the CNG value when cng is -1, else the LPG value; the
// id itself when it is not listed. A list without its end line ends at the next key
// line; lines that are not three whole numbers are passed over.
int32_t LeggiCorrezioneIniettore(const std::vector<std::string>& righe, int32_t id, int16_t cng);

// A system-configuration index through the "[CfgIndexSTART]" ... "[CfgIndexEND]"
// list (lines "index|value"), as above.
int32_t LeggiIndiceConfigurazione(const std::vector<std::string>& righe, int32_t indice);

// The line after the first line equal to the key (exact comparison); nothing when
// the key is missing or on the last line. For the pages' combo sections.
std::optional<std::string> RigaDopoChiave(const std::vector<std::string>& righe, std::string_view chiave);

// The injector test file (installation root + "\lng\InjTest.txt"): when it exists,
// the injector table becomes its first "[InjType_" entry alone. A missing or
// unreadable file, or one without such an entry, leaves the table as it is. A value
// line that is missing or not a whole number leaves its field 0. Problems (a file
// without an entry, a folder in its place, a bad value) are shown once per run in
// one message.
void LeggiFileInjTest(std::string_view percorso, TabelleFile& tabelle);

}  // namespace ModMain

namespace ModBlck {

// Builds the injector, level-sensor, lambda and temperature-sensor tables and reads
// "[SommaTempoInj_usec]" ("." or "," as decimal point), "[Path Default]",
// "[Path Default CNG]" (cartellaRadice + the line) and
// "[FinestraDisabilitaProcessoAdattativo]". A field whose value line is missing or
// not a number keeps 0 (an id that cannot be read, -1) and reading goes on; every
// such problem is gathered into one message box that names the file (percorsoFile)
// and the entries. The problems are also returned, one text per entry; lines that
// give no entry at all (a missing, empty or foreign file) are one problem of their own.
std::vector<std::string> LeggiTipo_Inj_SensLevel_Lambda(const std::vector<std::string>& righe, TabelleFile& tabelle,
                                                        std::string_view cartellaRadice, std::string_view percorsoFile);

// Index of the first record with the id; -1 when none (a table holding only its
// empty record has none).
int32_t TrovaIndiceSensoreLivello(const std::vector<RecSensLevel>& tabella, int16_t id);
int32_t TrovaIndiceSondaLambda(const TabelleFile& tabelle, int16_t id);

// Fills the pressure-sensor table from two "|" lists (names, values). Either list
// without "|" gives the single entry {"no", 0}. Values beyond the names are
// ignored; entries without a value, or with one that is not a whole number, keep
// the value they had.
void CaricaTabellaDaListe(std::string_view nomi, std::string_view valori, TabelleFile& tabelle);

}  // namespace ModBlck
