/*
 * Shows the result samples in a separate window, as a grid with the live cell coloured and the OBD
 * loop states and trims below it. AggiornaVariabiliMappettaSatellite is the refresh: it asks for
 * new samples when the command slot is free, moves the coloured cell, rewrites the grid when the
 * sample text has changed and then updates the labels. Open, save and reset clicks only leave a
 * request with server_; Timer1 works the requests off later through the callbacks built by Azioni.
 * Disponi does the whole layout from the window's size and has to run again after each resize,
 * because fonts, column widths and side strips depend on one another. The constructor sets
 * MappettaAperta and closeEvent clears it.
 */
#include "main/pages/adaptive/FrmMappetta.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QFontMetrics>
#include <QPainter>
#include <QTableWidget>
#include <QTimer>
#include <cmath>

#include "common/DialoghiFile.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/ModRetta.h"
#include "main/session/SessioneEcu.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/SalvaConfigurazione.h"

namespace L = LogicaMappetta;

namespace {

// The buttons' pictures: an open folder, a floppy disk, a cross in a circle, two
// sheets.
QPixmap Disegno(int tipo) {
  // The constructor passes 0 to 3; the last one reaches the default branch, as would a number with
  // no case of its own.
  QPixmap p(24, 24);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(Qt::black, 1.2));
  switch (tipo) {
    case 0:  // open
      g.setBrush(QColor(240, 200, 80));
      g.drawRect(3, 7, 16, 12);
      g.drawPolygon(QPolygon({QPoint(3, 19), QPoint(7, 11), QPoint(22, 11), QPoint(19, 19)}));
      break;
    case 1:  // save
      g.setBrush(QColor(60, 90, 170));
      g.drawRect(4, 4, 16, 16);
      g.setBrush(Qt::white);
      g.drawRect(7, 4, 10, 6);
      g.drawRect(7, 13, 10, 7);
      break;
    case 2:  // reset
      g.setBrush(QColor(210, 40, 40));
      g.drawEllipse(3, 3, 18, 18);
      g.setPen(QPen(Qt::white, 2.5));
      g.drawLine(8, 8, 16, 16);
      g.drawLine(16, 8, 8, 16);
      break;
    default:  // copy
      g.setBrush(Qt::white);
      g.drawRect(4, 3, 11, 14);
      g.drawRect(9, 7, 11, 14);
      g.drawLine(11, 11, 18, 11);
      g.drawLine(11, 14, 18, 14);
      g.drawLine(11, 17, 16, 17);
      break;
  }
  return p;
}

// The one flag decides both frame and alignment: read-outs are boxed and centred, captions are
// plain and left-aligned. The conditional binds looser than the |, so both left-hand flags belong
// to the unframed case.
QLabel* Etichetta(QWidget* genitore, const char* nome, bool bordo) {
  auto* l = new QLabel(genitore);
  l->setObjectName(nome);
  l->setAlignment(bordo ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  if (bordo) l->setFrameStyle(QFrame::Box | QFrame::Plain);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  return l;
}

}  // namespace

