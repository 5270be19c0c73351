/*
 * Runs the gas map grid page on three levels of data: the cell texts in testi_, the map bytes in
 * Memorie.MappaGas, and the table widget, which merely displays the texts. The step, dialog and
 * paste edits share one path: take the undo copy, change the texts, copy them into the map, post
 * CP_SCRIVI_MAPPA. The undo goes the other way, exchanging the map first and reloading the texts
 * from it. Steps and undo leave the keys and grid disabled, and AbilitaTasti is what gives them
 * back. The live refresh moves the cursor mark, draws the correction bar and also posts a
 * small-map request still waiting in ChkSIM's tag.
 */
#include "main/pages/map/FrmMatrix.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QTextEdit>
#include <algorithm>

#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Segnale.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/ServiziModulo.h"
#include "main/pages/map/FrmChangeAxis.h"
#include "main/pages/map/LogicaRetta.h"
#include "main/startup/ApplicaFont.h"

using namespace LogicaMatrice;

namespace {

// The button column in twips. TOP_TASTI is indexed by the position given to the tasto helper in
// CreaControlli, one entry for each button. The tops lie 525 apart, which leaves 30 twips between
// buttons 495 high; the last one is 540 further down.
constexpr int LARGHEZZA_TASTO = 810;
constexpr int ALTEZZA_TASTO = 495;
constexpr int LEFT_TASTI = 60;
constexpr std::array<int, 8> TOP_TASTI = {120, 645, 1170, 1695, 2220, 2745, 3270, 3810};
constexpr int LARGHEZZA_ETICHETTA_SCALA = 420;
constexpr int ALTEZZA_ETICHETTA_SCALA = 195;

// The cursor mark drawn into the working point's cell: a small filled diamond.
QPixmap ImmagineCursore() {
  QPixmap p(12, 12);
  // A new pixmap holds undefined pixels, so it is cleared before painting; transparent corners let
  // the cell's own background show round the diamond.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(220, 0, 0));
  g.setPen(Qt::NoPen);
  const QPointF punti[4] = {{6, 0}, {12, 6}, {6, 12}, {0, 6}};
  g.drawPolygon(punti, 4);
  return p;
}

// Moves a widget only when its place really differs, so that a repeated layout pass causes no
// needless resize and repaint. A null widget is skipped.
void Imposta(QWidget* w, int left, int top, int width, int height) {
  if (w && Twips::GeometriaTwips(*w) != Twips::Rettangolo(left, top, width, height))
    Twips::Posiziona(*w, left, top, width, height);
}

}  // namespace

// mappa_ is a reference, bound once: to the record shared between the map pages, or to the page's
// own propria_ when none is given. A shared record must therefore outlive the page.
FrmMatrix::FrmMatrix(const AmbientePagina& ambiente, QWidget* genitore, ModelloMappaGas* mappa)
    : FormPagina(genitore, "FrmMatrix"),
      amb_(ambiente),
      mappa_(mappa ? *mappa : propria_) {
  // The main window is asked for when the dialog opens, not now, since the lambda runs later
  // through the captured page.
  ChiediValore = [this](const SoglieValore& s) { return FrmEnterValue::Chiedi(amb_.Principale(), amb_.Lingue, s); };
  // A generated tone of the pitch, or the system's own beep where none can sound.
  Beep = [](int frequenza, int durata) { Segnale::Beep(frequenza, durata); };
  LeggiAppunti = [] { return TestoQt::AByte(QGuiApplication::clipboard()->text()); };
  ScriviAppunti = [](const std::string& t) {
    QGuiApplication::clipboard()->clear();
    QGuiApplication::clipboard()->setText(TestoQt::DaByte(t));
  };
  ApriAssi = [this] { FrmChangeAxis::Apri(amb_); };
  // The controls must exist before Form_Load, which writes button tags, captions and grid cells.
  CreaControlli();
  Form_Load();
}

FrmMatrix::~FrmMatrix() = default;

