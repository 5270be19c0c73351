/*
 * Runs the main window of the second-line tool: it builds the menus, status bar, live-values strip
 * and tab pages, and ties them to the link, the ECU data and the calibration. Timer1 drives the
 * link tick, Timer2 the step that does the periodic work and Timer3 the calibration, while waits
 * on the line call back into the Timer1 tick. Pages act on the window through the AmbienteFrmZU315
 * handle; the window reaches them by broadcast events and by looking controls up by name, and
 * skips a control that is not there. Form_Load prepares texts, data and read requests before
 * AvviaTimer starts the timers. A close is only a request: the link and timers end in Scarica.
 */
#include "secondline/shell/FrmZU315.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "common/CampiSecondaLinea.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/platform/RichiestaUscita.h"
#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/files/FileLables.h"
#include "secondline/files/ModDiz.h"
#include "secondline/files/TestiFrmZU315.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModComm.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Configurazione.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/DisposizioneFrmZU315.h"
#include "secondline/shell/FrmInit.h"
#include "secondline/shell/LogicaConfigurazione.h"
#include "secondline/shell/LogicaFrmZU315.h"
#include "secondline/shell/ModDizUi.h"
#include "secondline/shell/PaginaNonDisponibile.h"
#include "secondline/shell/SchedeARighe.h"

namespace {

constexpr uint32_t FACCIA_PULSANTE = Colori::FACCIA_PULSANTE;
// Colours are held with red in the lowest byte and blue in the third, so 0x0000FF is red and
// 0x800000 a dark blue.
constexpr uint32_t ROSSO = 0x000000FFu;
constexpr uint32_t BIANCO = 0x00FFFFFFu;
constexpr uint32_t BLU_SCURO = 0x00800000u;
// The live-values strip's height (twips).
constexpr int ALTEZZA_PARAMETRI = 1320;

// Titles stand in the order of IdPagina, which is also the tab index. The two arrays below stand
// in menu order instead, and LogicaFrmZU315::PaginaDaMenu and MenuDaPagina convert between them:
// "General" is tab 3 here but menu entry 0.
const char* const TITOLI_SCHEDE[NUMERO_PAGINE] = {"Calibration - F5", "Modeling - F6", "Map - F7", "General - F2",
                                                   "Configuration - F3"};
const char* const VOCI_VISTA[NUMERO_PAGINE] = {"General", "Configuration", "Calibration", "Modeling", "Map"};
// Read with the same index as VOCI_VISTA, so the two arrays must change together: entry 2 pairs
// "Calibration" with F5.
const Qt::Key TASTI_VISTA[NUMERO_PAGINE] = {Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7};

// The controls the service chord shows (and CmdMaxPower the other way round); an
// array's index, or every element.
struct ControlloNascosto {
  const char* Nome;
  int Indice;
};
// The names are looked up when the chord is pressed, so an entry whose page does not have the
// control is passed over.
constexpr ControlloNascosto CONTROLLI_NASCOSTI[] = {
    {"FrmVarTara", VistaFrmZU315::NESSUN_INDICE},    {"ShpPLoad", VistaFrmZU315::NESSUN_INDICE},
    {"ShpPmin", VistaFrmZU315::NESSUN_INDICE},       {"FrmSupport", VistaFrmZU315::NESSUN_INDICE},
    {"LblAbsPres", VistaFrmZU315::NESSUN_INDICE},    {"LblAbsPresVal", VistaFrmZU315::NESSUN_INDICE},
    {"CmdComputeModl", 0},                           {"ShpPunti", VistaFrmZU315::OGNI_ELEMENTO},
    {"CmdView", VistaFrmZU315::NESSUN_INDICE},       {"CmdExpert", VistaFrmZU315::NESSUN_INDICE},
    {"CmdTpyInj", VistaFrmZU315::NESSUN_INDICE},
};

// Every step of a routine that skips what fails runs on its own.
template <typename F>
void Passo(F&& passo) {
  // Every exception ends here, unreported. A return inside the lambda leaves that step alone, not
  // the routine around it, so a result has to come out through a captured variable that starts at
  // its failure value.
  try {
    passo();
  } catch (...) {
  }
}

// The hourglass for the length of a routine.
class Clessidra {
 public:
  // Qt stacks override cursors, so nested hourglasses work as long as each set has its restore.
  // Copying is deleted because a copy would restore once too often.
  Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Clessidra() { QApplication::restoreOverrideCursor(); }
  Clessidra(const Clessidra&) = delete;
  Clessidra& operator=(const Clessidra&) = delete;
};

int TwipsDi(int pixel) { return Twips::DaPixel(pixel); }

// A one-line caption's font made smaller, a point at a time, until its text fits the
// label's width (no smaller than 8 points).
void RiduciFinoAEntrare(QLabel& l) {
  // Wrapped text, an empty caption and a picture label have no single line to measure and keep
  // their font.
  if (l.wordWrap() || l.text().isEmpty() || !l.pixmap().isNull()) return;
  constexpr double PUNTI_MINIMI = 8;
  int area = l.contentsRect().width() - 2 * l.margin();
  if (l.indent() > 0) area -= l.indent();
  QFont f = l.font();
  // The test is on the next size down: an 11 point font may go to 10, 9 and 8, then stops because
  // 7 is under the minimum. A font set in pixels reports a point size of -1, so the loop ends at
  // once and leaves it alone.
  while (f.pointSizeF() - 1 >= PUNTI_MINIMI && QFontMetrics(f).horizontalAdvance(l.text()) > area)
    f.setPointSizeF(f.pointSizeF() - 1);
  if (f != l.font()) l.setFont(f);
}

}  // namespace

// ---- the pages' handle ------------------------------------------------------------------

class FrmZU315::AmbienteFrmZU315 final : public AmbientePaginaZU740 {
 public:
  // The handle is built in the window's initializer list, before any control exists, so the
  // constructor may only store the reference. The window owns it and hands it to the pages after
  // CreaControlli.
  explicit AmbienteFrmZU315(FrmZU315& f) : f_(f) {}
  ContestoSecondaLinea& Contesto() override { return f_.c_; }
  StatoFrmZU315& Stato() override { return f_.stato_; }
  VistaFrmZU315& Vista() override { return f_; }
  TrasferimentiParametri& Trasferimenti() override { return f_.trasferimenti_; }
  bool ApriFinestra(IdFinestra id) override {
    // The firmware update owns the ECU while its window is open.
    const ContestoSecondaLinea::Esclusiva prima = f_.c_.EcuInEsclusiva;
    if (id == IdFinestra::FrmUpdate) f_.ImpostaEsclusiva(ContestoSecondaLinea::Esclusiva::Aggiornamento);
    const bool mostrata = f_.fabbrica_.MostraFinestra(id, *this);
    // What held the ECU before is put back, not simply "none", so a hold that was there before
    // this window opened stays in force.
    if (id == IdFinestra::FrmUpdate) f_.ImpostaEsclusiva(prima);
    if (mostrata) return true;
    f_.MostraNonDisponibile(NomiZU740::NomeFinestra(id));
    return false;
  }
  void EseguiFunzione(IdFunzione id) override { f_.EseguiFunzione(id); }
  QWidget* Proprietario() override { return &f_; }
  IdPagina PaginaCorrente() const override { return f_.PaginaCorrente(); }
  void SelezionaPagina(IdPagina pagina) override { f_.SelezionaPagina(pagina); }
  QWidget* FrmParametri() override { return f_.FrmParametri; }
  bool CmdCalStart_Click() override { return f_.CmdCalStart_Click(); }
  void CmdCalCancel_Click() override { f_.CmdCalCancel_Click(); }
  void SstMain_DragDrop(uint8_t tipo, double x, double y) override { f_.SstMain_DragDrop(tipo, x, y); }
  // The token marks a handler as running for as long as a copy of it lives, which holds back the
  // closing of the port in closeEvent. A shared_ptr<void> still destroys the Gestore correctly,
  // because the deleter is fixed when it is made.
  std::shared_ptr<void> Occupato() override { return std::make_shared<LogicaTimerZU315::Gestore>(f_.timer_); }

 private:
  FrmZU315& f_;
};

// ---- creation ----------------------------------------------------------------------------

FrmZU315::FrmZU315(ContestoSecondaLinea& c, FabbricaFinestreZU740& fabbrica, QWidget* genitore)
    : QMainWindow(genitore),
      c_(c),
      fabbrica_(fabbrica),
      trasferimenti_(c, *this),
      timer_(c, stato_, *this, trasferimenti_),
      ambiente_(std::make_unique<AmbienteFrmZU315>(*this)) {
  // Object names are working keys, not decoration: the dictionary texts, the layout overrides file
  // and Controllo all find controls by them. Renaming one silently detaches it from its text and
  // its placement.
  setObjectName("FrmZU315");
  setWindowTitle("%Titolo%");
  CreaMenu();
  CreaControlli();
  for (int i = 0; i < NUMERO_PAGINE; ++i) {
    const auto id = static_cast<IdPagina>(i);
    // The pointer stays null both when the factory returns nothing and when it throws. The
    // placeholder then takes the slot, so pagine_ has no empty entry and the tab index always
    // equals the IdPagina value.
    PaginaZU740* p = nullptr;
    Passo([&] { p = fabbrica_.CreaPagina(id, *ambiente_, SstMain); });
    if (!p) p = new PaginaNonDisponibile(id, SstMain);
    pagine_[static_cast<size_t>(i)] = p;
    SstMain->addTab(p, QString::fromUtf8(TITOLI_SCHEDE[i]));
  }
  // Chosen before currentChanged is connected, so CheckTab does not run on a window that is still
  // being built.
  SstMain->setCurrentIndex(static_cast<int>(IdPagina::Generale));
  SstMainSchede->Aggiorna();
  connect(SstMain, &QTabWidget::currentChanged, this, [this] {
    // The flag is up while SelezionaPagina moves the tab itself; it calls CheckTab on its own
    // afterwards, so the page is opened once and not twice.
    if (!checkTabInCorso_) SstMain_Click();
  });
  // Stays null when there is no guided calibration or making it fails. CmdCalStart_Click,
  // EseguiStatoTaratura and RichiediChiusura each have a branch for that.
  Passo([&] { taratura_ = fabbrica_.Taratura(*ambiente_); });
  ControlliZU740::CaselleOpache(*this);
  // Installed on the application because a key release is delivered to the focused widget, not to
  // the window. It therefore sees the events of other windows too, and eventFilter has to sort
  // them out.
  qApp->installEventFilter(this);
  // The link's waits run this window's link tick and nothing else, while it runs.
  c_.Orologio.TickLinea = [this] {
    // With Timer1 stopped, as during a port change or after the unload, a wait on the line must
    // not run the link either.
    if (Timer1->isActive()) timer_.Timer1_Timer();
    // The end asked by the session reaches the window after the exchange: the
    // exchange is given up now (and at every tick after, as the link's state asks).
    if (fineChiesta_ || Piattaforma::RichiestaUscitaInAttesa()) FineChiesta();
  };
  c_.Orologio.ProssimoTickLineaMs = [this] { return timer_.ProssimoTickMs(); };
}

FrmZU315::~FrmZU315() {
  // Both hooks hold this window's pointer while the context is only referenced here, so they are
  // cleared before anything else goes: a later wait would otherwise call into a destroyed window.
  c_.Orologio.TickLinea = nullptr;
  c_.Orologio.ProssimoTickLineaMs = nullptr;
  qApp->removeEventFilter(this);
  Timer1->stop();
  Timer2->stop();
  Timer3->stop();
}

AmbientePaginaZU740& FrmZU315::Ambiente() { return *ambiente_; }

