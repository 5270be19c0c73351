/*
 * Builds the pages of the main window by id and ties them together with callbacks, so that a page
 * reaches another one, the session or a separate window without holding it. The callbacks look the
 * other page up when they run, not when they are bound, and cope with its absence. The service
 * object in the second half is the way back: the program's calls are passed on to the page
 * concerned, or to the separate windows it opens and keeps. Much is captured by reference, so the
 * main window and the factory must outlive the pages.
 */
#include "main/FabbricaPagine.h"

#include <QLabel>

#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "main/link/ModRetta.h"
#include "main/link/ServiziModulo.h"
#include "main/pages/adaptive/FRM_GSKMap.h"
#include "main/pages/adaptive/FrmMappetta.h"
#include "main/pages/autocal/FrmAutoTuning.h"
#include "main/pages/compensation/FRM_GSKLambda.h"
#include "main/pages/compensation/FrmCompensa.h"
#include "main/pages/compensation/LogicaCompensazioni.h"
#include "main/pages/diagnosis/FRM_GSKDiagnosi.h"
#include "main/pages/injection/FRM_GSKGestione.h"
#include "main/pages/injection/FrmInjSetPopUp.h"
#include "main/pages/injection/FrmSeqInj.h"
#include "main/pages/injection/LogicaSequenza.h"
#include "main/pages/logger/FrmLogger.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/pages/map/FrmRetta.h"
#include "main/pages/map/LogicaCarburazione.h"
#include "main/pages/obd/FrmAbilAutoAdat.h"
#include "main/pages/obd/FrmCalcoloVacuum.h"
#include "main/pages/obd/FrmObd.h"
#include "main/pages/replay/FrmReplay.h"
#include "main/pages/scantool/FrmTester.h"
#include "main/pages/service/FrmError.h"
#include "main/pages/service/FrmFirmware.h"
#include "main/pages/settings/FRM_GSKLoadSave.h"
#include "main/pages/settings/FRM_GSKSensori.h"
#include "main/pages/settings/misc/FrmExpert.h"
#include "main/pages/settings/misc/FrmMisc.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/pages/switching/FrmCommutatore.h"
#include "main/pages/switching/FrmSelezAlim.h"
#include "main/pages/switching/TabellaRitardi.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/ServiziModuloUi.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/AvvioPrincipale.h"
#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/ContestoPrincipale.h"
#include "main/startup/PresetConfigurazione.h"

