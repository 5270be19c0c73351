#include "main/FabbricaPagine.h"

#include "main/pages/injection/FRM_GSKGestione.h"
#include "main/pages/injection/FrmInjSetPopUp.h"
#include "main/pages/injection/FrmSeqInj.h"
#include "main/pages/map/FrmEnterValue.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/pages/switching/FrmCommutatore.h"
#include "main/pages/switching/TabellaRitardi.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/ContestoPrincipale.h"

namespace {

FRM_GSKCommutazione* PaginaCommutazione(MDIFrm& finestra, QWidget* genitore) {
  auto* pagina = new FRM_GSKCommutazione(finestra, genitore);
  // Enter on the delay grid asks the cell value dialog (the map editors' own).
  pagina->Ritardi->ChiediValore = [&finestra](const SoglieDialogoRitardi& s) {
    SoglieValore soglie;
    soglie.MaxAdd = static_cast<int32_t>(s.MaxAdd);
    soglie.MinAdd = static_cast<int32_t>(s.MinAdd);
    soglie.MaxPerc = static_cast<int32_t>(s.MaxPerc);
    soglie.MinPerc = static_cast<int32_t>(s.MinPerc);
    soglie.MaxAbs = static_cast<int32_t>(s.MaxAbs);
    soglie.MinAbs = static_cast<int32_t>(s.MinAbs);
    const RisultatoValore r = FrmEnterValue::Chiedi(&finestra, finestra.Contesto().Lingue, soglie);
    return RispostaDialogoRitardi{r.Operazione, r.Valore};
  };
  return pagina;
}

}  // namespace

FormPagina* FabbricaPagine::CreaForm(IdForm id, MDIFrm& finestra, QWidget* genitore) {
  switch (id) {
    case IdForm::FRM_GSKCommutazione: return PaginaCommutazione(finestra, genitore);
    case IdForm::FrmCommutatore: return new FrmCommutatore(finestra, genitore);
    case IdForm::FRM_GSKGestione: return new FRM_GSKGestione(finestra, genitore);
    case IdForm::FrmSeqInj: return new FrmSeqInj(finestra, genitore);
    case IdForm::FrmInjSetPopUp: return new FrmInjSetPopUp(finestra, genitore);
    case IdForm::FrmMatrix: return new FrmMatrix(finestra, genitore, &Mappa);
    default: return nullptr;
  }
}

ServiziPagineProgramma::ServiziPagineProgramma(MDIFrm& finestra, ModelloMappaGas& mappa)
    : ServiziFinestraPrincipale(finestra),
      finestra_(finestra),
      retta_{finestra.Contesto().Memorie, mappa, finestra.Sessione().Comandi, finestra.Contesto().Modello} {}

void ServiziPagineProgramma::FrmSeqInj_AggiornaSelezioni(bool tutte) {
  if (auto* f = Form<FrmSeqInj>(IdForm::FrmSeqInj)) f->AggiornaSelezioni(tutte);
}

std::string ServiziPagineProgramma::FrmSeqInj_STR_IMPOSSIBILE() {
  auto* f = Form<FrmSeqInj>(IdForm::FrmSeqInj);
  return f ? f->STR_IMPOSSIBILE : std::string();
}

void ServiziPagineProgramma::FrmInjSetPopUp_AggiornaSelezioni(bool tutte) {
  if (auto* f = Form<FrmInjSetPopUp>(IdForm::FrmInjSetPopUp)) f->AggiornaSelezioni(tutte);
}

void ServiziPagineProgramma::ModMain_RiempiCmbTipoIniettore() {
  if (auto* f = Form<FRM_GSKCommutazione>(IdForm::FRM_GSKCommutazione)) f->RiempiCmbTipoInj();
}

void ServiziPagineProgramma::ModMain_RiempiCmbConfigurazioni() {
  if (auto* f = Form<FRM_GSKCommutazione>(IdForm::FRM_GSKCommutazione)) f->RiempiCmbConfigurazioni();
}

void ServiziPagineProgramma::FrmEnterValue_Unload() { FrmEnterValue::Scarica(&finestra_); }

void ServiziPagineProgramma::FrmMatrix_CaricaAssiInMatrice() {
  if (auto* f = Form<FrmMatrix>(IdForm::FrmMatrix)) f->CaricaAssiInMatrice();
}

void ServiziPagineProgramma::FrmMatrix_AbilitaTasti() {
  if (auto* f = Form<FrmMatrix>(IdForm::FrmMatrix)) f->AbilitaTasti();
}

void ServiziPagineProgramma::FrmMatrix_ColoraMatriceVuota() {
  if (auto* f = Form<FrmMatrix>(IdForm::FrmMatrix)) f->ColoraMatriceVuota();
}

void ServiziPagineProgramma::FrmMatrix_CaricaMatriceInGriglia() {
  if (auto* f = Form<FrmMatrix>(IdForm::FrmMatrix)) f->CaricaMatriceInGriglia(1);
}

void ServiziPagineProgramma::FrmMatrix_CaricaGrigliaInMatrice() {
  if (auto* f = Form<FrmMatrix>(IdForm::FrmMatrix)) f->CaricaGrigliaInMatrice(1);
}