void FrmZU315::CreaMenu() {
  MnuFile = menuBar()->addMenu("&File");
  MnuFile->setObjectName("MnuFile");
  MnuFileLoadConf = MnuFile->addAction("Load configuration");
  MnuFileLoadConf->setObjectName("MnuFileLoadConf");
  connect(MnuFileLoadConf, &QAction::triggered, this, [this] { EseguiFunzione(IdFunzione::CaricaConfigurazione); });
  MnuFileSaveConf = MnuFile->addAction("Save configuration");
  MnuFileSaveConf->setObjectName("MnuFileSaveConf");
  connect(MnuFileSaveConf, &QAction::triggered, this, [this] { EseguiFunzione(IdFunzione::SalvaConfigurazione); });
  MnuFile->addSeparator();
  MnuFileEsc = MnuFile->addAction("&Esc");
  MnuFileEsc->setObjectName("MnuFileEsc");
  connect(MnuFileEsc, &QAction::triggered, this, &FrmZU315::MnuFileEsc_Click);

  MnuView = menuBar()->addMenu("&View");
  MnuView->setObjectName("MnuView");
  for (int i = 0; i < NUMERO_PAGINE; ++i) {
    QAction* a = MnuView->addAction(QString::fromUtf8(VOCI_VISTA[i]));
    // The "name(index)" form stands for an element of a control array. ApplicaLables takes it
    // apart again, so "MnuViewTab(2)" becomes the name MnuViewTab with index 2.
    a->setObjectName(QStringLiteral("MnuViewTab(%1)").arg(i));
    a->setShortcut(QKeySequence(TASTI_VISTA[i]));
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, i] { MnuViewTab_Click(i); });
    MnuViewTab[static_cast<size_t>(i)] = a;
  }

  MnuPjct = menuBar()->addMenu("&Project");
  MnuPjct->setObjectName("MnuPjct");
  MnuDevice = MnuPjct->addMenu("De&vice");
  MnuDevice->setObjectName("MnuDevice");
  MnuOffLine = MnuDevice->addAction("OFFLINE");
  MnuOffLine->setObjectName("MnuOffLine");
  MnuOffLine->setCheckable(true);
  connect(MnuOffLine, &QAction::triggered, this, &FrmZU315::MnuOffLine_Click);
  MnuSearcCom = MnuDevice->addAction("SEARCH COM");
  MnuSearcCom->setObjectName("MnuSearcCom");
  connect(MnuSearcCom, &QAction::triggered, this, &FrmZU315::MnuSearcCom_Click);
  MnuDevice->addSeparator();
  // Entry 0 is the USB link and entry i above it is COM port i: MnuDevCom_Click passes the index
  // on unchanged as the port number.
  for (int i = 0; i < LogicaFrmZU315::VOCI_PORTA; ++i) {
    QAction* a = MnuDevice->addAction(QString::fromStdString(LogicaFrmZU315::TestoVocePorta(i)));
    a->setObjectName(QStringLiteral("MnuDevCom(%1)").arg(i));
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, i] { MnuDevCom_Click(i); });
    MnuDevCom[static_cast<size_t>(i)] = a;
  }
  MnuLng = MnuPjct->addAction("Language");
  MnuLng->setObjectName("MnuLng");
  connect(MnuLng, &QAction::triggered, this, &FrmZU315::MnuLng_Click);
  Mnufont = MnuPjct->addAction("Font");
  Mnufont->setObjectName("Mnufont");
  connect(Mnufont, &QAction::triggered, this, &FrmZU315::Mnufont_Click);

  MnuInfo = menuBar()->addMenu("&?");
  MnuInfo->setObjectName("MnuInfo");
  MnuInfoHelp = MnuInfo->addAction("Help");
  MnuInfoHelp->setObjectName("MnuInfoHelp");
  MnuInfoHelp->setShortcut(QKeySequence(Qt::Key_F1));
  MnuInfoHelp->setShortcutContext(Qt::WindowShortcut);
  connect(MnuInfoHelp, &QAction::triggered, this, &FrmZU315::MnuInfoHelp_Click);
  MnuInfoAbout = MnuInfo->addAction("&About");
  MnuInfoAbout->setObjectName("MnuInfoAbout");
  connect(MnuInfoAbout, &QAction::triggered, this, [this] { EseguiFunzione(IdFunzione::InformazioniSu); });
}

void FrmZU315::CreaControlli() {
  auto* centrale = new QWidget(this);
  centrale->setObjectName("Centrale");
  setCentralWidget(centrale);

  SstMain = new QTabWidget(centrale);
  SstMain->setObjectName("SstMain");
  // Qt's own tab bar stays hidden; SstMainSchede shows the tabs in rows instead and must be
  // refreshed with Aggiorna whenever a tab's text or visibility changes.
  SstMain->tabBar()->hide();
  SstMainSchede = new SchedeARighe(*SstMain, centrale);

  CmdParametri = new QPushButton(centrale);
  CmdParametri->setObjectName("CmdParametri");
  CmdParametri->setEnabled(false);
  CmdParametri->setFlat(true);
  CmdParametri->hide();
  FrmParametri = new QFrame(centrale);
  FrmParametri->setObjectName("FrmParametri");
  FrmParametri->setFrameShape(QFrame::StyledPanel);
  FrmParametri->hide();
  // The design width is in twips, 15 to a pixel at 96 dpi. It is cut to whole pixels first, so a
  // width of 1000 twips would give 66 pixels.
  Twips::Posiziona(*FrmParametri, 0, 0, Twips::DaPixel(LARGHEZZA_PROGETTO / 15), ALTEZZA_PARAMETRI);
  Twips::Posiziona(*CmdParametri, 0, 0, Twips::DaPixel(LARGHEZZA_PROGETTO / 15), ALTEZZA_PARAMETRI + 75);

  CmdBarBack = new QPushButton(centrale);
  CmdBarBack->setObjectName("CmdBarBack");
  // A background plate only: disabled and without focus so that it cannot be pressed or reached by
  // keyboard. DisponiBarraStato raises the three boxes above it.
  CmdBarBack->setEnabled(false);
  CmdBarBack->setFlat(true);
  CmdBarBack->setFocusPolicy(Qt::NoFocus);
  for (int i = 0; i < 3; ++i) {
    auto* t = new QLineEdit(centrale);
    t->setObjectName(QStringLiteral("TxtStatusBar(%1)").arg(i));
    t->setReadOnly(true);
    t->setFrame(false);
    t->setFocusPolicy(Qt::NoFocus);
    TxtStatusBar[static_cast<size_t>(i)] = t;
  }
  ControlliZU740::ImpostaColoreSfondo(*TxtStatusBar[0], FACCIA_PULSANTE);
  ControlliZU740::ImpostaColoreSfondo(*TxtStatusBar[1], ROSSO);
  ControlliZU740::ImpostaColoreTesto(*TxtStatusBar[1], BIANCO);
  QFont grassetto = TxtStatusBar[1]->font();
  grassetto.setBold(true);
  TxtStatusBar[1]->setFont(grassetto);
  TxtStatusBar[1]->setAlignment(Qt::AlignCenter);
  ControlliZU740::ImpostaColoreSfondo(*TxtStatusBar[2], BLU_SCURO);
  ControlliZU740::ImpostaColoreTesto(*TxtStatusBar[2], BIANCO);
  TxtStatusBar[2]->setText("Time:");
  // These members mirror the colours just given to the boxes. AggiornaStatoCom compares with them
  // to avoid restyling a box whose colour has not changed, so they must match what is set above.
  sfondoAvviso_ = FACCIA_PULSANTE;
  sfondoStato_ = ROSSO;
  testoColoreStato_ = BIANCO;

  Timer1 = new QTimer(this);
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(1);
  connect(Timer1, &QTimer::timeout, this, [this] {
    timer_.Timer1_Timer();
    // Asleep while the link is idle: the timer wakes when its next tick is due.
    const int ms = timer_.ProssimoTickMs();
    // Setting the interval of a running timer restarts its countdown, so it is done only when the
    // wait differs. The tick itself may have stopped the timer, hence the check that it still
    // runs.
    if (Timer1->isActive() && Timer1->interval() != ms) Timer1->setInterval(ms);
  });
  Timer2 = new QTimer(this);
  Timer2->setTimerType(Qt::PreciseTimer);
  Timer2->setInterval(INTERVALLO_TIMER2_MS);
  connect(Timer2, &QTimer::timeout, this, [this] {
    // Taken before any work, so that the time this step itself costs enters the calculation of the
    // next deadline.
    const int64_t venuta = Piattaforma::NanosecondiMonotoni();
    // The steps slept over are counted down, then this one runs.
    const int muti = std::exchange(passiMutiTimer2_, 0);
    timer_.ContaPassiMuti(muti);
    timer_.Timer2_Timer();
    // A click or a step may have made Timer1's next tick due sooner than its sleep.
    const int ms = timer_.ProssimoTickMs();
    // If Timer1 has 40 ms left to sleep and the step has just made a tick due in 1 ms, it is
    // restarted with 1. A timer already due sooner is left alone.
    if (Timer1->isActive() && Timer1->remainingTime() > ms) Timer1->start(ms);
    // Asleep over the steps that would only count down: the timer wakes when the next
    // step with work would have come (a timer stopped during the step stays stopped).
    if (!Timer2->isActive()) return;
    passiMutiTimer2_ = timer_.PassiMuti();
    const int64_t fine = Piattaforma::NanosecondiMonotoni();
    // The next deadline is worked out from the previous one, the arrival and the end of this step,
    // together with the number of steps to sleep over, all in nanoseconds; the 14 ms interval is
    // converted to match.
    scadenzaTimer2_ = LogicaTimerZU315::ScadenzaDopoPassiMuti(scadenzaTimer2_, venuta, fine, passiMutiTimer2_,
                                                              INTERVALLO_TIMER2_MS * 1000000LL);
    // Half a millisecond is added so that the division rounds to the nearest: 13.6 ms left gives
    // 14 and 13.4 gives 13. A deadline already passed gives 0, and the step comes at the next turn
    // of the event loop.
    Timer2->start(static_cast<int>(std::max<int64_t>(0, scadenzaTimer2_ - fine + 500000) / 1000000));
  });
  Timer3 = new QTimer(this);
  Timer3->setTimerType(Qt::PreciseTimer);
  // Left stopped here: CmdCalStart_Click starts it with the calibration, and EseguiStatoTaratura
  // stops it when the calibration goes idle.
  Timer3->setInterval(250);
  connect(Timer3, &QTimer::timeout, this, [this] { timer_.Timer3_Timer(); });

  FinestraInit = new FrmInit(c_, stato_, this);
}

// ---- load ----------------------------------------------------------------------------------

