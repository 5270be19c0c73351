#pragma once
// This workstation's code, which the installer-archive records carry: drawn once from
// the microsecond clock into "sdk_id.ini" in the Documents folder and read back from
// that file at every later start.

#include <optional>
#include <string>

namespace ModArchivioDatiInstallatore {

// The 8-character code: three characters of codes 64 to 79 and five decimal digits
// for a file this program wrote. documenti: the Documents folder; without one, or
// when the file cannot be written, the code is drawn for this run only.
std::string CalcolaCodicePc(const std::optional<std::string>& documenti);

// The code of a file's bytes (positions past its end read as blanks).
std::string CodiceDaTesto(const std::string& testo);

// 201 bytes drawn from the clock, as a new file holds them.
std::string GeneraTestoCodice();

}  // namespace ModArchivioDatiInstallatore
