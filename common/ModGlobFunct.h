#pragma once
// The shared helpers every program links: the microsecond clock and the waits, file
// and folder tests, the parent folder of a path, hexadecimal text of frames, byte and
// text conversions, number texts with the user's decimal separator, the standard
// error box, the system version record and the process list.
//
// One character of a text stands for one byte (code 0 to 255): frames and data are
// std::string of bytes, never QString.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ModGlobFunct {

// ---- Time and waits --------------------------------------------------------------

// Microseconds since an arbitrary origin, from the monotonic clock.
double LeggiTempoMicrosecondi();

// The bridge's wait: sleeps in 2 ms slices while more than 2 ms remain, then finishes
// to the microsecond; returns after t us (t <= 0: at once). Keeps the program's
// events flowing when it has a message pump.
void AttendiMicrosecondi(double t);

// The number of 2 ms slices the bridge's wait sleeps first for t us: none up to
// 2000 us; otherwise t/1000 rounded (halves to even), at least 2, in steps of two.
int NumeroFetteAttesa(double t);

// Returns after s seconds (fractions allowed), keeping events flowing. Measured with
// the monotonic clock, so a wait across midnight or a clock change ends on time.
void AttendiSecondi(double s);

// ---- Files and folders -----------------------------------------------------------

// Paths may be written with '\' (as the programs build them) or '/'; see
// common/platform/File.h for the path rule.
bool EsisteFile(std::string_view percorso);
bool EsisteCartella(std::string_view percorso);
// Creates the folder (last level only) when it does not exist. False when it could
// not be created; the reason goes to errore when given.
bool CreaCartella(std::string_view percorso, std::string* errore = nullptr);
// The text before the last separator ('\' or '/'); empty when the path holds fewer
// than two separators: C:\Prog\bin -> C:\Prog, C:\bin -> "", /opt/gsk/bin -> /opt/gsk.
std::string EstraiCartellaPadre(std::string_view percorso);

// ---- Hexadecimal and byte/text conversions ---------------------------------------

// One byte per pair of hexadecimal digits (either case); an odd length reads as if a
// "0" stood in front; any pair that is not hexadecimal gives an empty text.
std::string ConvertiEsadecimaleInTesto(std::string_view esadecimale);
// Two upper-case digits per byte, no separators.
std::string ConvertiTestoInEsadecimale(std::string_view testo);
// One byte per character; an empty text gives one byte 0.
std::vector<uint8_t> ConvertiTestoInByte(std::string_view testo);
// False for an empty text (vettore untouched); else vettore holds the bytes.
bool CopiaTestoInVettoreByte(std::string_view testo, std::vector<uint8_t>& vettore);
bool CopiaTestoInVettore(std::string_view testo, std::vector<uint8_t>& vettore);
// testo = the bytes; False for an array without elements (testo empty).
bool ConvertiByteInTesto(std::span<const uint8_t> vettore, std::string& testo);
bool CopiaVettoreInTesto(std::span<const uint8_t> vettore, std::string& testo);

// ---- Numbers, locale and system --------------------------------------------------

// The user's decimal separator as read at start (default ",").
const std::string& SeparatoreDecimale();
void ImpostaSeparatoreDecimale(std::string separatore);

// v x 10^d rounded down (toward minus infinity) on the value as written in decimal,
// padded to d + m digits, the separator before the last d: (1.239, 2, 1) -> 1,23;
// (-1.231, 2, 1) -> -1,24; (0.05, 1, 2) -> 00,0; (7, 0, 3) -> 007; (2.3, 2, 1) -> 2,30.
std::string FormattaNumero(double v, int32_t decimali, int32_t cifreIntere);
std::string FormattaNumero(double v, int32_t decimali, int32_t cifreIntere, std::string_view separatore);

