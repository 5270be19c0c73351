#include "common/ui/DialoghiFileQt.h"

#include <QFileDialog>

#include "common/platform/File.h"
#include "common/ui/TestoQt.h"

std::string DialoghiFileQt::Scegli(const RichiestaDialogoFile& r) {
  // "description|patterns" becomes the dialog's "description (patterns)" filter.
  QString filtro;
  const size_t bar = r.Filtro.find('|');
  if (bar != std::string::npos) {
    QString modelli = TestoQt::DaByte(r.Filtro.substr(bar + 1));
    modelli.replace(';', ' ');
    filtro = TestoQt::DaByte(r.Filtro.substr(0, bar)) + " (" + modelli + ")";
  }
  const QString cartella = TestoQt::DaByte(Piattaforma::PercorsoNativo(r.Cartella));
  // No overwrite prompt and no default suffix: the caller decides.
  const QString scelto =
      r.Salva ? QFileDialog::getSaveFileName(genitore_, {}, cartella, filtro, nullptr,
                                             QFileDialog::DontConfirmOverwrite)
              : QFileDialog::getOpenFileName(genitore_, {}, cartella, filtro);
  return TestoQt::AByte(scelto);
}
