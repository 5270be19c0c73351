#pragma once
// The rules of the petrol management page without its widgets: which list entry a
// block value selects (and what an editable combo shows when none does), what an
// entry writes, the strategy options, the injection-mode label, the lists and the
// defaults from the table file, and the four condition lamps.
//
// List entries are the combos' item texts (Windows-1252 bytes), read as numbers
// with the user's decimal separator.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace LogicaGestione {

using Voci = std::vector<std::string>;

// ---- Refresh: value -> list entry ------------------------------------------------

// The index of the first entry (from the top) that the rule accepts; -1 when none.
// The rules below name the field they serve.
int IsteresiDecelerazione(const Voci& voci, int32_t elemento34, std::string_view sep);   // number >= value
int TempoMortoGas(const Voci& voci, int32_t elemento0, std::string_view sep);            // ms x 1000 == µs
int InizioBanda(const Voci& voci, uint8_t byte8, std::string_view sep);                  // rpm == byte x 100
int FineBanda(const Voci& voci, uint8_t byte0, std::string_view sep);                    // Fix(rpm / 100) == byte
int SogliaTempoBenzina(const Voci& voci, uint8_t byte9, std::string_view sep);           // Fix(ms x 1000 / 256)
int Passo32(const Voci& voci, uint8_t byte, std::string_view sep);                       // Fix(ms x 1000 / 32)
int GiriMinimo(const Voci& voci, uint8_t byte6, std::string_view sep);                   // rpm == byte x 50
int GiriA(const Voci& voci, uint8_t byte7, std::string_view sep);                        // Fix(rpm / 50) == byte
int Uguale(const Voci& voci, int32_t valore, std::string_view sep);                      // number == value
int TroncatoUguale(const Voci& voci, int32_t valore, std::string_view sep);              // Fix(number) == value

// What an editable combo shows when no entry matches.
std::string TestoTempoMortoGas(int32_t elemento0, std::string_view sep);  // 1200 -> "1,2"
std::string TestoGiri(uint8_t byte);                                      // byte x 100
std::string TestoSogliaTempoBenzina(uint8_t byte9, std::string_view sep); // one decimal: 40 -> "10,2"
std::string TestoPasso32(uint8_t byte, std::string_view sep);             // 31 -> "0,992"

// ---- Edit: list entry -> value ---------------------------------------------------
// Empty when the entry is not a number or the result does not fit its byte (0..255):
// the page then writes nothing, so a bad list line can never send a wrapped byte.

std::optional<uint8_t> ByteGiri100(std::string_view voce, std::string_view sep);      // bytes 8 and 0
std::optional<uint8_t> ByteGiri50(std::string_view voce, std::string_view sep);       // bytes 6 and 7
std::optional<uint8_t> ByteTempo256(std::string_view voce, std::string_view sep);     // byte 9
std::optional<uint8_t> ByteTempo32(std::string_view voce, std::string_view sep);      // bytes 1 and 10
std::optional<int32_t> Microsecondi(std::string_view voce, std::string_view sep);     // Fix(ms x 1000)
std::optional<int32_t> Intero(std::string_view voce, std::string_view sep);           // Fix(number)
std::optional<int32_t> InteroArrotondato(std::string_view voce, std::string_view sep);  // halves to even

// ---- Strategy options --------------------------------------------------------------

struct DefaultGestione {
  std::array<int32_t, 3> MaxPowDef{50, 90, 39};  // bytes 8, 0, 9 of the max-power band
  std::array<int32_t, 3> ContriDef{20, 50, 31};  // the same of the contribution band
  int32_t MinTempoMortoBenz = 0;                 // the range of byte 1 for the dead-time steps
  int32_t MaxTempoMortoBenz = 48;
};

// The built-in defaults, then "[maxpowdef]", "[contridef]" (three whole numbers
// each) and "[minmaxtdeadben]" (two); the last occurrence of a key wins. A key whose
// value lines are missing or not whole numbers keeps what was there.
DefaultGestione SettaDeffoInit(const std::vector<std::string>& righe);

using ByteConfigurazione = std::array<uint8_t, 16>;