FrmMappetta::FrmMappetta(const AmbientePagina& ambiente, QWidget* proprietario)
    : QWidget(proprietario, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                Qt::WindowMinimizeButtonHint),
      amb_(ambiente) {
  setObjectName("FrmMappetta");
  // Closing deletes the object, so a plain pointer to the window must not be used after the close.
  setAttribute(Qt::WA_DeleteOnClose);

  // The extra row and column hold the headings, so value cell (r, b), counted from 0, sits at grid
  // position (r + 1, b + 1).
  GrdMappetta = new QTableWidget(L::RIGHE + 1, L::FASCE + 1, this);
  GrdMappetta->setObjectName("GrdMappetta");
  GrdMappetta->horizontalHeader()->hide();
  GrdMappetta->verticalHeader()->hide();
  // Qt's default minimum section size could be larger than the row and column sizes Disponi
  // computes for a small window.
  GrdMappetta->verticalHeader()->setMinimumSectionSize(1);
  GrdMappetta->horizontalHeader()->setMinimumSectionSize(1);
  GrdMappetta->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdMappetta->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GrdMappetta->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GrdMappetta->setSelectionMode(QAbstractItemView::ContiguousSelection);
  GrdMappetta->setWordWrap(false);
  for (int r = 0; r <= L::RIGHE; ++r)
    for (int c = 0; c <= L::FASCE; ++c) {
      // Each position gets its item here, which is why the other methods use item(r, c) without
      // testing for null. The table owns the items.
      auto* v = new QTableWidgetItem;
      v->setTextAlignment(Qt::AlignCenter);
      if (r == 0 || c == 0) {
        // Enabled but not selectable: a drag over the grid cannot take headings into the
        // selection.
        v->setFlags(Qt::ItemIsEnabled);
        v->setBackground(palette().color(QPalette::Button));
      }
      GrdMappetta->setItem(r, c, v);
    }
  for (size_t i = 0; i < ShpRegione.size(); ++i) {
    auto* s = new QFrame(this);
    s->setObjectName(QString("ShpRegione%1").arg(i));
    // A child widget paints its palette's window colour only with this switched on; without it the
    // strip's colour would not show.
    s->setAutoFillBackground(true);
    QPalette pal = s->palette();
    pal.setColor(QPalette::Window, Colori::ColoreQt(L::COLORI_REGIONI[i]));
    s->setPalette(pal);
    ShpRegione[i] = s;
  }
  LblStatusB1 = Etichetta(this, "LblStatusB1", false);
  LblStatusB2 = Etichetta(this, "LblStatusB2", false);
  LblPidVal03_B1 = Etichetta(this, "LblPidVal03_B1", true);
  LblPidVal03_B2 = Etichetta(this, "LblPidVal03_B2", true);
  LblPidVal06 = Etichetta(this, "LblPidVal06", true);
  LblPidVal07 = Etichetta(this, "LblPidVal07", true);
  LblPidVal08 = Etichetta(this, "LblPidVal08", true);
  LblPidVal09 = Etichetta(this, "LblPidVal09", true);
  LblShortTerm = Etichetta(this, "LblShortTerm", false);
  LblLongTerm = Etichetta(this, "LblLongTerm", false);
  LblShortTerm->setAlignment(Qt::AlignCenter);
  LblLongTerm->setAlignment(Qt::AlignCenter);

  // Builds one button and binds its click to a member function. Tag "0" means that no request is
  // waiting; the three file buttons switch it to "1" until their request is gone.
  auto pulsante = [this](const char* nome, int disegno, void (FrmMappetta::*click)()) {
    auto* b = new PulsanteGsk(this);
    b->setObjectName(nome);
    b->Picture(Disegno(disegno));
    b->Tag("0");
    connect(b, &PulsanteGsk::Click, this, click);
    return b;
  };
  CmdMappaOpen = pulsante("CmdMappaOpen", 0, &FrmMappetta::CmdMappaOpen_Click);
  CmdMappaSave = pulsante("CmdMappaSave", 1, &FrmMappetta::CmdMappaSave_Click);
  CmdMappaReset = pulsante("CmdMappaReset", 2, &FrmMappetta::CmdMappaReset_Click);
  CmdClipMatrix = pulsante("CmdClipMatrix", 3, &FrmMappetta::CmdClipMatrix_Click);

  // Must exist before Timer1 starts, since each tick uses it. The callbacks from Azioni capture
  // this window, which is sound because the window also owns the server.
  server_ = std::make_unique<L::ServerRichieste>(amb_.Comandi, Azioni());
  Timer1 = new QTimer(this);
  Timer1->setInterval(250);
  connect(Timer1, &QTimer::timeout, this, &FrmMappetta::Timer1_Timer);
  // Its requests open file dialogs and questions: never inside an exchange or the
  // main loop's tick.
  PompaMessaggiQt::ScattaFuoriTrattenuta(*Timer1);

  // Load.
  setWindowIcon(amb_.Principale()->windowIcon());
  // Copied once: AggiornaTitoloPrincipale later changes the main window's title, not this one.
  setWindowTitle(amb_.Principale()->windowTitle());
  CaricaLingua();
  const RecBloccoEcu& b3 = amb_.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
  // Bit 0x40 of the options picks the step between MAP rows: 0x41 gives 128, 0x01 gives 64. It has
  // to be set before Disponi below, because the row headings are written from it, and the live row
  // is computed from it too.
  amb_.Connessione.PassoRigaMap = (b3.Valore(ElementiBlocchi::Configurazione::OPZIONI) & 0x40) != 0 ? 128 : 64;
  amb_.Dati.MappettaAperta = 1;
  Timer1->start();
  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  // Called directly because Qt delays the resize event of a window that is not yet shown; this way
  // the layout is ready before the first show.
  Disponi();
}

