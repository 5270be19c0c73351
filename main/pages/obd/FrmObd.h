#pragma once
// FrmObd: the OBD adaptivity page (page 7). The upper part mirrors the ECU's OBD
// settings (enable, protocol, management, lamp switch-off, second bank) and starts
// the protocol search; the lower part holds the adaptivity parameters and the
// erase-type choice; the split labels belong to the three correction charts.
//
// The page never talks to the ECU. AggiornaSelezioniObd sets the settings controls
// from the block table (each step on its own: a missing block or element skips that
// step only); an edit marks its control's Tag "1" (and fills a write list where the
// edit alone knows the values), and the 100 ms refresh (AggiornaVisualizzazione)
// serves the first marked control in a fixed order, one pending code per pass, only
// while no code is pending. While the page fills its own controls (SelezioniInCorso,
// ImpostazioneInCorso) the click handlers mark nothing.
//
// The layout scales every control in proportion to the page size (positions, sizes
// and font sizes, whole points), always from the design places so nothing drifts.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "main/pages/obd/LogicaObd.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"
#include "main/shell/ScalaControlli.h"

class GraficiCorrezioniObd;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class FrmObd final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr uint32_t COLORE_CONTORNO = 0x999999;
  static constexpr const char* MARCATORE_MAPOBD = "[Frm_MapObd]";
  static constexpr const char* MARCATORE_TUNING = "[Frm_Tuning]";

  FrmObd(const AmbientePagina& ambiente, QWidget* genitore);
  ~FrmObd() override;

  // ---- The page role.
  void CaricaLingua() override;
  void RiempiCmbSwtch() override;
  void RiempiCmbSwtch(const std::vector<std::string>& righe);
  void AggiornaSelezioni() override { AggiornaSelezioniObd(); }
  // The page entry: kept values reset, parameter refresh, settings controls.
  void PreparaPagina() override;
  // Blocks 2, 3, 12 and 14 (the settings controls and the live read-outs; block 14
  // also sets the layout again as at the entry) and block 20 (the selective fault
  // list), told while the page is open.
  void BloccoAggiornato(int32_t blocco) override;
  // The configuration bytes changed: the parameter controls are redrawn on the next
  // refresh; the open page's settings controls at once.
  void ByteConfigurazioneCambiati();
  // The 100 ms refresh: both dispatchers.
  void AggiornaRealTime() override;

  // ---- Members other parts of the program call.
  void Form_Load();
  void Form_Resize();
  void AzzeraRiferimenti();
  void AggiornaSelezioniObd();
  // The same; without rileggiBlocco3 the enable choice keeps block 3's flag as it last
  // read it (a notice of another block never shows a block-3 change it was not told).
  void AggiornaSelezioniObd(bool rileggiBlocco3);
  // First dispatcher: enable, protocol search, stop, lamp, bank, management, protocol.
  void AggiornaVisualizzazione();
  // The live read-outs of block 12, the buttons by the OBD state, the gauge.
  void AggiornaParametriObd();
  void RidisegnaPresaObd();
  // Second dispatcher: the erase-type combo kept in step with the ECU.
  void AggiornaVisualizzazioni();

  // ---- Click handlers (public for the tests and the main window's keys).
  void ChkSpegnispia_Click();
  void ChkBankB2_Click();
  void CmbTipoObd_Click();
  void CmbGestObd_Click();
  void CmbAbilObd_Click();
  void CmdRunObd_Click();
  void CmdStopObd_Click();
  void CmdWizSIOBDMin_Click();
  // The parameter controls: a mark only, unless the page is setting them itself.
  void Parametro_Click(QWidget& controllo);
  void CmdCancIsto_Click();
  // The selective fault erase.
  void AggiornaElencoErroriSelettiviOBD();
  void CHK_AggiungiErrore_Click();
  void CHK_TogliErrore_Click();
  void cmbManagError_Click();
  void CMD_StatusOBDInfo_Click();
  void CmdMil_Click();

  // The correction bar charts of the learnt table: low range bands 0..fine-1, the
  // middle and high ranges prima..fine-1; drawn on every display refresh.
  void VISUALIZZABARREOBD(int32_t fasciaFine);
  void VISUALIZZABARREOBD_c(int32_t primaFascia, int32_t fasciaFine);
  void VISUALIZZABARREOBD_h(int32_t primaFascia, int32_t fasciaFine);
  // The vacuum-threshold list's item texts (the load cursor's labels).
  std::vector<std::string> ElencoSogliaVuoto() const;
  GraficiCorrezioniObd* Grafici = nullptr;

  // The adaptive value proposals from the petrol samples and the idle-threshold
  // wizard buttons. They post nothing and change no control of the page.
  void CmdInfoMinDiff_Click();
  void CmdInfoTarget_Click();
  void CmdInfoSogliaVac_Click();
  void CmdInfoSogliaRpm_Click();

  // The fault status button and the key-on lamp from blocks 2, 12, 20 and 21; the
  // last step of every AggiornaVisualizzazioni.
  void AggiornaStatoErroriObd();
  // The static-map box into block 2 (bit 3 as the box, bit 5 cleared), code 27.
  void ScriviMappaStatica();
  // No adaptivity at idle: the idle-exclusion wizard.
  void CmdWizNOOBDMin_Click();
  // The hidden lamp-off gesture: label click, pointer over the history button,
  // picture-label click; the last step checks.
  void LblNumEcuObdDIDA_Click();
  void CmdCancIsto_MouseOnButton();
  void LBLPIC_OBD_Click();
  void ControllaGestoSpegniSpia();
  bool GestoEtichetta = false, GestoPassaggio = false, GestoImmagine = false;

  // The windows the page opens, given by the program: the idle-threshold wizard
  // (mode: not 0 rpm, 0 vacuum; message; suggestion, "" for a plain proposal), the
  // floating OBD window (its title) and the wizard's idle-exclusion step. Without
  // the wizard a proposal is shown in a message box.
  std::function<void(int32_t modo, const std::string& messaggio, const std::string& suggerimento)>
      CaricaMessaggioCalcoloVacuum;
  // (the collection mode is set in the session's StatoObdMobile before it is called)
  std::function<void(const std::string& titolo)> MostraObdMobile;
  std::function<void()> AvviaWizardEsclusioneMinimo;
  // The small-map window FrmMappetta and the scan tool FrmTester, shown modeless over
  // the main window (the program says so while they are not built).
  std::function<void()> ApriMappetta;
  std::function<void()> ApriScanTool;

  // The buttons that act at once: the basic / advanced view (the advanced parameters,
  // each coming back as it was, or in their place the correction charts with their
  // labels and the history erase), the small-map window, the scan tool.
  void CMDAdvanced_Click();
  void CmdMappetta_Click();
  void CmdScanTool_Click();
  bool VistaAvanzata = true;
  // The controls the view toggle shows and hides.
  std::vector<QWidget*> ControlliAvanzati() const;
  // The correction charts with their captions and the history erase: shown in the
  // basic view, in the advanced parameters' place.
  std::vector<QWidget*> ControlliGrafici() const;
  static constexpr uint32_t COLORE_INFO = 0xFAD5C7;
  uint32_t ColoreStatoInfo = 0xFFFFFFFF;   // the back colour CMD_StatusOBDInfo shows
  uint32_t ColoreSpiaChiave = 0xFFFFFFFF;  // the colour SHP_StatusOBDKeyOn shows

  // The edit mark of a control ("0", "1", or a text for the text-marked buttons).
  static std::string Tag(const QWidget& controllo);
  static void ImpostaTag(QWidget& controllo, const std::string& valore);

  // ---- State.
  int32_t SogliaRpmL = 3;
  int32_t SogliaRpmH = 5;
  float FattoreScala = 1.0f;
  int32_t LarghezzaRiferimento = LARGHEZZA_PROGETTO;
  int32_t AltezzaRiferimento = ALTEZZA_PROGETTO;
  bool RidimensionamentoInCorso = false;
  bool SelezioniInCorso = false;
  bool ImpostazioneInCorso = false;
  // Block 3's flag the enable choice last showed.
  std::optional<int32_t> FlagConfigurazioneMostrato;
  // The enable position the installer chose, until its edit is served (-1 none).
  int32_t PosizioneAbilitazioneScelta = -1;
  int32_t TipoCancellazioneMostrato = -1;
  std::string TestoCampioniMostrato;
  double ProssimaLetturaCampioni = 0;  // µs of ModGlobFunct::LeggiTempoMicrosecondi; 0 = at once
  double ProssimaLetturaInfoErrori = 0;
  static constexpr double PERIODO_CAMPIONI_US = 3000000.0;
  static constexpr double PERIODO_INFO_ERRORI_US = 2100000.0;
  static constexpr uint32_t COLORE_MIL_ACCESA = 0x70B0FF;
  static constexpr uint32_t COLORE_MIL_SPENTA = 0x80FFFF;
  static constexpr uint32_t COLORE_MIL_DISABILITATA = 0xB5B5B5;
  uint32_t ColoreMil = 0xFFFFFFFF;  // the back colour CmdMil shows
  int16_t IndiceVoceMapObd = -1;  // dictionary index of the "[Frm_MapObd]" marker
  int16_t IndiceVoceTuning = -1;
  std::string TestoRifiutoRicerca;  // "[Frm_MapObd]" entry 50
  std::string TestoOre;             // "[Frm_Tuning]" entry 21
  std::vector<LogicaObd::VoceProtocolloObd> ElencoProtocolliObd;
  bool CancellazioneSelettivaDisponibile = false;
  // Kept values of the parameter controls: the value each control shows, unset after
  // AzzeraRiferimenti so that the next refresh redraws it whatever the ECU holds (no
  // ordinary value stands for "redraw": a target of 125 is drawn like any other).
  std::optional<int32_t> RifPeriodAcq, RifMaxValCorr, RifMiDiff, RifSogliaVac, RifSohRpm, RifAdatStat, RifTarget,
      RifClosedLoopDelay, RifOreAdat, RifTempAdat;

  // ---- Controls.
  QLabel *LblRpmL, *LblRpmH, *LblNumEcuObd, *LblShortTerm, *LblLongTerm, *LblAbilObd, *LblTipoObd, *LblStatusB1,
      *LblStatusB2, *LblGestObd, *lblTitoloMEdia, *LBLPIC_OBD, *LblNumEcuObdDIDA, *LabOBDStatusConnection,
      *lblStatusB, *LBL_ESCLUDI, *LBL_Corrections, *LblPeriodAcq, *LblMaxValCorr, *LblMinDiff, *LblTarget,
      *LblSogliaVac, *LblClosedLoopDelay, *LblOreAdat, *LblTempAdat, *LblSOH_RPM_ADAT, *LBL_LOAD,
      *LAB_CodiceErrore, *LblTypeEraseErr, *LblPidVal03_B1, *LblPidVal03_B2, *LblPidVal06, *LblPidVal07,
      *LblPidVal08, *LblPidVal09, *LblMediaObd, *LblObdValMedio0, *LblObdValMedio2, *LblObdValMedio4, *PIC_OBD;
  QLineEdit *LAB_ADVPAR, *TXT_Errore;
  QCheckBox *ChkSpegnispia, *ChkBankB2, *ChkAdatStat, *CHK_AggiungiErrore, *CHK_TogliErrore, *chkEraseKeyOff,
      *chkEraseKeyOn;
  QPushButton *CmdRunObd, *CmdStopObd, *CmdWizNOOBDMin, *CmdWizSIOBDMin, *CmdScanTool, *CmdCancIsto,
      *CMD_StatusOBDInfo, *CmdMil, *CMDAdvanced, *CmdMappetta;
  QListWidget* LST_Selettivo;
  QFrame* FrmCodiceErrore;
  QComboBox *CmbAbilObd, *CmbGestObd, *CmbTipoObd, *CmbPeriodAcq, *CmbMaxValCorr, *CmbMiDiff, *CmbSogliaVac,
      *CmbTarget, *CmbClosedLoopDelay, *CmbOreAdat, *CmbTempAdat, *CmbSOH_RPM_ADAT, *CmbTypeEraseErr;
  QPushButton* cmbManagError;
  QPushButton *CmdInfoMinDiff, *CmdInfoTarget, *CmdInfoSogliaVac, *CmdInfoSogliaRpm;
  QFrame *SHP_Contorno, *SHP_StatusOBDKeyOn, *SHP8, *ShpBack0, *ShpBack1, *ShpPuntoMediaObd;
  // The gauge's scale in design twips, and its marker's height.
  static constexpr Disegno::Rettangolo SCALA_MEDIA{10300, 1700, 300, 1500};
  // Height of the fuel-system state row (twips): three wrapped lines of its read-outs.
  static constexpr int ALTEZZA_STATO = 795;
  static constexpr int ALTEZZA_PUNTO = 90;
  int32_t PuntoMediaTop() const { return puntoTop_; }
  int32_t BandaTop() const { return bandaTop_; }
  int32_t BandaAltezza() const { return bandaAltezza_; }

 protected:
  void Sincronizza() override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void CreaControlli();
  void Proposta(bool differenza);
  void DisegnaGrafico(int g, int32_t prima, int32_t fine);
  void MostraProposta(const std::string& messaggio);
  void ColoraPulsante(QPushButton& p, uint32_t colore);
  void Servi();
  bool ServiCancellazioneSelettiva();
  void AggiornaCaselleChiave();
  void MessaggioTuning(int k);
  void Riabilita(QCheckBox& casella);
  // Shows a control of the advanced view; in the basic view it shows when the view
  // comes back.
  void MostraAvanzato(QWidget& controllo);
  std::map<QWidget*, bool> visibiliAvanzati_;
  int32_t rifChiaveOn_ = 0, rifChiaveOff_ = 0;
  void PosizionaScalaMedia();
  int32_t puntoTop_ = 0, bandaTop_ = 0, bandaAltezza_ = 0;
  void AggiornaTipoCancellazione();
  // The enable write (code 36): modificata for the combo's edit, false for the stop.
  void InviaAbilitazioneObd(bool modificata);
  void VerificaProtocolloGenerico();
  void RiempiCmbTipoObd();
  bool ServiParametri();      // the second dispatcher's marks and periodic reads
  void AggiornaParametri();   // the parameter controls from the ECU's values
  // Posts code 28 with the configuration copy a rule built; none drops the edit.
  void ScriviConfigurazione(const std::optional<ByteConfigurazione>& nuova);
  // The selected item's number (rounded to whole when intero); throws when none.
  double NumeroScelto(const QComboBox& combo) const;
  static std::optional<double> NumeroVoce(const QComboBox& combo, int i);
  // Clears the position (unless from > 0 keeps it), then selects the first item from
  // da upwards whose number x fattore (truncated when tronca) is at least v (equal to
  // v when uguale).
  void PrimaVoce(QComboBox& combo, double v, int da = 0, double fattore = 1, bool uguale = false);
  void ColoraMil(uint32_t colore);
  int32_t V(int32_t blocco, int32_t elemento) const;  // throws for a missing element
  std::string VoceMapObd(int k) const;
  std::string VoceTuning(int k) const;
  void Posta(int32_t codice, bool avviso);
  void ScegliVoce(QComboBox& combo, int indice);
  static bool Marcato(const QWidget& controllo);

  QLabel* Etichetta(const char* nome, int l, int t, int w, int h);
  QComboBox* Combo(const char* nome, int l, int t, int w);
  QCheckBox* Casella(const char* nome, int l, int t, int w, int h);
  QPushButton* Pulsante(const char* nome, int l, int t, int w, int h);
  QLineEdit* Testo(const char* nome, int l, int t, int w, int h);
  QFrame* Forma(const char* nome, int l, int t, int w, int h);

  AmbientePagina amb_;
  ScalaControlli scala_;
  std::vector<QComboBox*> combo_;
};