void FrmZU315::Form_Load() {
  // Every part of the load runs in its own step, so an unreadable file or a failing page costs
  // that part and not the window. The order counts: overrides and texts come before the layout
  // that measures them, and the data model and its tables before the pages' load event.
  RichiesteEcu& r = c_.Richieste;
  DatiZU315& d = c_.Dati;
  ClsComm& p = c_.Comm;
  Clessidra clessidra;
  Passo([&] { LeggiLablesPrincipale(); });
  Passo([&] { LeggiLablesBarraStato(); });
  Passo([&] { CaricaTestiDizionario(); });
  Passo([&] { ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont); });
  Passo([&] { ImpostaSpunteDispositivi(LogicaFrmZU315::VocePorta(p.UsbCom, p.ComPort())); });
  Passo([&] {
    resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
    // Lays the window out without the strip first, so that CheckTab then opens the current page on
    // a window that already has valid sizes.
    DisponiPagine(false);
    CheckTab();
  });
  Passo([&] {
    // The plan moves nothing by itself. It reads present places through this function and gathers
    // the wanted ones, which the loop below applies; the index is ignored because the controls are
    // looked up by name alone here.
    DisposizioneFrmZU315::Piano piano(
        [this](std::string_view nome, int) -> std::optional<DisposizioneFrmZU315::Rettangolo> {
          const QWidget* w = Controllo(nome);
          if (!w) return std::nullopt;
          const QRect r = Twips::GeometriaTwips(*w);
          return DisposizioneFrmZU315::Rettangolo{r.x(), r.y(), r.width(), r.height()};
        });
    DisposizioneFrmZU315::DisponiFrmMain(piano);
    for (const auto& posto : piano.Posti()) {
      if (QWidget* w = Controllo(posto.Nome)) {
        const QRect r = Twips::GeometriaTwips(*w);
        // Only top and height are taken from the plan, and a value it does not give keeps the
        // control's present one.
        Twips::Posiziona(*w, r.x(), posto.Top.value_or(r.y()), r.width(), posto.Height.value_or(r.height()));
      }
    }
    if (QWidget* msg = Controllo("LblCalMsg")) {
      // Only an empty label gets the waiting message, so a text that is already there stays.
      if (ControlliZU740::Caption(*msg).empty())
        ControlliZU740::ImpostaCaption(*msg, c_.Dizionario.Testi[IdTesto::MsgTaraturaAttesa]);
    }
  });
  Passo([&] {
    // These assignments only raise request flags; no exchange happens here. The reads are served
    // once the timers run.
    r.RICH_LEGGI_MEM1 = r.RICH_LEGGI_BLOCCO2 = r.RICH_LEGGI_BLOCCO3 = r.RICH_LEGGI_TABELLA_COR = RichiesteEcu::SI;
    r.RICH_LEGGI_COMPENSAZIONI = r.RICH_LEGGI_COLLAUDO = r.RICH_LEGGI_BLOCCO7 = RichiesteEcu::SI;
    timer_.ImpostaAvvio();
    stato_.LetturaInizialeInCorso = true;
    d.RicaricaPagineBlocco3 = true;
  });
  // The data model's start: no edit pending, the live values, block 2 and the
  // flags zero, block 3 at 4 coils and cylinders with every injector at 1, block 7
  // zero until read, the level-sensor table's first entry.
  Passo([&] {
    ModZU315::AzzeraModificheBlocchi(c_);
    d.TempoReale = RecTempoReale{};
    d.Blocco2 = RecBlocco2{};
    d.Blocco3.Bobine = 4;
    d.Blocco3.Cilindri = 4;
    d.Blocco3.StatoIniettori.fill(1);
    d.Blocco3.OffsetIniettori.fill(0);
    d.Blocco7.assign(CampiSecondaLinea::Blocco7::LUNGHEZZA, '\0');
    ModZU315::CreaTabellaSensoriLivello(c_);
  });
  Passo([&] { ModGlobFunct::IniziaLevelGasType(c_); });
  Passo([&] { ModZU315::IniziaTipoInj(c_); });
  Passo([&] { ModZU315::IniziaTipoLambda(c_, c_.Dizionario.Testi[IdTesto::TestoDisabilitato]); });
  // The pages' part: injector bars, logo pictures, map grids, option lists, the
  // modeling plot.
  Passo([&] { Evento(EventoFinestra::Carica); });
  Passo([&] { c_.PercorsoFirmware = c_.CartellaRadice + "\\BIN\\EcuInj905.frh"; });
  Passo([&] {
    FinestraInit->Form_Load();
    // The waiting window is loaded ahead but left dormant: its own timer is stopped and it is
    // hidden until it is wanted.
    FinestraInit->Timer1->stop();
    FinestraInit->hide();
  });
  Passo([&] { c_.Traccia.Ricrea(c_.Dizionario.Testi[IdTesto::TitoloProgramma]); });
  // A configuration send, or a firmware update, that the last run did not finish.
  Passo([&] { trasferimenti_.AvvisaInvioInterrotto(); });
  Passo([&] { LogicaFirmwareSecondaLinea::AvvisaAggiornamentoInterrotto(c_); });
  Passo([&] {
    const QScreen* schermo = QGuiApplication::primaryScreen();
    if (!schermo) return;
    ModGlobFunct::GeometriaForm g;
    const QRect esterno = frameGeometry();
    g.Width = TwipsDi(esterno.width());
    g.Height = TwipsDi(esterno.height());
    const QRect area = schermo->geometry();
    ModGlobFunct::CentraFormSchermo(g, TwipsDi(area.width()), TwipsDi(area.height()));
    // The centring is relative to the screen, whose origin is added back for a desktop where the
    // primary screen is not at 0,0. A window larger than the screen would get a negative offset; 0
    // keeps its top left corner, and so its title bar, in view.
    move(area.x() + std::max(0, Twips::InPixel(static_cast<int>(g.Left))),
         area.y() + std::max(0, Twips::InPixel(static_cast<int>(g.Top))));
  });
}

void FrmZU315::AvviaTimer() {
  Timer1->start();
  Timer2->start();
}

// ---- close ---------------------------------------------------------------------------------

void FrmZU315::MnuFileEsc_Click() { RichiediChiusura(); }

bool FrmZU315::RichiediChiusura() {
  // An abort over the link needs both a guided calibration to carry it out and a link that is not
  // offline. The result is true when an abort has been started, and the callers then leave the
  // port open for it.
  const bool collegato = taratura_ && c_.Comm.ComState != COM_OFFLINE;
  return LogicaFrmZU315::RichiediChiusura(stato_, collegato, c_.Orologio.Microsecondi());
}

void FrmZU315::closeEvent(QCloseEvent* evento) {
  // Scarica sets this flag before it closes anything, so a close that arrives once the window is
  // unloaded goes through instead of being refused again.
  if (scaricata_) {
    evento->accept();
    return;
  }
  // The close is refused: the 14 ms timer unloads the window once nothing runs. When
  // nothing runs now the link goes offline at once; a transfer in progress finishes
  // first and the unload closes the port after it.
  evento->ignore();
  Clessidra clessidra;
  // A running calibration is aborted first, over the link: it stays up meanwhile.
  const bool annullo = RichiediChiusura();
  if (!annullo && timer_.NessunGestoreInCorso()) {
    c_.Comm.ComState = COM_OFFLINE;
    c_.Comm.CloseComPort();
  }
  Passo([&] { c_.Orologio.ElaboraMessaggi(0); });
}

void FrmZU315::FineChiesta() {
  // The flag is raised before the call, so the announcement is made once even though TickLinea
  // comes here at every tick. The check on the exchanges is repeated each time, because its answer
  // changes with the link.
  if (!fineChiesta_) {
    fineChiesta_ = true;
    Passo([&] { fabbrica_.AnnunciaFine(); });
  }
  InterrompiScambiPerFine();
}

void FrmZU315::InterrompiScambiPerFine() {
  // Programming the ECU is not cut short by the program's end: the exchanges go on until the
  // programming is over.
  if (c_.FineInCorso || c_.ProgrammazioneInCorso) return;
  // The abort puts the ECU's blocks and table back as they were before the
  // calibration: it goes on while the ECU answers, and no longer once it does not.
  const ClsComm& p = c_.Comm;
  const bool taratura = stato_.Taratura.Stato != TARA_RIPOSO && p.ComState != COM_OFFLINE;
  // For example, with a calibration running and the ECU answering, this returns and the abort
  // carries on. If the ECU falls silent, a later tick finds SenzaRisposta or WDogPresente set,
  // goes past this line and gives up the exchanges.
  if (taratura && !p.SenzaRisposta && !p.WDogPresente) return;
  c_.FineInCorso = true;
}

void FrmZU315::FineDalSistema() {
  FineChiesta();
  if (scaricata_) return;
  const bool annullo = RichiediChiusura();
  // Stricter than the window's own close: the port also stays open while the ECU is being
  // programmed, even if no handler is counted as running.
  if (!annullo && !c_.ProgrammazioneInCorso && timer_.NessunGestoreInCorso()) {
    c_.Comm.ComState = COM_OFFLINE;
    c_.Comm.CloseComPort();
  }
}

void FrmZU315::Scarica() {
  // May be called more than once; only the first call does the work and emits the signal.
  if (scaricata_) return;
  scaricata_ = true;
  Clessidra clessidra;
  ClsComm& p = c_.Comm;
  p.ComState = COM_OFFLINE;
  // The timers stop before the port closes, so no tick can use it in between.
  Timer1->stop();
  Timer2->stop();
  Timer3->stop();
  Passo([&] { p.CloseComPort(); });
  // Set once more so that the link ends offline whatever the closing did to the state, even if it
  // threw halfway.
  p.ComState = COM_OFFLINE;
  Passo([&] { FinestraInit->close(); });
  Passo([&] { fabbrica_.ChiudiFinestre(); });
  hide();
  // Emitted last, when timers, port and the other windows are already down, so whoever listens may
  // end the program.
  emit FinestraChiusa();
}

// ---- menus ---------------------------------------------------------------------------------

void FrmZU315::EseguiFunzione(IdFunzione id) {
  // Starts false, so a function that throws gets the same notice as one the factory does not have.
  bool fatto = false;
  Passo([&] { fatto = fabbrica_.EseguiFunzione(id, *ambiente_); });
  if (!fatto) MostraNonDisponibile(NomiZU740::NomeFunzione(id));
}

void FrmZU315::MostraNonDisponibile(MessaggiFileZU740::IdMessaggioFile nome) {
  Messaggi::Mostra(MessaggiFileZU740::Testo(c_, MessaggiFileZU740::IdMessaggioFile::NonDisponibile,
                                            {MessaggiFileZU740::Testo(c_, nome)}),
                   PulsantiMessaggio::Ok, IconaMessaggio::Informazione);
  // A message box can stay open for any length of time, so the link's send watchdog is loaded
  // afresh as soon as it closes. The other boxes and dialogs of this window do the same.
  c_.Comm.LoadWDogSend();
}

// ---- texts ---------------------------------------------------------------------------------

