#pragma once
// The text of the second-line tool's configuration file (saved configurations
// ".tzv", the fuel defaults and the firmware update's copy ".Xar"): 217 lines, CR LF
// after each:
//    1 "[INFO]"            2 the release, the tool's title, the date it was written
//    3 "[BLK2]"            4 "B2" + block 2's 14 data bytes in hexadecimal
//    5 "[BLK3]"            6 "B3" + block 3's 74 data bytes
//    7 "[BLK7]"            8 block 7's 96 bytes (empty for an ECU without block 7)
//    9 "[BLKCompTempGas]" 10 gas-temperature compensation: 32 one-byte entries
//   11 "[BLKCompTempRid]" 12 reducer-temperature compensation, likewise
//   13 "[BLKCompPress]"   14 pressure compensation: 32 words, low byte first
//   15 "[BLKCompSmag]"    16 lean-out compensation, likewise
//   17 "[SMPL_BNZ0]"      18 petrol samples, 240 bytes
//   19 "[SMPL_BNZ1]"      20 sample history
//   21 "[SMPL_GAS0]"      22 gas samples
//   23 "[SMPL_GAS1]"      24 corrected samples
//   25 "[COR]"       26-217 the 192 correction entries, entry 0 first, one a line
// Hexadecimal is two upper-case digits per byte. The compensation tables' entries go
// in pairs (even: the axis value, odd: its correction) and are held to their ranges
// before they are written. A correction entry is a single-precision number with up to
// seven significant digits and the user's decimal separator, a blank before a value
// that is not negative and one after every value.
//
// Reading: lines are compared without the blanks around them and empty lines are
// skipped; a line that starts "B2" or "B3" is a block line wherever it stands; the
// other headers are matched exactly and the line after one is its data line as it
// stands; "[COR]" takes the next 192 lines. Before anything of a file is used every
// section it must hold is checked whole (lengths, digits, numbers): a file that fails
// is refused, naming the section. The sample sections and "[BLKCompSmag]" may be left
// out; one that is there is checked as well.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "secondline/link/MessaggiFileZU740.h"

struct DizionarioSecondaLinea;

namespace FileConfigurazioneZU740 {

inline constexpr const char* RILASCIO = "Release  ver 02.02.00 - 14/12/2010 ";
inline constexpr size_t LUNGHEZZA_BLOCCO2 = 14;
inline constexpr size_t LUNGHEZZA_BLOCCO3 = 74;
inline constexpr size_t LUNGHEZZA_BLOCCO7 = 96;
inline constexpr size_t VOCI_COMPENSAZIONE = 32;
inline constexpr size_t LUNGHEZZA_CAMPIONI = 240;
inline constexpr size_t VOCI_CORREZIONE = 192;
inline constexpr size_t RIGHE_FILE = 217;

using TabellaCompensazione = std::array<int32_t, VOCI_COMPENSAZIONE>;
using TabellaCorrezione = std::array<float, VOCI_CORREZIONE>;

// The sample tables in file order.
enum Campioni : size_t { CAMPIONI_BENZINA = 0, CAMPIONI_STORICO = 1, CAMPIONI_GAS = 2, CAMPIONI_CORRETTI = 3 };

// What a file holds, as bytes and numbers.
struct DatiFileConfigurazione {
  std::string Blocco2;  // the data bytes the block encoders give
  std::string Blocco3;
  std::string Blocco7;  // 96 bytes, or none for an ECU without block 7
  std::string CompTempGas, CompTempRid, CompPress, CompSmag;  // encoded tables (32, 32, 64, 64 bytes)
  std::array<std::string, 4> Campioni;  // 240 bytes each, in file order
  TabellaCorrezione Correzione{};
};

// ---- encodings
// The two temperature tables: each pair held to -128..127 (axis) and -100..100
// (correction) in the table itself, then one two's-complement byte per entry (an
// axis of -128 gives 0x00, as the ECU's byte converter takes -127..127 only).
std::string CodificaCompensazioneTemperatura(TabellaCompensazione& tabella);
// The pressure (axis 0..4000) and lean-out (axis 0..20000) tables: held likewise
// (corrections -100..100), then one 16-bit two's-complement word per entry, low byte
// first.
inline constexpr int32_t ASSE_MASSIMO_PRESSIONE = 4000;
inline constexpr int32_t ASSE_MASSIMO_SMAGRIMENTO = 20000;
std::string CodificaCompensazioneParola(TabellaCompensazione& tabella, int32_t asseMassimo);
// The tables back from their bytes (32 bytes or 64).
TabellaCompensazione DecodificaCompensazioneTemperatura(std::string_view dati);
TabellaCompensazione DecodificaCompensazioneParola(std::string_view dati);

// A correction entry as the file writes it (" 1.5 ", "-0.208 ") with that separator,
// and a line of the file read back: the blanks around it dropped, "," and "." both
// taken as the decimal point; nothing when it is no number.
std::string TestoCorrezione(float valore, std::string_view separatore);
std::optional<float> LeggiCorrezione(std::string_view riga);

// ---- the file
// Line 2: the release, a blank, the title, ", file created ", the date and time.
std::string RigaInformazioni(std::string_view titolo, std::string_view dataOra);
// The whole file text.
std::string Componi(const DatiFileConfigurazione& dati, std::string_view titolo, std::string_view dataOra,
                    std::string_view separatore);

// The kind of file by the last three characters of its path, in any letter case.
enum class TipoFile : uint8_t { Xar, Tzv, Altro };
TipoFile TipoDaPercorso(std::string_view percorso);

// A checked file: every section whole. CompSmag is empty when the file has no
// "[BLKCompSmag]"; Blocco7 when its line is empty; Campioni holds the corrected
// samples only (the other three come from LeggiCampioni), 240 zero bytes when the
// file has no "[SMPL_GAS1]".
struct ContenutoFileConfigurazione {
  DatiFileConfigurazione Dati;
  bool HaCompSmag = false;
};

// Why a file is refused: the section that is missing or damaged and what it should
// hold.
struct GuastoFileConfigurazione {
  // Which fault: one of the Config* messages of a section.
  MessaggiFileZU740::IdMessaggioFile Messaggio{};
  std::string Sezione;     // its header, "[BLK3]"
  std::string RigaBlocco;  // "B3" when the section is a block line, else empty
  size_t Attese = 0;       // the digits or numbers it should hold
  size_t Voce = 0;         // the correction entry at fault
};

// The fault as the refusal's message names it ("[BLK3] (line B3) does not hold 148
// hexadecimal digits"), in the dictionary's language.
std::string TestoGuasto(const DizionarioSecondaLinea& d, const GuastoFileConfigurazione& guasto);

// Reads and checks the file text: true with the content, or false with the fault, in
// which case nothing of the file may be used.
bool Leggi(std::string_view testo, ContenutoFileConfigurazione& contenuto, GuastoFileConfigurazione& guasto);

// The four sample sections by the sample loader's rule: a line that is exactly the
// header (blanks count) makes the next line, in hexadecimal, the table's first bytes
// (beyond 240 dropped); a table without its section, or whose line is not
// hexadecimal, is all zeros.
std::array<std::string, 4> LeggiCampioni(std::string_view testo);

}  // namespace FileConfigurazioneZU740
