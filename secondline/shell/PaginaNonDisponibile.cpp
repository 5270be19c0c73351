/*
 * Builds the placeholder page and maps page, window and function ids to the names used in
 * messages. The page asks NomePagina for its subject, joins it to the shared NON_DISPONIBILE
 * wording and a full stop, and shows the result in one label. Window and function names are
 * returned as message ids, not as text.
 */
#include "secondline/shell/PaginaNonDisponibile.h"

#include <QLabel>
#include <QVBoxLayout>

#include "secondline/shell/FabbricaFinestreZU740.h"

namespace NomiZU740 {

const char* NomePagina(IdPagina id) {
  switch (id) {
    case IdPagina::Taratura: return "The Calibration page";
    case IdPagina::Modellazione: return "The Modeling page";
    case IdPagina::Mappa: return "The Map page";
    case IdPagina::Generale: return "The General page";
    case IdPagina::Configurazione: return "The Configuration page";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; with no default case,
  // a compiler can warn when a new page lacks its name.
  return "This page";
}

using MessaggiFileZU740::IdMessaggioFile;

IdMessaggioFile NomeFinestra(IdFinestra id) {
  switch (id) {
    case IdFinestra::FrmStartUp: return IdMessaggioFile::NomeFrmStartUp;
    case IdFinestra::FrmUpdate: return IdMessaggioFile::NomeFrmUpdate;
    case IdFinestra::FrmView: return IdMessaggioFile::NomeFrmView;
    case IdFinestra::FrmCompensaTbl: return IdMessaggioFile::NomeFrmCompensaTbl;
    case IdFinestra::FrmSampleTara: return IdMessaggioFile::NomeFrmSampleTara;
    case IdFinestra::FrmErrEcu: return IdMessaggioFile::NomeFrmErrEcu;
    case IdFinestra::FrmServ: return IdMessaggioFile::NomeFrmServ;
    case IdFinestra::FrmNozzle: return IdMessaggioFile::NomeFrmNozzle;
    case IdFinestra::FrmSetExpert: return IdMessaggioFile::NomeFrmSetExpert;
    case IdFinestra::FrmResetParam: return IdMessaggioFile::NomeFrmResetParam;
    case IdFinestra::FrmLevelSetting: return IdMessaggioFile::NomeFrmLevelSetting;
    case IdFinestra::FrmInjSet: return IdMessaggioFile::NomeFrmInjSet;
    case IdFinestra::FrmAbilAutoAdat: return IdMessaggioFile::NomeFrmAbilAutoAdat;
  }
  return IdMessaggioFile::NomeFrmStartUp;
}

IdMessaggioFile NomeFunzione(IdFunzione id) {
  switch (id) {
    case IdFunzione::CaricaConfigurazione: return IdMessaggioFile::NomeCaricaConfigurazione;
    case IdFunzione::SalvaConfigurazione: return IdMessaggioFile::NomeSalvaConfigurazione;
    // Shares the id that NomeFinestra gives for FrmStartUp, since both lead to the About box.
    case IdFunzione::InformazioniSu: return IdMessaggioFile::NomeFrmStartUp;
  }
  return IdMessaggioFile::NomeFrmStartUp;
}

}  // namespace NomiZU740

PaginaNonDisponibile::PaginaNonDisponibile(IdPagina id, QWidget* genitore) : PaginaZU740(genitore) {
  // The numeric id keeps the object names of several placeholders distinct: Mappa gives
  // "PaginaNonDisponibile2".
  setObjectName(QStringLiteral("PaginaNonDisponibile%1").arg(static_cast<int>(id)));
  testo_ = new QLabel(QString::fromUtf8(NomiZU740::NomePagina(id)) + QString::fromUtf8(NomiZU740::NON_DISPONIBILE) + ".",
                      this);
  testo_->setObjectName("LblNonDisponibile");
  // Without this, QLabel guesses the format and could render markup-like text as rich text.
  testo_->setTextFormat(Qt::PlainText);
  testo_->setAlignment(Qt::AlignCenter);
  testo_->setWordWrap(true);
  auto* disposizione = new QVBoxLayout(this);
  disposizione->addWidget(testo_);
}

// Read back from the label, so there is no second copy to keep in step.
QString PaginaNonDisponibile::Testo() const { return testo_->text(); }