void FrmMatrix::CreaControlli() {
  ImgMat = ImmagineCursore();
  Twips::Posiziona(*this, 0, 0, 15000, 8000);
  // Row 0 and column 0 of the table are the headings, so map cell (0, 0) is grid cell (1, 1). Qt's
  // own headers are hidden because of this.
  GrdInj = new QTableWidget(RIGHE_GRIGLIA, COLONNE_GRIGLIA, this);
  GrdInj->setObjectName("GrdInj");
  GrdInj->horizontalHeader()->hide();
  GrdInj->verticalHeader()->hide();
  // Cells cannot be typed into. Changes go through testi_ and are then shown by MostraCella; a
  // text entered directly in an item would be missing from testi_ and overwritten by the next
  // refresh.
  GrdInj->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One rectangular block at most, as Selezione describes the selection by two opposite corners.
  GrdInj->setSelectionMode(QAbstractItemView::ContiguousSelection);
  GrdInj->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GrdInj->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GrdInj->setTextElideMode(Qt::ElideNone);
  GrdInj->setWordWrap(false);
  GrdInj->setStyleSheet("QTableWidget::item { padding: 0px; }");
  // Qt's default minimum section size could hold the columns and rows wider than the sizes
  // Sincronizza works out for a small window.
  GrdInj->horizontalHeader()->setMinimumSectionSize(1);
  GrdInj->verticalHeader()->setMinimumSectionSize(1);
  for (int r = 0; r < RIGHE_GRIGLIA; ++r) {
    for (int k = 0; k < COLONNE_GRIGLIA; ++k) {
      // Each position gets its item here, once, and the table owns it. ColoraMatriceVuota uses the
      // items without a null test and relies on this.
      auto* cella = new QTableWidgetItem();
      cella->setTextAlignment(Qt::AlignCenter);
      // Heading cells are fixed: never selected, never edited.
      if (r == 0 || k == 0) cella->setFlags(Qt::ItemIsEnabled);
      GrdInj->setItem(r, k, cella);
    }
  }
  Imposta(GrdInj, LEFT_GRIGLIA, TOP_GRIGLIA, 13000, 7000);
  // Key releases on the grid reach GrdInj_KeyUp by way of eventFilter.
  GrdInj->installEventFilter(this);
  connect(GrdInj, &QTableWidget::cellClicked, this, [this](int, int) { GrdInj_Click(); });

  // Makes one button of the column; i must be 0 to 7, as it indexes TOP_TASTI. The tag "0" is the
  // resting state: a step or undo button gets "1" when its command starts, a check box when the
  // user clicks it.
  auto tasto = [this](const char* nome, const char* testo, int i, bool check) {
    auto* p = new PulsanteGsk(this, LEFT_TASTI, TOP_TASTI[static_cast<size_t>(i)], LARGHEZZA_TASTO, ALTEZZA_TASTO);
    p->setObjectName(nome);
    p->Caption(testo);
    p->Tag("0");
    if (check) p->Modo(PulsanteGsk::ModoPulsante::Check);
    return p;
  };
  CmdSwictMap = tasto("CmdSwictMap", "RETTA", 0, false);
  CmdTableComp = tasto("CmdTableComp", "TABLES", 1, false);
  CmdTableComp->ToolTipText("TABLES");
  CmdDw = tasto("CmdDw", "-", 2, false);
  CmdUp = tasto("CmdUp", "+", 3, false);
  CmdUndo = tasto("CmdUndo", "UNDO", 4, false);
  ChkSIM = tasto("ChkSIM", "SIM", 5, true);
  CmdChgAxis = tasto("CmdChgAxis", "AXIS", 6, false);
  Chk64 = tasto("Chk64", "-/+ 0,5", 7, true);
  connect(CmdUp, &PulsanteGsk::Click, this, &FrmMatrix::CmdUp_Click);
  connect(CmdDw, &PulsanteGsk::Click, this, &FrmMatrix::CmdDw_Click);
  connect(CmdUndo, &PulsanteGsk::Click, this, &FrmMatrix::CmdUndo_Click);
  connect(CmdSwictMap, &PulsanteGsk::Click, this, &FrmMatrix::CmdSwictMap_Click);
  connect(CmdTableComp, &PulsanteGsk::Click, this, &FrmMatrix::CmdTableComp_Click);
  connect(CmdChgAxis, &PulsanteGsk::Click, this, &FrmMatrix::CmdChgAxis_Click);
  connect(ChkSIM, &PulsanteGsk::Click, this, &FrmMatrix::ChkSIM_Click);
  connect(Chk64, &PulsanteGsk::Click, this, &FrmMatrix::Chk64_Click);

  PctCorr = new QFrame(this);
  PctCorr->setObjectName("PctCorr");
  PctCorr->setFrameShape(QFrame::Box);
  PctCorr->setFocusPolicy(Qt::StrongFocus);
  ShpCorr = new QFrame(PctCorr);
  ShpCorr->setObjectName("ShpCorr");
  // Without this a child frame does not paint its palette's window colour, and the bar would have
  // no fill.
  ShpCorr->setAutoFillBackground(true);
  QPalette tavolozza = ShpCorr->palette();
  tavolozza.setColor(QPalette::Window, Colori::ColoreQt(COLORE_BARRA));
  ShpCorr->setPalette(tavolozza);
  for (size_t i = 0; i < LneCorr.size(); ++i) {
    LneCorr[i] = new QFrame(PctCorr);
    LneCorr[i]->setObjectName(QString("LneCorr%1").arg(i));
    LneCorr[i]->setFrameShape(QFrame::HLine);
  }
  for (size_t i = 0; i < LblCorr.size(); ++i) {
    LblCorr[i] = new QLabel(TestoQt::DaByte(TestoScala(static_cast<int>(i))), PctCorr);
    LblCorr[i]->setObjectName(QString("LblCorr%1").arg(i));
  }
  // The buttons of the column stay in front of the correction bar, so that a click on
  // them reaches them whatever the bar's size.
  for (PulsanteGsk* p : {CmdSwictMap, CmdTableComp, CmdDw, CmdUp, CmdUndo, ChkSIM, CmdChgAxis, Chk64}) p->raise();
  TxtMsgMappa = new QTextEdit(this);
  TxtMsgMappa->setObjectName("TxtMsgMappa");
  TxtMsgMappa->setReadOnly(true);
  TxtMsgMappa->setAlignment(Qt::AlignCenter);
  TxtMsgMappa->setFocusPolicy(Qt::NoFocus);  // the focus goes on to PctCorr
  TxtMsgMappa->setStyleSheet("QTextEdit { color: #C00000; background: white; font-weight: bold; }");
  TxtMsgMappa->setPlainText("*** Mappa non editabile!\n");
  Imposta(TxtMsgMappa, LEFT_GRIGLIA + 2000, TOP_GRIGLIA + 2000, 4000, 900);
  TxtMsgMappa->hide();  // designed hidden; nothing shows it
  Lblms = new QLabel("(ms)", this);
  Lblms->setObjectName("Lblms");
  LblRpm = new QLabel("(x10 rpm)", this);
  LblRpm->setObjectName("LblRpm");
  CmdChgAxis->setFocusPolicy(Qt::StrongFocus);
}

