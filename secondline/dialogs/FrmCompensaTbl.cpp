/*
 * Builds and runs the window that edits the compensation tables, one grid per table. The tables
 * are loaded into the view v_, the widgets show v_, and edits go back through v_ or straight into
 * the tables before ProgrammaScrittura schedules the ECU write. Key edits pass from eventFilter to
 * TastoGiu, PassoTasto and FineTasto, so a held key changes the tables at its release. Timer1
 * moves the working-point markers and applies slider moves once they have settled. While
 * aggiornamentoInCorso_ is set, the control handlers ignore changes made by the code itself.
 */
#include "secondline/dialogs/FrmCompensaTbl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/files/ModDiz.h"
#include "secondline/shell/GrigliaZU740.h"
#include "secondline/shell/ModDizUi.h"

namespace L = LogicaCompensazioni;
using L::Griglia;

namespace {

// Sizes and positions here are in twips; Twips converts them to pixels where a widget is placed or
// resized.
constexpr int LARGHEZZA_FINESTRA = 10230;
constexpr int LARGHEZZA_FRAME = 9915, ALTEZZA_FRAME = 1770;
constexpr int SINISTRA_GRIGLIA = 120, TOP_GRIGLIA = 600, LARGHEZZA_GRIGLIA = 9690, ALTEZZA_GRIGLIA = 930;
constexpr int LATO_MARCATORE = 90;  // a small square clear of the axis figures
// The first three frames follow each other with a gap of 60: 120 + 1770 + 60 = 1950, then 3780,
// and the help text at 5610. A change of ALTEZZA_FRAME means recomputing these.
constexpr int TOP_TEMP_RID = 120, TOP_PRES = 1950, TOP_SMAG = 3780, TOP_HELP = 5610, ALTEZZA_HELP = 495;
constexpr int TOP_TEMP_GAS = 6225;
// Below the last shown control: the form's 600 twips less its title bar and borders,
// which the window system adds around our client area.
constexpr int MARGINE_BASSO = 150;
constexpr uint32_t GIALLO = 0x00FFFF;  // &HBBGGRR
constexpr uint32_t NERO = 0;
constexpr uint32_t GRIGIO = 0x808080;
// The high byte is blue, so 0xFF0000 is blue here and not red as in the usual RRGGBB order.
constexpr uint32_t BLU = 0xFF0000;

QString Q(const std::string& s) { return TestoQt::DaByte(s); }

// The key code a keyboard gives the window for a key (the codes the window's edits
// name), 0 for keys it has no use for.
int CodiceTasto(const QKeyEvent& e) {
  // Plus and minus have separate codes on the keypad and on the main keys. On the main keys the
  // shifted and unshifted characters share one code, so plus and equal both give 187, and
  // underscore and minus both give 189.
  const bool tastierino = e.modifiers() & Qt::KeypadModifier;
  switch (e.key()) {
    case Qt::Key_F8: return 119;
    case Qt::Key_F9: return 120;
    case Qt::Key_Plus: return tastierino ? 107 : 187;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Minus: return tastierino ? 109 : 189;
    case Qt::Key_Underscore: return 189;
    case Qt::Key_X: return 88;
    default: return 0;
  }
}

// Shift 1, Ctrl 2, Alt 4.
int StatoShift(Qt::KeyboardModifiers m) {
  // The values add up as bits: Shift with Ctrl gives 3, and all three together give 7, the state
  // eventFilter looks for with the X key.
  return ((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) | ((m & Qt::AltModifier) ? 4 : 0);
}

void Metti(QWidget* w, int left, int top, int width, int height) { Twips::Posiziona(*w, left, top, width, height); }

}  // namespace

FrmCompensaTbl::FrmCompensaTbl(ContestoSecondaLinea& c, QWidget* principale)
    : QWidget(principale, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      c_(c),
      principale_(principale) {
  setObjectName("FrmCompensaTbl");
  // Qt deletes the window once its close is accepted, so a pointer to it must not be used after
  // the Chiusa callback has run.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Compensa");

  CreaFrame(Griglia::TempRid, "FrmGrdTempRid", "GrdTempRid", "ChkGrdTempRid", "PctGrdTempRid", TOP_TEMP_RID);
  CreaFrame(Griglia::Pres, "FrmGrdPres", "GrdPres", "ChkGrdPres", "PctGrdPres", TOP_PRES);
  CreaFrame(Griglia::Smag, "FrmGrdSmag", "GrdSmag", "ChkGrdSmag", "PctGrdSmag", TOP_SMAG);
  LblHelp = new QLabel(this);
  LblHelp->setObjectName("LblHelp");
  LblHelp->setWordWrap(true);
  LblHelp->setTextFormat(Qt::PlainText);
  Metti(LblHelp, 120, TOP_HELP, LARGHEZZA_FRAME, ALTEZZA_HELP);
  CreaFrame(Griglia::Temp, "FrmGrdTemp", "GrdTemp", "ChkGrdTemp", "PctGrdTemp", TOP_TEMP_GAS);
  frm_[Indice(Griglia::Temp)]->setEnabled(false);
  // The ECU always gets this table with its enable entry 0, so a tick here would not
  // last past the next reading.
  chk_[Indice(Griglia::Temp)]->setEnabled(false);
  chk_[Indice(Griglia::Temp)]->setToolTip(
      "The ECU keeps the gas temperature compensation off: this table is always written with its enable flag 0.");

  QGroupBox* pres = frm_[Indice(Griglia::Pres)];
  LblTempAttiva = new QLabel(pres);
  LblTempAttiva->setObjectName("LblTempAttiva");
  LblTempAttiva->setTextFormat(Qt::PlainText);
  LblTempAttiva->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Metti(LblTempAttiva, 4200, 210, 4200, 330);
  CmbTempAttiva = new QComboBox(pres);
  CmbTempAttiva->setObjectName("CmbTempAttiva");
  Metti(CmbTempAttiva, 8520, 180, 1215, 360);

  CreaVistaSlider();

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  TmrTasto = new QTimer(this);
  TmrTasto->setObjectName("TmrTasto");
  // The first step of a key edit is made directly by TastoGiu; this interval paces the ones that
  // follow while the key stays down.
  TmrTasto->setInterval(150);
  connect(TmrTasto, &QTimer::timeout, this, [this] { PassoTasto(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  for (Griglia g : L::GRIGLIE) {
    const size_t i = Indice(g);
    connect(chk_[i], &QCheckBox::clicked, this, [this, g](bool acceso) { ClickCheck(g, acceso); });
    connect(grd_[i], &QTableWidget::currentCellChanged, this, [this, g](int, int, int rigaPrima, int colonnaPrima) {
      // The previous row is -1 when no cell was current. The old cell is released before the new
      // one is highlighted, because RilasciaCella resets the selected row and column that
      // EvidenziaCella then sets.
      if (rigaPrima >= 0) RilasciaCella(g, rigaPrima, colonnaPrima);
      EvidenziaCella(g);
    });
    // Key and focus events arrive at the grid itself, while mouse presses on cells arrive at its
    // viewport, so both need the filter.
    grd_[i]->installEventFilter(this);
    grd_[i]->viewport()->installEventFilter(this);
    frm_[i]->installEventFilter(this);
  }
  connect(CmbTempAttiva, &QComboBox::currentIndexChanged, this, [this](int i) { ClickTempAttiva(i); });
  connect(CmbSmagAcc, &QComboBox::currentIndexChanged, this, [this](int i) { ClickSmagAcc(i); });
  connect(CmdCambiaBarra, &QPushButton::clicked, this, [this] { CambiaBarra(); });
  connect(CmdAutoMinMaxSmagPerc, &QPushButton::clicked, this, [this] { SpargiCorrezioni(); });
  connect(CmdAutoMinMaxSmagTInj, &QPushButton::clicked, this, [this] { SpargiAsse(); });
  connect(HSC_Correzione, &QScrollBar::valueChanged, this, [this] { SliderCambiato(true); });
  connect(HSC_Permanenza, &QScrollBar::valueChanged, this, [this] { SliderCambiato(false); });
  // The window sees the keys typed in any of its controls.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  // findChildren does not return the window itself, so it needs its own call.
  installEventFilter(this);

  // The load.
  setFixedSize(Twips::InPixel(LARGHEZZA_FINESTRA), Twips::InPixel(TOP_HELP + ALTEZZA_HELP + MARGINE_BASSO));
  CaricaTestiDizionario();
  ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont);
  // Needed again after the font change: the call inside CaricaTestiDizionario measured the check
  // box with the font it had before.
  DisponiRigaMonitor();
  for (QLabel* p : pct_) p->move(p->x(), grd_[0]->y() + Twips::InPixel(15));
  for (QLabel* p : pct_) p->raise();
  Didascalia("");
  v_ = L::VistaIniziale();
  // Filling the list selects its first entry: that is no choice of the installer's.
  aggiornamentoInCorso_ = true;
  for (const std::string& voce : L::VociTempAttiva()) CmbTempAttiva->addItem(Q(voce));
  CmbTempAttiva->setCurrentIndex(-1);
  CmbSmagAcc->setCurrentIndex(-1);
  aggiornamentoInCorso_ = false;
  for (Griglia g : L::GRIGLIE) {
    GrigliaZU740& grd = *grd_[Indice(g)];
    grd.ImpostaLarghezzaColonna(0, L::LARGHEZZA_INTESTAZIONE);
    grd.ImpostaAltezzaMinimaRighe(L::ALTEZZA_RIGA);
    for (int col = 1; col < L::COLONNE; ++col) grd.ImpostaLarghezzaColonna(col, L::LARGHEZZA_COLONNA);
  }
  AggiornaGriglieDaTabelle();
  // The window starts in grid view, the state CambiaBarra toggles from.
  PctSlider->hide();
  Timer1->start(200);
}

void FrmCompensaTbl::CreaFrame(Griglia g, const char* frame, const char* griglia, const char* check,
                               const char* marcatore, int top) {
  const size_t i = Indice(g);
  auto* f = new QGroupBox(this);
  f->setObjectName(frame);
  Metti(f, 120, top, LARGHEZZA_FRAME, ALTEZZA_FRAME);
  auto* chk = new QCheckBox(f);
  chk->setObjectName(check);
  // The lean-out check box starts further right because CmdCambiaBarra takes the space from 60 to
  // 435 in that frame.
  Metti(chk, g == Griglia::Smag ? 540 : 120, 285, 2400, 300);
  // Row 0 starts as a fixed row; CommutaModificaAsse can release it for editing.
  auto* grd = new GrigliaZU740(2, L::COLONNE, 1, 1, f, griglia);
  Metti(grd, SINISTRA_GRIGLIA, TOP_GRIGLIA, LARGHEZZA_GRIGLIA, ALTEZZA_GRIGLIA);
  grd->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The selected cell shows its own colours (the edited correction yellow with black
  // text), not the toolkit's selection.
  grd->ImpostaSelezioneDipinta(false);
  auto* pct = new QLabel(f);
  pct->setObjectName(marcatore);
  pct->setAutoFillBackground(true);
  pct->setStyleSheet("background: red;");
  Metti(pct, SINISTRA_GRIGLIA + L::LARGHEZZA_INTESTAZIONE + 15, TOP_GRIGLIA + 15, LATO_MARCATORE, LATO_MARCATORE);
  frm_[i] = f;
  grd_[i] = grd;
  chk_[i] = chk;
  pct_[i] = pct;
}

void FrmCompensaTbl::CreaVistaSlider() {
  QGroupBox* f = frm_[Indice(Griglia::Smag)];
  CmdCambiaBarra = new QPushButton(QString::fromUtf8("\u21C4"), f);
  CmdCambiaBarra->setObjectName("CmdCambiaBarra");
  CmdCambiaBarra->setToolTip("Grid or sliders");
  Metti(CmdCambiaBarra, 60, 240, 375, 375);
  CmdAutoMinMaxSmagTInj = new QPushButton("Min/Max TInj", f);
  CmdAutoMinMaxSmagTInj->setObjectName("CmdAutoMinMaxSmagTInj");
  Metti(CmdAutoMinMaxSmagTInj, 4560, 180, 1800, 360);
  CmdAutoMinMaxSmagPerc = new QPushButton("Min/Max %", f);
  CmdAutoMinMaxSmagPerc->setObjectName("CmdAutoMinMaxSmagPerc");
  Metti(CmdAutoMinMaxSmagPerc, 6480, 180, 1800, 360);
  CmbSmagAcc = new QComboBox(f);
  CmbSmagAcc->setObjectName("CmbSmagAcc");
  for (const std::string& voce : L::VociSmagAcc()) CmbSmagAcc->addItem(Q(voce));
  Metti(CmbSmagAcc, 8520, 180, 1215, 360);

  PctSlider = new QWidget(f);
  PctSlider->setObjectName("PctSlider");
  Metti(PctSlider, 90, 330, 9750, 1410);
  LBL_SmagMonitor = new QLabel(PctSlider);
  LBL_SmagMonitor->setObjectName("LBL_SmagMonitor");
  LBL_SmagMonitor->setTextFormat(Qt::PlainText);
  Metti(LBL_SmagMonitor, 120, 90, 2400, 330);
  LBL_SmagMonitor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SHP_Contorno = new QFrame(PctSlider);
  SHP_Contorno->setObjectName("SHP_Contorno");
  SHP_Contorno->setStyleSheet(QString("background: %1; border: 2px solid black;").arg(Colori::ColoreQt(GRIGIO).name()));
  Metti(SHP_Contorno, 2580, 45, 7095, 495);
  SHP_Interno = new QFrame(PctSlider);
  SHP_Interno->setObjectName("SHP_Interno");
  SHP_Interno->setStyleSheet(QString("background: %1;").arg(Colori::ColoreQt(BLU).name()));
  // The bar starts with no width; Timer1_Timer sets it from the live step.
  Metti(SHP_Interno, 2580, 83, 0, 420);
  auto riga = [&](QLabel*& lbl, const char* nl, QLineEdit*& txt, const char* nt, const char* testo, QScrollBar*& hsc,
                  const char* nh, int minimo, int massimo, int valore, int top) {
    lbl = new QLabel(PctSlider);
    lbl->setObjectName(nl);
    lbl->setTextFormat(Qt::PlainText);
    Metti(lbl, 120, top + 30, 2400, 330);
    txt = new QLineEdit(testo, PctSlider);
    txt->setObjectName(nt);
    txt->setReadOnly(true);
    txt->setAlignment(Qt::AlignCenter);
    QFont font = txt->font();
    font.setPointSize(12);
    txt->setFont(font);
    Metti(txt, 2580, top, 900, 390);
    hsc = new QScrollBar(Qt::Horizontal, PctSlider);
    hsc->setObjectName(nh);
    // The range comes before the value because a scroll bar clamps its value to the current range.
    // The change signals are not connected yet, so this start value does not count as a slider
    // move.
    hsc->setRange(minimo, massimo);
    hsc->setValue(valore);
    Metti(hsc, 3600, top + 45, 6075, 300);
  };
  riga(LBL_Correzione, "LBL_Correzione", TXT_Correzione, "TXT_Correzione", "0", HSC_Correzione, "HSC_Correzione", -30,
       30, 0, 600);
  riga(LBL_Permanenza, "LBL_Permanenza", TXT_Permanenza, "TXT_Permanenza", "15", HSC_Permanenza, "HSC_Permanenza", 1,
       32, 5, 1005);
  // The slider panel starts at 330 and was created later, while the button reaches from 240 to
  // 615. Without the raise the panel would cover the lower part of the button and take its clicks.
  CmdCambiaBarra->raise();
}

// Texts are taken by position, so the indices must stay in step with the order
// L::CaricaTestiDizionario fills in; entry 4 is shared by the check boxes. The layout is redone at
// the end because a new caption changes the check box's width.
void FrmCompensaTbl::CaricaTestiDizionario() {
  const L::TestiCompensazioni t = L::CaricaTestiDizionario(c_.Dizionario.TestiDizionario);
  frm_[Indice(Griglia::Temp)]->setTitle(Q(t.Voci[0]));
  frm_[Indice(Griglia::TempRid)]->setTitle(Q(t.Voci[1]));
  frm_[Indice(Griglia::Pres)]->setTitle(Q(t.Voci[2]));
  LblHelp->setText(Q(t.Voci[3]));
  for (QCheckBox* chk : chk_) chk->setText(Q(t.Voci[4]));
  LblTempAttiva->setText(Q(t.Voci[5]));
  frm_[Indice(Griglia::Smag)]->setTitle(Q(t.Voci[6]));
  LBL_Permanenza->setText(Q(t.Voci[7]));
  LBL_Correzione->setText(Q(t.Voci[8]));
  LBL_SmagMonitor->setText(Q(t.Voci[9]));
  DisponiRigaMonitor();
}

void FrmCompensaTbl::DisponiRigaMonitor() {
  // The lean-out frame's check box as wide as its text, over the slider view; the
  // monitor's caption right of it, up to the bar.
  QCheckBox* chk = chk_[Indice(Griglia::Smag)];
  chk->resize(std::min(chk->sizeHint().width(), Twips::InPixel(2400)), chk->height());
  chk->raise();
  // The check box is placed in the frame, the caption in PctSlider, so the panel's own offset is
  // subtracted. At 15 twips to the pixel, a right edge at 120 gives 120 + 4 - 6 = 118.
  const int sinistra = chk->geometry().right() + Twips::InPixel(60) - PctSlider->x();
  const int destra = SHP_Contorno->x() - Twips::InPixel(60);
  // A long check box text can leave no room before the bar; the width then stays at 1 instead of
  // going to zero or below.
  LBL_SmagMonitor->setGeometry(sinistra, LBL_SmagMonitor->y(), std::max(1, destra - sinistra),
                               LBL_SmagMonitor->height());
}

void FrmCompensaTbl::Didascalia(const std::string& coda) {
  setWindowTitle(Q(ModDiz::TestoDizionario(c_, 0) + " - " + L::RILASCIO + coda));
}

void FrmCompensaTbl::Apri() {
  // The position is set at the first opening alone; later calls leave the window where the user
  // has moved it.
  if (!aperta_ && principale_) {
    const QRect f = principale_->frameGeometry();
    move(f.left() + Twips::InPixel(60), f.top() + Twips::InPixel(60));
  }
  aperta_ = true;
  show();
  raise();
  activateWindow();
  // Done here as well as on activation, because a window that is already active gets no new
  // WindowActivate event.
  AggiornaGriglieDaTabelle();
}

bool FrmCompensaTbl::event(QEvent* e) {
  // The tables may have changed while another window was in front, so the view is loaded again on
  // return.
  if (e->type() == QEvent::WindowActivate) AggiornaGriglieDaTabelle();
  return QWidget::event(e);
}

void FrmCompensaTbl::closeEvent(QCloseEvent* e) {
  Timer1->stop();
  TmrTasto->stop();
  // Closing with a key still held would otherwise lose the steps already shown, since they reach
  // the tables in FineTasto. It has to run before Chiusa and before the window is destroyed.
  if (tastoPremuto_) FineTasto();
  if (Chiusa) Chiusa();
  QWidget::closeEvent(e);
}

// ---- tables and controls

void FrmCompensaTbl::AggiornaGriglieDaTabelle() {
  // Override cursors are stacked, so each one set needs its restore; an early return added between
  // the two would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  L::DaTabelle(c_.TabelleEcu, v_, c_.SeparatoreDecimale);
  MostraVista();
  QApplication::restoreOverrideCursor();
}

void FrmCompensaTbl::AggiornaTabelleDaGriglie() { L::InTabelle(v_, c_.TabelleEcu, c_.SeparatoreDecimale); }

void FrmCompensaTbl::MostraVista() {
  // Combo boxes and scroll bars emit their change signals for values set by code too. Without this
  // flag, merely showing the tables would schedule ECU writes or start the slider settling. It is
  // a plain flag and not a counter, so a nested use would clear it too early.
  aggiornamentoInCorso_ = true;
  for (Griglia g : L::GRIGLIE) {
    GrigliaZU740& grd = *grd_[Indice(g)];
    grd.ImpostaRidisegno(false);
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < L::COLONNE; ++col) grd.ImpostaTesto(r, col, v_.Cella(g, r, col));
    grd.ImpostaRidisegno(true);
    chk_[Indice(g)]->setChecked(v_.Abilitata(g));
  }
  CmbTempAttiva->setCurrentIndex(v_.TempAttiva);
  CmbSmagAcc->setCurrentIndex(v_.SmagAcc);
  HSC_Correzione->setValue(v_.Correzione);
  HSC_Permanenza->setValue(v_.Permanenza);
  TXT_Correzione->setText(Q(v_.TxtCorrezione));
  TXT_Permanenza->setText(Q(v_.TxtPermanenza));
  aggiornamentoInCorso_ = false;
}

// Cell and view must change together: the tables are filled from v_, and MostraVista puts the
// texts of v_ back into the grid, so a change made in the grid alone would be lost.
void FrmCompensaTbl::ScriviCella(Griglia g, int riga, int colonna, const std::string& testo) {
  v_.Cella(g, riga, colonna) = testo;
  grd_[Indice(g)]->ImpostaTesto(riga, colonna, testo);
}

// ---- key edits

bool FrmCompensaTbl::TastoGiu(Griglia g, int codice, int shift) {
  if (L::DirezioneTasto(codice) == 0) return false;
  // The keyboard's own repeat presses are swallowed here, so TmrTasto alone sets the pace of a
  // held key.
  if (tastoPremuto_) return true;
  GrigliaZU740& grd = *grd_[Indice(g)];
  const int riga = grd.Riga();
  const int colonna = grd.Colonna();
  // Column 0 holds the row headings and is not editable; the key is still consumed so that the
  // grid does not act on it.
  if (riga < 0 || riga > 1 || colonna < 1) return true;
  const L::Regola regola = L::RegolaCella(g, riga);
  tastoPremuto_ = true;
  grigliaTasto_ = g;
  rigaTasto_ = riga;
  colonnaTasto_ = colonna;
  direzioneTasto_ = L::DirezioneTasto(codice);
  shiftTasto_ = shift;
  // The cell text is read once, at the press; the steps then work on this stored value.
  valoreTasto_ = L::ValoreInizialeTasto(regola, v_.Cella(g, riga, colonna), c_.SeparatoreDecimale);
  PassoTasto();
  TmrTasto->start();
  return true;
}

// Makes one step on the cell remembered at the press, so a selection that moves meanwhile does not
// redirect the edit. Only the view and the grid change here. A key held for 500 ms steps at about
// 0, 150, 300 and 450 ms, four steps followed by one scheduled write at the release.
void FrmCompensaTbl::PassoTasto() {
  if (!tastoPremuto_) return;
  const L::Regola regola = L::RegolaCella(grigliaTasto_, rigaTasto_);
  valoreTasto_ = L::Passo(regola, valoreTasto_, direzioneTasto_, shiftTasto_);
  ScriviCella(grigliaTasto_, rigaTasto_, colonnaTasto_, L::TestoTasto(regola, valoreTasto_, c_.SeparatoreDecimale));
}

void FrmCompensaTbl::FineTasto() {
  TmrTasto->stop();
  // The release of keys that started no edit also comes here, and must not schedule a write.
  if (!tastoPremuto_) return;
  tastoPremuto_ = false;
  // The tables take the new value before the write is scheduled, so that the request never stands
  // for old data.
  AggiornaTabelleDaGriglie();
  L::ProgrammaScrittura(c_.Richieste, grigliaTasto_);
}

void FrmCompensaTbl::EvidenziaCella(Griglia g) {
  GrigliaZU740& grd = *grd_[Indice(g)];
  if (grd.Riga() < 0) return;
  // The yellow marks cells of row 1; a cell of row 0 keeps its look, though its position still
  // goes to the title, as in "  [0,3]".
  if (grd.RigaSel() == 1) {
    grd.ImpostaColoreSfondo(grd.Riga(), grd.Colonna(), GIALLO);
    grd.ImpostaColoreTesto(grd.Riga(), grd.Colonna(), NERO);
  }
  rigaSelezionata_ = grd.RigaSel();
  colonnaSelezionata_ = grd.ColonnaSel();
  Didascalia("  [" + std::to_string(rigaSelezionata_) + "," + std::to_string(colonnaSelezionata_) + "]");
}

// Takes the cell from the caller because, when the current cell changes, the grid already reports
// the new one.
void FrmCompensaTbl::RilasciaCella(Griglia g, int riga, int colonna) {
  GrigliaZU740& grd = *grd_[Indice(g)];
  if (riga == 1) {
    grd.ImpostaColoreSfondo(riga, colonna, Colori::FINESTRA);
    grd.ImpostaColoreTesto(riga, colonna, NERO);
  }
  rigaSelezionata_ = colonnaSelezionata_ = -1;
}

void FrmCompensaTbl::CommutaModificaAsse(Griglia g, Qt::MouseButton pulsante, int shift) {
  // Shift must be the sole modifier: Shift with Ctrl gives 3 and is ignored. The right click is
  // taken on the frame around the grid, not on its cells.
  if (pulsante != Qt::RightButton || shift != 1) return;
  GrigliaZU740& grd = *grd_[Indice(g)];
  grd.ImpostaFisse(grd.RigheFisse() == 1 ? 0 : 1, grd.ColonneFisse());
}

void FrmCompensaTbl::MostraFrameTemperaturaGas() {
  QGroupBox* f = frm_[Indice(Griglia::Temp)];
  // The window was fixed at a height that cuts off the gas temperature frame; it now grows to 6225
  // + 1770 + 150 = 8145 twips.
  setFixedSize(width(), f->y() + f->height() + Twips::InPixel(MARGINE_BASSO));
  // The check box in the frame was disabled on its own, and Qt keeps such a child disabled when
  // its parent is enabled.
  f->setEnabled(true);
}

// Sees events before the widgets do; returning true keeps an event from its widget, false lets it
// through.
bool FrmCompensaTbl::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(e);
    const int codice = CodiceTasto(*k);
    for (Griglia g : L::GRIGLIE) {
      if (o != grd_[Indice(g)]) continue;
      if (e->type() == QEvent::KeyPress) {
        if (TastoGiu(g, codice, StatoShift(k->modifiers()))) return true;
      } else if (!k->isAutoRepeat()) {
        FineTasto();
      }
      // Releases of the edit keys are consumed like their presses, so the grid sees neither.
      if (L::DirezioneTasto(codice) != 0) return true;
    }
    if (e->type() == QEvent::KeyRelease && codice == 88 && StatoShift(k->modifiers()) == 7) {
      MostraFrameTemperaturaGas();
      return true;
    }
    return false;
  }
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    for (Griglia g : L::GRIGLIE) {
      if (o == frm_[Indice(g)]) CommutaModificaAsse(g, m->button(), StatoShift(m->modifiers()));
      // The filter runs before the grid has handled the press, so its current cell may still be
      // the old one. The zero timer postpones the highlight until the press is done, and also
      // covers a click on the cell that is already current, which emits no change signal.
      if (o == grd_[Indice(g)]->viewport()) QTimer::singleShot(0, this, [this, g] { EvidenziaCella(g); });
    }
    return false;
  }
  // The highlight follows the keyboard focus, so the coloured cell shows which grid the edit keys
  // act on.
  if (e->type() == QEvent::FocusIn) {
    for (Griglia g : L::GRIGLIE)
      if (o == grd_[Indice(g)]) EvidenziaCella(g);
  } else if (e->type() == QEvent::FocusOut) {
    for (Griglia g : L::GRIGLIE) {
      GrigliaZU740& grd = *grd_[Indice(g)];
      if (o == &grd && grd.Riga() >= 0) RilasciaCella(g, grd.RigaSel(), grd.Colonna());
    }
  }
  return false;
}

// ---- boxes, lists, buttons and sliders

void FrmCompensaTbl::ClickCheck(Griglia g, bool acceso) {
  if (aggiornamentoInCorso_) return;
  v_.Abilitata(g) = acceso;
  auto& t = L::Tabella(c_.TabelleEcu, g);
  t[30] = acceso ? 1 : 0;
  // The two temperature tables repeat the enable in entry 31. In the pressure and lean-out tables
  // that entry holds the choice from their list, so copying the flag there would destroy it.
  if (g == Griglia::Temp || g == Griglia::TempRid) t[31] = t[30];
  L::ProgrammaScrittura(c_.Richieste, g);
}

void FrmCompensaTbl::ClickTempAttiva(int indice) {
  // Index -1 means no selection; without this test it would be stored as 15 degrees.
  if (aggiornamentoInCorso_ || indice < 0) return;
  v_.TempAttiva = indice;
  // The list runs in steps of 5 from 20, so index 0 stores 20 and index 3 stores 35.
  c_.TabelleEcu.CompPress[31] = 20 + 5 * indice;
  L::ProgrammaScrittura(c_.Richieste, Griglia::Pres);
}

void FrmCompensaTbl::ClickSmagAcc(int indice) {
  if (aggiornamentoInCorso_ || indice < 0) return;
  v_.SmagAcc = indice;
  // The stored value counts from 1, so the first entry of the list is stored as 1.
  c_.TabelleEcu.CompSmag[31] = indice + 1;
  L::ProgrammaScrittura(c_.Richieste, Griglia::Smag);
}

void FrmCompensaTbl::CambiaBarra() {
  GrigliaZU740* grd = grd_[Indice(Griglia::Smag)];
  // The state before the click: true when the grid is the view being left. isHidden tells the
  // grid's own state, whereas isVisible would also be false whenever a parent is not shown.
  const bool griglia = !grd->isHidden();
  for (QWidget* w : std::initializer_list<QWidget*>{grd, CmdAutoMinMaxSmagPerc, CmdAutoMinMaxSmagTInj, CmbSmagAcc})
    w->setVisible(!griglia);
  PctSlider->setVisible(griglia);
  // The working-point marker belongs to the grid; the monitor bar shows the step.
  pct_[Indice(Griglia::Smag)]->setVisible(!griglia);
  CmdCambiaBarra->raise();
  chk_[Indice(Griglia::Smag)]->raise();
}

// Works on v_, so a value that is to take part must be in it beforehand, as Timer1_Timer ensures
// with ScriviCella. The result is then shown, copied to the tables and scheduled, in that order.
void FrmCompensaTbl::SpargiCorrezioni() {
  L::SpargiCorrezioni(v_, c_.SeparatoreDecimale);
  MostraVista();
  AggiornaTabelleDaGriglie();
  L::ProgrammaScrittura(c_.Richieste, Griglia::Smag);
}

void FrmCompensaTbl::SpargiAsse() {
  L::SpargiAsse(v_, c_.SeparatoreDecimale);
  MostraVista();
  AggiornaTabelleDaGriglie();
  L::ProgrammaScrittura(c_.Richieste, Griglia::Smag);
}

// Records the slider's new position in the view and the text box, but leaves the ECU tables alone.
// Timer1_Timer applies it when TickAssestamento says so, which keeps a drag from scheduling a
// write at every position.
void FrmCompensaTbl::SliderCambiato(bool correzione) {
  if (aggiornamentoInCorso_) return;
  QScrollBar* hsc = correzione ? HSC_Correzione : HSC_Permanenza;
  QLineEdit* txt = correzione ? TXT_Correzione : TXT_Permanenza;
  (correzione ? v_.Correzione : v_.Permanenza) = hsc->value();
  (correzione ? v_.TxtCorrezione : v_.TxtPermanenza) = std::to_string(hsc->value());
  txt->setText(QString::number(hsc->value()));
  L::SliderMosso(slider_, correzione);
}

void FrmCompensaTbl::Timer1_Timer() {
  const RecTempoReale& live = c_.Dati.TempoReale;
  // The grids have the same left edge within their frames, so the first one's serves for every
  // marker.
  const int sinistra = Twips::GeometriaTwips(*grd_[0]).left();
  const std::array<std::pair<Griglia, double>, 3> marcatori = {
      {{Griglia::Temp, live.TempGas}, {Griglia::TempRid, live.TempRiduttore}, {Griglia::Pres, live.PressioneGas}}};
  auto sposta = [&](Griglia g, int colonna) {
    QLabel* p = pct_[Indice(g)];
    const int x = Twips::InPixel(L::SinistraMarcatore(sinistra, colonna));
    // Compared first, so a marker that stays in place costs no move or repaint at each 200 ms
    // tick.
    if (p->x() != x) p->move(x, p->y());
  };
  for (const auto& [g, valore] : marcatori) sposta(g, L::ColonnaMarcatore(v_, g, valore, c_.SeparatoreDecimale));
  // The lean-out marker takes its column directly from the live step, with no lookup of a measured
  // value along the axis as for the others.
  sposta(Griglia::Smag, L::ColonnaSmagrimento(live.Byte90));
  const int larghezza = L::LarghezzaMonitor(Twips::GeometriaTwips(*SHP_Contorno).width(), live.Byte90);
  if (Twips::GeometriaTwips(*SHP_Interno).width() != larghezza) {
    const QRect r = Twips::GeometriaTwips(*SHP_Interno);
    Metti(SHP_Interno, r.left(), r.top(), larghezza, 420);
  }
  // Called once per tick because it advances the settling of the sliders; a second call would
  // shorten the wait.
  const L::Applica fare = L::TickAssestamento(slider_);
  if (fare.Correzione) {
    TXT_Correzione->setText(QString::number(HSC_Correzione->value()));
    // The correction has to be in the view before SpargiCorrezioni, which reads it there and also
    // does the table update and the scheduling.
    ScriviCella(Griglia::Smag, 1, L::PUNTI, std::to_string(HSC_Correzione->value()));
    SpargiCorrezioni();
  }
  if (fare.Permanenza) {
    const int indice = L::IndiceSmagAcc(HSC_Permanenza->value());
    // Setting a combo box to the index it already has emits no signal, so the handler is called
    // directly in that case. Otherwise the change signal calls it, and a direct call as well would
    // do the work twice.
    if (CmbSmagAcc->currentIndex() == indice)
      ClickSmagAcc(indice);
    else
      CmbSmagAcc->setCurrentIndex(indice);
  }
}