// Deleted with the main window, the session may be gone already: only the close
// touches the program's state. The page services hold the window weakly.
FrmMappetta::~FrmMappetta() = default;

// Accepting the event lets the close go through, after which the delete-on-close attribute
// destroys the window.
void FrmMappetta::closeEvent(QCloseEvent* evento) {
  // Unload: no caller touches the window any more, its requests are gone.
  Timer1->stop();
  amb_.Dati.MappettaAperta = 0;
  evento->accept();
}

void FrmMappetta::changeEvent(QEvent* evento) {
  // Activate: the next refresh rewrites every cell.
  if (evento->type() == QEvent::ActivationChange && isActiveWindow()) mappaMostrata_ = " ";
  // The blank put in mappaMostrata_ above is there to differ from the sample text, so the
  // comparison in the refresh fails once and the grid is filled again.
  QWidget::changeEvent(evento);
}

void FrmMappetta::CaricaLingua() {
  const ContestoLingue& lingue = amb_.Lingue;
  const L::Testi t = L::LeggiTesti(lingue.Dizionario);
  // A negative offset leaves the earlier one in place; the offset is used later to build the OBD
  // texts.
  if (t.Offset >= 0) offsetDizionario_ = t.Offset;
  LblShortTerm->setText(ModLingue::TestoSchermo(lingue.Font, t.BreveTermine));
  LblLongTerm->setText(ModLingue::TestoSchermo(lingue.Font, t.LungoTermine));
  LblStatusB1->setText(ModLingue::TestoSchermo(lingue.Font, t.Banco1));
  LblStatusB2->setText(ModLingue::TestoSchermo(lingue.Font, t.Banco2));
  ModMain::ApplicaFontForm(*this, lingue.Font.Charset, lingue.Font.Nome);
  // Comes last because it measures the captions with their new text and the newly applied font.
  AdattaDidascalie();
}

// ---- Refresh ----------------------------------------------------------------------

void FrmMappetta::AggiornaVariabiliMappettaSatellite() {
  const double adesso = ModGlobFunct::LeggiTempoMicrosecondi();
  // If the slot is busy when the interval has run out, the deadline stays as it is and the read
  // goes out at the first refresh that finds the slot free. The next deadline counts from the
  // actual request, so a delay does not cause a burst of reads.
  if (adesso > prossimaLetturaCampioni_ && amb_.Comandi.Libero()) {
    ModMain::RichiediComando(amb_.Comandi, CP_LEGGI_CAMPIONI, false);
    prossimaLetturaCampioni_ = adesso + L::INTERVALLO_CAMPIONI_US;
  }
  const int32_t fascia = ModMain::CalcolaFasciaGiri(amb_.Modello, amb_.Memorie.AsseRpm);
  const int32_t riga = ModRetta::CalcolaRigaMap(amb_.Modello, amb_.Connessione.PassoRigaMap);
  // Clamped first, then moved past the headings: row -1 becomes 0 and lands on grid row 1, while
  // row RIGHE becomes RIGHE - 1 and lands on the last row. The highlight therefore cannot fall on
  // a heading or outside the grid.
  const std::pair<int, int> cella{std::clamp(riga, 0, L::RIGHE - 1) + 1, std::clamp(fascia, 0, L::FASCE - 1) + 1};
  if (cella != punto_) {
    // A row of 0 in punto_ means that no cell is coloured yet, so there is nothing to restore. The
    // empty brush gives the old cell its default background back.
    if (punto_.first > 0) GrdMappetta->item(punto_.first, punto_.second)->setBackground(QBrush());
    // NoUpdate moves the current cell without touching the selection, so a range selected by the
    // user survives the moving point.
    GrdMappetta->setCurrentCell(cella.first, cella.second, QItemSelectionModel::NoUpdate);
    GrdMappetta->item(cella.first, cella.second)->setBackground(Colori::ColoreQt(L::COLORE_PUNTO));
    punto_ = cella;
  }
  // The whole text is compared, so the cells are rewritten only after a change or after the window
  // has been activated.
  if (amb_.Memorie.CampioniRisultato != mappaMostrata_) {
    mappaMostrata_ = amb_.Memorie.CampioniRisultato;
    AggiornaGrigliaMappetta(mappaMostrata_);
  }
  AggiornaParametriObdMappettaSatellite();
}

