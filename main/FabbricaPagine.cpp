#include "main/FabbricaPagine.h"

#include "main/pages/adaptive/FRM_GSKMap.h"
#include "main/pages/adaptive/FrmMappetta.h"
#include "main/pages/compensation/FrmCompensa.h"
#include "main/pages/injection/FRM_GSKGestione.h"
#include "main/pages/injection/FrmInjSetPopUp.h"
#include "main/pages/injection/FrmSeqInj.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/pages/map/FrmRetta.h"
#include "main/pages/obd/FrmAbilAutoAdat.h"
#include "main/pages/obd/FrmObd.h"
#include "main/pages/service/FrmError.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/pages/switching/FrmCommutatore.h"
#include "main/pages/switching/FrmSelezAlim.h"
#include "main/pages/switching/TabellaRitardi.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/PresetConfigurazione.h"
#include "main/startup/ContestoPrincipale.h"

namespace {

void ApriCompensazioni(MDIFrm& finestra, int32_t visualizza, int32_t parito);

FRM_GSKCommutazione* PaginaCommutazione(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore) {
  auto* pagina = new FRM_GSKCommutazione(ambiente, genitore);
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

// The line editor's steps the map pages run when the ECU goes over to the line.
FrmRetta* Retta(MDIFrm& finestra) { return dynamic_cast<FrmRetta*>(finestra.Form(IdForm::FrmRetta)); }

FrmMatrix* PaginaMatrice(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore,
                         ModelloMappaGas& mappa) {
  auto* pagina = new FrmMatrix(ambiente, genitore, &mappa);
  pagina->ImpostaCompensa = [&finestra](int32_t visualizza, int32_t parito) {
    ApriCompensazioni(finestra, visualizza, parito);
  };
  pagina->RettaDisponiDefault = [&finestra] {
    if (FrmRetta* r = Retta(finestra)) r->DisponiMatriceModDefault();
  };
  pagina->RettaDaTabella = [&finestra] {
    if (FrmRetta* r = Retta(finestra)) {
      r->CalcolaPuntiDaTabellaCorrezioni();
      r->ControllaScavalcamentoPunti();
      r->PlottaMatricePuntiMod(true);
      r->AggiornaStatoPuntoMod();
      r->DeselezionaPuntiMod();
    }
  };
  return pagina;
}

FRM_GSKCarburazione* PaginaCarburazione(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore,
                                         ModelloMappaGas& mappa) {
  auto* pagina = new FRM_GSKCarburazione(ambiente, genitore);
  pagina->ImpostaModelloMappa(mappa);
  pagina->ApriCompensazioni = [&finestra](int32_t visualizza) {
    ApriCompensazioni(finestra, visualizza, finestra.Contesto().Pagine.SchedaCorrente);
  };
  pagina->FileConfigurazioneDefault = [&finestra] {
    return ModMain::TrovaFileConfigurazioneDefault(finestra.Sessione().Configurazione, finestra.Contesto().Preset);
  };
  pagina->VerificaSospensioneAdattivita = [&finestra] {
    ContestoPrincipale& c = finestra.Contesto();
    ComandiPendenti& comandi = finestra.Sessione().Comandi;
    return ModMain::VerificaSospensioneAdattivita(c.Modello, c.ServiziModulo, c.Pagine,
                                                  c.Tabelle.ChiediSospensioneAdattivita, [&comandi] {
                                                    ModMain::PreparaSospensioneAdattivita(comandi.ListaScritturaBlocco2);
                                                    comandi.RichiediComando(CP_SCRIVI_BLOCCO2, true);
                                                  });
  };
  return pagina;
}

// The compensation page, opened by the map editors' buttons in one of its views; its
// close box goes back to the editor that opened it.
FrmCompensa* Compensa(MDIFrm& finestra) {
  return dynamic_cast<FrmCompensa*>(finestra.Form(IdForm::FrmCompensa));
}

void ApriCompensazioni(MDIFrm& finestra, int32_t visualizza, int32_t parito) {
  FrmCompensa* pagina = Compensa(finestra);
  if (!pagina) return;
  pagina->Visualizza = visualizza;
  pagina->Parito = parito;
  finestra.SelezioneScheda(SCHEDA_COMPENSAZIONI);
}

FrmCompensa* PaginaCompensazioni(const AmbientePagina& ambiente, QWidget* genitore) {
  auto* pagina = new FrmCompensa(ambiente, genitore);
  pagina->ScegliAlimentazione = [ambiente] {
    return FrmSelezAlim::Scegli(ambiente, PaginaCommutazioneSelezAlim::DallaFinestra(ambiente));
  };
  return pagina;
}

// The adaptive map page; the live strip shows its correction at the working point.
FRM_GSKMap* PaginaMappaAdattativa(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore,
                                  ModelloMappaGas& mappa) {
  auto* pagina = new FRM_GSKMap(ambiente, genitore, &mappa);
  finestra.Live.LeggiCorrezioneCorrente = [&finestra] {
    const ContestoPrincipale& c = finestra.Contesto();
    return ModMappette::LeggiCorrezioneCorrente(
        c.Estese.CampioniRisultatoExt, ModRetta::CalcolaRigaMap(c.Modello, finestra.Sessione().Connessione.PassoRigaMap),
        ModRetta::CalcolaColonnaRpm(c.Modello));
  };
  return pagina;
}

}  // namespace

FormPagina* FabbricaPagine::CreaForm(IdForm id, MDIFrm& finestra, QWidget* genitore) {
  // Every page gets its handle on the program here, and only here.
  const AmbientePagina ambiente(finestra);
  switch (id) {
    case IdForm::FRM_GSKCommutazione: return PaginaCommutazione(ambiente, finestra, genitore);
    case IdForm::FrmCommutatore: return new FrmCommutatore(ambiente, genitore);
    case IdForm::FRM_GSKGestione: return new FRM_GSKGestione(ambiente, genitore);
    case IdForm::FrmSeqInj: return new FrmSeqInj(ambiente, genitore);
    case IdForm::FrmInjSetPopUp: return new FrmInjSetPopUp(ambiente, genitore);
    case IdForm::FrmMatrix: return PaginaMatrice(ambiente, finestra, genitore, Mappa);
    case IdForm::FRM_GSKCarburazione: return PaginaCarburazione(ambiente, finestra, genitore, Mappa);
    case IdForm::FrmRetta: {
      auto* pagina = new FrmRetta(ambiente, genitore, &Mappa);
      pagina->ApriCompensa = [&finestra](int32_t vista, int32_t parito) { ApriCompensazioni(finestra, vista, parito); };
      return pagina;
    }
    case IdForm::FrmObd: return new FrmObd(ambiente, genitore);
    case IdForm::FrmCompensa: return PaginaCompensazioni(ambiente, genitore);
    case IdForm::FrmError: return new FrmError(ambiente, genitore);
    case IdForm::FRM_GSKMap: return PaginaMappaAdattativa(ambiente, finestra, genitore, Mappa);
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

void ServiziPagineProgramma::FRM_GSKCarburazione_CaricaAssiInMatrice() {
  if (auto* f = Form<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione)) f->CaricaAssiInMatrice();
}

void ServiziPagineProgramma::FRM_GSKCarburazione_AbilitaTasti() {
  if (auto* f = Form<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione)) f->AbilitaTasti();
}

void ServiziPagineProgramma::FRM_GSKCarburazione_CaricaMatriceInGriglia() {
  if (auto* f = Form<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione))
    f->CaricaMatriceInGriglia(finestra_.Contesto().Memorie.MappaGas, 1);
}