void FrmMatrix::Form_Load() {
  Chk64->Tag("0");
  // Placeholders until the first read of the configuration bytes.
  amb_.Modello.ByteConfig[2] = 10;
  amb_.Modello.ByteConfig[3] = 17;
  // With mode 0 the value dialog is refused; CambiaTipoGriglia or a click in the grid sets the 8
  // it asks for.
  modoSelezione_ = 0;
  AggiornaUndo();
  CaricaLingua();
  MostraTesti();
}

ComandiPendenti& FrmMatrix::Comandi() { return amb_.Comandi; }

std::string FrmMatrix::Separatore() const { return ModGlobFunct::SeparatoreDecimale(); }

std::string FrmMatrix::Voce(int k) const { return amb_.Lingue.Voce(static_cast<int16_t>(k)); }

// ---- Page role ---------------------------------------------------------------------

void FrmMatrix::CaricaLingua() {
  const FontProgramma& f = amb_.Lingue.Font;
  TxtMsgMappa->setPlainText(ModLingue::TestoSchermo(f, Voce(VOCE_MAPPA_NON_EDITABILE)));
  const ClsLingue& d = amb_.Lingue.Dizionario;
  // The tooltips are found by their distance from the section's marker (6 to 9 here), so the order
  // of entries inside the language section must be kept.
  const int16_t v = ModLingue::TrovaMarcatore(d, MARCATORE);
  CmdChgAxis->ToolTipText(ModLingue::VoceDopoMarcatore(d, v, 6));
  CmdSwictMap->ToolTipText(ModLingue::VoceDopoMarcatore(d, v, 7));
  Chk64->ToolTipText(ModLingue::VoceDopoMarcatore(d, v, 8));
  ChkSIM->ToolTipText(ModLingue::VoceDopoMarcatore(d, v, 9));
  const int16_t r = ModLingue::TrovaMarcatore(d, MARCATORE_RETTA);
  // Without the line editor's section the designed tooltip stays.
  if (r >= 0) CmdTableComp->ToolTipText(ModLingue::VoceDopoMarcatore(d, r, 15));
  ModMain::ApplicaFontForm(*this, f.Charset, f.Nome);
}

void FrmMatrix::PreparaPagina() {
  CaricaAssiInMatrice();
  CambiaTipoGriglia(SCHEDA_MATRICE);
}

void FrmMatrix::AggiornaRealTime() {
  AggiornaCursMappa();
  VisualizzaPuntoMatrice();
}

// ---- Grid --------------------------------------------------------------------------

void FrmMatrix::MostraCella(int riga, int colonna) {
  QTableWidgetItem* cella = GrdInj->item(riga, colonna);
  const QString testo = TestoQt::DaByte(testi_[static_cast<size_t>(riga)][static_cast<size_t>(colonna)]);
  // Unchanged texts are left alone, so reloading the whole grid repaints just the cells that
  // differ.
  if (cella && cella->text() != testo) cella->setText(testo);
}

void FrmMatrix::MostraTesti() {
  for (int r = 0; r < RIGHE_GRIGLIA; ++r)
    for (int k = 0; k < COLONNE_GRIGLIA; ++k) MostraCella(r, k);
}

// Takes grid indexes, while RigaCursore and ColonnaCursore give map indexes: with the cursor at
// map cell (0, 0) it is HaCursore(1, 1) that answers true.
bool FrmMatrix::HaCursore(int riga, int colonna) const {
  const QTableWidgetItem* cella = GrdInj->item(riga, colonna);
  return cella && !cella->data(Qt::DecorationRole).isNull();
}

