#pragma once
// FrmZU315, the second-line tool's main window: the tab control SstMain with its five
// pages (made by the program's factory, each behind the page role), the menus (File,
// View with F2 F3 F5 F6 F7, Project with the device menu, language and font, "?"), the
// status bar with the link state, the live-values strip under the tab control, the
// wait window FrmInit and the three timers that drive the link, the polling and the
// guided calibration (LogicaTimerZU315).
//
// It is the layer's view of the main window (VistaFrmZU315): its caption, its 14 ms
// timer, its controls by name (those of its pages too) and its page refreshes.
//
// Closing is two-phase: the close box takes the link offline and closes the port
// (after the transfer in progress, when there is one) and asks the program to end;
// the 14 ms timer's next tick in which nothing else runs unloads the window: every
// timer stopped, the link offline, the port closed, the tool's windows closed, and
// FinestraChiusa sent, on which the program ends.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <memory>
#include <string>

#include "secondline/model/LogicaFirmwareSecondaLinea.h"
#include "secondline/model/TrasferimentiParametri.h"
#include "secondline/model/VistaFrmZU315.h"
#include "secondline/shell/FabbricaFinestreZU740.h"
#include "secondline/shell/LogicaTimerZU315.h"
#include "secondline/shell/PaginaZU740.h"
#include "secondline/shell/StatoFrmZU315.h"

class FrmInit;
class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class SchedeARighe;
struct ContestoSecondaLinea;