bool FrmZU315::CaricaTestiDizionario() {
  namespace T = TestiFrmZU315;
  const T::EsitoTesti esito = T::CaricaTestiDizionario(c_.Dizionario, FileConfigurazioneZU740::RILASCIO);
  // A list filled here is no choice of the user's: the pages' handlers queue nothing
  // meanwhile.
  const bool aggiornamento = stato_.AggiornamentoInCorso;
  stato_.AggiornamentoInCorso = true;
  for (const T::Assegnazione& a : esito.Assegnazioni) {
    Passo([&] {
      const QString testo = TestoQt::DaByte(a.Testo);
      switch (a.Tipo) {
        case T::Bersaglio::Titolo: setWindowTitle(testo); return;
        case T::Bersaglio::Scheda:
          // Texts for tabs beyond the existing ones are ignored instead of reaching Qt with a bad
          // index.
          if (a.Indice >= 0 && a.Indice < SstMain->count()) SstMain->setTabText(a.Indice, testo);
          return;
        default: break;
      }
      const QString nome = QString::fromStdString(ControlliZU740::Nome(a.Nome, a.Indice));
      // A text whose control is not in this window is passed over in silence; the rest of the list
      // still goes through.
      QObject* o = findChild<QObject*>(nome);
      if (!o) return;
      if (auto* voce = qobject_cast<QAction*>(o)) {
        if (a.Tipo == T::Bersaglio::Caption || a.Tipo == T::Bersaglio::Vuota) voce->setText(testo);
        return;
      }
      // A QMenu is also a QWidget, so it has to be caught before the widget branch: its text is a
      // title, which setTitle alone changes.
      if (auto* menu = qobject_cast<QMenu*>(o)) {
        if (a.Tipo == T::Bersaglio::Caption || a.Tipo == T::Bersaglio::Vuota) menu->setTitle(testo);
        return;
      }
      auto* w = qobject_cast<QWidget*>(o);
      if (!w) return;
      switch (a.Tipo) {
        case T::Bersaglio::Caption:
        case T::Bersaglio::Vuota: ControlliZU740::ImpostaCaption(*w, a.Testo); break;
        case T::Bersaglio::ToolTip: ControlliZU740::ImpostaToolTip(*w, a.Testo); break;
        // A list is emptied by one assignment and refilled by those that follow, one item each, so
        // the order of the assignments is the order of the items. Clearing also drops the
        // selection.
        case T::Bersaglio::Svuota:
          if (auto* lista = qobject_cast<QComboBox*>(w)) lista->clear();
          break;
        case T::Bersaglio::Elemento:
          if (auto* lista = qobject_cast<QComboBox*>(w)) lista->addItem(testo);
          break;
        default: break;
      }
    });
  }
  stato_.AggiornamentoInCorso = aggiornamento;
  Passo([&] { SstMainSchede->Aggiorna(); });
  // From now on every box carries the title of this language.
  Passo([&] {
    Messaggi::ImpostaTitoloProgramma(c_.Dizionario.Testi[IdTesto::TitoloProgramma] + " - " +
                                     FileConfigurazioneZU740::RILASCIO);
  });
  // Without any dictionary loaded (the start-up never opens the window so) the design
  // captions stay and nothing is said.
  const std::string avviso = T::TestoAvviso(c_.Dizionario, esito);
  if (!avviso.empty() && !c_.Dizionario.TestiDizionario.empty()) {
    Messaggi::Mostra(avviso, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    c_.Comm.LoadWDogSend();
  }
  return esito.Riuscito();
}

// ---- layout overrides -------------------------------------------------------------------------

void FrmZU315::LeggiLablesPrincipale() { ApplicaLables(true); }
void FrmZU315::LeggiLablesBarraStato() { ApplicaLables(false); }

void FrmZU315::ApplicaLables(bool principale) {
  namespace L = FileLables;
  // Every control of the window, menus included, in the order the window made them.
  std::vector<QObject*> oggetti;
  std::vector<L::Controllo> registro;
  for (QObject* o : findChildren<QObject*>()) {
    const QString nome = o->objectName();
    // Unnamed objects cannot be addressed by the file. Of the named ones, widgets (menus among
    // them) and actions stay, while timers and other helpers are left out.
    if (nome.isEmpty() || (!o->isWidgetType() && !qobject_cast<QAction*>(o))) continue;
    L::Controllo c{nome.toStdString(), std::nullopt};
    const qsizetype aperta = nome.indexOf('(');
    if (aperta > 0 && nome.endsWith(')')) {
      bool ok = false;
      // For "TxtStatusBar(1)" the bracket is at 12 and the length is 15, so one character from
      // position 13 is read: index 1 of TxtStatusBar. If the text in brackets is not a number, the
      // full name is kept without an index.
      const int i = nome.mid(aperta + 1, nome.size() - aperta - 2).toInt(&ok);
      if (ok) c = {nome.left(aperta).toStdString(), i};
    }
    // Both vectors grow together, so a position in registro, which is what the parser returns,
    // finds the same object in oggetti. An entry added to one alone would send settings to the
    // wrong control.
    registro.push_back(std::move(c));
    oggetti.push_back(o);
  }
  std::optional<std::string> testo;
  Passo([&] {
    std::string t;
    // The value stays unset when the file cannot be read, which lets the parser tell a file that
    // is not there from one that is empty.
    if (Piattaforma::LeggiFile(c_.CartellaRadice + "\\LNG\\Lables.cfg", t)) testo = std::move(t);
  });
  const L::Letto letto = principale ? L::LeggiLablesPrincipale(testo, registro)
                                    : L::LeggiLablesBarraStato(testo, registro);
  for (const L::Impostazione& i : letto.Impostazioni) {
    Passo([&] {
      // at() throws on a position outside the list, and the step then drops this one setting only.
      QObject* o = oggetti.at(i.Controllo);
      if (auto* voce = qobject_cast<QAction*>(o)) {
        if (i.Proprieta == L::Proprieta::Visible) voce->setVisible(i.Valore != 0);
        return;
      }
      auto* w = qobject_cast<QWidget*>(o);
      if (!w) return;
      // Measured anew for each setting, so a Left that follows a Top keeps the new top. Each case
      // changes one side and repeats the other three.
      const QRect r = Twips::GeometriaTwips(*w);
      const int v = static_cast<int>(i.Valore);
      switch (i.Proprieta) {
        case L::Proprieta::Visible: w->setVisible(i.Valore != 0); break;
        case L::Proprieta::Width: Twips::Posiziona(*w, r.x(), r.y(), v, r.height()); break;
        case L::Proprieta::Height: Twips::Posiziona(*w, r.x(), r.y(), r.width(), v); break;
        case L::Proprieta::Top: Twips::Posiziona(*w, r.x(), v, r.width(), r.height()); break;
        case L::Proprieta::Left: Twips::Posiziona(*w, v, r.y(), r.width(), r.height()); break;
        // 1 is right and 2 is centre; any other value falls to left. Controls other than labels
        // and text boxes keep their alignment.
        case L::Proprieta::Alignment: {
          const Qt::Alignment a = (v == 1   ? Qt::AlignRight
                                   : v == 2 ? Qt::AlignHCenter
                                            : Qt::AlignLeft) |
                                  Qt::AlignVCenter;
          if (auto* l = qobject_cast<QLabel*>(w))
            l->setAlignment(a);
          else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setAlignment(a);
          break;
        }
        case L::Proprieta::BackColor: ControlliZU740::ImpostaColoreSfondo(*w, static_cast<uint32_t>(i.Valore)); break;
        case L::Proprieta::ForeColor: ControlliZU740::ImpostaColoreTesto(*w, static_cast<uint32_t>(i.Valore)); break;
      }
    });
  }
  // The tab settings below belong to the whole window, so the status bar's pass over the same file
  // stops here and does not apply them again.
  if (!principale) return;
  schedePerRiga_ = letto.SchedePerRiga;
  Passo([&] { ImpostaSchedaMappaNascosta(!letto.MappaVisibile); });
  Passo([&] { SstMainSchede->ImpostaPerRiga(schedePerRiga_); });
  Passo([&] {
    // No value means that nothing was said about the button, which then stays as it is.
    if (!letto.CmdViewVisibile) return;
    if (QWidget* w = Controllo("CmdView")) w->setVisible(*letto.CmdViewVisibile);
  });
}

void FrmZU315::MnuLng_Click() {
  // Held through the whole choice, dialogs included, so the window is not taken as idle and closed
  // under it.
  LogicaTimerZU315::Gestore gestore(timer_);
  // A dictionary picked that does not load is said and the choice offered again; a
  // choice closed or cancelled keeps the language.
  for (;;) {
    ModDiz::EsitoScelta scelta = ModDiz::EsitoScelta::NonMostrata;
    bool caricato = false;
    Passo([&] { caricato = ModDiz::CaricaDizionario(c_, true, &scelta); });
    c_.Comm.LoadWDogSend();
    // Four ways on: a loaded dictionary leaves the loop; a choice that was closed returns without
    // a word; a choice that could not be shown gives the error and returns; a picked file that
    // does not load gives the error and asks again.
    if (caricato) break;
    if (scelta == ModDiz::EsitoScelta::Chiusa) return;
    Messaggi::Mostra("ERROR *.diz !", PulsantiMessaggio::Ok, IconaMessaggio::Critico, TestoQt::AByte(windowTitle()));
    c_.Comm.LoadWDogSend();
    if (scelta != ModDiz::EsitoScelta::Scelto) return;
  }
  ModDiz::ApplicaLinguaQt(c_);
  Passo([&] { c_.Orologio.ElaboraMessaggi(0); });
  Passo([&] { CaricaTestiDizionario(); });
  Passo([&] { FinestraInit->CaricaLingua(); });
  Passo([&] { ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont); });
  Passo([&] { ModZU315::IniziaTipoLambda(c_, c_.Dizionario.Testi[IdTesto::TestoDisabilitato]); });
  // The pages refill their option lists in the new language and select the current
  // values in them again.
  Passo([&] { Evento(EventoFinestra::Lingua); });
  Passo([&] {
    // Overwritten even when it holds a text, unlike at the load, because the one there is in the
    // old language.
    if (QWidget* w = Controllo("LblCalMsg"))
      ControlliZU740::ImpostaCaption(*w, c_.Dizionario.Testi[IdTesto::MsgTaraturaAttesa]);
  });
  // The labels that take their text's width fit the new texts.
  Passo([&] { Disponi(); });
}

void FrmZU315::Mnufont_Click() {
  QFontDialog dialogo;
  dialogo.setObjectName("DlgFont");
  dialogo.setOption(QFontDialog::DontUseNativeDialog);
  dialogo.setWindowTitle("Font");
  const int risposta = dialogo.exec();
  c_.Comm.LoadWDogSend();
  if (risposta != QDialog::Accepted) return;
  const std::string nome = TestoQt::AByte(dialogo.selectedFont().family());
  // The dialog offers no character set: the stored one stays.
  if (!ModDiz::SalvaFont(c_, nome, c_.Dizionario.CharsetFont)) return;
  // The font is read back from what was just saved, so the window shows what the next start will
  // load. When saving fails, the routine has already returned and nothing changes.
  Passo([&] { ModDiz::CaricaFont(c_); });
  Passo([&] { ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont); });
}

void FrmZU315::MnuInfoHelp_Click() {
  Passo([&] { c_.Orologio.ElaboraMessaggi(0); });
  MostraNonDisponibile(MessaggiFileZU740::IdMessaggioFile::NomeGuida);
}

void FrmZU315::MnuViewTab_Click(int indice) {
  Passo([&] { c_.Orologio.ElaboraMessaggi(0); });
  // Tested after the pending messages have run, since they may have disabled the entry in the
  // meantime.
  if (indice < 0 || indice >= NUMERO_PAGINE || !MnuViewTab[static_cast<size_t>(indice)]->isEnabled()) return;
  SelezionaPagina(LogicaFrmZU315::PaginaDaMenu(indice));
}

void FrmZU315::ImpostaSpunteDispositivi(int voce) {
  // Called at every status refresh during a port search, so an unchanged entry costs nothing. -1
  // matches no entry and clears all the marks. Callers set voceSpuntata_ to -2, which is no entry
  // either, to force the marks to be written again after Qt has toggled one on a click.
  if (voce == voceSpuntata_) return;
  voceSpuntata_ = voce;
  for (int i = 0; i < LogicaFrmZU315::VOCI_PORTA; ++i) MnuDevCom[static_cast<size_t>(i)]->setChecked(i == voce);
}

void FrmZU315::MnuDevCom_Click(int indice) {
  Passo([&] { c_.Orologio.ElaboraMessaggi(0); });
  // 255 means that no search is on, so choosing a port by hand also ends a search.
  c_.Comm.FlagRicercaCom = 255;
  MnuOffLine->setChecked(false);
  stato_.ModoOffline = false;
  SelezionaCom(indice, indice == 0);
  // Saved after the change, so that the file gets the port now in use.
  Passo([&] { c_.Comm.WriteSetCom("\\BIN\\SetCom.ini"); });
}