// The first corner becomes the current cell, from which Selezione starts, and the range is put in
// order with min and max because Qt wants top before bottom. From (5, 7) to (2, 3) rows 2 to 5 and
// columns 3 to 7 are selected, with (5, 7) still current.
void FrmMatrix::ImpostaSelezione(int riga, int colonna, int rigaSel, int colonnaSel) {
  GrdInj->setCurrentCell(riga, colonna);
  GrdInj->clearSelection();
  GrdInj->setRangeSelected(QTableWidgetSelectionRange(std::min(riga, rigaSel), std::min(colonna, colonnaSel),
                                                      std::max(riga, rigaSel), std::max(colonna, colonnaSel)),
                           true);
}

SelezioneCelle FrmMatrix::Selezione() const {
  SelezioneCelle s;
  // Qt gives -1 when there is no current cell, and 0 is a heading; both become 1, so the result
  // starts on a map cell.
  s.Riga = std::max(1, GrdInj->currentRow());
  s.Colonna = std::max(1, GrdInj->currentColumn());
  s.RigaSel = s.Riga;
  s.ColonnaSel = s.Colonna;
  for (const QTableWidgetSelectionRange& z : GrdInj->selectedRanges()) {
    // A range that does not hold the current cell is skipped. If none holds it, the selection
    // stays that single cell.
    if (s.Riga < z.topRow() || s.Riga > z.bottomRow() || s.Colonna < z.leftColumn() ||
        s.Colonna > z.rightColumn())
      continue;
    // The opposite corner is the far edge as seen from the current cell. With (5, 7) current in
    // rows 2 to 5 and columns 3 to 7, row 5 is not the top, so RigaSel is 2, and column 7 is not
    // the left edge, so ColonnaSel is 3.
    s.RigaSel = s.Riga == z.topRow() ? z.bottomRow() : z.topRow();
    s.ColonnaSel = s.Colonna == z.leftColumn() ? z.rightColumn() : z.leftColumn();
    break;
  }
  return s;
}

// Resets colours and moves the current cell to the first map cell; texts and the cursor mark are
// not touched. The grid is hidden during the loop so that it is not repainted cell by cell, and is
// visible afterwards whatever it was before.
void FrmMatrix::ColoraMatriceVuota() {
  GrdInj->hide();
  const QColor faccia = QApplication::palette().color(QPalette::Button);
  const QColor testoFaccia = QApplication::palette().color(QPalette::ButtonText);
  for (int r = 0; r < RIGHE_GRIGLIA; ++r) {
    for (int k = 0; k < COLONNE_GRIGLIA; ++k) {
      QTableWidgetItem* cella = GrdInj->item(r, k);
      const bool intestazione = r == 0 || k == 0;
      cella->setBackground(intestazione ? faccia : QColor(Qt::white));
      cella->setForeground(intestazione ? testoFaccia : QColor(Qt::black));
    }
  }
  GrdInj->setCurrentCell(1, 1);
  GrdInj->show();
}

void FrmMatrix::CaricaAssiInMatrice() {
  // The namespace has to be written out: inside the class the plain name finds this method and not
  // the free function.
  LogicaMatrice::CaricaAssiInMatrice(testi_, amb_.Memorie.AsseRpm, amb_.Memorie.AsseTempoInj, Separatore());
  MostraTesti();
}

void FrmMatrix::CaricaMatriceInGriglia(uint8_t fattore) {
  LogicaMatrice::CaricaMatriceInGriglia(testi_, amb_.Memorie.MappaGas, fattore);
  MostraTesti();
}

bool FrmMatrix::CaricaGrigliaInMatrice(uint8_t fattore) {
  return LogicaMatrice::CaricaGrigliaInMatrice(testi_, amb_.Memorie.MappaGas, fattore, Separatore());
}

// Changes the selected texts and the display only. The map in memory still holds the old values
// until CaricaGrigliaInMatrice runs, so that call must come before a map write is posted.
void FrmMatrix::ModificaValoriGrigliaLibera(int32_t operazione, float valore, uint8_t fattore) {
  LogicaMatrice::ModificaValoriGrigliaLibera(testi_, Selezione(), operazione, valore, fattore, Separatore());
  MostraTesti();
}

// Other page numbers are ignored. The mode stays 0 while the grid is reset and becomes 8 once it
// can be edited; AbilitaTasti comes last because it reads TipoMat and the undo flag.
void FrmMatrix::CambiaTipoGriglia(int32_t idScheda) {
  if (idScheda != SCHEDA_MATRICE) return;
  modoSelezione_ = 0;
  ColoraMatriceVuota();
  modoSelezione_ = 8;
  TipoMat = 1;
  // The undo starts from what the editor shows: an undo before the first edit has
  // nothing to exchange and writes nothing.
  AggiornaUndo();
  CaricaMatriceInGriglia(1);
  AbilitaTasti();
}

// ---- Edits -------------------------------------------------------------------------