namespace {

void ApriCompensazioni(MDIFrm& finestra, int32_t visualizza, int32_t parito);

FRM_GSKCommutazione* PaginaCommutazione(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore) {
  auto* pagina = new FRM_GSKCommutazione(ambiente, genitore);
  // Enter on the delay grid asks the cell value dialog (the map editors' own).
  pagina->Ritardi->ChiediValore = [&finestra](const SoglieDialogoRitardi& s) {
    // The dialog takes whole limits, so a limit with a fraction would be cut toward zero here:
    // 12.9 would pass as 12. The languages are read from the context at the moment of the
    // question, not when the page is built.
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

// The ECU's default configuration file (the map reset, the dead-time default).
std::function<std::string()> FileConfigurazioneDefault(MDIFrm& finestra) {
  // The search runs at each call of the returned function, so it works with the session's
  // configuration and the preset as they stand then. The map reset and the auto-calibration page
  // share this one way of finding the file.
  return [&finestra] {
    return ModMain::TrovaFileConfigurazioneDefault(finestra.Sessione().Configurazione, finestra.Contesto().Preset);
  };
}

FRM_GSKGestione* PaginaGestione(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore) {
  auto* pagina = new FRM_GSKGestione(ambiente, genitore);
  pagina->FileConfigurazioneDefault = FileConfigurazioneDefault(finestra);
  return pagina;
}

// The line editor's steps the map pages run when the ECU goes over to the line.
FrmRetta* Retta(MDIFrm& finestra) { return dynamic_cast<FrmRetta*>(finestra.Form(IdForm::FrmRetta)); }

// Both map editors' switch to the line runs these same steps: the line's default points, then its points from the table.
template <typename Pagina>
void LegaPassiRetta(Pagina& pagina, MDIFrm& finestra) {
  // The line editor is looked up inside the callback, since it may be built after the map page or
  // not at all; without it the step does nothing.
  pagina.RettaDisponiDefault = [&finestra] {
    if (FrmRetta* r = Retta(finestra)) r->DisponiMatriceModDefault();
  };
  pagina.RettaDaTabella = [&finestra] {
    if (FrmRetta* r = Retta(finestra)) {
      // The points come from the table first; the check, the drawing, the point state and the
      // deselection then work on those new points, so the order must stay. AggiornaEditoreRetta
      // runs this first step alone.
      r->CalcolaPuntiDaTabellaCorrezioni();
      r->ControllaScavalcamentoPunti();
      r->PlottaMatricePuntiMod(true);
      r->AggiornaStatoPuntoMod();
      r->DeselezionaPuntiMod();
    }
  };
}

FrmMatrix* PaginaMatrice(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore,
                         ModelloMappaGas& mappa) {
  auto* pagina = new FrmMatrix(ambiente, genitore, &mappa);
  // This editor names the tab to go back to itself, through parito, whereas the carburetion page
  // below has it filled in from the current tab.
  pagina->ImpostaCompensa = [&finestra](int32_t visualizza, int32_t parito) {
    ApriCompensazioni(finestra, visualizza, parito);
  };
  LegaPassiRetta(*pagina, finestra);
  return pagina;
}

FRM_GSKCarburazione* PaginaCarburazione(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore,
                                         ModelloMappaGas& mappa, FinestreObd& obd) {
  auto* pagina = new FRM_GSKCarburazione(ambiente, genitore);
  pagina->ImpostaModelloMappa(mappa);
  LegaPassiRetta(*pagina, finestra);
  // The OBD windows belong to the factory and are captured by reference, so this page and the OBD
  // page open the same window rather than one each.
  pagina->ApriObdMobile = [&finestra, &obd] { obd.ApriManuale(finestra); };
  pagina->ApriCompensazioni = [&finestra](int32_t visualizza) {
    // The current tab is read before ApriCompensazioni switches to the compensation tab. Read
    // afterwards, it would name the compensation page itself and the way back would be lost.
    ApriCompensazioni(finestra, visualizza, finestra.Contesto().Pagine.SchedaCorrente);
  };
  pagina->FileConfigurazioneDefault = FileConfigurazioneDefault(finestra);
  // The context and the session's pending commands are fetched at each check and bound by
  // reference, so the check sees the state of that moment and works on the session's own command
  // set, not on a copy.
  pagina->VerificaSospensioneAdattivita = [&finestra] {
    ContestoPrincipale& c = finestra.Contesto();
    ComandiPendenti& comandi = finestra.Sessione().Comandi;
    return ModMain::VerificaSospensioneAdattivita(c.Modello, c.ServiziModulo, c.Pagine,
                                                  c.Tabelle.ChiediSospensioneAdattivita, comandi);
  };
  return pagina;
}

FrmObd* PaginaObd(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore, FinestreObd& obd) {
  auto* pagina = new FrmObd(ambiente, genitore);
  // The page does not own the vacuum window; its messages go to the one window FinestreObd keeps,
  // which is made at the first message.
  pagina->CaricaMessaggioCalcoloVacuum = [&finestra, &obd](int32_t modo, const std::string& messaggio,
                                                           const std::string& suggerimento) {
    obd.MostraCalcoloVacuum(finestra, modo, messaggio, suggerimento);
  };
  pagina->MostraObdMobile = [&finestra, &obd](const std::string& titolo) { obd.ApriPerProposta(finestra, titolo); };
  // The idle thresholds: the wizard of the diagnosis page in its idle mode.
  pagina->AvviaWizardEsclusioneMinimo = [&finestra] {
    // The cast gives null both when the diagnosis page is absent and when the form is of another
    // type; either way the user gets a message box instead of a button without effect.
    if (auto* diagnosi = dynamic_cast<FRM_GSKDiagnosi*>(finestra.Form(IdForm::FRM_GSKDiagnosi)))
      diagnosi->ApriWizard(LogicaWizard::STATO_SOGLIE_MINIMO, "");
    else
      ServiziNonDisponibili::Mostra(finestra, ServiziNonDisponibili::WIZARD);
  };
  // The windows of pages not built yet.
  pagina->ApriMappetta = [&finestra] { finestra.Contesto().Pagine.Servizi().MostraMappetta(); };
  // The scan tool and the small map are opened through the page services, which decide whether an
  // open window is brought forward or a new one is made.
  pagina->ApriScanTool = [&finestra] { finestra.Contesto().Pagine.Servizi().MostraScanTool(); };
  return pagina;
}

FrmObd* PaginaObdDi(MDIFrm& finestra) { return dynamic_cast<FrmObd*>(finestra.Form(IdForm::FrmObd)); }

// The compensation page, opened by the map editors' buttons in one of its views; its
// close box goes back to the editor that opened it.
FrmCompensa* Compensa(MDIFrm& finestra) {
  return dynamic_cast<FrmCompensa*>(finestra.Form(IdForm::FrmCompensa));
}

// The view and the tab to return to are written before the tab is selected, so that they are in
// place when the page comes up. Without the page the tab is not switched at all.
// SchedaOrigineCompensazioni reads Parito back later.
void ApriCompensazioni(MDIFrm& finestra, int32_t visualizza, int32_t parito) {
  FrmCompensa* pagina = Compensa(finestra);
  if (!pagina) return;
  pagina->Visualizza = visualizza;
  pagina->Parito = parito;
  finestra.SelezioneScheda(SCHEDA_COMPENSAZIONI);
}

FrmCompensa* PaginaCompensazioni(const AmbientePagina& ambiente, QWidget* genitore) {
  auto* pagina = new FrmCompensa(ambiente, genitore);
  // The handle is captured by value on purpose: the parameter refers to a local variable of
  // CreaForm, which is gone by the time the user presses the button. Capturing it by reference
  // would leave the callback with a dead object.
  pagina->ScegliAlimentazione = [ambiente] {
    return FrmSelezAlim::Scegli(ambiente, PaginaCommutazioneSelezAlim::DallaFinestra(ambiente));
  };
  return pagina;
}

// The adaptive map page; the live strip shows its correction at the working point.
FRM_GSKMap* PaginaMappaAdattativa(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore,
                                  ModelloMappaGas& mappa) {
  auto* pagina = new FRM_GSKMap(ambiente, genitore, &mappa);
  // This callback is set on the live strip and not on the page, and it captures the main window
  // alone, so it does not depend on the page staying alive. Building the page again simply
  // replaces it.
  finestra.Live.LeggiCorrezioneCorrente = [&finestra] {
    const ContestoPrincipale& c = finestra.Contesto();
    // Row and column are worked out from the model at each call, so the value follows the working
    // point. The row step comes from the connection, as it does for RigaMap of the OBD window, so
    // both point at the same row.
    return ModMappette::LeggiCorrezioneCorrente(
        c.Estese.CampioniRisultatoExt, ModRetta::CalcolaRigaMap(c.Modello, finestra.Sessione().Connessione.PassoRigaMap),
        ModRetta::CalcolaColonnaRpm(c.Modello));
  };
  return pagina;
}

// The main window as the auto-calibration engine drives it.
class FinestraTaraturaProgramma final : public Taratura::FinestraTaratura {
 public:
  explicit FinestraTaraturaProgramma(MDIFrm& finestra) : f_(finestra) {}
  std::string Titolo() const override { return f_.Titolo(); }
  // The menus go with the whole window: from the start to the end of the run it owns
  // the ECU.
  void AbilitaMenu(bool abilitati) override {
    if (abilitati) {
      f_.RilasciaEcu();
      return;
    }
    const ClsLingue& d = f_.Contesto().Lingue.Dizionario;
    // The refusal text is found by position: first the page's marker in the dictionary, then the
    // entry at a fixed distance after it. A dictionary without that entry gives an empty text, and
    // the English sentence below keeps the refusal from being blank.
    std::string rifiuto = ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, FrmAutoTuning::MARCATORE),
                                                       Taratura::Voce::NON_DISPONIBILE);
    if (rifiuto.empty()) rifiuto = "Not available during the automatic calibration.";
    f_.RiservaEcu(SCHEDA_AUTOTARATURA, rifiuto);
  }
  // For the line, the correction table is derived from the gas map in memory and no page is told.
  // For the map, the data are left alone and both map editors are told to take them up again.
  void CaricaEditori(bool retta) override {
    ServiziPagine& s = f_.Contesto().Pagine.Servizi();
    if (retta) {
      MemorieEcu& m = f_.Contesto().Memorie;
      ModRetta::EstraiTabellaDaMatrice(m.MappaGas, m.TabellaRetta);
      return;
    }
    s.MappaGasCambiata();
  }
  void ApriEditoreMappa() override { f_.MenuParametri_BUT_Menu_Click(2); }
  bool CaricaMappaDaFile(const std::string& file, MatriceMappa& mappa, TabellaCorrezioni& tabella) override {
    // The test for the file comes first and ends the expression when it fails, so a missing file
    // leaves the caller's map and table untouched and gives false.
    return ModGlobFunct::EsisteFile(file) &&
           ModMain::CaricaMappaDaFile(file, mappa, tabella, f_.Sessione().ServiziConfigurazione);
  }
  bool ScriviVettoriAssiDaFile(const std::string& file) override {
    return ModMain::ScriviVettoriAssiDaFile(f_.Sessione().Configurazione, f_.Sessione().Trasferimenti.Ponte, file);
  }
  std::string LeggiMultiAirDaFile(int32_t n, const std::string& file) override {
    return ModMain::LeggiMultiAirDaFile(f_.Sessione().Configurazione, n, file);
  }
  std::vector<RecCoefficienti> Coefficienti() const override { return f_.Contesto().TabellaCoefficienti; }
  bool ApplicaCoefficienti(std::span<int32_t, CELLE_MAPPA> mappa, const RecCoefficienti& record) override {
    return ModMain::ApplicaCoefficientiMappa(f_.Contesto().Modello, f_.Contesto().ServiziModulo, mappa, record);
  }
  void SpianaMappa(std::span<int32_t, CELLE_MAPPA> mappa) override {
    // The engine's map is one flat run, row after row, while the smoothing wants the column index
    // first. Row 2, column 3 is cell 2 * COLONNE_MAPPA + 3 in the run and m[3][2] here. The copy
    // back must use the same formula, or the map would return with its cells misplaced.
    LogicaCarburazione::MappaLong m{};
    for (int r = 0; r < RIGHE_MAPPA; ++r)
      for (int c = 0; c < COLONNE_MAPPA; ++c) m[c][r] = mappa[static_cast<size_t>(r * COLONNE_MAPPA + c)];
    LogicaCarburazione::SpianaInterpolazionedellaMappa(m);
    for (int r = 0; r < RIGHE_MAPPA; ++r)
      for (int c = 0; c < COLONNE_MAPPA; ++c) mappa[static_cast<size_t>(r * COLONNE_MAPPA + c)] = m[c][r];
  }
  // The line editor's points from the table; its plot stays as drawn.
  void AggiornaEditoreRetta() override {
    if (FrmRetta* r = Retta(f_)) r->CalcolaPuntiDaTabellaCorrezioni();
  }
  // The MultiAir thresholds' lists as the compensation page fills them, opened or not.
  std::vector<std::string> VociSogliaVuoto() const override {
    // The flag picks the list: true gives the vacuum thresholds, false the engine speed
    // thresholds. Both are made from the table file's lines, so no page has to exist.
    return Compensazioni::VociSogliaMultiAir(f_.Contesto().Tabelle.RigheFileTabelle, true);
  }
  std::vector<std::string> VociSogliaGiri() const override {
    return Compensazioni::VociSogliaMultiAir(f_.Contesto().Tabelle.RigheFileTabelle, false);
  }
  bool MarcaB() const override { return f_.Contesto().Marchio.Emblema == EmblemaMarchio::Tessaro; }
  // The address of the context's own tables, not a copy: what the engine changes through it is
  // changed for the rest of the program too.
  TabelleEstese* Estese() override { return &f_.Contesto().Estese; }

 private:
  MDIFrm& f_;
};

// The auto-calibration page with its engine, which the session runs from here on.
FrmAutoTuning* PaginaAutoTaratura(const AmbientePagina& ambiente, MDIFrm& finestra, QWidget* genitore,
                                  FabbricaPagine& fabbrica) {
  SessioneProgramma& sessione = finestra.Sessione();
  ContestoPrincipale& c = finestra.Contesto();
  // Both objects are held by the factory, because the page is given them by dereference and goes
  // on using them after this function returns. One that is already there is kept, so a page built
  // again works with the same pair.
  if (!fabbrica.FinestraTaratura) fabbrica.FinestraTaratura = std::make_shared<FinestraTaraturaProgramma>(finestra);
  if (!fabbrica.OrologioTaratura) fabbrica.OrologioTaratura = std::make_shared<OrologioProgramma>();
  // A clock set in the session's links goes before the factory's own, so that the session and the
  // calibration count time on the same one.
  OrologioSessione& orologio =
      sessione.Collegamenti().Orologio ? *sessione.Collegamenti().Orologio : *fabbrica.OrologioTaratura;
  // The values are matched to the members by position, so this list has to follow the order of the
  // declaration; the empty braces leave their members at the initial value. The object is moved
  // into the page below and must not be used after that.
  Taratura::ContestoTaratura contesto{sessione.Trasferimenti,
                                      c.Sessione,
                                      sessione.Dati,
                                      sessione.Esecuzione,
                                      c.Globali,
                                      c.Lingue.Dizionario,
                                      c.Tabelle,
                                      c.ServiziModulo,
                                      orologio,
                                      {},
                                      {},
                                      &c.Percorsi,
                                      FileConfigurazioneDefault(finestra),
                                      {}};
  auto* pagina = new FrmAutoTuning(ambiente, genitore, std::move(contesto), *fabbrica.FinestraTaratura);
  // The injection sequence page is asked first; when it does not exist, the answer is worked out
  // from the model, so the calibration gets one in both cases.
  pagina->SonoAnticipato = [&finestra] {
    auto* f = dynamic_cast<FrmSeqInj*>(finestra.Form(IdForm::FrmSeqInj));
    return f ? f->SonoAnticipato() : LogicaSequenza::SequenzaAnticipata(finestra.Contesto().Modello);
  };
  // The engine lives inside the page and the session holds a bare pointer to it.
  // ApplicaCollegamenti has to follow each change of the links, here and at the unload, for the
  // session to take it up.
  sessione.Collegamenti().Taratura = &pagina->Motore();
  sessione.ApplicaCollegamenti();
  // Run at the page's unload: the pointer is cleared and applied before the engine goes with its
  // page, otherwise the session would go on driving a destroyed object.
  pagina->AlloScarico = [&sessione] {
    sessione.Collegamenti().Taratura = nullptr;
    sessione.ApplicaCollegamenti();
  };
  return pagina;
}

}  // namespace

