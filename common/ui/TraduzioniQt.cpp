#include "common/ui/TraduzioniQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <memory>

#include "common/ui/TestoQt.h"

namespace TraduzioniQt {
namespace {

// The translation in place (owned by the application object) and its language.
QPointer<QTranslator> g_traduzione;
std::string g_lingua;

std::string Codice(QLocale::Language l) { return QLocale::languageToCode(l).toStdString(); }

void Togli() {
  if (g_traduzione) {
    QCoreApplication::removeTranslator(g_traduzione);
    delete g_traduzione.data();
  }
  g_lingua.clear();
}

}  // namespace

std::string LinguaDi(std::string_view nome, std::string_view codice) {
  const QString n = TestoQt::DaByte(nome).trimmed();
  if (!n.isEmpty()) {
    for (int i = QLocale::C + 1; i <= QLocale::LastLanguage; ++i) {
      const auto l = static_cast<QLocale::Language>(i);
      if (n.compare(QLocale::languageToString(l), Qt::CaseInsensitive) == 0) return Codice(l);
      // A language with no locale data gives another locale: no native name of its own.
      const QLocale locale(l);
      if (locale.language() == l && n.compare(locale.nativeLanguageName(), Qt::CaseInsensitive) == 0) return Codice(l);
    }
  }
  // "de_DE", "pt-BR": the language is the part before the territory.
  QString c = TestoQt::DaByte(codice).trimmed();
  for (qsizetype i = 0; i < c.size(); ++i)
    if (c[i] == u'_' || c[i] == u'-') c.truncate(i);
  if (c.isEmpty()) return {};
  const QLocale::Language l = QLocale::codeToLanguage(c.toLower());
  return l == QLocale::AnyLanguage || l == QLocale::C ? std::string() : Codice(l);
}

bool Imposta(std::string_view lingua, const std::string& cartella) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  const QLocale locale(QString::fromUtf8(lingua.data(), static_cast<qsizetype>(lingua.size())));
  if (lingua.empty() || locale.language() == QLocale::C || locale.language() == QLocale::English) {
    Togli();
    return false;
  }
  const QString dove = cartella.empty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                        : TestoQt::DaByte(cartella);
  // "qt_<language>" gathers the translations of every Qt module ("qtbase_<language>" ...).
  auto nuova = std::make_unique<QTranslator>(app);
  if (!nuova->load(locale, QStringLiteral("qt"), QStringLiteral("_"), dove)) {
    Togli();
    return false;
  }
  Togli();
  g_traduzione = nuova.release();
  QCoreApplication::installTranslator(g_traduzione);
  g_lingua = std::string(lingua);
  return true;
}

std::string Attuale() { return g_traduzione ? g_lingua : std::string(); }

}  // namespace TraduzioniQt