// The configuration the high-rpm option writes (from ByteConfig): bits 6-7 of byte
// 15 for index 0, 1 (0x40) or 2 (0x80); a real change to 1 or 2 loads that band's
// defaults into bytes 8, 0 and 9 (a default outside 0..255 leaves its byte alone).
ByteConfigurazione OpzioneAltiGiri(const ByteConfigurazione& config, int indice, const DefaultGestione& d);
// The low-rpm option: bits 4-5 of byte 15 for index 0, 1 (0x10) or 2 (0x20).
ByteConfigurazione OpzioneBassiGiri(const ByteConfigurazione& config, int indice);

// ---- Petrol dead-time buttons (CmdTDeadB) ------------------------------------------

inline constexpr int TDEAD_PIU = 0;      // one step (32 µs) up
inline constexpr int TDEAD_MENO = 1;     // one step down
inline constexpr int TDEAD_DEFAULT = 2;  // the default calibration's value

// Byte 1 after a press of CmdTDeadB(indice): plus and minus step by one and the
// default takes `predefinito` (byte 1 of the ECU's default calibration), always held
// within MinTempoMortoBenz..MaxTempoMortoBenz (and 0..255). Nothing, so nothing is
// written, when the press would not move the byte the way it says (plus at the
// maximum or above it, minus at the minimum or below it, the default already there
// or unknown, an index outside 0..2).
std::optional<uint8_t> PassoTempoMortoBenz(uint8_t byte1, int indice, const DefaultGestione& d,
                                           std::optional<uint8_t> predefinito);

// Byte 1 of a configuration file's configuration bytes ("[BLK_5]"); nothing when
// the file cannot be read, the section is missing or is no good 16-byte frame.
std::optional<uint8_t> TempoMortoBenzDaFile(std::string_view percorso);

// ---- Injection-mode label --------------------------------------------------------

// True when the channel-to-output table (block 15 elements 6.., given from element 6)
// differs from the identity over the first `cilindri` channels; a table shorter than
// the count counts as not advanced past its end.
bool TabellaAnticipata(const std::vector<int32_t>& tabella, int32_t cilindri);

// Which type text (the "[FrmSeqInj]" offset 5, 6 or 7) and whether the advanced
// suffix applies, from element 77 and the table rule above.
struct StatoAnticipo {
  int OffsetTipo = 7;
  bool Anticipato = false;
};
StatoAnticipo StatoSequenza(int32_t tipoIniezione, bool tabellaAnticipata);

// ---- Lists from the table file ---------------------------------------------------

struct ListeGestione {
  std::array<std::string, 2> GiriBanda;      // "[RPMperMaxPower]": lines i + 1 and i + 2
  std::string Isteresi;                      // "[Isteresi rpm decelerazione]"
  std::string GiriA;                         // "[RPMperMinPowerUPTH]"
  std::string GiriMinimo;                    // "[RPMperMinPower]"
  std::string NumIniettateRientro;           // "[CmbNumIniettateRientro]"
  std::array<std::string, 2> TempoInjBen;    // "[cmbTempoInjBen]", in µs
  std::string Contributo;                    // "[CONTRIBUTO]", in µs
  std::string TempoMorto;                    // "[TMORTOINJ]", in µs
  // Which keys were found (a missing key leaves its combos empty).
  bool TrovatoGiriBanda = false, TrovatoIsteresi = false, TrovatoGiriA = false, TrovatoGiriMinimo = false,
       TrovatoNumIniettate = false, TrovatoTempoInjBen = false, TrovatoContributo = false,
       TrovatoTempoMorto = false;
};

// Every whole line equal to a key takes the line(s) after it (a key on the last
// line takes nothing: its value lines are missing); later duplicates replace.
ListeGestione LeggiListe(const std::vector<std::string>& righe);

// The "|"-separated items as written; and the items in µs shown in ms with the
// separator (an item that is not a number is left out).
Voci VociDaLista(std::string_view testo);
Voci VociMillisecondi(std::string_view testo, std::string_view sep);

// The fixed lists of the advanced frame: from 0 to `fino` in steps of `passo`.
Voci VociPasso(int passo, int fino);

// ---- Condition lamps ---------------------------------------------------------------

struct Lampade {
  std::array<bool, 4> Mostrata{};
  std::array<bool, 4> Accesa{};
};
Lampade StatoLampade(uint8_t byte15, int32_t flag01, int32_t tabSmag, int32_t elemento5Blocco15);

inline constexpr uint32_t COLORE_LAMPADA_ACCESA = 0x80FF80;
inline constexpr uint32_t COLORE_LAMPADA_SPENTA = 0xC0C0C0;

}  // namespace LogicaGestione