// ---- Functions not built yet ----------------------------------------------------------

void ServiziNonDisponibili::Mostra(MDIFrm& finestra, const char* funzione) {
  Messaggi::Mostra(std::string(funzione) + " " + TESTO_NON_DISPONIBILE + ".", PulsantiMessaggio::Ok,
                   IconaMessaggio::Informazione, finestra.Titolo());
}

// ---- The OBD windows ------------------------------------------------------------------

Frm_OBD_Mobile& FinestreObd::Crea(MDIFrm& finestra) {
  // One window serves both the manual correction and the proposals, so a second call returns the
  // one already made, and its sources stay those bound the first time.
  if (obdMobile_) return *obdMobile_;
  FontiObdMobile f;
  // The sources are functions rather than values, so the window reads the present state whenever
  // it asks. For the thresholds the OBD page comes first; without it the defaults of LogicaObd are
  // used, and the vacuum list further down is empty.
  f.SogliaRpmL = [&finestra] {
    FrmObd* p = PaginaObdDi(finestra);
    return p ? p->SogliaRpmL : LogicaObd::SogliaRpmL();
  };
  f.SogliaRpmH = [&finestra] {
    FrmObd* p = PaginaObdDi(finestra);
    return p ? p->SogliaRpmH : LogicaObd::SogliaRpmH();
  };
  f.RigaMap = [&finestra] {
    return ModRetta::CalcolaRigaMap(finestra.Contesto().Modello, finestra.Sessione().Connessione.PassoRigaMap);
  };
  f.FasciaGiri = [&finestra] {
    return ModMain::CalcolaFasciaGiri(finestra.Contesto().Modello, finestra.Contesto().Memorie.AsseRpm);
  };
  f.SoglieVuoto = [&finestra] {
    FrmObd* p = PaginaObdDi(finestra);
    return p ? p->ElencoSogliaVuoto() : std::vector<std::string>{};
  };
  f.StringaTBenz = [&finestra] { return finestra.Contesto().Memorie.CampioniBenzina; };
  f.StringaTRisult = [&finestra] { return finestra.Contesto().Memorie.CampioniRisultato; };
  f.MassimaCorrezione = [&finestra] { return finestra.Contesto().Modello.Valore(BLOCCO_CONFIGURAZIONE, 49); };
  f.OrologioUs = [] { return ModGlobFunct::LeggiTempoMicrosecondi(); };
  // Without an owner, as the original shows it; deleted with the main window.
  obdMobile_ = new Frm_OBD_Mobile(AmbientePagina(finestra), finestra.Sessione().Dati.ObdMobile, std::move(f), &finestra);
  return *obdMobile_;
}