void FrmZU315::SelezionaCom(int idCom, bool isUsb) {
  LogicaTimerZU315::Gestore gestore(timer_);
  ClsComm& p = c_.Comm;
  // Unlike Passo, this one reports the error and then goes on: a failed step must not keep the
  // later ones from restarting the timers and enabling the menu again.
  auto passo = [&](auto&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      ModGlobFunct::MostraErrore("elezionaCom_Err", "FrmZU563", false, {1, e.what()});
    } catch (...) {
      ModGlobFunct::MostraErrore("elezionaCom_Err", "FrmZU563", false, {1, "?"});
    }
  };
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Closed for the whole change, so that a second port cannot be chosen while the first is being
  // opened.
  passo([&] { MnuDevice->setEnabled(false); });
  passo([&] {
    voceSpuntata_ = -2;
    ImpostaSpunteDispositivi(isUsb ? 0 : idCom);
  });
  // An exchange in progress finishes first: the wait is one for the line, in which the
  // link's tick alone runs, so that no other exchange starts before the port closes.
  passo([&] {
    // Times are in microseconds: at most 4 seconds, in slices of 1 millisecond. When they run out
    // the port is changed all the same, so a link that never comes free cannot block the choice.
    const double scadenza = c_.Orologio.Microsecondi() + 4000000;
    while (p.ComState != COM_LIBERA && c_.Orologio.Microsecondi() < scadenza) c_.Orologio.AttendiLinea(1000);
  });
  passo([&] {
    // Both stop before the port closes and start again only when the new port and the restart
    // state are set, so the first tick finds a consistent link and opens the new port.
    Timer1->stop();
    Timer2->stop();
  });
  passo([&] { p.CloseComPort(); });
  passo([&] {
    p.UsbCom = isUsb;
    if (!isUsb) p.ImpostaComPort(static_cast<int16_t>(idCom));
  });
  p.ComState = COM_RIAVVIO;
  passo([&] {
    Timer1->start();
    Timer2->start();
  });
  // A port change must not lift the lock of a run that holds the ECU: in that case
  // ImpostaEsclusiva opens the menu when the run ends.
  passo([&] { MnuDevice->setEnabled(c_.EcuInEsclusiva == ContestoSecondaLinea::Esclusiva::Nessuna); });
  QApplication::restoreOverrideCursor();
}

void FrmZU315::MnuOffLine_Click() {
  // Only a request is left here; the link is not cut in the middle of an exchange by the click
  // itself.
  stato_.RichiestaOffline = true;
  // The click has already toggled the action, so a second click would take the mark away; it is
  // set outright instead.
  MnuOffLine->setChecked(true);
  voceSpuntata_ = -2;
  ImpostaSpunteDispositivi(-1);
}

void FrmZU315::MnuSearcCom_Click() {
  ClsComm& p = c_.Comm;
  p.FlagRicercaCom = 0;
  // The stored firmware name belongs to the ECU of the earlier connection and must not be taken
  // for that of the one the search finds.
  p.FirmwareEcu.clear();
  stato_.ModoOffline = false;
  p.ComState = COM_RIAVVIO;
  MnuOffLine->setChecked(false);
  voceSpuntata_ = -2;
  // The mark starts on the USB entry; AggiornaStatoCom then moves it along with the port being
  // tried.
  ImpostaSpunteDispositivi(0);
}

int FrmZU315::PortaDiComSelected() const {
  std::array<bool, LogicaFrmZU315::VOCI_PORTA> spunte{};
  for (size_t i = 0; i < spunte.size(); ++i) spunte[i] = MnuDevCom[i]->isChecked();
  return LogicaFrmZU315::PortaDiComSelected(spunte);
}

// ---- status bar ------------------------------------------------------------------------------

void FrmZU315::AggiornaStatoCom() {
  const ClsComm& p = c_.Comm;
  QLineEdit& stato = *TxtStatusBar[1];
  QLineEdit& avviso = *TxtStatusBar[0];
  const bool senzaRisposta = LogicaFrmZU315::MostraSenzaRisposta(p.ComState, p.SenzaRisposta);
  std::optional<LogicaFrmZU315::ColoriStato> colori = LogicaFrmZU315::ColoriStatoCom(p.ComState);
  // The failure's colours, as "COM WDOG" has them.
  if (senzaRisposta) colori = LogicaFrmZU315::ColoriStatoCom(COM_ERRORE);
  // A state without colours of its own keeps those shown now. Each colour is written only when it
  // differs, because this runs often and restyling a box is costly.
  if (colori) {
    if (colori->Sfondo != sfondoStato_) {
      sfondoStato_ = colori->Sfondo;
      ControlliZU740::ImpostaColoreSfondo(stato, sfondoStato_);
    }
    if (colori->Testo != testoColoreStato_) {
      testoColoreStato_ = colori->Testo;
      ControlliZU740::ImpostaColoreTesto(stato, testoColoreStato_);
    }
  }
  // The text shown now is passed in, so a state without a text of its own can leave it standing.
  const std::string testo = senzaRisposta ? std::string(LogicaFrmZU315::TESTO_SENZA_RISPOSTA)
                                          : LogicaFrmZU315::TestoStatoCom(p.ComState, testoStato_);
  if (testo != testoStato_) {
    testoStato_ = testo;
    stato.setText(QString::fromStdString(testo));
  }

  std::string testoAvviso;
  uint32_t sfondoAvviso = FACCIA_PULSANTE;
  // The colour is taken from the clock, so it changes from one refresh to the next while writes
  // are pending.
  if (LogicaFrmZU315::ScritturePendenti(c_, trasferimenti_.InvioInCorso)) {
    testoAvviso = LogicaFrmZU315::TESTO_AVVISO_SCRITTURE;
    sfondoAvviso = LogicaFrmZU315::ColoreAvvisoScritture(c_.Orologio.Microsecondi());
  }
  // Placed after the pending writes so that the search text wins over theirs; the background is
  // still the one chosen above.
  if (p.FlagRicercaCom != 255) {
    testoAvviso = LogicaFrmZU315::TestoRicerca(p.FlagRicercaCom);
    ImpostaSpunteDispositivi(LogicaFrmZU315::VocePorta(p.UsbCom, p.ComPort()));
  }
  // Compared with the box's own colour: one that the layout overrides file gave it goes
  // back to the button face once nothing is pending.
  if (sfondoAvviso != ControlliZU740::ColoreSfondo(avviso)) {
    sfondoAvviso_ = sfondoAvviso;
    ControlliZU740::ImpostaColoreSfondo(avviso, sfondoAvviso_);
  }
  if (testoAvviso != testoAvviso_) {
    testoAvviso_ = testoAvviso;
    avviso.setText(QString::fromStdString(testoAvviso));
  }
}

void FrmZU315::DisponiBarraStato() {
  const QWidget* centrale = centralWidget();
  const LogicaFrmZU315::GeometriaBarraStato g = LogicaFrmZU315::DisponiBarraStato(
      TwipsDi(frameGeometry().width()), TwipsDi(centrale->width()), TwipsDi(centrale->height()));
  auto metti = [](QWidget& w, const LogicaFrmZU315::Rettangolo& r) {
    Twips::Posiziona(w, r.Left, r.Top, r.Width, r.Height);
  };
  metti(*CmdBarBack, g.CmdBarBack);
  for (size_t i = 0; i < TxtStatusBar.size(); ++i) {
    metti(*TxtStatusBar[i], g.TxtStatusBar[i]);
    // Raised at each layout, so that the background plate never covers the texts.
    TxtStatusBar[i]->raise();
  }
  CmdBarBack->show();
}

void FrmZU315::resizeEvent(QResizeEvent* evento) {
  QMainWindow::resizeEvent(evento);
  Passo([&] { Disponi(); });
}

void FrmZU315::showEvent(QShowEvent* evento) {
  QMainWindow::showEvent(evento);
  // The outer size never goes below the minimum: the frame's own part is taken off.
  Passo([&] {
    // The minimum is given for the outer size while setMinimumSize counts the inside: with a frame
    // 16 pixels wide, an outer minimum of 1000 becomes 984. It is done at show time because the
    // frame is not known before.
    const QSize cornice = frameGeometry().size() - geometry().size();
    setMinimumSize(Twips::InPixel(DisposizioneFrmZU315::LARGHEZZA_MINIMA) - cornice.width(),
                   Twips::InPixel(DisposizioneFrmZU315::ALTEZZA_MINIMA) - cornice.height());
  });
  Passo([&] { Disponi(); });
}

