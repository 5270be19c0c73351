#pragma once
// The protocol byte-substitution tables and the scrambled text form in which any
// settings file of the suite may be stored.
//
// Scrambled form: every line is stored as groups of four decimal digits, one group
// per character holding twice its code (the lowest bit carries nothing), and the
// whole line then reversed. The first line decodes to the marker word. The suite only
// reads this form; every settings reader asks VerificaFileCriptato first and then
// reads with LeggiFileCriptato or LeggiFileInChiaro.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ModCript {

// The marker word the header of a scrambled file decodes to.
inline constexpr std::string_view PAROLA_CHIAVE = "GSKCIFRAT";

// Bytes as written to / read from the ECU port: TabellaTx()[b] goes out for frame
// byte b; a byte r read becomes TabellaRx()[r]. Identity for the plain protocol.
const std::array<uint8_t, 256>& TabellaTx();
const std::array<uint8_t, 256>& TabellaRx();

// Fills both tables whole: the protocol permutation and its inverse when scrambled,
// the identity otherwise.
void ImpostaTabelleProtocollo(bool criptato);

// The same two tables into the caller's arrays, leaving the process-wide ones alone
// (the far end of a line, such as a simulated ECU, keeps its own).
void CalcolaTabelleProtocollo(bool criptato, std::array<uint8_t, 256>& tx, std::array<uint8_t, 256>& rx);

// The stored lines of a file split at line ends (CR LF; a lone LF is accepted too).
// A final line end gives a final empty piece.
std::vector<std::string> DividiRighe(std::string_view testo);

// One stored line decoded: reversed, cut into groups of four digits (a shorter last
// group used whole), each group's value halved. With controllo, a group that is not
// a number or whose half exceeds 255 makes the result empty.
std::optional<std::string> DecodificaRiga(std::string_view riga, bool controllo);

// True when the file exists and its first line decodes to the marker word.
bool VerificaFileCriptato(std::string_view percorso);

// The decoded content lines (the header dropped); nothing when the file is missing
// or the header is wrong (the latter also shows "HEADER WRONG ").
std::optional<std::vector<std::string>> LeggiFileCriptato(std::string_view percorso);

// The lines as they stand; nothing when the file is missing.
std::optional<std::vector<std::string>> LeggiFileInChiaro(std::string_view percorso);

// The usual order in one call: the scrambled reader when the file is scrambled,
// the plain one otherwise.
std::optional<std::vector<std::string>> LeggiFileImpostazioni(std::string_view percorso);

}  // namespace ModCript