bool FrmMatrix::Rifiutato() {
  ComandiPendenti& comandi = Comandi();
  return ModMain::VerificaSospensioneAdattivita(
      amb_.Modello, amb_.ServiziModulo, amb_.Pagine, amb_.Tabelle.ChiediSospensioneAdattivita, comandi);
}

// One step on the selected cells. The buttons and the grid are still disabled when this returns;
// AbilitaTasti enables them later and uses the tag set here to put the focus back on the pressed
// button.
void FrmMatrix::Passo(PulsanteGsk* premuto, float valore) {
  // Tested before anything changes, so a refused step leaves texts, map and undo copy as they
  // were.
  if (Comandi().SlotComandoPendente != 0) return;
  if (Rifiutato()) return;
  CmdUndo->Enabled(false);
  CmdUp->Enabled(false);
  CmdDw->Enabled(false);
  GrdInj->setEnabled(false);
  premuto->Tag("1");
  // Must come before CaricaGrigliaInMatrice, which overwrites the map this copy is meant to
  // preserve.
  AggiornaUndo();
  ModificaValoriGrigliaLibera(OPERAZIONE_LINEARE, valore, 1);
  CaricaGrigliaInMatrice(1);
  Comandi().RichiediComando(CP_SCRIVI_MAPPA, true);
}

void FrmMatrix::CmdUp_Click() { Passo(CmdUp, 1.0f); }
void FrmMatrix::CmdDw_Click() { Passo(CmdDw, -1.0f); }

void FrmMatrix::AggiornaUndo() { LogicaMatrice::AggiornaUndo(amb_.Memorie, mappa_, amb_.Modello.ByteConfig); }

// Exchanges the map with its copy and posts the write. The command slot and the adaptivity check
// are not looked at here; CmdUndo_Click does that first, and another caller has to do the same.
void FrmMatrix::ReplaceUndo() {
  // Nothing to undo: nothing is exchanged, posted or disabled.
  if (!LogicaMatrice::UndoDaFare(amb_.Memorie, amb_.Modello.ByteConfig)) return;
  CmdUndo->Enabled(false);
  CmdUp->Enabled(false);
  CmdDw->Enabled(false);
  GrdInj->setEnabled(false);
  CmdUndo->Tag("1");
  LogicaMatrice::ReplaceUndo(amb_.Memorie, mappa_, amb_.Modello.ByteConfig);
  Comandi().RichiediComando(CP_SCRIVI_MAPPA, true);
}

void FrmMatrix::CmdUndo_Click() {
  if (Comandi().SlotComandoPendente != 0) return;
  if (Rifiutato()) return;
  ReplaceUndo();
  // The exchange works on the map bytes, not on testi_, so the texts are loaded again. With
  // nothing to undo this simply shows the same map.
  CaricaMatriceInGriglia(1);
}

// Ends the lock set by Passo and ReplaceUndo. Enabling comes before the focus calls because a
// disabled widget cannot take the focus, and BloccaEventsMat is held true while both happen.
void FrmMatrix::AbilitaTasti() {
  BloccaEventsMat = true;
  CmdUp->Enabled(true);
  CmdDw->Enabled(true);
  GrdInj->setEnabled(true);
  // The undo button depends on the shared record's flag, so it may stay disabled when the others
  // come back.
  CmdUndo->Enabled(mappa_.UndoDisponibile == 1 && (TipoMat == 0 || TipoMat == 1));
  if (CmdUp->Tag() == "1") {
    CmdUp->setFocus();
    CmdUp->Tag("0");
  }
  if (CmdDw->Tag() == "1") {
    CmdDw->setFocus();
    CmdDw->Tag("0");
  }
  if (CmdUndo->Tag() == "1") {
    // After an undo the focus goes to the minus button, as CmdUndo itself may just have been left
    // disabled above.
    CmdDw->setFocus();
    CmdUndo->Tag("0");
  }
  BloccaEventsMat = false;
}

void FrmMatrix::ValoreDaDialogo() {
  if (modoSelezione_ != 8) return;
  // A pending command would refuse the map write while the change already stood
  // in the grid and the map; the dialog is not offered until the slot is free.
  if (Comandi().SlotComandoPendente != 0) return;
  if (Rifiutato()) return;
  // Taken before the dialog opens, hence also when it is then cancelled; the map has not changed
  // at that point.
  AggiornaUndo();
  // Limits for the dialog's three kinds of entry: -100 to 100 added, -50 to 50 per cent, 0 to 254
  // absolute. The absolute limit stays one below the largest byte.
  SoglieValore soglie;
  soglie.MaxAdd = 100;
  soglie.MinAdd = -100;
  soglie.MaxPerc = 50;
  soglie.MinPerc = -50;
  soglie.MaxAbs = 254;
  soglie.MinAbs = 0;
  const RisultatoValore r = ChiediValore ? ChiediValore(soglie) : RisultatoValore{};
  if (r.Operazione != OPERAZIONE_ANNULLATA) {
    ModificaValoriGrigliaLibera(r.Operazione, r.Valore, 1);
    CaricaGrigliaInMatrice(1);
    // Unlike Passo, no key is disabled here. While the slot is taken, further steps, undos and
    // dialogs are turned away by their own test of it.
    Comandi().RichiediComando(CP_SCRIVI_MAPPA, true);
  } else if (Beep) {
    Beep(FREQUENZA_ANNULLA, DURATA_ANNULLA);
  }
  // The focus returns to the grid in both cases, so the next Enter is seen by eventFilter.
  GrdInj->setFocus();
}

