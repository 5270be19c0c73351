#pragma once
// The running system: locale items and version.

#include <string>

namespace Piattaforma {

// Locale items asked by number, as the programs ask them.
inline constexpr int LOCALE_SDECIMAL = 0x0E;   // decimal separator
inline constexpr int LOCALE_STHOUSAND = 0x0F;  // thousands separator
inline constexpr int LOCALE_SLIST = 0x0C;      // list separator

// The item of the user's locale (LC_NUMERIC from the environment); empty when the
// item is unknown or the locale gives none.
std::string ElementoLocaleUtente(int elemento);

struct VersioneSistema {
  std::string Nome;     // kernel name, e.g. "Linux"
  int Maggiore = 0;     // kernel major version
  int Minore = 0;       // kernel minor version
  int Build = 0;        // kernel patch level
  std::string Rilascio; // full release text
};

// False when the system does not tell its version.
bool LeggiVersioneSistema(VersioneSistema& v);

}  // namespace Piattaforma
