#pragma once
// Reading a configuration file (a section line in square brackets, then one data line:
// the hexadecimal text of an ECU reply frame, or the raw bytes of a table) section by
// section, and the checks every data line must pass before it is used.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ModConfigurazione {

// The larger files are refused unread: a configuration file is a few kilobytes.
inline constexpr size_t DIMENSIONE_MASSIMA_FILE = 4 * 1024 * 1024;

struct SezioniFile {
  // The data line of each section found (key with its brackets -> the line, with
  // surrounding blanks removed).
  std::map<std::string, std::string, std::less<>> Dati;
  // Sections whose name is the file's last line: there is no data line to take.
  std::vector<std::string> SenzaDati;

  // The data line of a section; "" when it is missing or empty.
  std::string Riga(std::string_view chiave) const;
};

// Reads the file (CR LF or LF lines). A line equal to one of the keys (whole line,
// case-sensitive) is a section line and the next line is its data line, which is
// never taken as a section line itself. With ultimaVince a section met again takes
// its later data line, otherwise the first one stays. False, with the reason, when
// the file cannot be read or is too large to be a configuration file.
bool LeggiSezioni(std::string_view percorso, const std::vector<std::string_view>& chiavi, bool ultimaVince,
                  SezioniFile& sezioni, std::string& errore);

// The bytes of a hexadecimal text (upper or lower case); nothing when its length is
// odd or a character is not a hexadecimal digit. "" gives "".
std::optional<std::string> Byte(std::string_view esadecimale);

// A reply frame as the ECU sends it: 0x42, 0x01, the length byte (size - 2), command,
// status, data, check byte. The check byte is not tested: a block-3 frame saved from
// the ECU is stored with bytes changed after the ECU computed it.
bool TramaRispostaBenFormata(std::string_view trama);

}  // namespace ModConfigurazione