void FrmMatrix::CopiaInAppunti() {
  const SelezioneCelle s = Selezione();
  ModGlobFunct::SelezioneGriglia g;
  g.Row = s.Riga;
  g.Col = s.Colonna;
  g.RowSel = s.RigaSel;
  g.ColSel = s.ColonnaSel;
  g.Cella = [this](int r, int k) {
    // A position outside the grid reads as an empty text, so the copy helper cannot index past
    // testi_.
    if (r < 0 || r >= RIGHE_GRIGLIA || k < 0 || k >= COLONNE_GRIGLIA) return std::string();
    return testi_[static_cast<size_t>(r)][static_cast<size_t>(k)];
  };
  if (ScriviAppunti) ScriviAppunti(ModGlobFunct::CopiaSelezioneGriglia(g));
}

void FrmMatrix::IncollaDaAppunti() {
  const std::string testo = LeggiAppunti ? LeggiAppunti() : std::string();
  const SelezioneCelle s = Selezione();
  // The block's first cell is the selection's top left cell, where the installer put it.
  TestiGriglia incollati = testi_;
  // The paste is tried on the copy incollati. A refusal therefore leaves the visible texts, the
  // map and the undo as they are, with no partly filled block to take back.
  const LogicaMatrice::RisultatoIncolla r = LogicaMatrice::IncollaDaAppunti(
      incollati, std::min(s.Riga, s.RigaSel), std::min(s.Colonna, s.ColonnaSel), testo, Separatore());
  if (r.Esito != LogicaMatrice::EsitoIncolla::Incollato) {
    Messaggi::Mostra(LogicaMatrice::TestoIncollaRifiutato(amb_.Lingue.Dizionario, r), PulsantiMessaggio::Ok,
                     IconaMessaggio::Avviso);
    return;
  }
  // The undo copy, as before every edit: the undo takes the paste back, and the map
  // write sends what the paste changed. A map write that waits keeps the copy it
  // compares with.
  if (Comandi().SlotComandoPendente == 0) AggiornaUndo();
  testi_ = incollati;
  MostraTesti();
  CaricaGrigliaInMatrice(1);
  Comandi().RichiediComando(CP_SCRIVI_MAPPA, true);
}

void FrmMatrix::GrdInj_KeyUp(int tasto, Qt::KeyboardModifiers modificatori) {
  // Keypad and other modifiers are dropped, then Ctrl must be the only one left: Ctrl+Shift+C does
  // nothing. As this runs on release, letting go of Ctrl before C or V also does nothing.
  const Qt::KeyboardModifiers m = modificatori & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
    ValoreDaDialogo();
  } else if (tasto == Qt::Key_C && m == Qt::ControlModifier) {
    CopiaInAppunti();
  } else if (tasto == Qt::Key_V && m == Qt::ControlModifier) {
    IncollaDaAppunti();
  }
}

void FrmMatrix::GrdInj_Click() {
  modoSelezione_ = 8;
  GrdInj->setFocus();
}

void FrmMatrix::CmdSwictMap_Click() {
  ComandiPendenti& comandi = Comandi();
  // The preparation is given the memories, the line record and the block 15 write list, and comes
  // before the request that has them written. The two line editor hooks are handed over for it to
  // call.
  LogicaRetta::PreparaPassaggioRetta(amb_.Memorie, mappa_.Retta, amb_.Modello, comandi.ListaScritturaBlocco15,
                                     {RettaDisponiDefault, RettaDaTabella});
  comandi.RichiediComando(CP_SCRIVI_RETTA_CARBURAZIONE, true);
}

void FrmMatrix::CmdTableComp_Click() {
  // The view and the calling page are set before the page changes, while SchedaCorrente still
  // names the page the user is on.
  if (ImpostaCompensa) ImpostaCompensa(0, amb_.Pagine.SchedaCorrente);
  amb_.SelezioneScheda(SCHEDA_COMPENSAZIONI);
}

void FrmMatrix::CmdChgAxis_Click() {
  if (Comandi().SlotComandoPendente != 0) return;
  if (ApriAssi) ApriAssi();
}

void FrmMatrix::ChkSIM_Click() {
  // The guard is raised when PassoPiccolaMappa sets the box itself; without it, following the
  // ECU's bit would look like a request from the user. A real click only marks the tag, and the
  // live refresh does the rest.
  if (guardiaCheck_) return;
  ChkSIM->Tag("1");
}

