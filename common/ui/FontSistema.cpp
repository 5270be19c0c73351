/*
 * Derives a face name and a character set byte from the desktop through Qt, and registers
 * substitutes for Windows faces the machine lacks. The face comes from the font settings and the
 * byte from the system language, so neither depends on the other.
 */
#include "common/ui/FontSistema.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>

#include "common/ui/TestoQt.h"

namespace FontSistema {

// Only the language counts, not the script or the country: Serbian gives 204 even for a locale
// written in Latin letters.
uint8_t CharsetDaLingua(int linguaQLocale) {
  switch (static_cast<QLocale::Language>(linguaQLocale)) {
    case QLocale::Polish:
    case QLocale::Czech:
    case QLocale::Slovak:
    case QLocale::Hungarian:
    case QLocale::Slovenian:
    case QLocale::Croatian:
    case QLocale::Romanian:
    case QLocale::Albanian:
    case QLocale::Bosnian:
      return 238;
    case QLocale::Russian:
    case QLocale::Ukrainian:
    case QLocale::Bulgarian:
    case QLocale::Belarusian:
    case QLocale::Macedonian:
    case QLocale::Serbian:
    case QLocale::Kazakh:
      return 204;
    case QLocale::Greek:
      return 161;
    case QLocale::Turkish:
    case QLocale::Azerbaijani:
      return 162;
    case QLocale::Hebrew:
      return 177;
    case QLocale::Arabic:
    case QLocale::Persian:
    case QLocale::Urdu:
      return 178;
    case QLocale::Estonian:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
      return 186;
    case QLocale::Vietnamese:
      return 163;
    case QLocale::Thai:
      return 222;
    default:
      return 0;
  }
}

void SostituisciFacceWindows() {
  // The order matters: Qt tries the substitutes from first to last, so Arial comes before the free
  // faces.
  const QStringList simileArial = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
  for (const char* faccia : {"MS Sans Serif", "Microsoft Sans Serif", "Small Fonts"}) {
    const QString f = QString::fromLatin1(faccia);
    if (!QFontDatabase::hasFamily(f)) QFont::insertSubstitutions(f, simileArial);
  }
}

bool LeggiFontMessaggi(std::string& nome, uint8_t& charset) {
  if (!QGuiApplication::instance()) return false;
  QString famiglia = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  // The application's font is the second source. The outputs are written only after the last
  // check, so a failure leaves both untouched.
  if (famiglia.isEmpty()) famiglia = QGuiApplication::font().family();
  if (famiglia.isEmpty()) return false;
  nome = TestoQt::AByte(famiglia);
  charset = CharsetDaLingua(static_cast<int>(QLocale::system().language()));
  return true;
}

}  // namespace FontSistema