void FrmZU315::Disponi() {
  namespace D = DisposizioneFrmZU315;
  // A minimised window has no useful size; laying it out would squeeze every control.
  if (isMinimized()) return;
  // The outer size never stays below the minimum, whatever shrank the window (a window
  // manager that ignores the size hints, or none at all, even while maximised); only a
  // maximised window on a screen too small for the minimum keeps the screen's size.
  Passo([&] {
    if (isFullScreen()) return;
    const QRect esterno = frameGeometry();
    const auto [w, h] = D::DimensioneMinima(TwipsDi(esterno.width()), TwipsDi(esterno.height()));
    // Also what ends the recursion: the resize below brings a resizeEvent, which calls Disponi
    // again, and that inner call returns here once the size is enough.
    if (w == TwipsDi(esterno.width()) && h == TwipsDi(esterno.height())) return;
    const QSize cornice = esterno.size() - size();
    const QSize minima(Twips::InPixel(w) - cornice.width(), Twips::InPixel(h) - cornice.height());
    if (isMaximized()) {
      const QScreen* schermo = screen();
      const QSize area = schermo ? schermo->availableGeometry().size() : QSize();
      if (area.width() < Twips::InPixel(w) || area.height() < Twips::InPixel(h)) return;
    }
    resize(minima);
  });
  const QWidget* centrale = centralWidget();
  D::Finestra f;
  // W and H are the outer size, SW and SH the inner one, all in twips; the layouts need both.
  f.W = TwipsDi(frameGeometry().width());
  f.H = TwipsDi(frameGeometry().height());
  f.SW = TwipsDi(centrale->width());
  f.SH = TwipsDi(centrale->height());
  f.Pagina = static_cast<int>(PaginaCorrente());
  // The layouts place a page's own controls from the tab control's top left corner,
  // the tab rows included; a page lies under the rows.
  const QPoint pagina = SstMain->currentWidget() ? SstMain->currentWidget()->mapTo(centrale, QPoint(0, 0)) : QPoint();
  // The distance from the tab control's corner, rows included, to the page's own corner. With the
  // page 2 pixels inside the tab widget and rows 40 pixels high it is 42 pixels down, or 630 twips
  // at 15 to a pixel. The plan's reader adds it and the loop that applies the plan takes it off.
  const QPoint scarto(TwipsDi(pagina.x() - SstMain->x()),
                      TwipsDi(pagina.y() - SstMain->y() + SstMainSchede->Altezza()));
  D::Piano p([this, scarto](std::string_view nome, int indice) -> std::optional<D::Rettangolo> {
    const QWidget* w = Controllo(nome, indice);
    if (!w) return std::nullopt;
    const QRect r = Twips::GeometriaTwips(*w);
    // The tab control with its rows; a page's control in the tab control's corner.
    if (w == SstMain) {
      const QRect schede = Twips::GeometriaTwips(*SstMainSchede);
      // Rows and pages are separate widgets, but the layouts know them as one control: the
      // rectangle starts at the rows and has their height added. The end of this method splits it
      // again.
      return D::Rettangolo{r.x(), schede.y(), r.width(), r.height() + TwipsDi(SstMainSchede->Altezza())};
    }
    if (w->parentWidget() && w->parentWidget() == SstMain->currentWidget())
      return D::Rettangolo{r.x() + scarto.x(), r.y() + scarto.y(), r.width(), r.height()};
    return D::Rettangolo{r.x(), r.y(), r.width(), r.height()};
  });
  Passo([&] { DisponiBarraStato(); });
  // Comes before the strip and the page layouts, which start from the places it puts in the plan
  // for the strip and the tab control.
  D::DisponiForm(p, f, AltezzaSstMain, LarghezzaBarraPasso);
  // The strip's contents to its new width.
  Passo([&] {
    constexpr std::nullopt_t _ = std::nullopt;
    const GeometriaFrameParametri g = TrasferimentiParametri::DisponiFrameParametri(p.Di("FrmParametri").Width, f.W);
    auto t = [](double v) { return static_cast<int>(std::lround(v)); };
    p.Metti("ImgLogoS", t(g.ImgLogoSLeft), _, _, _);
    p.Metti("ShpLevelS", t(g.ShpLevelSLeft), _, _, _);
    p.Metti("ShpCalComm", t(g.ShpCalCommLeft), _, _, _);
    const char* caselle[] = {"TxtRpm",    "TxtPressure", "TxtInjTimePet", "TxtInjTimeGas",
                             "TxtTmpVap", "TxtTmpGas",   "TxtLambda"};
    const char* etichette[] = {"LblCalRpm",     "LblCalVacuum",  "LblCalInjTp", "LblCalInjTg",
                               "LblCalTempVap", "LblCalTempGas", "LblCalLambda"};
    // All seven boxes line up on the top of the first. Element 1 of each array is the one in the
    // strip; element 0 of TxtInjTimePet is the one CheckTab focuses on the general page.
    const int top = p.Di("TxtRpm", 1).Top;
    for (size_t k = 0; k < 7; ++k) {
      p.Metti(caselle[k], 1, t(g.BoxLeft[k]), top, t(g.LarghezzaBox), _);
      p.Carattere(caselle[k], 1, g.FontBox);
      p.Metti(etichette[k], D::NESSUN_INDICE, t(g.EtichettaLeft[k]), _, t(g.LarghezzaEtichetta), _);
      p.Carattere(etichette[k], D::NESSUN_INDICE, g.FontEtichette);
    }
  });
  // A working copy, passed to the configuration layout together with the sizes. Its final value is
  // stored and applied at the end for that page alone; on the others the strip stays as
  // DisponiPagine set it.
  bool striscia = striscia_;
  switch (PaginaCorrente()) {
    case IdPagina::Generale:
      // Laid out on the form design's two panels; a page without them keeps its own
      // places.
      if (Controllo("ShpPrincipeSx") && Controllo("ShpPrincipeDx")) D::DisponiPaginaGenerale(p, f);
      break;
    case IdPagina::Taratura: {
      const D::Rettangolo sst = p.Di("SstMain");
      D::DisponiPaginaTaratura(p, sst.Width, sst.Height, LarghezzaBarraPasso);
      break;
    }
    case IdPagina::Configurazione:
      // The group titles and the two labels hung on their lists take their text's width.
      for (const char* nome : {"LblFrmSwitch", "LblFrmTyp", "LblFrmRPM", "LblFrmSensor", "LblFrmOption",
                               "LblSwtchLambda", "LblAbilTemp"}) {
        Passo([&] {
          // Resized directly and before the layout runs, because the plan reads the present widths
          // when it places what stands next to these labels.
          if (auto* l = qobject_cast<QLabel*>(Controllo(nome))) l->resize(l->sizeHint().width(), l->height());
        });
      }
      D::DisponiPaginaConfigurazione(p, f, AltezzaSstMain, striscia);
      break;
    default: break;
  }
  std::vector<QLabel*> conCarattere;
  for (const D::Posto& posto : p.Posti()) {
    Passo([&] {
      QWidget* w = Controllo(posto.Nome, posto.Indice);
      if (!w) return;
      // A control in a container that a layout manager arranges keeps its place there.
      if (const QWidget* contenitore = w->parentWidget(); contenitore && contenitore->layout()) return;
      const bool diPagina = w->parentWidget() == SstMain->currentWidget();
      // An entry with a font size carries only that, so it returns before any geometry. Labels are
      // remembered, since whether their text fits can be judged only once every width is final.
      if (posto.PuntiCarattere) {
        QFont carattere = w->font();
        carattere.setPointSizeF(*posto.PuntiCarattere);
        w->setFont(carattere);
        if (auto* l = qobject_cast<QLabel*>(w)) conCarattere.push_back(l);
        return;
      }
      const QRect r = Twips::GeometriaTwips(*w);
      const int larghezza = posto.Width.value_or(r.width());
      const int altezza = posto.Height.value_or(r.height());
      if (larghezza < 0 || altezza < 0) return;  // a step that does not fit is skipped
      // The page offset is taken off planned values only. A planned 700 with an offset of 30 goes
      // to 700 - 30 = 670 in the page, while a side that was not planned is read from the widget,
      // already in the page's own coordinates.
      const int left = posto.Left ? *posto.Left - (diPagina ? scarto.x() : 0) : r.x();
      const int top = posto.Top ? *posto.Top - (diPagina ? scarto.y() : 0) : r.y();
      Twips::Posiziona(*w, left, top, larghezza, altezza);
    });
  }
  // A caption that its size step's font would cut (a narrow window with the large
  // fonts) takes the largest size at which it fits.
  for (QLabel* l : conCarattere) Passo([&] { RiduciFinoAEntrare(*l); });
  Passo([&] {
    if (QWidget* msg = Controllo("LblCalMsg")) {
      if (auto* l = qobject_cast<QFrame*>(msg)) l->setFrameShape(QFrame::NoFrame);
    }
  });
  // The tab rows take the top of the tab control's place, the pages the rest.
  Passo([&] {
    // At this point the widget still has the whole place. With 600 pixels and rows of 40, the rows
    // take the first 40 and the pages 560; a place shorter than the rows leaves the pages a height
    // of 0, not a negative one.
    const QRect sst = SstMain->geometry();
    const int righe = SstMainSchede->Altezza();
    SstMainSchede->setGeometry(sst.x(), sst.y(), sst.width(), righe);
    SstMain->setGeometry(sst.x(), sst.y() + righe, sst.width(), std::max(0, sst.height() - righe));
    SstMainSchede->raise();
  });
  if (PaginaCorrente() == IdPagina::Configurazione) {
    striscia_ = striscia;
    FrmParametri->setVisible(striscia);
    CmdParametri->setVisible(striscia);
  }
  // Sent to the back so that it stays behind the strip it frames.
  CmdParametri->lower();
}

void FrmZU315::DisponiPagine(bool conStriscia) {
  striscia_ = conStriscia;
  FrmParametri->setVisible(conStriscia);
  CmdParametri->setVisible(conStriscia);
  Disponi();
}

void FrmZU315::LampeggiaTastoPlay() {
  QWidget* play = Controllo("CmdPlay");
  if (!play) return;
  const uint32_t attuale = ControlliZU740::ColoreSfondo(*play);
  // The next colour depends on the button's tag and its present colour, so the control itself
  // holds the blink's state. Nothing is written when the colour stays the same.
  const uint32_t nuovo = LogicaFrmZU315::LampeggiaTastoPlay(ControlliZU740::Tag(*play), attuale);
  if (nuovo != attuale) ControlliZU740::ImpostaColoreSfondo(*play, nuovo);
}

void FrmZU315::LampeggiaCmdDownMap() {
  QWidget* invio = Controllo("CmdDownMap");
  if (!invio) return;
  const uint32_t attuale = ControlliZU740::ColoreSfondo(*invio);
  const uint32_t nuovo = LogicaFrmZU315::LampeggiaCmdDownMap(ControlliZU740::Tag(*invio), attuale);
  if (nuovo != attuale) ControlliZU740::ImpostaColoreSfondo(*invio, nuovo);
}

// ---- pages ---------------------------------------------------------------------------------

IdPagina FrmZU315::PaginaCorrente() const { return static_cast<IdPagina>(SstMain->currentIndex()); }

bool FrmZU315::RipetizioneModAttiva() const {
  const PaginaZU740* p = Pagina(IdPagina::Modellazione);
  return p && p->RipetizioneAttiva();
}

void FrmZU315::SelezionaPagina(IdPagina pagina) {
  // Keeps the currentChanged handler quiet while the index moves. CheckTab is then called
  // directly, which also opens the page anew when it was already the current one and Qt would send
  // no signal. The flag must be down by then, or CheckTab would return at once.
  checkTabInCorso_ = true;
  SstMain->setCurrentIndex(static_cast<int>(pagina));
  checkTabInCorso_ = false;
  CheckTab();
}

void FrmZU315::SstMain_Click() {
  // No other tab can be chosen while this one opens. The step catches what CheckTab throws, so the
  // tabs are always enabled again.
  SstMain->setEnabled(false);
  Passo([&] { CheckTab(); });
  SstMain->setEnabled(true);
}

void FrmZU315::ImpostaSchedaMappaNascosta(bool nascosta) {
  const int mappa = static_cast<int>(IdPagina::Mappa);
  // The tab is hidden, not removed, so the other pages keep their indexes. Disabling the menu
  // entry also silences its shortcut, F7, which would otherwise still open the page.
  SstMain->setTabVisible(mappa, !nascosta);
  SstMainSchede->Aggiorna();
  MnuViewTab[static_cast<size_t>(LogicaFrmZU315::MenuDaPagina(IdPagina::Mappa))]->setEnabled(!nascosta);
  if (nascosta && SstMain->currentIndex() == mappa) SelezionaPagina(IdPagina::Generale);
}

void FrmZU315::CheckTab() {
  // Opening a page may run other code that changes the tab or calls this again; the inner call
  // returns here and the outer one finishes its page.
  if (checkTabInCorso_) return;
  checkTabInCorso_ = true;
  LogicaTimerZU315::Gestore gestore(timer_);
  Clessidra clessidra;
  const IdPagina pagina = PaginaCorrente();
  PaginaZU740* p = Pagina(pagina);
  auto fuoco = [&](const char* nome, int indice) {
    if (QWidget* w = Controllo(nome, indice)) w->setFocus();
  };
  auto mostra = [&] { p->Evento(EventoFinestra::Mostra, true); };
  switch (pagina) {
    case IdPagina::Taratura:
      Passo([&] { fuoco("CmdCalStart", NESSUN_INDICE); });
      Passo([&] { DisponiPagine(true); });
      Passo(mostra);
      break;
    case IdPagina::Modellazione: {
      Passo([&] { fuoco("TxtXPos", 0); });
      // The strip and the layout come before the page is told it is shown, so it draws at its
      // final size.
      Passo([&] { DisponiPagine(true); });
      Passo([&] { ImpostaVisibile("FrmPrincipe", NESSUN_INDICE, false); });
      Passo(mostra);
      // During a calibration the table is being worked on by the run, so it is neither read again
      // nor plotted from here.
      if (stato_.Taratura.Stato == TARA_RIPOSO) {
        Clessidra attesa;
        Passo([&] {
          // Leaves this step only: offline, the table is not read and the line not drawn again,
          // but the steps after it still plot the points.
          if (c_.Comm.ComState == COM_OFFLINE) return;
          if (c_.Richieste.Ganci.LeggiTabellaCorrezione) c_.Richieste.Ganci.LeggiTabellaCorrezione(c_);
          Evento(EventoFinestra::DisegnaRettaMod);
        });
        Passo([&] { Evento(EventoFinestra::PlottaMatricePuntiModCinema); });
        Passo([&] { Evento(EventoFinestra::AggiornaStatoPuntoMod); });
        Passo([&] { Evento(EventoFinestra::DeselezionaPuntiMod); });
      }
      // The lock of the dynamic map (its frames white and disabled under the notices
      // that the map page is in charge) is the page's, shown as it opens: the page
      // knows when the installer has suspended adaptivity and takes the notices down.
      break;
    }
    case IdPagina::Mappa:
      Passo([&] { DisponiPagine(true); });
      Passo(mostra);
      break;
    case IdPagina::Generale:
      Passo([&] { fuoco("TxtInjTimePet", 0); });
      Passo([&] { DisponiPagine(false); });
      Passo(mostra);
      Passo([&] { ImpostaVisibile("FrmPrincipe", NESSUN_INDICE, true); });
      break;
    case IdPagina::Configurazione:
      Passo([&] { AggiornaObjBlock03(); });
      Passo([&] { Disponi(); });
      Passo(mostra);
      Passo([&] { fuoco("CmdTpyGLS", NESSUN_INDICE); });
      break;
  }
  checkTabInCorso_ = false;
}

