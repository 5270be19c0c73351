#pragma once
// The program's page forms: the factory the main window asks for each page form at
// its load, and the page services through which the main loop, the executor and the
// other pages reach those forms. A page not built into this program stays the main
// window's placeholder, and its services do nothing.

#include <QPointer>
#include <memory>
#include <cstdint>
#include <string>

#include "main/pages/obd/FrmCalcoloVacuum.h"
#include "main/pages/obd/Frm_OBD_Mobile.h"
#include "main/pages/settings/misc/FrmExpert.h"
#include "main/shell/FabbricaForm.h"
#include "main/shell/MDIFrm.h"

class FrmAbilAutoAdat;
class OrologioSessione;
namespace Taratura {
class FinestraTaratura;
}
class FrmMappetta;
class FrmTester;
class FrmReplay;

// A page service whose window is not built into this program yet (the small-map
// window, the installation wizard): a named stand-in that tells the
// installer the function is not available, so that no button of the program is
// silently dead. The message names the function and says TESTO_NON_DISPONIBILE.
namespace ServiziNonDisponibili {
inline constexpr const char* TESTO_NON_DISPONIBILE = "is not available in this version of the program";
inline constexpr const char* WIZARD = "The installation wizard";       // FrmWizard (CmdWizNOOBDMin)
void Mostra(MDIFrm& finestra, const char* funzione);
}  // namespace ServiziNonDisponibili

// The OBD windows that are no page of the main window: the floating OBD window
// Frm_OBD_Mobile and the threshold and proposal dialog FrmCalcoloVacuum. The program
// creates them at their first showing, over the main window. The floating window's
// modes are the session's StatoObdMobile (DatiSessione::ObdMobile), the one copy the
// window, the OBD page, the small map page and the main window's tick share.
class FinestreObd {
 public:
  // The small map page's button: the window in correction mode; nothing while either
  // mode runs.
  void ApriManuale(MDIFrm& finestra);
  // An information button of the OBD page with too few samples (it has set the
  // collection mode): the window collects samples, titled with the button's label.
  void ApriPerProposta(MDIFrm& finestra, const std::string& titolo);
  bool Visibile(MDIFrm& finestra);
  // The main window's tick: the window's refresh.
  void Aggiorna(MDIFrm& finestra);
  // Unloaded (the tick once enough samples came, the main window's close): hidden,
  // both modes cleared.
  void Scarica(MDIFrm& finestra);
  void CaricaLingua(MDIFrm& finestra);
  void Sbianca();
  // The OBD page's threshold guide (a suggestion given) or result display.
  void MostraCalcoloVacuum(MDIFrm& finestra, int32_t modo, const std::string& messaggio,
                           const std::string& suggerimento);

  Frm_OBD_Mobile* ObdMobile() const { return obdMobile_; }
  FrmCalcoloVacuum* CalcoloVacuum() const { return calcolo_; }

 private:
  Frm_OBD_Mobile& Crea(MDIFrm& finestra);
  void Mostra();
  QPointer<Frm_OBD_Mobile> obdMobile_;
  QPointer<FrmCalcoloVacuum> calcolo_;
};

class FabbricaPagine final : public FabbricaForm {
 public:
  FormPagina* CreaForm(IdForm id, MDIFrm& finestra, QWidget* genitore) override;

  // The OBD windows and their state, for the pages' hooks and the page services.
  FinestreObd Obd;
  // The main window as the auto-calibration engine sees it, and the engine's clock
  // when the session names none.
  std::shared_ptr<Taratura::FinestraTaratura> FinestraTaratura;
  std::shared_ptr<OrologioSessione> OrologioTaratura;
};

// The main window's own services plus those of the program's pages.
class ServiziPagineProgramma final : public ServiziFinestraPrincipale {
 public:
  ServiziPagineProgramma(MDIFrm& finestra, FabbricaPagine& fabbrica);