// Needs the window to exist: there is no test for null, so Crea must have run before, as it does
// in both openers.
void FinestreObd::Mostra() {
  obdMobile_->show();
  obdMobile_->raise();
}

void FinestreObd::ApriManuale(MDIFrm& finestra) {
  StatoObdMobile& s = finestra.Sessione().Dati.ObdMobile;
  // Refused while a sample collection is under way or the window is already active: both uses
  // share one window and one state, and a manual opening would disturb the proposal that waits for
  // its samples.
  if (s.ModoRaccoltaCampioni != RACCOLTA_NESSUNA || s.ObdMobileAttivo) return;
  s.ObdMobileAttivo = true;
  // The window may come from an earlier proposal, which wrote its own title into LBL_Corrections.
  // Loading the language again after Crea puts the manual title back.
  Frm_OBD_Mobile& w = Crea(finestra);
  w.CaricaLingua();  // the correction mode's own title
  Mostra();
}

void FinestreObd::ApriPerProposta(MDIFrm& finestra, const std::string& titolo) {
  StatoObdMobile& s = finestra.Sessione().Dati.ObdMobile;
  if (s.ObdMobileAttivo) return;
  // Cleared before the window shows, so that samples judged sufficient for an earlier proposal do
  // not count for this one. Unlike ApriManuale, this opener leaves ObdMobileAttivo as it is.
  s.CampioniSufficienti = false;
  Frm_OBD_Mobile& w = Crea(finestra);
  w.LBL_Corrections->setText(ModLingue::TestoSchermo(finestra.Contesto().Lingue.Font, titolo));
  Mostra();
}

