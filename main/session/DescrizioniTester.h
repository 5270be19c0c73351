#pragma once
// The scan tool's description files in the lng folder, read into the tables the
// scan tool shows: the PIDs of OBD services 01 and 02 ("PIDs$01$02.ini"), the trouble
// code descriptions ("DTC_DESC.ini") and the names of the vehicle-information types
// of service 09 ("INFO_DESC.OBD"). Plain text in the Windows code page; no widgets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ModTester {

// How a PID's value is shown.
enum RappresentazionePid : int32_t {
  RAP_BIT = 0,  // the text of the state whose condition holds
  RAP_DTC = 1,  // a trouble code
  RAP_INT = 2,  // a number: gain x raw + offset, with the unit's decimals
  RAP_SNG = 3,  // the same
};

struct RecStatoPid {
  std::string Condizione;          // "word & mask word ==|<> value"
  std::vector<std::string> Testi;  // one per language column
};

struct RecPid {
  std::vector<std::string> Nomi;  // one per language column
  uint8_t Pid = 0;
  std::string Maschera;  // two unread characters, then two hex digits per data byte A, B, C, D
  int32_t Rappresentazione = RAP_BIT;
  float Offset = 0;
  float Guadagno = 0;
  std::vector<RecStatoPid> Stati;
  std::string Unita;       // format "_" unit: "0,0_km/h"
  int16_t Supportato = 0;  // -1: the car reports it supported
  int16_t Monitorato = 0;  // -1: in the monitored list
  int32_t Slot = -1;       // its slot 0..15 in the monitored list, -1 for none
  // 0: the only record of its PID number; 1/2: first of a group (collapsed/expanded);
  // 3/4: a later record of a collapsed (row hidden) or expanded group.
  int32_t Doppione = 0;
};

struct RecTipoInfo {
  uint8_t TipoInfo = 0;
  std::string Maschera;
  std::vector<std::string> Nomi;
};

using TabellaPid = std::vector<RecPid>;
using TabellaTipiInfo = std::vector<RecTipoInfo>;

// The file names below the installation root.
inline constexpr std::string_view FILE_PID = "\\LNG\\PIDs$01$02.ini";
inline constexpr std::string_view FILE_DTC = "\\LNG\\DTC_DESC.ini";
inline constexpr std::string_view FILE_INFO = "\\LNG\\INFO_DESC.OBD";

// The lists hold at most this many entries (their index is a signed 16-bit number).
inline constexpr size_t MASSIMO_VOCI = 32768;

// "RAP_BIT" 0, "RAP_DTC" 1, "RAP_INT" 2, "RAP_SNG" 3 (exact); anything else 0.
int32_t DecodificaRappresentazione(std::string_view parola);

// A number as the files write it: the locale's (or ".") decimal form, or "&H" and
// hexadecimal digits. False when it is not one.
bool LeggiNumeroDescrizione(std::string_view testo, double& valore);

// A state condition "word & mask word ==|<> number" (tokens at single blanks): the
// mask, whether it tests for equality, and the number; nothing for any other text.
struct CondizioneStato {
  int64_t Maschera = 0;
  bool Uguale = true;
  double Valore = 0;
};
std::optional<CondizioneStato> LeggiCondizione(std::string_view condizione);

// What a reading could not take, one text per bad line ("line 12: ...").
using ProblemiLettura = std::vector<std::string>;

// Replaces the table with the records of the PID file's text, and marks records that
// share a PID number (Doppione 1 for the first, 3 for the others). A bad line changes
// nothing of what it could not set and is reported; the reading never stops early.
// A state condition that is not "word & mask word ==|<> number" is reported here and
// never holds when values are shown.
ProblemiLettura LeggiDescrizioniPid(std::string_view testo, TabellaPid& tabella);

// The description lines of the trouble-code file (trimmed lines whose sixth
// character is a blank), in file order, at most MASSIMO_VOCI.
std::vector<std::string> LeggiDescrizioniDtc(std::string_view testo);

// Replaces the table with the records of the info-type file's text; entries that
// cannot be stored are reported and skipped.
ProblemiLettura LeggiDescrizioniInfo(std::string_view testo, TabellaTipiInfo& tabella);

// The language column of the PID file's text for a dictionary language code: the
// number after the first "=" of the first line that starts with eight underscores and
// ends with the code (any letter case); 4 when there is none.
int32_t LeggiColonnaLingua(std::string_view testo, std::string_view sigla);

// The loads the scan tool window runs at its load, each from its file below the
// installation root (percorso: the file's path; empty for the default, which it then
// receives). A missing file shows "<path>: file not found" (title "FileExist") and
// leaves the table as it was; a PID or info file with bad lines shows one box naming
// the file and its lines, and keeps what it could read.
void CaricaDescrizioniPid(TabellaPid& tabella, std::string& percorso, std::string_view radice);
void CaricaDescrizioniDtc(std::vector<std::string>& descrizioni, std::string& percorso, std::string_view radice);
void CaricaDescrizioniInfo(TabellaTipiInfo& tabella, std::string& percorso, std::string_view radice);
// The language column from the PID file (4 when it is missing).
int32_t CaricaColonnaLingua(std::string_view percorso, std::string_view radice, std::string_view sigla);

}  // namespace ModTester
