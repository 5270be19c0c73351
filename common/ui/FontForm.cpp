/*
 * Puts one chosen face and character set on the child widgets of a window, decoding the face name
 * with the code page of that same character set.
 */
#include "common/ui/FontForm.h"

#include <QFont>
#include <QVariant>
#include <QWidget>

#include "common/CodePage.h"
#include "common/ui/TestoQt.h"

namespace FontForm {

void Applica(QWidget& form, int charset, std::string_view nomeFont) {
  if (nomeFont.empty() || charset < 0 || charset > 255) return;
  const QString famiglia = TestoQt::DaByte(nomeFont, CodePage::DaCharset(charset));
  // The search is recursive, so controls nested inside other containers are reached too.
  const QList<QWidget*> controlli = form.findChildren<QWidget*>();
  for (QWidget* controllo : controlli) {
    if (!controllo) continue;
    controllo->setProperty("CharsetFont", charset);
    QFont f = controllo->font();
    f.setFamily(famiglia);
    controllo->setFont(f);
  }
}

}  // namespace FontForm