bool FinestreObd::Visibile(MDIFrm&) { return obdMobile_ && obdMobile_->isVisible(); }

void FinestreObd::Aggiorna(MDIFrm&) {
  if (obdMobile_) obdMobile_->AggiornaOBDMobile();
}

void FinestreObd::Scarica(MDIFrm& finestra) {
  // The window is hidden and kept for the next Crea. The state is replaced as a whole, which also
  // puts back the active flag and the collection mode that the openers test.
  if (obdMobile_) obdMobile_->hide();
  finestra.Sessione().Dati.ObdMobile = StatoObdMobile{};
}

// Unlike Aggiorna and Sbianca, which skip a window not made yet, this one makes it, though without
// showing it.
void FinestreObd::CaricaLingua(MDIFrm& finestra) { Crea(finestra).CaricaLingua(); }

void FinestreObd::Sbianca() {
  if (obdMobile_) obdMobile_->Sbiancante();
}

void FinestreObd::MostraCalcoloVacuum(MDIFrm& finestra, int32_t modo, const std::string& messaggio,
                                      const std::string& suggerimento) {
  // Made at the first message and reused for the later ones; mode, message and hint are loaded
  // anew each time. As a child of the main window it is deleted with it.
  if (!calcolo_) {
    const AmbientePagina ambiente(finestra);
    calcolo_ = new FrmCalcoloVacuum(ambiente, FontiCalcoloVacuum::DallaFinestra(ambiente), &finestra);
  }
  calcolo_->CaricaMessaggio(modo, messaggio, suggerimento);
}

// ---- The factory ----------------------------------------------------------------------

FormPagina* FabbricaPagine::CreaForm(IdForm id, MDIFrm& finestra, QWidget* genitore) {
  // Every page gets its handle on the program here, and only here.
  const AmbientePagina ambiente(finestra);
  // The matrix, the line editor and the adaptive map page are given the address of this same
  // model, and the carburetion page is set to it as well. They share one map, which lives in the
  // context's memories and must outlast them.
  ModelloMappaGas& Mappa = finestra.Contesto().Memorie.ModelloMappa;
  switch (id) {
    case IdForm::FRM_GSKCommutazione: return PaginaCommutazione(ambiente, finestra, genitore);
    case IdForm::FrmCommutatore: return new FrmCommutatore(ambiente, genitore);
    case IdForm::FRM_GSKGestione: return PaginaGestione(ambiente, finestra, genitore);
    case IdForm::FrmSeqInj: return new FrmSeqInj(ambiente, genitore);
    case IdForm::FrmInjSetPopUp: return new FrmInjSetPopUp(ambiente, genitore);
    case IdForm::FrmMatrix: return PaginaMatrice(ambiente, finestra, genitore, Mappa);
    case IdForm::FRM_GSKCarburazione: return PaginaCarburazione(ambiente, finestra, genitore, Mappa, Obd);
    case IdForm::FrmRetta: {
      auto* pagina = new FrmRetta(ambiente, genitore, &Mappa);
      pagina->ApriCompensa = [&finestra](int32_t vista, int32_t parito) { ApriCompensazioni(finestra, vista, parito); };
      return pagina;
    }
    case IdForm::FrmObd: return PaginaObd(ambiente, finestra, genitore, Obd);
    case IdForm::FrmCompensa: return PaginaCompensazioni(ambiente, genitore);
    case IdForm::FRM_GSKLambda: return new FRM_GSKLambda(ambiente, genitore);
    case IdForm::FrmError: return new FrmError(ambiente, genitore);
    case IdForm::FrmFirmware: return new FrmFirmware(ambiente, genitore);
    case IdForm::FRM_GSKSensori: return new FRM_GSKSensori(ambiente, genitore);
    case IdForm::FRM_GSKLoadSave: return new FRM_GSKLoadSave(ambiente, genitore);
    case IdForm::FrmMisc: return new FrmMisc(ambiente, genitore);
    case IdForm::FRM_GSKMap: return PaginaMappaAdattativa(ambiente, finestra, genitore, Mappa);
    case IdForm::FRM_GSKDiagnosi: return new FRM_GSKDiagnosi(ambiente, genitore);
    case IdForm::FrmLogger: return new FrmLogger(ambiente, genitore);
    // This builder gets the factory itself, because the calibration's window adapter and clock are
    // stored there and not in the page.
    case IdForm::FrmAutoTuning: return PaginaAutoTaratura(ambiente, finestra, genitore, *this);
    // An id without a page here gives null, so the caller has to test the result before using it.
    default: return nullptr;
  }
}