void FrmMatrix::Chk64_Click() {
  if (guardiaCheck_) return;
  Chk64->Tag("1");
}

// Runs at each live refresh, in one of two directions. With no request waiting the box follows bit
// 3 of ByteConfig[15]; with the tag at "1" the box is what the user wants, and the bit is prepared
// from it.
void FrmMatrix::PassoPiccolaMappa() {
  const bool bit3 = (amb_.Modello.ByteConfig[15] & 0x08) != 0;
  if (ChkSIM->Tag() != "1") {
    if (bit3 != ChkSIM->Value()) {
      guardiaCheck_ = true;
      ChkSIM->Value(bit3);
      guardiaCheck_ = false;
    }
    return;
  }
  // The tag is still "1" here, so the request is simply tried again at the next refresh.
  if (Comandi().SlotComandoPendente != 0) return;
  // The present bytes are copied whole at each try, so the prepared set differs from them in bit 3
  // of byte 15 at most: ticking the box turns 0x21 into 0x29, clearing it turns 0x29 into 0x21.
  amb_.Modello.ByteConfigModificati = amb_.Modello.ByteConfig;
  if (ChkSIM->Value())
    amb_.Modello.ByteConfigModificati[15] |= 0x08;
  else
    amb_.Modello.ByteConfigModificati[15] &= static_cast<uint8_t>(~0x08);
  if (Comandi().RichiediComando(CP_AGGIORNA_CURSORI_MAPPA, true)) ChkSIM->Tag("0");
}

// ---- Live parts --------------------------------------------------------------------

void FrmMatrix::AggiornaCursMappa() {
  const int32_t tabY = amb_.Modello.Valore(BLOCCO_TEMPO_REALE, 51);
  const int32_t tabX = amb_.Modello.Valore(BLOCCO_TEMPO_REALE, 50);
  int32_t rigaVecchia = 0, colonnaVecchia = 0;
  // True means the mark has moved, and the old cell comes back in the two output variables, so
  // just two items are touched.
  if (cursore_.Aggiorna(tabY, tabX, rigaVecchia, colonnaVecchia)) {
    // Only the pictures change: the user's current cell and selection stay.
    GrdInj->setUpdatesEnabled(false);
    // The 1 added skips the headings. Clearing the old cell before marking the new one keeps the
    // mark even if both are the same cell.
    if (QTableWidgetItem* vecchia = GrdInj->item(rigaVecchia + 1, colonnaVecchia + 1))
      vecchia->setData(Qt::DecorationRole, QVariant());
    if (QTableWidgetItem* nuova = GrdInj->item(cursore_.Riga + 1, cursore_.Colonna + 1))
      nuova->setData(Qt::DecorationRole, ImgMat);
    GrdInj->setUpdatesEnabled(true);
  }
  // Outside the test above on purpose of order: it has to run at each refresh, even when the
  // working point stands still.
  PassoPiccolaMappa();
  ModMain::LeggiRisoluzioneMappa(amb_.Modello, amb_.ServiziModulo);
}

void FrmMatrix::VisualizzaPuntoMatrice() {
  const ModelloEcu& m = amb_.Modello;
  const bool acceso = (m.Valore(BLOCCO_TEMPO_REALE, 37) & 1) != 0;
  const bool aGas = m.Valore(BLOCCO_STATO, 1) != 0 || m.Valore(BLOCCO_TEMPO_REALE, 7) > 0;
  // barra_ receives both flags and the live value and gives back the deviation to draw.
  Disegna(barra_.Passo(acceso, aGas, m.Valore(BLOCCO_TEMPO_REALE, 15)));
}

// Draws from the zero line scala_.Y[2] and the frame height, so DisponiControlli must have set
// both; a deviation of 0 is the resting bar.
void FrmMatrix::Disegna(int32_t d) {
  geometriaBarra_ = PosizioneBarra(d, altezzaPct_, scala_.Y[2]);
  Imposta(ShpCorr, 0, geometriaBarra_.Top, Twips::GeometriaTwips(*PctCorr).width(), geometriaBarra_.Height);
}

// ---- Layout ------------------------------------------------------------------------