  // The injection-sequence page and the per-injector popup.
  std::string TestoSequenzaImpossibile() override;
  void BanchiIniettoriCambiati() override;
  // The switching page's injector types and system configurations.
  void RiempiTipiIniettore() override;
  void RiempiConfigurazioniSistema() override;
  // The cell value dialog, at the main window's close.
  void ChiudiImmissioneValore() override;
  // The two map editors (the full map, the small carburation map): the map, its axes
  // and their keys, to both, full map first; the full map's empty grid and its edits
  // taken into memory; the small map's live cell.
  void MappaGasCambiata() override;
  void AssiMappaCambiati() override;
  void RiabilitaTastiMappa() override;
  void SbiancaGrigliaMappa() override;
  void AcquisisciModificheMappa() override;
  void SegnaPuntoLavoroRaggiunto() override;
  // The line-correction editor.
  void TabellaRettaCambiata() override;
  void DeselezionaPuntiRetta() override;
  // The configuration bytes: the OBD page and the adaptive map page show them.
  void ByteConfigurazioneCambiati() override;
  // The OBD page's live read-outs (the log replay).
  void AggiornaLettureObd() override;
  // The map editor the compensation page was opened from.
  int32_t SchedaOrigineCompensazioni() override;
  // The adaptive map page's cell locks.
  void BitBloccaMappaCambiati() override;
  // The adaptivity suspension window (made at its first showing, over the main window).
  bool MostraSospensioneAdattivita() override;
  void LampeggiaSospensioneAdattivita() override;
  void ChiudiSospensioneAdattivita() override;
  int32_t BitAdattivitaDaRipristinare() override;
  // The floating OBD window (the main window's tick, the language switch, the
  // samples' clear) and the OBD page's proposals it goes back to.
  bool CorrezioneObdVisibile() override { return obd_.Visibile(finestra_); }
  void AggiornaCorrezioneObd() override { obd_.Aggiorna(finestra_); }
  void ChiudiCorrezioneObd() override { obd_.Scarica(finestra_); }
  void CaricaLinguaCorrezioneObd() override { obd_.CaricaLingua(finestra_); }
  void SbiancaCorrezioneObd() override { obd_.Sbianca(); }
  void RipetiPropostaDifferenzaMinima() override;
  void RipetiPropostaObiettivo() override;
  // The OBD small-map window (owned by the main window, made when it is closed).
  void MostraMappetta() override;
  void AggiornaMappettaLive() override;
  void AggiornaObdMappetta() override;
  void RegioniCaricoCambiate() override;
  // The installer archive window the fault page opens; the archive decoded from
  // block 17 (or encoded into its write list).
  void ArchivioInstallatoreCambiato() override;
  void ChiudiArchivioInstallatore() override;
  void ConvertiArchivioInstallatore(bool decodifica) override;
  // The misc settings page: the ECU data text, the port options, the languages.
  void PreparaDatiCentralina(const std::string& identita, const std::string& atteso) override;
  void MostraPorteDisponibili(std::vector<RecPorta>& elenco, uint8_t& avvisoMostrato) override;
  void MostraLingueDisponibili() override;
  void ElencaManualiLingua() override;
  // The firmware page: the update's start check, its arming and end, the ECU data text.
  bool AggiornamentoFirmwareConsentito() override;
  void MostraAggiornamentoFirmwarePronto(const std::string& messaggio) override;
  void MostraAggiornamentoFirmwareConcluso() override;
  void MostraDatiCentralina(const std::string& titolo, const std::string& testo) override;
  // The live variables window (made at its first showing, over the main window).
  void MostraDatiLive() override;
  void AggiornaDatiLive() override;
  void ChiudiDatiLive() override;
  FrmExpert* FinestraDatiLive() const { return datiLive_; }
  // The scan tool window (null when closed), opened by the OBD page; the executor's
  // car services write into its grid and boxes.
  void MostraScanTool() override;
  void AggiornaScanTool() override;
  void PostaRichiestaScanTool() override;
  ModTester::FinestraRichieste* ScanTool() override;
  void ScanToolRisultatiPronti() override;
  FrmTester* Tester() const;
  // The installation-check wizard of the diagnosis page: its tick, and its close at
  // the program's exit.
  void PassoWizard() override;
  void ChiudiWizard() override;
  // The log replay window (owned by the main window, loaded again when closed).
  bool MostraReplay() override;
  void ChiudiReplay() override;
  FrmReplay* FinestraReplay() const;
  // The logger page: a log opened offline, and the live sweep of a recording.
  void ApriLogScelto() override;
  void DisegnaUltimoCampioneLogger() override;

 private:
  template <typename F>
  F* Form(IdForm id) const {
    return dynamic_cast<F*>(finestra_.Form(id));
  }
  MDIFrm& finestra_;
  FinestreObd& obd_;
  QPointer<FrmAbilAutoAdat> sospensione_;
  QPointer<FrmExpert> datiLive_;
  QPointer<FrmMappetta> mappetta_;
  QPointer<FrmTester> tester_;
  QPointer<FrmReplay> replay_;
};