// Reads the map with indices from 0 and writes past the headings: value (0, 0) goes to grid cell
// (1, 1).
void FrmMappetta::AggiornaGrigliaMappetta(const std::string& mappa) {
  for (int r = 0; r < L::RIGHE; ++r)
    for (int b = 0; b < L::FASCE; ++b)
      GrdMappetta->item(r + 1, b + 1)->setText(QString::number(L::ValoreCella(mappa, r, b)));
}

void FrmMappetta::AggiornaParametriObdMappettaSatellite() {
  const auto& t = amb_.Modello.TabellaBlocchi;
  const L::ValoriObd v = L::CalcolaValoriObd(t[BLOCCO_OBD_DATA], t[BLOCCO_STATO], amb_.Lingue.Dizionario,
                                             offsetDizionario_, ModGlobFunct::SeparatoreDecimale());
  // Writes a label only when its converted text differs, which avoids needless repaints at each
  // refresh. The test for "not available" uses the text before conversion. With SoloTesti set the
  // tooltips stay as they were; otherwise a label without a suggestion has its tooltip cleared.
  auto scrivi = [&](QLabel* l, const std::string& testo, bool conSuggerimento) {
    const QString s = ModLingue::TestoSchermo(amb_.Lingue.Font, testo);
    if (l->text() != s) l->setText(s);
    if (!v.SoloTesti) l->setToolTip(conSuggerimento && testo != L::NON_DISPONIBILE ? s : QString());
  };
  scrivi(LblPidVal03_B1, v.StatoBanco1, true);
  scrivi(LblPidVal03_B2, v.StatoBanco2, true);
  // The order must match Correzioni: entries 0 and 1 go to the first bank's row, 2 and 3 to the
  // second's, short term before long term in each.
  const std::array<QLabel*, 4> correzioni{LblPidVal06, LblPidVal07, LblPidVal08, LblPidVal09};
  for (size_t k = 0; k < correzioni.size(); ++k) scrivi(correzioni[k], v.Correzioni[k], false);
}

// ---- Layout -----------------------------------------------------------------------

void FrmMappetta::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  Disponi();
}

