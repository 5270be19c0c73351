#include "common/ui/DialoghiFileQt.h"

#include <QFileDialog>

#include "common/platform/File.h"
#include "common/ui/TestoQt.h"

std::string DialoghiFileQt::Scegli(const RichiestaDialogoFile& r) {
  // Each "description|patterns" pair becomes one "description (patterns)" filter of the
  // dialog; a list may hold several pairs, one after the other. A description that
  // already shows its patterns in brackets keeps them once.
  QStringList filtri;
  const QStringList parti = TestoQt::DaByte(r.Filtro).split('|');
  for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
    QString modelli = parti[i + 1];
    modelli.replace(';', ' ');
    QString descrizione = parti[i].trimmed();
    const qsizetype aperta = descrizione.lastIndexOf('(');
    if (aperta >= 0 && descrizione.endsWith(')')) descrizione = descrizione.left(aperta).trimmed();
    filtri << descrizione + " (" + modelli + ")";
  }
  const QString filtro = filtri.join(";;");
  const QString cartella = TestoQt::DaByte(Piattaforma::PercorsoNativo(r.Cartella));
  // No overwrite prompt and no default suffix: the caller decides.
  const QString scelto =
      r.Salva ? QFileDialog::getSaveFileName(genitore_, {}, cartella, filtro, nullptr,
                                             QFileDialog::DontConfirmOverwrite)
              : QFileDialog::getOpenFileName(genitore_, {}, cartella, filtro);
  return TestoQt::AByte(scelto);
}