void FrmZU315::Evento(EventoFinestra evento) {
  // Fixed before the loop, so every page is judged against the same current page even if a handler
  // changes the tab. Each page has its own step: one that throws does not keep the event from the
  // next.
  const IdPagina corrente = PaginaCorrente();
  for (size_t i = 0; i < pagine_.size(); ++i) {
    PaginaZU740* p = pagine_[i];
    Passo([&] { p->Evento(evento, static_cast<IdPagina>(i) == corrente); });
  }
}

void FrmZU315::Form_KeyUp(int tasto, Qt::KeyboardModifiers m) {
  // Passed apart from the other three, so that a combination with the system key or AltGr can be
  // told from the plain chord.
  const bool altri = (m & (Qt::MetaModifier | Qt::GroupSwitchModifier)) != 0;
  switch (LogicaFrmZU315::AccordoTasto(tasto, (m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
                                       (m & Qt::AltModifier) != 0, altri)) {
    case LogicaFrmZU315::Accordo::ControlliNascosti: {
      stato_.MostraControlliNascosti = !stato_.MostraControlliNascosti;
      Passo([&] { c_.Orologio.Attendi(1000); });
      // Read again after the wait, which may have let another chord through and toggled the flag
      // once more; the controls then follow the latest state.
      const bool v = stato_.MostraControlliNascosti;
      for (const ControlloNascosto& n : CONTROLLI_NASCOSTI) Passo([&] { ImpostaVisibile(n.Nome, n.Indice, v); });
      Passo([&] { ImpostaVisibile("CmdMaxPower", NESSUN_INDICE, !v); });
      Evento(EventoFinestra::ControlliNascosti);
      break;
    }
    case LogicaFrmZU315::Accordo::Esperto:
      // isVisibleTo gives the button's own setting even while its page is not the one shown.
      // isVisible would be false there, and the chord could then only show the button and never
      // hide it.
      if (QWidget* w = Controllo("CmdExpert")) w->setVisible(!w->isVisibleTo(w->parentWidget()));
      break;
    case LogicaFrmZU315::Accordo::Visualizzatore:
      if (QWidget* w = Controllo("CmdView")) w->setVisible(!w->isVisibleTo(w->parentWidget()));
      break;
    case LogicaFrmZU315::Accordo::Nessuno: break;
  }
  // Done after each key release, chord or not, so that visibility also follows what was just
  // typed.
  Passo([&] { AggiornaVisibilitaControlli(); });
}

bool FrmZU315::eventFilter(QObject* oggetto, QEvent* evento) {
  // A key released anywhere in the window, once: a release that no widget takes
  // travels up to the window, passing here at every parent.
  if (evento->type() == QEvent::KeyRelease && !scaricata_) {
    auto* w = qobject_cast<QWidget*>(oggetto);
    auto* k = static_cast<QKeyEvent*>(evento);
    // The same event object offered to an ancestor of the last receiver is a release on its way
    // up. A release in a text box acts there; when its page gets the same event, the test is true
    // and the chord is not run twice. The receiver is compared as well because a new event may
    // reuse an old address.
    const bool salita =
        k == ultimoTasto_ && ultimoRicevente_ && w && w != ultimoRicevente_ && w->isAncestorOf(ultimoRicevente_);
    if (w && w->window() == this) {
      ultimoTasto_ = k;
      ultimoRicevente_ = w;
      if (!salita && !k->isAutoRepeat()) Form_KeyUp(k->key(), k->modifiers());
    }
  }
  // The event is only watched: it goes on to its widget in every case.
  return QMainWindow::eventFilter(oggetto, evento);
}

void FrmZU315::SstMain_DragDrop(uint8_t tipo, double x, double y) {
  DatiZU315& d = c_.Dati;
  auto inTwips = [&](QWidget& w) {
    const QPoint p = w.mapTo(SstMain, QPoint(0, 0));
    return QRect(TwipsDi(p.x()), TwipsDi(p.y()), TwipsDi(w.width()), TwipsDi(w.height()));
  };
  auto riga = [&](double& top, double& altezza) {
    auto* griglia = qobject_cast<QTableView*>(Controllo("GrdMapSample"));
    // The height is measured on row 1, so the grid needs at least two rows. Without a grid, a
    // model or a positive height the drop is ignored and no edit is made.
    if (!griglia || griglia->model() == nullptr || griglia->model()->rowCount() < 2) return false;
    top = inTwips(*griglia).y();
    altezza = TwipsDi(griglia->rowHeight(1));
    return altezza > 0;
  };
  // A marker's place in the tab control's twips, on its own parent.
  auto origine = [&](QWidget& w) { return w.parentWidget()->mapTo(SstMain, QPoint(0, 0)); };
  auto sposta = [&](const char* nome, int top) {
    if (QWidget* w = Controllo(nome)) w->move(w->x(), Twips::InPixel(top) - origine(*w).y());
  };
  Passo([&] {
    double top = 0, altezza = 0;
    switch (tipo) {
      case 1: {
        if (!riga(top, altezza)) return;
        const int r = LogicaFrmZU315::RigaSogliaBassa(y, top, altezza);
        sposta("ImgSoglia", static_cast<int>(top + altezza * (r + 1)));
        // The row goes into the high four bits and the low four are kept from the block as held:
        // row 3 over a held 0x25 gives 0x35. The marker goes to the lower edge of that row, at top
        // + 4 heights.
        d.ModificheBlocco3.TempoAttesa = (r * 16) | (d.Blocco3.TempoAttesa & 0x0F);
        // The edit waits in ModificheBlocco3 and is not written here; the delay counter is started
        // instead.
        c_.Richieste.RitardoScritturaBlocco3 = 1;
        break;
      }
      case 2: {
        QWidget* scala = Controllo("ImgTarget");
        QWidget* segno = Controllo("ImgTargetVal");
        if (!scala || !segno) return;
        const double passo = ModGlobFunct::ConvertiTestoInNumero(ControlliZU740::Tag(*scala));
        // Written this way round so that it also refuses a value that is not a number, besides
        // zero and negatives.
        if (!(passo > 0)) return;
        const QRect s = inTwips(*scala);
        const int n = LogicaFrmZU315::PassoTarget(x, s.x(), passo);
        // Half the marker's width is taken off to centre it on the step. With a step of 120, n =
        // 12, a scale starting at 600 and a marker 150 wide, the left edge is 1440 + 600 - 75 =
        // 1965.
        const double left = passo * n + s.x() - TwipsDi(segno->width()) / 2.0;
        segno->move(Twips::InPixel(static_cast<int>(left)) - origine(*segno).x(), segno->y());
        // Step 10 is the zero of the scale: step 12 is stored as 2 and step 7 as -3.
        d.ModificheBlocco3.Target = n - 10;
        c_.Richieste.RitardoScritturaBlocco3 = 1;
        break;
      }
      case 3: {
        if (!riga(top, altezza)) return;
        int bassa = 0;
        // The low threshold, kept in its marker's tag, is passed on as the bound for the high one.
        // Without that marker the bound is 0.
        if (QWidget* soglia = Controllo("ImgSoglia"))
          bassa = static_cast<int>(ModGlobFunct::ConvertiTestoInNumero(ControlliZU740::Tag(*soglia)));
        const int r = LogicaFrmZU315::RigaSogliaAlta(y, top, altezza, bassa);
        sposta("ImgSogliaH", static_cast<int>(top + altezza * (r + 1)));
        // Packed as in case 1: row 5 over a held 0x02 gives 0x52, and the low four bits of the
        // held value survive.
        d.ModificheBlocco3.TipoSondaLambda = static_cast<int16_t>((r * 16) | (d.Blocco3.TipoSondaLambda & 0x0F));
        c_.Richieste.RitardoScritturaBlocco3 = 1;
        break;
      }
      default: break;
    }
  });
}

bool FrmZU315::CmdCalStart_Click() {
  LogicaTimerZU315::Gestore gestore(timer_);
  RecStatoTaratura& t = stato_.Taratura;
  // Not while a configuration goes to the ECU or waits for another try: the run would
  // drop it half sent. The page's message says why (no box: the click may come inside
  // the send's own waits).
  if (t.Stato == TARA_RIPOSO && (trasferimenti_.InvioInCorso || !trasferimenti_.FileConfigurazioneInAttesa().empty())) {
    Passo([&] {
      if (QWidget* w = Controllo("LblCalMsg"))
        ControlliZU740::ImpostaCaption(
            *w, MessaggiFileZU740::Testo(c_, MessaggiFileZU740::IdMessaggioFile::TaraturaDuranteInvio));
    });
    // The click counts as handled. False is kept for an apply that did not succeed.
    return true;
  }
  switch (LogicaFrmZU315::CmdCalStart(t)) {
    case LogicaFrmZU315::AzioneSi::Avvia:
      // The ECU is taken before the profiles load and before Timer3 starts, so that requests from
      // the pages are already dropped when the first calibration step comes.
      ImpostaEsclusiva(ContestoSecondaLinea::Esclusiva::Taratura);
      Passo([&] {
        if (taratura_) taratura_->CaricaProfili(c_.Dati.Blocco3.OpzioniBlocco3 & 0x01);
      });
      Timer3->start();
      return true;
    case LogicaFrmZU315::AzioneSi::Applica: {
      if (!taratura_) return Applica();
      Clessidra clessidra;
      bool applicata = false;
      Passo([&] { applicata = taratura_->Applica(); });
      return applicata;
    }
    default: return true;
  }
}

void FrmZU315::CmdCalCancel_Click() { LogicaFrmZU315::CmdCalCancel(stato_.Taratura); }

void FrmZU315::ImpostaEsclusiva(ContestoSecondaLinea::Esclusiva esclusiva) {
  const ContestoSecondaLinea::Esclusiva prima = c_.EcuInEsclusiva;
  const bool impegnata = esclusiva != ContestoSecondaLinea::Esclusiva::Nessuna;
  // Compares busy with free, not the two values: going from calibration to update leaves the
  // controls as they are, since they are already locked.
  const bool cambiata = impegnata != (c_.EcuInEsclusiva != ContestoSecondaLinea::Esclusiva::Nessuna);
  // Whatever the pages had asked for goes neither now nor after the run: dropped as the
  // run takes the ECU and once more as it gives it back.
  if (impegnata) c_.EcuInEsclusiva = esclusiva;
  Passo([&] {
    ModZU315::ScartaRichiesteDuranteEsclusiva(c_);
    // Reached with no owner only when there was none before either: then the transfers are left
    // alone.
    if (c_.EcuInEsclusiva == ContestoSecondaLinea::Esclusiva::Nessuna) return;
    trasferimenti_.TogliConfigurazioneInAttesa();
    trasferimenti_.InvioInCorso = false;
  });
  c_.EcuInEsclusiva = esclusiva;
  // The update the firmware check wanted during the calibration: the check runs again
  // at the next 14 ms tick, as About's "Update firmware" asks it, and opens it there
  // if it still wants it. Not when the program is ending.
  if (prima == ContestoSecondaLinea::Esclusiva::Taratura && !impegnata && aggiornamentoRimandato_) {
    aggiornamentoRimandato_ = false;
    if (!stato_.RichiestaChiusura && !c_.VerificaFirmware.RichiestaChiusura && !c_.FineInCorso) {
      if (aggiornamentoRichiestoRimandato_) c_.VerificaFirmware.AggiornamentoFwRichiesto = true;
      // Clearing this makes the firmware check run again.
      c_.Richieste.EcuVerificata = false;
    }
  }
  if (!cambiata) return;
  // The controls show the blocks as held again, not an edit that was dropped.
  Passo([&] { AggiornaObjBlock03(); });
  MnuFileLoadConf->setEnabled(!impegnata);
  // A file saved meanwhile would hold the run's passing state (slave mode, the
  // calibration bit, a table half corrected), not the car's configuration.
  MnuFileSaveConf->setEnabled(!impegnata);
  // Another port, a search or offline would cut the run's line.
  MnuDevice->setEnabled(!impegnata);
  for (QAction* a : MnuDevice->actions()) a->setEnabled(!impegnata);
  // The calibration and general pages are left out and stay usable during the run.
  for (IdPagina id : {IdPagina::Modellazione, IdPagina::Mappa, IdPagina::Configurazione})
    if (PaginaZU740* p = Pagina(id)) p->setEnabled(!impegnata);
  Evento(EventoFinestra::Esclusiva);
  Passo([&] { fabbrica_.ImpostaEsclusiva(impegnata); });
}

bool FrmZU315::Applica() {
  DatiZU315& d = c_.Dati;
  const GanciTabelle& g = c_.Richieste.Ganci;
  bool scritto = false;
  {
    Clessidra clessidra;
    // The finished calibration starts from clean gas and corrected samples.
    Passo([&] {
      if (g.CancellaCampioniGas) g.CancellaCampioniGas(c_);
    });
    // PreparaApplicazione changes the held block before it is written. If the write fails this
    // copy is put back, so the tool does not show values the ECU never took.
    const RecBlocco2 copia = d.Blocco2;
    LogicaFrmZU315::PreparaApplicazione(d.Blocco2, d.ModificheBlocco2);
    // Written at once (block 2 encoded with the edits merged), not through the
    // request flags.
    Passo([&] { scritto = ModZU315::RichiediScritturaBlocco(c_, 2); });
    if (!scritto) {
      d.Blocco2 = copia;
      return false;
    }
    // Microseconds: 4 seconds pass after the write before the calibration is declared idle.
    Passo([&] { c_.Orologio.Attendi(4000000); });
  }
  stato_.Taratura.Stato = TARA_RIPOSO;
  return true;
}

// ---- the timers' view ----------------------------------------------------------------------

void FrmZU315::ElaboraMsgCom() { FinestraInit->ElaboraMsgCom(); }

bool FrmZU315::AttesaNascostaFerma() const { return FinestraInit->NascostaFerma(); }

void FrmZU315::VerificaVersioneFirmware() {
  LogicaFirmwareSecondaLinea::VerificaVersioneFirmware(
      c_, LogicaFirmwareSecondaLinea::TestiDaDizionario(c_.Dizionario.TestiDizionario), *this);
  // The check can ask for the program to close; the request then takes the same way as the user's,
  // calibration abort included.
  if (c_.VerificaFirmware.RichiestaChiusura) RichiediChiusura();
}

void FrmZU315::MostraAggiornamento() {
  // The update would program the ECU and send it a configuration in the middle of the
  // run, whose end would then write its saved copies over them.
  if (c_.EcuInEsclusiva == ContestoSecondaLinea::Esclusiva::Taratura) {
    aggiornamentoRimandato_ = true;
    // Asked for (About, an update cut short), not offered for an ECU older than the
    // image: the check that opens it after the run must be asked again.
    aggiornamentoRichiestoRimandato_ = !c_.Richieste.EcuVerificata;
    return;
  }
  aggiornamentoRimandato_ = false;
  unsetCursor();
  // The 14 ms step stays off while the update window is open. AvviaTimer2 starts it again, unless
  // the window was unloaded in the meantime.
  Timer2->stop();
  Passo([&] { ambiente_->ApriFinestra(IdFinestra::FrmUpdate); });
  AvviaTimer2();
}

void FrmZU315::AggiornaObjBlock03() {
  // Filling the controls fires their change handlers; the flag tells these that it is not an edit
  // of the user's. Evento lets no page's exception out, so the flag always comes down again.
  stato_.AggiornamentoInCorso = true;
  Evento(EventoFinestra::AggiornaBlocco3);
  c_.Dati.Blocco3Cambiato = false;
  stato_.AggiornamentoInCorso = false;
}

void FrmZU315::AggiornaVisibilitaControlli() { trasferimenti_.AggiornaVisibilitaControlli(); }

bool FrmZU315::FileParametriInvia(const std::string& percorso) {
  // True means that the file is finished with, either because the call gave -1 or because the file
  // itself was refused. Any other result gives false.
  return trasferimenti_.FileParametriInvia(percorso) == -1 || trasferimenti_.UltimoFileRifiutato();
}

void FrmZU315::CaricaCampioniDaFile(const std::string& percorso) { ModZU315::CaricaCampioniDaFile(c_, percorso); }

void FrmZU315::SegnalaLimitiAlfaOffset() { trasferimenti_.SegnalaLimitiAlfaOffset(); }

void FrmZU315::AbilitaComboConfigurazione() {
  auto abilita = [&](const char* nome, bool si) {
    QWidget* w = Controllo(nome);
    // The helper answers whether it changed something; a control that is missing or already right
    // gives false.
    if (!w || w->isEnabled() == si) return false;
    w->setEnabled(si);
    return true;
  };
  abilita("CmbSwtchCilindri", c_.Dati.Blocco2.CarburanteRichiesto == 0);
  // Block 7's controls also wait for the block itself.
  const bool blocco7 = c_.Dati.Blocco7Supportato && LogicaConfigurazione::Blocco7Letto(c_);
  // The second list follows the first and is touched only when the first has just changed, so the
  // two must not be enabled separately elsewhere.
  if (abilita("CmbAbilTemp", blocco7)) abilita("CmbTipoSequenza", blocco7);
}

bool FrmZU315::EseguiStatoTaratura(uint8_t stato) {
  if (taratura_) {
    const bool eseguito = taratura_->EseguiStato(stato);
    // Going idle closes the calibration: its tick stops, the ECU is the pages' again.
    if (eseguito && stato == TARA_RIPOSO) {
      Timer3->stop();
      ImpostaEsclusiva(ContestoSecondaLinea::Esclusiva::Nessuna);
    }
    return eseguito;
  }
  // Without the guided calibration only going idle is known: the timer stops.
  switch (stato) {
    case TARA_RIPOSO:
      Timer3->stop();
      ImpostaEsclusiva(ContestoSecondaLinea::Esclusiva::Nessuna);
      return true;
    // There is nothing to undo without the guided calibration, so an abort goes straight to idle;
    // the idle state then stops the timer and frees the ECU.
    case TARA_ANNULLA: stato_.Taratura.Stato = TARA_RIPOSO; return true;
    default: return false;
  }
}

void FrmZU315::MostraValoriTaratura() {
  const auto testi = LogicaFrmZU315::TestiValoriTaratura(stato_.Taratura, c_.SeparatoreDecimale);
  for (size_t i = 0; i < testi.size(); ++i) {
    // An unset text leaves its label as it is, and an equal one is not written again.
    if (!testi[i]) continue;
    if (QWidget* w = Controllo("LblVarTaraVal", static_cast<int>(i))) {
      if (ControlliZU740::Caption(*w) != *testi[i]) ControlliZU740::ImpostaCaption(*w, *testi[i]);
    }
  }
}

void FrmZU315::RileggiMem1() { trasferimenti_.RileggiMem1(); }
void FrmZU315::RileggiMem2() { trasferimenti_.RileggiMem2(); }

// ---- the layer's view ------------------------------------------------------------------------

void FrmZU315::ImpostaCaption(const std::string& caption) { setWindowTitle(TestoQt::DaByte(caption)); }
void FrmZU315::FermaTimer2() { Timer2->stop(); }
void FrmZU315::AvviaTimer2() {
  // After Scarica the timer must stay stopped, even if a window that paused it closes late and
  // asks for it again.
  if (!scaricata_) Timer2->start();
}

QWidget* FrmZU315::Controllo(std::string_view nome, int indice) const {
  // The search changes nothing in the window; the cast is there because callers get a control they
  // may modify. The result is null when there is no such control.
  return ControlliZU740::Trova(*const_cast<FrmZU315*>(this), nome, indice);
}

void FrmZU315::ImpostaVisibile(std::string_view controllo, int indice, bool visibile) {
  if (indice == OGNI_ELEMENTO) {
    const QList<QWidget*> elementi = ControlliZU740::Elementi(*this, controllo);
    for (QWidget* w : elementi) w->setVisible(visibile);
    // A control that is not an array is its own only element.
    if (!elementi.isEmpty()) return;
    indice = NESSUN_INDICE;
  }
  if (QWidget* w = Controllo(controllo, indice)) w->setVisible(visibile);
}

void FrmZU315::ImpostaTag(std::string_view controllo, const std::string& tag) {
  if (QWidget* w = Controllo(controllo)) ControlliZU740::ImpostaTag(*w, tag);
}

std::string FrmZU315::Tag(std::string_view controllo) const {
  const QWidget* w = Controllo(controllo);
  return w ? ControlliZU740::Tag(*w) : std::string();
}

uint32_t FrmZU315::Colore(std::string_view controllo, int indice) const {
  const QWidget* w = Controllo(controllo, indice);
  // 0 for a missing control is also the value of black, so the result alone does not prove that
  // the control exists.
  return w ? ControlliZU740::ColoreSfondo(*w) : 0;
}

void FrmZU315::ImpostaColore(std::string_view controllo, int indice, uint32_t colore) {
  if (indice == OGNI_ELEMENTO) {
    for (QWidget* w : ControlliZU740::Elementi(*this, controllo)) ControlliZU740::ImpostaColoreSfondo(*w, colore);
    return;
  }
  if (QWidget* w = Controllo(controllo, indice)) ControlliZU740::ImpostaColoreSfondo(*w, colore);
}

int FrmZU315::Appearance(std::string_view controllo) const {
  const QWidget* w = Controllo(controllo);
  return w ? ControlliZU740::Appearance(*w) : 0;
}

std::string FrmZU315::Caption(std::string_view controllo) const {
  const QWidget* w = Controllo(controllo);
  return w ? ControlliZU740::Caption(*w) : std::string();
}

void FrmZU315::DisegnaRettaMod() { Evento(EventoFinestra::DisegnaRettaMod); }

void FrmZU315::PlottaMatricePuntiMod(int cinema) {
  Evento(cinema != 0 ? EventoFinestra::PlottaMatricePuntiModCinema : EventoFinestra::PlottaMatricePuntiMod);
}

void FrmZU315::AggiornaStatoPuntoMod() { Evento(EventoFinestra::AggiornaStatoPuntoMod); }

void FrmZU315::MostraVisualizzatore(const NomiCanali& canali) {
  // Stored before the window opens, because ApriFinestra passes only the window's id: the channels
  // have to be waiting in the shared state.
  stato_.CanaliVisualizzatore = canali;
  ambiente_->ApriFinestra(IdFinestra::FrmView);
}
