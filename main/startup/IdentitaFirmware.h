#pragma once
// The firmware identity an ECU of a family ought to carry, read from that family's
// firmware image (Motorola S2 records, plain or scrambled) laid over the flash
// sectors of its sector file. The image, the sector table and the identity address
// stay as the last read left them: the firmware page writes that image.
//
// Sector file (Flash.ini for Hw3, Flash_HW5.ini for the other families): one row per
// non-empty line, at most 14, "H" and eight hexadecimal digits for the first address,
// the same for the last address at the end of the line. Every load starts from an
// empty table, so no row of an earlier file survives into this one.
//
// Every S2 record is checked (hexadecimal digits, its byte count against its length,
// its checksum) before any byte of the image is taken: an image with a damaged record,
// or with no record at all, gives no identity, and the firmware page never writes it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/startup/PercorsiProgramma.h"

struct RecSettoreFlash {
  bool Usato = false;
  uint32_t Inizio = 0;
  uint32_t Fine = 0;
};

struct DatiFirmware {
  std::array<RecSettoreFlash, 14> SettoriFlash{};
  int32_t NumeroSettori = 0;     // rows of the last sector file read (0 to 14)
  int64_t DimensioneFlash = 0;   // last end minus first start
  std::string ImmagineFirmware;  // bytes 0 to DimensioneFlash
  std::string AdrFrmwarEcu = "00FFE000";  // ECU address of the identity, hexadecimal
  std::string Errore;            // why the last read gave no identity ("" after a good one)
};

namespace ModMain {

// The text that stands for "no identity": 36 "0" characters.
std::string IdentitaFirmwareAssente();

// The release of an image's identity as the pages show it ("01.06 - 27/03/2015"), or
// "---" when there is no image (IdentitaFirmwareAssente()).
std::string TestoVersioneImmagine(std::string_view identita);

// The firmware file of a family (1 Hw5, 2 48P, any other Hw3).
const std::string& PercorsoFirmware(int32_t famiglia, const PercorsiProgramma& percorsi);

// The 38 identity bytes (6 identity bytes, then 32 text bytes) of the family's image;
// IdentitaFirmwareAssente() when the image or its sector table cannot be read, a
// record is damaged, or the identity lies outside the image (firmware.Errore says
// which). No image is built into the program: without the family's .frh file there
// is no identity.
std::string LeggiIdentitaFirmware(int32_t famiglia, const PercorsiProgramma& percorsi, DatiFirmware& firmware);

// Reads a sector file into the table and the size, the table emptied first. False for
// a missing, malformed or empty file, more than 14 rows, a row whose last address is
// below its first, or a last row that ends before the first row starts (the table then
// holds the rows read before the fault, NumeroSettori counts them, the size stays 0).
bool CaricaSettoriFlash(std::string_view percorso, DatiFirmware& firmware);

// The family's firmware text: its file, plain or scrambled, else its built-in
// resource. Nothing, with the reason in errore, when neither can be read.
std::optional<std::vector<std::string>> LeggiTestoFirmware(int32_t famiglia, const PercorsiProgramma& percorsi,
                                                           std::string& errore);

// Checks one "S2" line: hexadecimal digits only, an even length, a byte count equal
// to the bytes that follow it, a checksum equal to the ones' complement of the low
// byte of the sum of count, address and data bytes. "" when good, else the reason.
std::string VerificaRecordS2(std::string_view riga);

// Checks every S2 line of a firmware text: "" when all are good and there is at
// least one; else the reason, naming the first bad line (counted from 1).
std::string VerificaTestoFirmware(const std::vector<std::string>& righe);

// The six address characters of every S2 line, in text order; one empty text for a
// text without S2 lines.
std::vector<std::string> IndirizziRecord(const std::vector<std::string>& righe);

}  // namespace ModMain

namespace ModCript {

// One stored line of a built-in firmware resource into plain text: reversed, cut into
// groups of four characters, each group's value halved. False, with an empty text,
// for a group that is not a number or whose half is above 255; an empty line gives an
// empty text and true.
bool DecriptaRiga(std::string_view riga, std::string& testo);

// The lines of a built-in resource's bytes: each CR LF ends a stored line, turned
// into plain text with DecriptaRiga (a line that cannot be turned gives an empty
// line); the last byte is never part of a line, so text after the last CR LF is
// dropped; bytes without any CR LF give one empty line.
std::vector<std::string> DividiRisorsaFirmware(std::string_view byte);

// The built-in firmware resource of that id: this program carries none, so the
// result is always nothing (a family without its .frh file has no firmware).
std::optional<std::vector<std::string>> LeggiRisorsaFirmware(int32_t numero, std::string_view tipo);

}  // namespace ModCript
