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
  return "This page";
}

const char* NomeFinestra(IdFinestra id) {
  switch (id) {
    case IdFinestra::FrmStartUp: return "The About window";
    case IdFinestra::FrmUpdate: return "The firmware update";
    case IdFinestra::FrmView: return "The recorded-data viewer";
    case IdFinestra::FrmCompensaTbl: return "The compensation tables";
    case IdFinestra::FrmSampleTara: return "The petrol and gas time comparison";
    case IdFinestra::FrmErrEcu: return "The ECU error list";
    case IdFinestra::FrmServ: return "The service reminder";
    case IdFinestra::FrmNozzle: return "The nozzle size window";
    case IdFinestra::FrmSetExpert: return "The expert settings";
    case IdFinestra::FrmResetParam: return "The reset to defaults";
    case IdFinestra::FrmLevelSetting: return "The level sensor thresholds";
    case IdFinestra::FrmInjSet: return "The injector settings";
    case IdFinestra::FrmAbilAutoAdat: return "The adaptivity suspension prompt";
  }
  return "This window";
}

const char* NomeFunzione(IdFunzione id) {
  switch (id) {
    case IdFunzione::CaricaConfigurazione: return "Loading a configuration";
    case IdFunzione::SalvaConfigurazione: return "Saving a configuration";
    case IdFunzione::Lingua: return "The language choice";
    case IdFunzione::Font: return "The font choice";
    case IdFunzione::Guida: return "The help";
    case IdFunzione::InformazioniSu: return "The About window";
  }
  return "This function";
}

}  // namespace NomiZU740

PaginaNonDisponibile::PaginaNonDisponibile(IdPagina id, QWidget* genitore) : PaginaZU740(genitore) {
  setObjectName(QStringLiteral("PaginaNonDisponibile%1").arg(static_cast<int>(id)));
  testo_ = new QLabel(QString::fromUtf8(NomiZU740::NomePagina(id)) + QString::fromUtf8(NomiZU740::NON_DISPONIBILE) + ".",
                      this);
  testo_->setObjectName("LblNonDisponibile");
  testo_->setTextFormat(Qt::PlainText);
  testo_->setAlignment(Qt::AlignCenter);
  testo_->setWordWrap(true);
  auto* disposizione = new QVBoxLayout(this);
  disposizione->addWidget(testo_);
}

QString PaginaNonDisponibile::Testo() const { return testo_->text(); }
