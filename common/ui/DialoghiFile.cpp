#include "common/ui/DialoghiFile.h"

#include <QFileDialog>
#include <QStringList>

#include "common/ui/TestoQt.h"

namespace DialoghiFile {

namespace {

Servizio& Attuale() {
  static Servizio s;
  return s;
}

// "Name|pattern|Name|pattern" as the system dialog's filter list.
QString FiltroQt(const std::string& filtro) {
  const QStringList parti = TestoQt::DaByte(filtro).split('|');
  QStringList voci;
  for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
    QString nome = parti[i];
    const qsizetype aperta = nome.indexOf('(');
    if (aperta >= 0) nome = nome.left(aperta).trimmed();
    voci << nome + " (" + QString(parti[i + 1]).replace(';', ' ') + ")";
  }
  return voci.join(";;");
}

}  // namespace

void ImpostaServizio(Servizio servizio) { Attuale() = std::move(servizio); }

std::optional<std::string> Chiedi(QWidget* genitore, const Richiesta& r) {
  if (Attuale()) return Attuale()(genitore, r);
  const QString cartella = TestoQt::DaByte(r.Cartella);
  const QString scelto = r.Salva ? QFileDialog::getSaveFileName(genitore, QString(), cartella, FiltroQt(r.Filtro))
                                 : QFileDialog::getOpenFileName(genitore, QString(), cartella, FiltroQt(r.Filtro));
  if (scelto.isEmpty()) return std::nullopt;
  return TestoQt::AByte(scelto);
}

}  // namespace DialoghiFile