void ServiziPagineProgramma::FRM_GSKCarburazione_CaricaMatriceInTextEasy() {
  if (auto* f = Form<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione))
    f->CaricaMatriceInTextEasy(finestra_.Contesto().Memorie.MappaGas[0][0], 1);
}

void ServiziPagineProgramma::FRM_GSKCarburazione_AggiornaXY() {
  if (auto* f = Form<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione)) f->AggiornaXY();
}

void ServiziPagineProgramma::FrmRetta_CalcolaPuntiDaTabellaCorrezioni() {
  if (auto* f = Form<FrmRetta>(IdForm::FrmRetta)) f->CalcolaPuntiDaTabellaCorrezioni();
}

void ServiziPagineProgramma::FrmRetta_Ridisponi_TabMod() {
  if (auto* f = Form<FrmRetta>(IdForm::FrmRetta)) f->Ridisponi_TabMod();
}

void ServiziPagineProgramma::FrmRetta_DeselezionaPuntiMod() {
  if (auto* f = Form<FrmRetta>(IdForm::FrmRetta)) f->DeselezionaPuntiMod();
}

void ServiziPagineProgramma::FrmObd_AggiornaVisualizzazione() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->AggiornaVisualizzazione();
}

void ServiziPagineProgramma::FrmObd_AggiornaVisualizzazioni() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->AggiornaVisualizzazioni();
}