// A value in thousandths as units, the decimals cut (not rounded), d held to 0..3:
// 1234 -> 1 / 1,2 / 1,234; -5 (d 3) -> -0,005.
std::string FormattaMillesimi(int32_t millesimi, int32_t decimali);
std::string FormattaMillesimi(int32_t millesimi, int32_t decimali, std::string_view separatore);

// An item of the user's locale by its number (14 = decimal separator); the locale id
// is accepted for the callers' sake and stands for the user's locale.
std::string LeggiImpostazioneLocale(int32_t idLocale, int32_t elemento);

struct RecVersioneWindows {
  int32_t IdPiattaforma = 0;  // 0 Win32s, 1 Windows 9x, 2 Windows NT; -1 on a non-Windows system
  std::string Nome;
  std::string Versione;       // "major.minor"
  std::string ServicePack;
  std::string Build;
};

// The name of a Windows system by platform and version; nomeAttuale when the
// platform is none of the three.
std::string NomeVersioneWindows(int32_t piattaforma, int32_t maggiore, int32_t minore, const std::string& nomeAttuale);

// Fills the record from the running system and returns ""; on failure the text
// "Unable to identify your version of Windows." and the record untouched. On Linux
// the platform is -1 and the name is the kernel's, so no old-system name matches.
std::string LeggiVersioneWindows(RecVersioneWindows& versione);

// Executable names of the running processes, in the system's order, followed by one
// empty entry; no entries when the list cannot be read.
std::vector<std::string> ElencaProcessi();

// ---- Errors ----------------------------------------------------------------------

// The run-time error the caller caught (number and description); number 0 = none.
struct ErroreRuntime {
  int64_t Numero = 0;
  std::string Descrizione;
};

// The text of the standard error box: B & "Error" & A & ":" & CR, then when there is
// a number (not 0, and not 3146 unless from a system call): CR, the number (decimal
// when 0..99999, else " = &H" and 8 hex digits), " - ", description.
std::string TestoErrore(const std::string& a, const std::string& b, int64_t numero, const std::string& descrizione,
                        bool erroreSistema);

// Shows the standard warning box. With erroreSistema the number is the last system
// error (errno) and the description empty; otherwise the caller's run-time error.
void MostraErrore(const std::string& a, const std::string& b, bool erroreSistema, const ErroreRuntime& errore = {});

// ---- Settings lines --------------------------------------------------------------

// One field of a line read as comma-delimited fields (the "diz.con" and "font.con"
// lines): blanks around it dropped; a quoted field is the text between its quotes,
// commas included; otherwise the field ends at the first comma.
std::string CampoDelimitato(std::string_view riga);

// ---- Grid and combo text ---------------------------------------------------------

// A grid selection as the clipboard text wants it. Row/Col are the current cell,
// RowSel/ColSel the other corner; Cella(r, c) gives a cell's text, row 0 and column 0
// being the headings.
struct SelezioneGriglia {
  int Row = 1, RowSel = 1, Col = 1, ColSel = 1;
  std::function<std::string(int, int)> Cella;
};
std::string CopiaSelezioneGriglia(const SelezioneGriglia& griglia);

// The fields of a text cut at every separator, as views into it: a text without the
// separator is one field, an empty text one empty field, two separators in a row an
// empty field between them.
std::vector<std::string_view> DividiCampi(std::string_view testo, char separatore);

// The items a combo gets from a "|"-separated list: with divisor 0 unchanged;
// otherwise a numeric item becomes its value / divisor in the shortest number form
// with the user's separator, any other item unchanged. An empty list gives none.
std::vector<std::string> ElementiComboDaElenco(std::string_view elenco, int32_t divisore);

}  // namespace ModGlobFunct

namespace ModLingue {

// The main tool's wait: returns after t us and keeps window messages flowing all the
// while (it runs the program's event loop; it does not spin). t <= 0: one pass.
void AttendiMicrosecondi(double t);

// The bytes from element 1 (the span's first byte) up to the first 0, at most 255.
std::string ConvertiStringaTerminata(std::span<const uint8_t> vettoreDaUno);

}  // namespace ModLingue