ServiziPagineProgramma::ServiziPagineProgramma(MDIFrm& finestra, FabbricaPagine& fabbrica)
    : ServiziFinestraPrincipale(finestra), finestra_(finestra), obd_(fabbrica.Obd) {}

std::string ServiziPagineProgramma::TestoSequenzaImpossibile() {
  // The pattern of the calls that follow: the page is looked up each time, and without it nothing
  // happens or a neutral value comes back, here an empty text. Callers need not know which pages
  // have been built.
  auto* f = Form<FrmSeqInj>(IdForm::FrmSeqInj);
  return f ? f->STR_IMPOSSIBILE : std::string();
}

void ServiziPagineProgramma::BanchiIniettoriCambiati() {
  if (auto* f = Form<FrmInjSetPopUp>(IdForm::FrmInjSetPopUp)) f->AggiornaSelezioni(true);
}

void ServiziPagineProgramma::RiempiTipiIniettore() {
  if (auto* f = Form<FRM_GSKCommutazione>(IdForm::FRM_GSKCommutazione)) f->RiempiCmbTipoInj();
}

void ServiziPagineProgramma::RiempiConfigurazioniSistema() {
  if (auto* f = Form<FRM_GSKCommutazione>(IdForm::FRM_GSKCommutazione)) f->RiempiCmbConfigurazioni();
}

// The value dialog is opened over the main window, so the same window is handed over here to find
// the one to close.
void ServiziPagineProgramma::ChiudiImmissioneValore() { FrmEnterValue::Scarica(&finestra_); }

// Both editors show the same map, so both are told, whichever of them made the change.
// CaricaEditori of the calibration arrives here too.
void ServiziPagineProgramma::MappaGasCambiata() {
  if (auto* f = Form<FrmMatrix>(IdForm::FrmMatrix)) f->MappaGasCambiata();
  if (auto* f = Form<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione)) f->MappaGasCambiata();
}

void ServiziPagineProgramma::AssiMappaCambiati() {
  if (auto* f = Form<FrmMatrix>(IdForm::FrmMatrix)) f->CaricaAssiInMatrice();
  if (auto* f = Form<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione)) f->CaricaAssiInMatrice();
}

void ServiziPagineProgramma::RiabilitaTastiMappa() {
  if (auto* f = Form<FrmMatrix>(IdForm::FrmMatrix)) f->AbilitaTasti();
  if (auto* f = Form<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione)) f->AbilitaTasti();
}

void ServiziPagineProgramma::SbiancaGrigliaMappa() {
  if (auto* f = Form<FrmMatrix>(IdForm::FrmMatrix)) f->ColoraMatriceVuota();
}

void ServiziPagineProgramma::AcquisisciModificheMappa() {
  if (auto* f = Form<FrmMatrix>(IdForm::FrmMatrix)) f->CaricaGrigliaInMatrice(1);
}

void ServiziPagineProgramma::SegnaPuntoLavoroRaggiunto() {
  if (auto* f = Form<FRM_GSKCarburazione>(IdForm::FRM_GSKCarburazione)) f->AggiornaXY();
}

void ServiziPagineProgramma::TabellaRettaCambiata() {
  if (auto* f = Form<FrmRetta>(IdForm::FrmRetta)) f->TabellaRettaCambiata();
}

void ServiziPagineProgramma::DeselezionaPuntiRetta() {
  if (auto* f = Form<FrmRetta>(IdForm::FrmRetta)) f->DeselezionaPuntiMod();
}

void ServiziPagineProgramma::ByteConfigurazioneCambiati() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->ByteConfigurazioneCambiati();
  if (auto* f = Form<FRM_GSKMap>(IdForm::FRM_GSKMap)) f->ByteConfigurazioneCambiati();
}

void ServiziPagineProgramma::AggiornaLettureObd() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->AggiornaParametriObd();
}

// Returns what ApriCompensazioni stored as the tab to go back to, or 0 when the compensation page
// does not exist.
int32_t ServiziPagineProgramma::SchedaOrigineCompensazioni() {
  auto* f = Form<FrmCompensa>(IdForm::FrmCompensa);
  return f ? f->Parito : 0;
}

void ServiziPagineProgramma::BitBloccaMappaCambiati() {
  if (auto* f = Form<FRM_GSKMap>(IdForm::FRM_GSKMap)) f->BitBloccaMappaCambiati();
}

bool ServiziPagineProgramma::MostraSospensioneAdattivita() {
  // A child of the main window: it goes with it. Its unload at the close writes no
  // restore itself: the session's exit has written it before the bridge went.
  if (!sospensione_) sospensione_ = new FrmAbilAutoAdat(AmbientePagina(finestra_), &finestra_);
  return sospensione_->Mostra();
}

void ServiziPagineProgramma::LampeggiaSospensioneAdattivita() {
  if (sospensione_) sospensione_->Lampeggio();
}