class FrmZU315 : public QMainWindow,
                 public VistaFrmZU315,
                 private VistaTimerZU315,
                 private LogicaFirmwareSecondaLinea::FinestraVerificaFirmware {
  Q_OBJECT

 public:
  // The window's size before it is maximised (twips).
  static constexpr int LARGHEZZA_PROGETTO = 10920;
  static constexpr int ALTEZZA_PROGETTO = 8580;

  FrmZU315(ContestoSecondaLinea& c, FabbricaFinestreZU740& fabbrica, QWidget* genitore = nullptr);
  ~FrmZU315() override;

  // The load: every control and shared value the timers rely on, the wait window made
  // once, a new link trace. A step that fails is skipped.
  void Form_Load();
  // Timer1 and Timer2 started (the start-up's last step).
  void AvviaTimer();

  StatoFrmZU315& Stato() { return stato_; }
  LogicaTimerZU315& Timer() { return timer_; }
  AmbientePaginaZU740& Ambiente();
  TrasferimentiParametri& Trasferimenti() { return trasferimenti_; }
  PaginaZU740* Pagina(IdPagina id) const { return pagine_[static_cast<size_t>(id)]; }

  // ---- menus
  void MnuFileEsc_Click();
  void MnuViewTab_Click(int indice);
  void MnuDevCom_Click(int indice);
  void MnuOffLine_Click();
  void MnuSearcCom_Click();
  // Project - Language: another dictionary chosen (or the choice cancelled, the
  // language kept), then the captions, the wait window's text, the font, the lambda
  // types and the pages' option lists in the new language.
  void MnuLng_Click();
  // Project - Font: the face picked in the font dialog stored in "font.con" and put
  // on every control of the window.
  void Mnufont_Click();
  // ? - Help (F1): there is no help file; a box says so.
  void MnuInfoHelp_Click();
  // The captions, tab titles, tool tips and list items of the window from the loaded
  // dictionary, the kept texts and the ECU error table; a malformed or short
  // dictionary is said once per pass. False when the pass did not get through.
  bool CaricaTestiDizionario();

  // ---- layout overrides ("\LNG\Lables.cfg", read once at the load)
  // The defaults (Map tab shown, 3 tabs a row, CmdView hidden), then the file's main
  // blocks and its Map tab and viewer switches.
  void LeggiLablesPrincipale();
  // The file's status-bar blocks (applied after the main ones, so they win).
  void LeggiLablesBarraStato();
  // The tabs a row the overrides decided (3, or 2 without the Map tab).
  int SchedePerRiga() const { return schedePerRiga_; }
  // A function of another part: carried out by the factory's, else a box says it is
  // not available.
  void EseguiFunzione(IdFunzione id);

  // ---- port and status
  // Waits up to 4 s for the link to be idle, then restarts it on the device.
  void SelezionaCom(int idCom, bool isUsb);
  // The first checked device item, 10 when none.
  int PortaDiComSelected() const;
  // The link state, the pending-write notice and the search on the status bar.
  void AggiornaStatoCom() override;

  // ---- pages
  // Prepares the page SstMain shows.
  void CheckTab();
  // As the View menu does: the page chosen and prepared.
  void SelezionaPagina(IdPagina pagina);
  void SstMain_Click();
  // The Map tab hidden by the layout overrides: its View item and F7 are disabled.
  void ImpostaSchedaMappaNascosta(bool nascosta);
  // The service chords on a key release anywhere in the window.
  void Form_KeyUp(int tasto, Qt::KeyboardModifiers modificatori);
  void SstMain_DragDrop(uint8_t tipo, double x, double y);
  bool CmdCalStart_Click();
  // The close asked for (the running calibration aborted first); true while its abort
  // is awaited.
  bool RichiediChiusura();
  // The session asks the program to end (SIGTERM, SIGINT, SIGHUP): the close box's
  // close (a running calibration aborted first) without waiting for the line: the
  // exchange awaited is given up and nothing more goes out (FineInCorso), so the window
  // unloads at the next tick; the mark of a configuration send tells the next start. A
  // calibration's abort goes on over the link while the ECU answers it. A firmware
  // update programming the ECU is left to end (an ECU half programmed being worse than
  // a late end): its window says the program ends after it, and closes then.
  void FineDalSistema();
  // Its first steps alone, for a wait for the line that sees the request before the
  // event loop does (the link's tick runs them at once): the update window told, the
  // exchange awaited given up as above.
  void FineChiesta();
  void CmdCalCancel_Click();

  // ---- layout
  void DisponiBarraStato();
  // The Resize event's layout: the tab control, the strip, the step bar and the
  // selected page's controls for the window's size (nothing while minimised).
  void Disponi();
  void LampeggiaTastoPlay() override;

  // ---- controls
  QMenu* MnuFile = nullptr;
  QAction* MnuFileLoadConf = nullptr;
  QAction* MnuFileSaveConf = nullptr;
  QAction* MnuFileEsc = nullptr;
  QMenu* MnuView = nullptr;
  std::array<QAction*, NUMERO_PAGINE> MnuViewTab{};
  QMenu* MnuPjct = nullptr;
  QMenu* MnuDevice = nullptr;
  QAction* MnuOffLine = nullptr;
  QAction* MnuSearcCom = nullptr;
  std::array<QAction*, 10> MnuDevCom{};
  QAction* MnuLng = nullptr;
  QAction* Mnufont = nullptr;
  QMenu* MnuInfo = nullptr;
  QAction* MnuInfoHelp = nullptr;
  QAction* MnuInfoAbout = nullptr;
  QTabWidget* SstMain = nullptr;
  // SstMain's tab titles in rows (its own tab bar hidden).
  SchedeARighe* SstMainSchede = nullptr;
  QFrame* FrmParametri = nullptr;
  QPushButton* CmdParametri = nullptr;
  QPushButton* CmdBarBack = nullptr;
  std::array<QLineEdit*, 3> TxtStatusBar{};
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;
  QTimer* Timer3 = nullptr;
  static constexpr int INTERVALLO_TIMER2_MS = 14;
  FrmInit* FinestraInit = nullptr;
  // The full height of SstMain (twips), as the last layout left it; 32 bits, so that a
  // tall screen does not overflow it.
  int32_t AltezzaSstMain = 0;
  // The full width of the calibration step bar (twips).
  int32_t LarghezzaBarraPasso = 0;

  // ---- the layer's view
  void ImpostaCaption(const std::string& caption) override;
  void FermaTimer2() override;
  void AvviaTimer2() override;
  bool Timer1InCorso() const override { return timer_.Timer1Occupato; }
  void ImpostaVisibile(std::string_view controllo, int indice, bool visibile) override;
  void ImpostaTag(std::string_view controllo, const std::string& tag) override;
  std::string Tag(std::string_view controllo) const override;
  uint32_t Colore(std::string_view controllo, int indice) const override;
  void ImpostaColore(std::string_view controllo, int indice, uint32_t colore) override;
  int Appearance(std::string_view controllo) const override;
  std::string Caption(std::string_view controllo) const override;
  void AggiornaObjBlock03() override;
  void DisegnaRettaMod() override;
  void PlottaMatricePuntiMod(int cinema) override;
  void AggiornaStatoPuntoMod() override;
  void MostraVisualizzatore(const NomiCanali& canali) override;

  // The control by its name (an element of an array by its index), among the
  // window's own and its pages'; nullptr when none.
  QWidget* Controllo(std::string_view nome, int indice = NESSUN_INDICE) const;

 signals:
  void FinestraChiusa();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  class AmbienteFrmZU315;

  // ---- the timers' view
  void ElaboraMsgCom() override;
  bool AttesaNascostaFerma() const override;
  // The firmware check of the connected ECU, its texts from the dictionary; a close
  // it asks for ends the program at the end of the tick.
  void VerificaVersioneFirmware() override;
  // The firmware update window, modal, the 14 ms timer stopped meanwhile. While the
  // guided calibration owns the ECU it is not opened but kept for the run's end.
  void MostraAggiornamento() override;
  void Evento(EventoFinestra evento) override;
  IdPagina PaginaCorrente() const override;
  bool RipetizioneModAttiva() const override;
  void AggiornaVisibilitaControlli() override;
  bool FileParametriInvia(const std::string& percorso) override;
  void CaricaCampioniDaFile(const std::string& percorso) override;
  void LampeggiaCmdDownMap() override;
  void SegnalaLimitiAlfaOffset() override;
  void AbilitaComboConfigurazione() override;
  bool EseguiStatoTaratura(uint8_t stato) override;
  void MostraValoriTaratura() override;
  void RileggiMem1() override;
  void RileggiMem2() override;
  void Scarica() override;

  void CreaMenu();
  void CreaControlli();
  // SstMain full height, or shortened above the live-values strip.
  void DisponiPagine(bool conStriscia);
  void ImpostaSpunteDispositivi(int voce);
  void ApplicaLables(bool principale);
  // The box of a window or function this program does not have, named by its entry.
  void MostraNonDisponibile(MessaggiFileZU740::IdMessaggioFile nome);
  bool Applica();
  // The request to end gives up the exchanges (FineInCorso) unless the ECU is being
  // programmed, or a calibration is aborted over a line that still answers.
  void InterrompiScambiPerFine();
  // A long run takes the ECU (or gives it back, Esclusiva::Nessuna): the Configuration,
  // Modeling and Map pages, the General page's edits, the File menu's load and the
  // windows that edit the ECU are shut (or opened again), and every write the pages
  // had asked for is dropped.
  void ImpostaEsclusiva(ContestoSecondaLinea::Esclusiva esclusiva);

  ContestoSecondaLinea& c_;
  FabbricaFinestreZU740& fabbrica_;
  StatoFrmZU315 stato_;
  TrasferimentiParametri trasferimenti_;
  LogicaTimerZU315 timer_;
  std::unique_ptr<AmbienteFrmZU315> ambiente_;
  std::array<PaginaZU740*, NUMERO_PAGINE> pagine_{};
  GestoreTaratura* taratura_ = nullptr;

  bool checkTabInCorso_ = false;
  bool scaricata_ = false;
  // Timer2 asleep over the steps that would only count down: how many it sleeps over,
  // and when the step after them is due (monotonic ns).
  int passiMutiTimer2_ = 0;
  int64_t scadenzaTimer2_ = 0;
  bool fineChiesta_ = false;  // the session asked the program to end
  bool aggiornamentoRimandato_ = false;  // the firmware check asked for the update mid-calibration
  bool aggiornamentoRichiestoRimandato_ = false;  // ... as asked for, not offered for an older ECU
  bool striscia_ = false;
  int schedePerRiga_ = 3;
  // What the status bar shows, to write a box only when it changes.
  std::string testoStato_, testoAvviso_;
  uint32_t sfondoStato_ = 0, testoColoreStato_ = 0, sfondoAvviso_ = 0;
  int voceSpuntata_ = -2;
  // The key release last seen and where: one release passes the filter at every
  // widget it travels up through.
  const QEvent* ultimoTasto_ = nullptr;
  QPointer<QWidget> ultimoRicevente_;
};