// Places everything in twips, as thousandths of the window's width or height. The order matters:
// boxes first, then the common font, then the grid fitted to its headings, and last the strips and
// captions, which need the final sizes.
void FrmMappetta::Disponi() {
  const int W = Twips::DaPixel(width()), H = Twips::DaPixel(height());
  // Skips only when both sides are tiny; a window small in one direction is still laid out.
  if (W < 300 && H < 300) return;
  // With W = 5990, w(20) is 5.99 * 20 = 119.8, cut to 119 twips.
  auto w = [W](int k) { return static_cast<int>(std::trunc(W / 1000.0 * k)); };
  auto h = [H](int k) { return static_cast<int>(std::trunc(H / 1000.0 * k)); };
  const int gap = w(20);
  // Subtractions can give a negative size in a small window; it is held to 0.
  auto metti = [](QWidget* c, int l, int t, int lw, int lh) { Twips::Posiziona(*c, l, t, std::max(lw, 0), std::max(lh, 0)); };
  auto dx = [](QWidget* c) { return Twips::GeometriaTwips(*c); };

  // Starts from the full share again on each pass, so the shrinking done further down does not add
  // up from one resize to the next.
  metti(GrdMappetta, w(20), h(20), w(930), h(640));
  const QRect g = dx(GrdMappetta);
  const int topTasti = g.top() + g.height() + 75;
  metti(CmdMappaOpen, w(20), topTasti, w(80), h(70));
  metti(CmdMappaSave, w(20) + w(80) + gap, topTasti, w(80), h(70));
  metti(CmdMappaReset, w(20) + 2 * (w(80) + gap), topTasti, w(80), h(70));
  metti(CmdClipMatrix, w(20) + 3 * (w(80) + gap), topTasti, w(80), h(70));
  const int top1 = topTasti + h(70) + 75;
  const int top2 = top1 + h(70) + 75;
  const int xStato = w(20) + w(90) + gap;
  // The state read-outs hold the whole state names ("Closed loop (sensor fault)"); the
  // trims need only four characters.
  const int x06 = xStato + w(LARGHEZZA_STATO) + gap;
  const int x07 = x06 + w(LARGHEZZA_CORREZIONE) + gap;
  metti(LblStatusB1, w(20), top1, w(90), h(70));
  metti(LblPidVal03_B1, xStato, top1, w(LARGHEZZA_STATO), h(70));
  metti(LblPidVal06, x06, top1, w(LARGHEZZA_CORREZIONE), h(70));
  metti(LblPidVal07, x07, top1, w(LARGHEZZA_CORREZIONE), h(70));
  metti(LblStatusB2, w(20), top2, w(90), h(70));
  metti(LblPidVal03_B2, xStato, top2, w(LARGHEZZA_STATO), h(70));
  metti(LblPidVal08, x06, top2, w(LARGHEZZA_CORREZIONE), h(70));
  metti(LblPidVal09, x07, top2, w(LARGHEZZA_CORREZIONE), h(70));
  // The two trim captions take the whole band between the grid and the first row of
  // read-outs, so that a long caption can wrap.
  metti(LblShortTerm, x06, topTasti, w(LARGHEZZA_CORREZIONE), top1 - topTasti - 30);
  // The band is h(70) + 75 twips high, less 30 to keep the caption off the read-outs: at H = 6000
  // that is 420 + 75 - 30 = 465.
  metti(LblLongTerm, x07, topTasti, w(LARGHEZZA_CORREZIONE), top1 - topTasti - 30);

  font_ = L::DimensioneFont(W);
  // Also sets back the grid and the captions that an earlier pass had stepped down, so they can
  // grow again with the window. Fonts already at the right size are left alone to avoid extra
  // layout work.
  for (QWidget* c : findChildren<QWidget*>()) {
    QFont f = c->font();
    if (f.pointSize() != font_) {
      f.setPointSize(font_);
      c->setFont(f);
    }
  }

  // Cells share the grid's size in pixels; the grid then shrinks around them. The
  // heading column is as wide as its widest heading needs, the value columns share
  // what is left; when the headings and values cannot all fit, the grid's font steps
  // down (6 points at the least).
  ScriviIntestazioni();
  const int colonnaPx = std::max(1, static_cast<int>(std::lround(GrdMappetta->width() / double(L::FASCE + 1))));
  const int rigaPx = std::max(1, static_cast<int>(std::lround(GrdMappetta->height() / double(L::RIGHE + 1))));
  const int totalePx = colonnaPx * (L::FASCE + 1);
  QFont fontGriglia = GrdMappetta->font();
  int intestazionePx = colonnaPx;
  // "-128" stands for the widest value. If no size fits, the loop ends with the measures for 6
  // points and the columns are simply narrower than their text needs.
  for (int punti = font_; punti >= 6; --punti) {
    fontGriglia.setPointSize(punti);
    const QFontMetrics fm(fontGriglia);
    int righe = 0, colonne = fm.horizontalAdvance("-128");
    for (int r = 1; r <= L::RIGHE; ++r) righe = std::max(righe, fm.horizontalAdvance(GrdMappetta->item(r, 0)->text()));
    for (int c = 0; c <= L::FASCE; ++c) colonne = std::max(colonne, fm.horizontalAdvance(GrdMappetta->item(0, c)->text()));
    // The heading column never gets less than an even share of the width.
    intestazionePx = std::max(colonnaPx, righe + MARGINE_CELLA_PX);
    if (intestazionePx + L::FASCE * (colonne + MARGINE_CELLA_PX) <= totalePx) break;
  }
  if (fontGriglia != GrdMappetta->font()) GrdMappetta->setFont(fontGriglia);
  // Say 10 value columns and 330 pixels in all: an even share is 30, and a heading that needs 50
  // leaves 280, so each value column gets 28. The division drops the remainder, and the resize
  // below trims the grid to the exact sum.
  const int valorePx = std::max(1, (totalePx - intestazionePx) / L::FASCE);
  GrdMappetta->setColumnWidth(0, intestazionePx);
  for (int c = 1; c <= L::FASCE; ++c) GrdMappetta->setColumnWidth(c, valorePx);
  for (int r = 0; r <= L::RIGHE; ++r) GrdMappetta->setRowHeight(r, rigaPx);
  // The frame is added on both sides, otherwise the last row and column would be cut; the scroll
  // bars are switched off and could not reach them.
  GrdMappetta->resize(intestazionePx + valorePx * L::FASCE + 2 * GrdMappetta->frameWidth(),
                      rigaPx * (L::RIGHE + 1) + 2 * GrdMappetta->frameWidth());
  DisponiRegioniCarico();
  AdattaDidascalie();
}