void ServiziPagineProgramma::ChiudiSospensioneAdattivita() {
  if (sospensione_) sospensione_->Scarica();
  // Outside the test on purpose: the state must read as closed even when the window was never
  // made, since BitAdattivitaDaRipristinare relies on it.
  finestra_.Contesto().ServiziModulo.StatoSospensioneAdattivita = SOSPENSIONE_CHIUSA;
}

int32_t ServiziPagineProgramma::BitAdattivitaDaRipristinare() {
  const DatiServiziModulo& d = finestra_.Contesto().ServiziModulo;
  // Bits are owed to the ECU only while the window exists and the suspension is active; in any
  // other state 0 says that there is nothing to restore. Closing the suspension first therefore
  // makes this answer 0.
  return sospensione_ && d.StatoSospensioneAdattivita == SOSPENSIONE_ATTIVA ? d.BitAdattivitaSospeso : 0;
}

// The tick re-runs the proposal that waited for samples.
void ServiziPagineProgramma::RipetiPropostaDifferenzaMinima() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->CmdInfoMinDiff_Click();
}

// Calls the button's own click handler, so that the repeated proposal takes the same path as the
// user's first click.
void ServiziPagineProgramma::RipetiPropostaObiettivo() {
  if (auto* f = Form<FrmObd>(IdForm::FrmObd)) f->CmdInfoTarget_Click();
}

void ServiziPagineProgramma::MostraMappetta() {
  // Modeless, owned by the main window; a closed window is loaded afresh.
  if (!mappetta_ || finestra_.Sessione().Dati.MappettaAperta != 1) mappetta_ = new FrmMappetta(AmbientePagina(finestra_), &finestra_);
  mappetta_->show();
  mappetta_->raise();
  mappetta_->activateWindow();
}

void ServiziPagineProgramma::AggiornaMappettaLive() {
  if (mappetta_) mappetta_->AggiornaVariabiliMappettaSatellite();
}

void ServiziPagineProgramma::AggiornaObdMappetta() {
  if (mappetta_) mappetta_->AggiornaParametriObdMappettaSatellite();
}

void ServiziPagineProgramma::RegioniCaricoCambiate() {
  // A closed window is laid out afresh when it is shown again.
  if (mappetta_ && finestra_.Sessione().Dati.MappettaAperta == 1) mappetta_->DisponiRegioniCarico();
}

void ServiziPagineProgramma::ArchivioInstallatoreCambiato() {
  if (auto* f = Form<FrmError>(IdForm::FrmError)) f->ArchivioAggiornaInfo();
}

void ServiziPagineProgramma::ChiudiArchivioInstallatore() {
  if (auto* f = Form<FrmError>(IdForm::FrmError)) f->ArchivioScarica();
}

void ServiziPagineProgramma::ConvertiArchivioInstallatore(bool decodifica) {
  ContestoPrincipale& c = finestra_.Contesto();
  // The converter works on the context's archive together with its block table entry, the
  // session's write list for block 17 and the PC code. The flag selects the direction, true for
  // decoding.
  ModArchivioDatiInstallatore::ConvertiArchivio(
      {c.ArchivioInstallatore, c.Modello.TabellaBlocchi[BLOCCO_ARCHIVIO_INSTALLATORE],
       finestra_.Sessione().Comandi.ListaScritturaBlocco17, c.Globali.CodicePc},
      decodifica);
}

void ServiziPagineProgramma::PreparaDatiCentralina(const std::string& identita, const std::string& atteso) {
  if (auto* f = Form<FrmMisc>(IdForm::FrmMisc)) f->VisualizzaDatiCentralina(identita, atteso);
}

// The list and the notice flag are the caller's own objects, passed by reference for the page to
// work on; without the page both stay as they were.
void ServiziPagineProgramma::MostraPorteDisponibili(std::vector<RecPorta>& elenco, uint8_t& avvisoMostrato) {
  if (auto* f = Form<FrmMisc>(IdForm::FrmMisc)) f->ElencaPorteDisponibili(elenco, avvisoMostrato);
}

void ServiziPagineProgramma::MostraLingueDisponibili() {
  if (auto* f = Form<FrmMisc>(IdForm::FrmMisc)) f->ElencaSelezionaLingue();
}

void ServiziPagineProgramma::ElencaManualiLingua() {
  if (auto* f = Form<FrmMisc>(IdForm::FrmMisc)) f->OtpSelLng_Click();
}

void ServiziPagineProgramma::MostraScanTool() {
  // Modeless, owned by the main window; a closed window is loaded afresh.
  if (tester_ && finestra_.Sessione().Dati.TesterAperto != -1) {
    // The closed window is removed with deleteLater, which waits for the event loop, so events of
    // its own still in progress can end first. The pointer is cleared at once, because the next
    // test decides by it whether a new window is made.
    tester_->hide();
    tester_->deleteLater();
    tester_ = nullptr;
  }
  if (!tester_) tester_ = new FrmTester(AmbientePagina(finestra_), &finestra_);
  tester_->show();
  tester_->raise();
  tester_->activateWindow();
}

// Gives the window only while it counts as open, which TesterAperto marks with -1. A closed window
// that has not been deleted yet is thus left out of refreshes and requests.
FrmTester* ServiziPagineProgramma::Tester() const {
  return tester_ && finestra_.Sessione().Dati.TesterAperto == -1 ? tester_.data() : nullptr;
}

void ServiziPagineProgramma::AggiornaScanTool() {
  if (FrmTester* t = Tester()) t->AggiornaRealTime();
}