void FrmMatrix::paintEvent(QPaintEvent* evento) {
  FormPagina::paintEvent(evento);
  // Shape1: the frame round the whole page.
  QPainter g(this);
  g.setPen(QColor(Qt::black));
  // One pixel is taken off because drawRect's outline ends one pixel beyond the rectangle's size;
  // the right and bottom edges would otherwise fall outside the page.
  g.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FrmMatrix::Sincronizza() {
  // Moving the children can lead back into this method, which the flag stops; an unchanged size
  // needs no new layout.
  if (inRidimensiona_ || size() == ultimaDimensione_) return;
  inRidimensiona_ = true;
  ultimaDimensione_ = size();
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  // The minimums keep the grid's size positive in a very small window. A page 15000 twips wide
  // gives 15000 - 945 - 30 = 14025 for the grid, and one 8000 high gives 8000 - 375 - 45 = 7580.
  const int wGriglia = std::max(360, larghezza - LEFT_GRIGLIA - 30);
  const int hGriglia = std::max(345, altezza - TOP_GRIGLIA - 45);
  Imposta(GrdInj, LEFT_GRIGLIA, TOP_GRIGLIA, wGriglia, hGriglia);
  larghezzaColonna_ = LarghezzaColonna(wGriglia);
  const int h = std::max(15, AltezzaRiga(hGriglia));
  for (int k = 0; k < COLONNE_GRIGLIA; ++k) GrdInj->setColumnWidth(k, Twips::InPixel(larghezzaColonna_));
  for (int r = 0; r < RIGHE_GRIGLIA; ++r) GrdInj->setRowHeight(r, Twips::InPixel(h));
  fontGriglia_ = FontGriglia(larghezzaColonna_);
  QFont font = GrdInj->font();
  if (font.pointSize() != fontGriglia_) {
    font.setPointSize(fontGriglia_);
    GrdInj->setFont(font);
  }
  // Under the rows as they are drawn: each row is a whole number of pixels high.
  const int topMs = Twips::DaPixel(GrdInj->y() + GrdInj->frameWidth() + Twips::InPixel(h) * RIGHE_GRIGLIA);
  Imposta(Lblms, LEFT_GRIGLIA, topMs, 600, 255);
  // Above the grid's last columns, in the band the grid leaves free at the top.
  Imposta(LblRpm, LEFT_GRIGLIA + larghezzaColonna_ * (COLONNE_GRIGLIA - 2), TOP_GRIGLIA - ALTEZZA_UNITA - 15, 1500,
          ALTEZZA_UNITA);
  // Comes after Lblms has been placed, since the correction bar ends just above it.
  DisponiControlli();
  inRidimensiona_ = false;
}

void FrmMatrix::DisponiControlli() {
  // The bar starts under the last button of the column (-/+ 0,5), so that no button
  // hides its scale texts.
  const QRect ultimo = Twips::GeometriaTwips(*Chk64);
  const QRect dw = Twips::GeometriaTwips(*CmdDw);
  const int top = ultimo.top() + ultimo.height() + 75;
  const int topMs = Twips::GeometriaTwips(*Lblms).top();
  // The frame fills the space from the last button to 60 twips above the "(ms)" label, and shrinks
  // to 0 when there is none. A button top of 3810 gives a frame top of 3810 + 495 + 75 = 4380;
  // with the label at 7000 the height is 7000 - 4440 = 2560.
  altezzaPct_ = std::max(0, topMs - (top + 60));
  Imposta(PctCorr, dw.left(), top, dw.width(), altezzaPct_);
  QFont font = LblCorr[0]->font();
  font.setPointSize(amb_.DimensioneFont());
  // The texts keep their design size unless the window's font needs more.
  const QFontMetrics fm(font);
  int larghezzaEtichetta = LARGHEZZA_ETICHETTA_SCALA;
  for (QLabel* l : LblCorr)
    larghezzaEtichetta = std::max(larghezzaEtichetta, Twips::DaPixel(fm.horizontalAdvance(l->text()) + 2));
  const int altezzaEtichetta = std::max(ALTEZZA_ETICHETTA_SCALA, Twips::DaPixel(fm.height()));
  scala_ = DisponiScala(altezzaPct_, dw.width(), altezzaEtichetta, larghezzaEtichetta);
  for (size_t i = 0; i < LblCorr.size(); ++i) {
    LblCorr[i]->setFont(font);
    Imposta(LblCorr[i], 0, scala_.TopEtichetta[i], larghezzaEtichetta, altezzaEtichetta);
  }
  // The first and last texts are placed and count towards the common width, but are not shown.
  LblCorr[0]->hide();
  LblCorr[4]->hide();
  for (size_t i = 0; i < LneCorr.size(); ++i)
    Imposta(LneCorr[i], scala_.X1[i], scala_.Y[i], std::max(15, scala_.X2[i] - scala_.X1[i]), 15);
  // The zero line may have moved, so the bar is put back to rest on it until the next live refresh
  // gives a deviation.
  Disegna(0);
}

bool FrmMatrix::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == GrdInj && evento->type() == QEvent::KeyRelease) {
    auto* tasto = static_cast<QKeyEvent*>(evento);
    // Repeats of a held key are ignored, so holding Enter cannot open the dialog again and again.
    if (!tasto->isAutoRepeat()) GrdInj_KeyUp(tasto->key(), tasto->modifiers());
    if (tasto->key() == Qt::Key_Escape) return false;  // on to the page (home menu)
    // Other releases stop here, including those GrdInj_KeyUp has no use for, so the page does not
    // act on them as well.
    return true;
  }
  return FormPagina::eventFilter(oggetto, evento);
}