void FrmMappetta::AdattaDidascalie() {
  // A caption keeps the window's font when it fits its box; otherwise it wraps and
  // steps down to the largest size at which it fits (6 points at the least).
  for (QLabel* l : {LblShortTerm, LblLongTerm, LblStatusB1, LblStatusB2}) {
    l->setWordWrap(true);
    const QRect spazio = l->contentsRect();
    QFont f = l->font();
    for (int punti = font_; punti >= 6; --punti) {
      f.setPointSize(punti);
      // The rectangle is practically unlimited in height, so only the width forces wrapping. A
      // single word too long for the box still shows up as excess width and makes the font step
      // down.
      const QRect r = QFontMetrics(f).boundingRect(QRect(0, 0, spazio.width(), 100000),
                                                   static_cast<int>(l->alignment()) | Qt::TextWordWrap, l->text());
      if (r.width() <= spazio.width() && r.height() <= spazio.height()) break;
    }
    if (f != l->font()) l->setFont(f);
  }
}

void FrmMappetta::ScriviIntestazioni() {
  const RecBloccoEcu& b14 = amb_.Modello.TabellaBlocchi[BLOCCO_OBD_TEMPI];
  // This loop includes the corner cell; the row loop starts at 1 and leaves it alone. Disponi
  // calls this before it measures, because the texts decide the column widths.
  for (int c = 0; c <= L::FASCE; ++c) GrdMappetta->item(0, c)->setText(QString::fromStdString(L::IntestazioneColonna(c)));
  for (int r = 1; r <= L::RIGHE; ++r)
    GrdMappetta->item(r, 0)->setText(
        QString::fromStdString(L::IntestazioneRiga(r, amb_.Connessione.PassoRigaMap, b14)));
}

void FrmMappetta::DisponiRegioniCarico() {
  // May run inside a command of the main loop: never fails, hides what has no room.
  const QRect g = Twips::GeometriaTwips(*GrdMappetta);
  // The strip's width follows the window's height, not its width: 20 thousandths of it.
  const int larghezza = static_cast<int>(std::trunc(Twips::DaPixel(height()) / 1000.0 * 20));
  // Row heights are turned into twips to match the grid's top and height; the heading row is
  // passed separately from the value rows. The grid must already have its final size.
  const auto s = L::CalcolaStrisce(amb_.Modello.ByteConfig[2], amb_.Modello.ByteConfig[3], g.top(), g.height(),
                                   Twips::DaPixel(GrdMappetta->rowHeight(0)), Twips::DaPixel(GrdMappetta->rowHeight(1)));
  for (size_t i = 0; i < s.size(); ++i) {
    ShpRegione[i]->setVisible(s[i].Visibile);
    if (s[i].Visibile) Twips::Posiziona(*ShpRegione[i], g.left() + g.width(), s[i].Top, larghezza, s[i].Altezza);
  }
}

// ---- Buttons ----------------------------------------------------------------------

void FrmMappetta::CmdMappaOpen_Click() {
  // The tag marks the button at once; the file dialog comes later, from a timer tick, and not
  // inside the click.
  CmdMappaOpen->Tag("1");
  server_->Richiedi(L::Richiesta::Apri);
}

void FrmMappetta::CmdMappaReset_Click() {
  CmdMappaReset->Tag("1");
  server_->Richiedi(L::Richiesta::Reset);
}

void FrmMappetta::CmdMappaSave_Click() {
  CmdMappaSave->Tag("1");
  server_->Richiedi(L::Richiesta::Salva);
}

// Works at once, without the request server, since it only reads the grid.
void FrmMappetta::CmdClipMatrix_Click() {
  QApplication::clipboard()->clear();
  // Setting the current cell drops the old selection before the full range is selected. The
  // coloured live cell stays, as punto_ is not changed.
  GrdMappetta->setCurrentCell(1, 1);
  GrdMappetta->setRangeSelected(QTableWidgetSelectionRange(1, 1, L::RIGHE, L::FASCE), true);
  ModGlobFunct::SelezioneGriglia sel;
  sel.Row = 1;
  sel.Col = 1;
  // The range runs from (1, 1) to the last value cell, so headings are not copied.
  sel.RowSel = L::RIGHE;
  sel.ColSel = L::FASCE;
  sel.Cella = [this](int r, int c) { return GrdMappetta->item(r, c)->text().toStdString(); };
  QApplication::clipboard()->setText(QString::fromStdString(ModGlobFunct::CopiaSelezioneGriglia(sel)));
}

