#pragma once
// ECU identity texts: formatting an identity for display, its version and date
// fields, words of its text, release-date comparison; and the mirror between the
// selective OBD data of block 19 and block 12.
//
// An identity is 38 bytes: version (2 BCD bytes), release day, month (BCD), year (2
// BCD bytes, high digits first), then 32 characters of text, words separated by
// blanks. The routines take it in one of three forms:
//   identity data  - the 38 bytes, one character per byte;
//   identity line  - the whole identity reply frame (0x42 0x01 0x2A 0x21 status, the
//                    38 bytes, checksum), one character per byte;
//   identity hex   - that frame as hexadecimal text, "42012A2100010627032015..." for
//                    version 01.06 of 27/03/2015.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "main/link/ModelloEcu.h"

namespace ModMain {

// Identity data as "01.06 - 27/03/2015": bytes 1 and 2, then bytes 3, 4, 5 and 6,
// each as two upper-case hexadecimal digits. A text shorter than 12 characters gives
// "00.00 - 00/00/0000".
std::string FormattaVersioneFirmware(std::string_view datiIdentita);

// The code of identity byte 1 (version, first part), 2 (second part), 3 (day) or 4
// (month); 0 unless the text holds at least one character more than the byte's place
// (2, 3, 4, 5 characters). BCD bytes compare in the order of the numbers they hold.
int16_t LeggiByteIdentita1(std::string_view datiIdentita);
int16_t LeggiByteIdentita2(std::string_view datiIdentita);
int16_t LeggiByteIdentita3(std::string_view datiIdentita);
int16_t LeggiByteIdentita4(std::string_view datiIdentita);

// The release year: bytes 5 and 6 as four hexadecimal digits read as a decimal number
// (0x20 0x15 gives 2015). 0 for a text shorter than 7 characters; nothing (a failure)
// when the bytes are not BCD.
std::optional<int16_t> LeggiCodiceIdentita(std::string_view datiIdentita);

// The third, resp. fourth, blank-separated word of an identity.
// accorcia true: the text is an identity line; its checksum and its first 10
// characters are dropped, so what is split begins with identity byte 6 (the year's
// low byte). accorcia false: the text is identity data.
// Words are split at every single blank (two blanks give an empty word between them),
// except that the binary bytes never separate: in a line the leading year byte always
// belongs to the first word; in identity data of full length (38 characters or more)
// bytes 1-4 make the first word and byte 5 ends it whatever its value, byte 6 starting
// the second. So a year 20xx counts as before (its 0x20 byte being the separator the
// words were always numbered by), and a day 20, a year 2020 or 19xx shift nothing:
// line words 3 and 4 are always text words 3 and 4, data word 3 is always text word 2
// (the product word). A shorter text is split plainly. Never fails: "" when missing.
std::string LeggiTerzaParolaIdentita(std::string_view testo, bool accorcia);
std::string LeggiQuartaParolaIdentita(std::string_view testo, bool accorcia);

// 0 when the second identity's release date is earlier than the first's, 1 when
// equal, 2 when later. Each is identity hex (beginning "4201": day, month and year at
// characters 15-16, 17-18, 19-22) or the short form (day 4-5, month 6-7, year 8-11).
// Nothing (a failure) when a date field is missing or not made of decimal digits.
std::optional<int32_t> ConfrontaDateFirmware(std::string_view primo, std::string_view secondo);

// Keeps elements 0-7 of block 19 and elements 18-25 of block 12 equal. Code 87
// (CP_SCRIVI_OBD_DAT3) copies block 19 into block 12 and regenerates block 12's last
// reply (command 0x44); any other code copies block 12 into block 19 and regenerates
// block 19's (command 0x92). True when the regenerated reply differs from the one
// stored before; false otherwise, and when the reply cannot be regenerated (the stored
// reply is then kept). Missing elements are skipped.
bool SincronizzaObdDat3(ModelloEcu& modello, int32_t codiceComando);

}  // namespace ModMain