void ServiziPagineProgramma::PostaRichiestaScanTool() {
  if (FrmTester* t = Tester()) t->GestioneRichieste();
}

// The result points into the window itself and is good only as long as the window lives.
// MostraScanTool may replace a closed one, so ask again rather than keep the pointer.
ModTester::FinestraRichieste* ServiziPagineProgramma::ScanTool() {
  FrmTester* t = Tester();
  return t ? &t->Richieste() : nullptr;
}

void ServiziPagineProgramma::ScanToolRisultatiPronti() {
  // Goes by the pointer and not by Tester(), so the window is enabled again even when the session
  // does not count it as open.
  if (tester_) tester_->Abilita();
}

void ServiziPagineProgramma::MostraDatiLive() {
  if (!datiLive_) datiLive_ = new FrmExpert(AmbientePagina(finestra_), &finestra_);
  datiLive_->Mostra();
}

void ServiziPagineProgramma::AggiornaDatiLive() {
  if (datiLive_) datiLive_->AggiornaValori();
}

void ServiziPagineProgramma::ChiudiDatiLive() {
  if (!datiLive_) return;
  // Closing first lets the window run its close handling while it is still whole. The deletion
  // after it is immediate, so this must not be called from the window's own code.
  datiLive_->close();
  delete datiLive_.data();
}

bool ServiziPagineProgramma::AggiornamentoFirmwareConsentito() {
  auto* f = Form<FrmFirmware>(IdForm::FrmFirmware);
  // Without the firmware page nobody can check the conditions, so the answer is no and not yes.
  return f && f->VerificaCondizioniAggiornamento();
}

void ServiziPagineProgramma::MostraAggiornamentoFirmwarePronto(const std::string& messaggio) {
  if (auto* f = Form<FrmFirmware>(IdForm::FrmFirmware)) f->AggiornamentoPronto(messaggio);
}

void ServiziPagineProgramma::MostraAggiornamentoFirmwareConcluso() {
  if (auto* f = Form<FrmFirmware>(IdForm::FrmFirmware)) f->AggiornamentoConcluso();
}

void ServiziPagineProgramma::MostraDatiCentralina(const std::string& titolo, const std::string& testo) {
  if (auto* f = Form<FrmFirmware>(IdForm::FrmFirmware)) f->MostraDatiCentralina(titolo, testo);
}

void ServiziPagineProgramma::PassoWizard() {
  if (auto* f = Form<FRM_GSKDiagnosi>(IdForm::FRM_GSKDiagnosi)) f->TickWizard();
}

void ServiziPagineProgramma::ChiudiWizard() {
  auto* f = Form<FRM_GSKDiagnosi>(IdForm::FRM_GSKDiagnosi);
  if (!f) return;
  ContestoPrincipale& c = finestra_.Contesto();
  SessioneProgramma& s = finestra_.Sessione();
  // A test that changed block 15 in the ECU writes it back before the program goes,
  // while the bridge still answers; a command still waiting goes first.
  const std::optional<ListaScrittura> ripristino = f->RipristinoWizard();
  // A write makes sense only with the link up and the bridge process alive; the process is looked
  // at only when the link state is 1.
  const bool ecu = c.Pipe.StatoPonte.StatoLink == 1 && ModMain::VerificaProcessoPonte(c);
  if (ripristino && ecu) {
    // The slot holds a single command, so one still waiting is carried out before it is
    // overwritten. Then the list is filled before the command is set and run, because the command
    // takes its data from there.
    if (s.Comandi.SlotComandoPendente != 0) s.Esecutore().EseguiComandoPendente();
    s.Comandi.ListaScritturaBlocco15 = *ripristino;
    s.Comandi.SlotComandoPendente = CP_SCRIVI_BLOCCO15;
    s.Esecutore().EseguiComandoPendente();
  } else if (ecu && f->RipristinoPostato() && s.Comandi.SlotComandoPendente == CP_SCRIVI_BLOCCO15) {
    // The test's own restore was posted and not carried out yet.
    s.Esecutore().EseguiComandoPendente();
  }
  // Comes after the writes, since the wizard's state supplies the values to restore, and runs also
  // when no ECU answers or nothing had to be written back.
  f->ChiudiWizardPerUscita();
}

bool ServiziPagineProgramma::MostraReplay() {
  // Modeless over the main window; a closed window is loaded again (a new trace).
  if (!replay_)
    replay_ = new FrmReplay(AmbientePagina(finestra_), &finestra_);
  else if (!replay_->Caricata())
    replay_->Carica();
  // By now the window is loaded in all three cases: just made, loaded again after a close, or
  // still open. In the last case its trace is kept and it only comes to the front.
  replay_->show();
  replay_->raise();
  replay_->activateWindow();
  return true;
}

FrmReplay* ServiziPagineProgramma::FinestraReplay() const { return replay_; }

void ServiziPagineProgramma::ChiudiReplay() {
  // Closed but not deleted here: when the window is still there at the next MostraReplay, Caricata
  // decides whether it has to be loaded again.
  if (replay_) replay_->close();
}

void ServiziPagineProgramma::ApriLogScelto() {
  if (auto* f = Form<FrmLogger>(IdForm::FrmLogger)) f->ApriFileLogger();
}

void ServiziPagineProgramma::DisegnaUltimoCampioneLogger() {
  // Concerns the drawing alone: without the logger page nothing is drawn, and the sample itself is
  // not touched here.
  if (auto* f = Form<FrmLogger>(IdForm::FrmLogger)) f->DrawLineeRunMode();
}