void FrmMappetta::Timer1_Timer() {
  // The tags are refreshed after the tick, so that a button goes back to "0" as soon as the server
  // no longer holds its request.
  server_->Tick();
  CmdMappaOpen->Tag(server_->Richiesto(L::Richiesta::Apri) ? "1" : "0");
  CmdMappaReset->Tag(server_->Richiesto(L::Richiesta::Reset) ? "1" : "0");
  CmdMappaSave->Tag(server_->Richiesto(L::Richiesta::Salva) ? "1" : "0");
}

// With the extension abc the result is "Map Files (*.tun;*.abc)|*.tun;*.abc": the label first,
// then the patterns after the bar.
std::string FrmMappetta::Filtro() const {
  const std::string& e = amb_.Marchio.Nomi.EstensioneConfigurazione;
  return "Map Files (*.tun;*." + e + ")|*.tun;*." + e;
}

// Joins the program name and version, the bracketed offline note if asked for, and the open file's
// title. The parts are joined as dictionary text and converted for the screen once, at the end.
void FrmMappetta::AggiornaTitoloPrincipale(bool offline) {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  std::string t = d.VoceDizionario(d.IdLingua(), 0) + VERSIONE_PROGRAMMA;
  if (offline) t += " - [" + d.VoceDizionario(d.IdLingua(), 47) + "] ";
  t += amb_.Dati.TitoloFileAperto;
  amb_.Principale()->setWindowTitle(ModLingue::TestoSchermo(amb_.Lingue.Font, t));
}

// Falls back to predefinito when the dictionary gives an empty text, so the question is not shown
// blank. predefinito must not be null.
std::string FrmMappetta::Domanda(int voce, const char* predefinito) const {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  std::string t = ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, MARCATORE_DOMANDE), voce);
  return t.empty() ? std::string(predefinito) : t;
}

// Gives the request server its access to dialogs, session and files. The callbacks capture this
// window and read its state when they are called, so a change of session or extension counts from
// the next request. They must not outlive the window.
L::AzioniRichieste FrmMappetta::Azioni() {
  L::AzioniRichieste a;
  auto dialogo = [this](bool salva) {
    RichiestaDialogoFile r;
    r.Salva = salva;
    r.Cartella = amb_.CartellaDati;
    r.Filtro = Filtro();
    // A name typed without an extension is saved as a configuration file, which the
    // configuration files page and this window's open dialog both list.
    r.Estensione = amb_.Marchio.Nomi.EstensioneConfigurazione;
    return DialoghiFile::Scegli(r);
  };
  // The local helper is captured by copy, because it is gone when Azioni returns; the flag alone
  // separates the two dialogs.
  a.ChiediFileApri = [dialogo] { return dialogo(false); };
  a.ChiediFileSalva = [dialogo] { return dialogo(true); };
  a.EsisteFile = [](const std::string& n) { return ModGlobFunct::EsisteFile(n); };
  a.ConfermaReset = [this] {
    // Any answer other than yes counts as a refusal.
    return Messaggi::Mostra(Domanda(VOCE_CANCELLA, TESTO_CANCELLA), PulsantiMessaggio::SiNo, IconaMessaggio::Domanda) ==
           RispostaMessaggio::Si;
  };
  a.ConfermaSostituzione = [this](const std::string& n) {
    std::string testo = Domanda(VOCE_SOSTITUISCI, TESTO_SOSTITUISCI);
    // Only the first %1 is replaced: "Replace %1?" with a.tun becomes "Replace a.tun?". A
    // translation without the marker still names the file, as "Replace?" becomes "a.tun Replace?".
    const size_t p = testo.find("%1");
    if (p != std::string::npos)
      testo.replace(p, 2, n);
    else
      testo = n + " " + testo;
    return Messaggi::Mostra(testo, PulsantiMessaggio::SiNo, IconaMessaggio::Domanda) == RispostaMessaggio::Si;
  };
  a.Offline = [this] { return amb_.Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE; };
  a.SalvaDaMemoria = [this](const std::string& n) {
    return ModMain::SalvaConfigurazioneDaMemoria(amb_.Configurazione, n);
  };
  a.AggiornaTitolo = [this](bool offline) { AggiornaTitoloPrincipale(offline); };
  return a;
}
