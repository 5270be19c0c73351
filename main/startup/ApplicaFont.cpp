#include "main/startup/ApplicaFont.h"

#include <QFont>
#include <QVariant>
#include <QWidget>

#include "common/CodePage.h"
#include "common/ui/TestoQt.h"
#include "main/startup/ModLingue.h"

namespace ModMain {

void ApplicaFontForm(QWidget& form, int charset, std::string_view nomeFont) {
  if (nomeFont.empty() || charset < 0 || charset > 255) return;
  const QString famiglia = TestoQt::DaByte(nomeFont, CodePage::DaCharset(charset));
  const QList<QWidget*> controlli = form.findChildren<QWidget*>();
  for (QWidget* controllo : controlli) {
    if (!controllo) continue;
    controllo->setProperty("CharsetFont", charset);
    QFont f = controllo->font();
    f.setFamily(famiglia);
    controllo->setFont(f);
  }
}

}  // namespace ModMain

namespace ModLingue {

QString TestoSchermo(const FontProgramma& font, std::string_view testo) { return TestoQt::DaByte(testo, font.CodePage()); }

std::string TestoDaSchermo(const FontProgramma& font, const QString& testo) { return TestoQt::AByte(testo, font.CodePage()); }

}  // namespace ModLingue
