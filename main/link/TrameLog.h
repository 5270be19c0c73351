#pragma once
// The recording file's records and the check of the ECU frames they carry. Shared by
// the recorder (StatoLogger), the log parser (ModOscillo) and the replay loader, so
// all of them agree on one record form and one frame check.
//
// A record is three lines, CR LF after each, fields separated by one blank:
//   CMD_READ_MEM1                 name line
//   1250 T 4102032161             time, "T", the request as hexadecimal text
//   1250 R 4201630C00...          time, "R", the reply as hexadecimal text
// The time is whole milliseconds since the start of the recording, plain decimal,
// no padding and no leading blank. Readers skip leading blanks on a record line, so
// files written with a blank before the time read the same.

#include <cstdint>
#include <string>
#include <string_view>

namespace TrameLog {

// Name lines and the fixed request texts of the two logged blocks.
inline constexpr std::string_view NOME_BLOCCO1 = "CMD_READ_MEM1";
inline constexpr std::string_view NOME_OBD = "CMD_READ_OBD_DATA";
inline constexpr std::string_view RICHIESTA_BLOCCO1 = "4102032161";
inline constexpr std::string_view RICHIESTA_OBD = "4102034404";

// Beginnings of the two replies as written in a record: head 42, address 01, length
// byte, echo of the read command, status 0.
inline constexpr std::string_view TESTA_BLOCCO1 = "4201630C00";
inline constexpr std::string_view TESTA_OBD = "42015C4400";

// XOR of all bytes of a frame held as text, one character per byte. A frame whose
// last byte is the XOR of the bytes before it gives 0; an empty text gives 0.
uint8_t CalcolaXorTrama(std::string_view trama);

enum class EsitoTrama {
  Valida,
  Vuota,            // no text at all
  TestaDiversa,     // does not begin with the head asked for (compared as written)
  NonEsadecimale,   // odd length or a character that is not a hexadecimal digit
  LunghezzaDiversa, // the length byte does not give the frame's size (length + 2 bytes)
  XorErrato,        // the XOR of all bytes is not 0
};

// A short English description of a check's outcome, for messages and counts.
const char* DescriviEsito(EsitoTrama esito);

// Checks a reply frame written as hexadecimal text: it begins with testa (compared
// character by character, so lower-case digits do not match an upper-case head; an
// empty testa accepts any head), every pair is a hexadecimal digit pair, it holds at
// least the head, address and length bytes and exactly length + 2 bytes, and the XOR
// of all its bytes is 0. When valid and trama is given, trama gets the bytes.
EsitoTrama ControllaTrama(std::string_view esadecimale, std::string_view testa, std::string* trama = nullptr);

// The three fields of a record line. dati keeps any blanks after the second field.
struct CampiRiga {
  std::string_view Tempo;
  std::string_view Marcatore;
  std::string_view Dati;
};

// Splits a record line: leading blanks (spaces and tabs) skipped, then the time up to
// the next blank, the marker up to the blank after it, and the rest. True only when
// all three fields are non-empty.
bool LeggiRigaRecord(std::string_view riga, CampiRiga& campi);

// The time field as a whole number of ms; a field that is not a whole number gives 0
// unless ok is asked for (then ok is false and the result 0).
int64_t TempoRecord(std::string_view tempo, bool* ok = nullptr);

// One record line, without its CR LF: "<t> <marcatore> <dati>". A negative time keeps
// its minus sign (the recorder never writes one for a sample of the running clock).
std::string RigaRecord(int64_t tempoMs, std::string_view marcatore, std::string_view dati);

// The three lines of one record, CR LF after each; risposta is the reply's bytes and is
// written as upper-case hexadecimal text (an empty reply leaves the line ending in "R ").
std::string Record(std::string_view nome, int64_t tempoMs, std::string_view richiesta, std::string_view risposta);

}  // namespace TrameLog
