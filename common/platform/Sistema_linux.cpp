/*
 * Answers questions about the user's number format and the running kernel with direct C library
 * calls, keeping no state between them.
 */
#include "common/platform/Sistema.h"

#include <clocale>
#include <cstdio>
#include <langinfo.h>
#include <locale.h>
#include <sys/utsname.h>

namespace Piattaforma {

std::string ElementoLocaleUtente(int elemento) {
  // A private locale object: the process-wide C locale that number parsing relies on
  // stays untouched.
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  // An environment naming a locale that is not installed falls back to "C", with "." as decimal
  // separator.
  if (loc == static_cast<locale_t>(0)) loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return {};
  std::string s;
  switch (elemento) {
    case LOCALE_SDECIMAL: s = nl_langinfo_l(RADIXCHAR, loc); break;
    case LOCALE_STHOUSAND: s = nl_langinfo_l(THOUSEP, loc); break;
    case LOCALE_SLIST: {
      std::string dec = nl_langinfo_l(RADIXCHAR, loc);
      // The list separator is derived: a decimal comma gives ";", so that "1,5;2,5" stays
      // readable.
      s = dec == "," ? ";" : ",";
      break;
    }
    default: break;
  }
  freelocale(loc);
  return s;
}

bool LeggiVersioneSistema(VersioneSistema& v) {
  utsname u{};
  if (uname(&u) != 0) return false;
  v.Nome = u.sysname;
  v.Rilascio = u.release;
  v.Maggiore = v.Minore = v.Build = 0;
  // Parsing stops at the first mismatch: "6.8.0-45" gives 6, 8, 0, while "6.8-rc1" leaves Build at
  // the 0 set above.
  std::sscanf(u.release, "%d.%d.%d", &v.Maggiore, &v.Minore, &v.Build);
  return true;
}

}  // namespace Piattaforma
