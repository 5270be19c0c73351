#pragma once
// OBD-II trouble codes: the two bytes a car sends, the five-character text the
// installer reads and types (P0123: system letter P/C/B/U, a digit 0..3, three
// hexadecimal digits), and the description line of a text. Serves the OBD page and
// the scan tool alike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ModTester {

// The text of a code given as its high byte (first in an OBD reply) and low byte,
// hexadecimal digits in upper case: 0x01 0x23 gives "P0123", 0xC1 0x00 "U0100".
std::string DecodificaCodiceDtc(uint8_t alto, uint8_t basso);

// The 16-bit code of a typed text (any letter case); nothing unless the text is
// exactly five characters of the form above. "P0000" is the valid code 0.
std::optional<uint16_t> CodificaCodiceDtc(std::string_view testo);

// The description line of a trouble-code text among the description lines (each a
// code whose last one to four characters may be "X", for any digit, one blank, the
// description). The text itself is looked for first, then its families P012X, P01XX,
// P0XXX, PXXXX; a line counts only by the code at its start (letter case counts), so
// a description that mentions another code never answers for it, and within one
// pattern the first line wins. "" when nothing matches.
std::string CercaDescrizioneDtc(std::string_view testo, const std::vector<std::string>& descrizioni);

}  // namespace ModTester