void ServiziPagineProgramma::FrmObd_AggiornaSelezioniObd() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->AggiornaSelezioniObd();
}

void ServiziPagineProgramma::FrmObd_AzzeraRiferimenti() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->AzzeraRiferimenti();
}

void ServiziPagineProgramma::FrmObd_AggiornaParametriObd() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->AggiornaParametriObd();
}

void ServiziPagineProgramma::FrmObd_Form_Resize() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->Form_Resize();
}

void ServiziPagineProgramma::FrmObd_AggiornaElencoErroriSelettiviOBD() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->AggiornaElencoErroriSelettiviOBD();
}

int32_t ServiziPagineProgramma::FrmCompensa_Parito() {
  auto* f = Form<FrmCompensa>(IdForm::FrmCompensa);
  return f ? f->Parito : 0;
}

void ServiziPagineProgramma::FRM_GSKMap_AggiornaSelezioniUnaTantum() {
  if (auto* f = Form<FRM_GSKMap>(IdForm::FRM_GSKMap)) f->AggiornaSelezioniUnaTantum();
}

bool ServiziPagineProgramma::FrmAbilAutoAdat_Mostra() {
  // A child of the main window: it goes with it, and its unload at the close writes
  // no restore.
  if (!sospensione_) sospensione_ = new FrmAbilAutoAdat(AmbientePagina(finestra_), &finestra_);
  return sospensione_->Mostra();
}

void ServiziPagineProgramma::FrmAbilAutoAdat_Lampeggio() {
  if (sospensione_) sospensione_->Lampeggio();
}

void ServiziPagineProgramma::FrmMappetta_Mostra() {
  // Modeless, owned by the main window; a closed window is loaded afresh.
  if (!mappetta_ || finestra_.Sessione().Dati.MappettaAperta != 1) mappetta_ = new FrmMappetta(AmbientePagina(finestra_), &finestra_);
  mappetta_->show();
  mappetta_->raise();
  mappetta_->activateWindow();
}

void ServiziPagineProgramma::FrmMappetta_AggiornaVariabiliMappettaSatellite() {
  if (mappetta_) mappetta_->AggiornaVariabiliMappettaSatellite();
}

void ServiziPagineProgramma::FrmMappetta_AggiornaParametriObdMappettaSatellite() {
  if (mappetta_) mappetta_->AggiornaParametriObdMappettaSatellite();
}

void ServiziPagineProgramma::FrmMappetta_DisponiRegioniCarico() {
  if (mappetta_) mappetta_->DisponiRegioniCarico();
}

void ServiziPagineProgramma::FrmError_VisualizzaErrori() {
  if (auto* f = Form<FrmError>(IdForm::FrmError)) f->VisualizzaErrori();
}

void ServiziPagineProgramma::FrmError_AggiornaAbilitazioni() {
  if (auto* f = Form<FrmError>(IdForm::FrmError)) f->AggiornaAbilitazioni();
}

void ServiziPagineProgramma::FrmError_AggiornaVisualizzazioni(bool tutto) {
  if (auto* f = Form<FrmError>(IdForm::FrmError)) f->AggiornaVisualizzazioni(tutto);
}

void ServiziPagineProgramma::FrmArchivioDatiInstallatore_AggiornaInfo() {
  if (auto* f = Form<FrmError>(IdForm::FrmError)) f->ArchivioAggiornaInfo();
}

void ServiziPagineProgramma::FrmArchivioDatiInstallatore_Unload() {
  if (auto* f = Form<FrmError>(IdForm::FrmError)) f->ArchivioScarica();
}

void ServiziPagineProgramma::ModArchivioDatiInstallatore_ConvertiArchivio(bool decodifica) {
  ContestoPrincipale& c = finestra_.Contesto();
  ModArchivioDatiInstallatore::ConvertiArchivio(
      {c.ArchivioInstallatore, c.Modello.TabellaBlocchi[BLOCCO_ARCHIVIO_INSTALLATORE],
       finestra_.Sessione().Comandi.ListaScritturaBlocco17, c.Globali.CodicePc},
      decodifica);
}
