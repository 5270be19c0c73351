/*
 * Drives the page that shows and edits the adaptive gas map. Most clicks just set a control's Tag
 * to "1"; GestioneMAP, the page's cycle, refreshes cursors, grid and lamps, then, if the command
 * slot is free, lets Richieste turn one marked control into a write list and a command code, or
 * PollingExt ask for the next sample table. Data read from the ECU is taken from the shared amb_
 * tables and shown in the controls. AggiornamentoInCorso mutes handlers while code sets controls.
 * CreaControlli must run before Form_Load, which uses the controls it makes.
 */
#include "main/link/ModBlck.h"
#include "main/pages/adaptive/FRM_GSKMap.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdTempi.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/Suono.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/ModGlobFunctUi.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/ModRetta.h"
#include "main/link/ModelloEcu.h"
#include "main/link/ServiziModulo.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace L = LogicaMappaAdattativa;
namespace M = ModMappette;

namespace {

// Runs one display step and swallows any exception, so a block that cannot be read or a combo
// without a choice skips that step alone and the steps after it still run. Whatever the step did
// before the throw stays done.
template <typename F>
void Passo(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

// Dynamic property that holds the tag of widgets other than PulsanteGsk, which has a Tag of its
// own. Tag and ImpostaTag hide the difference.
constexpr const char* PROPRIETA_TAG = "Tag";
constexpr int ALTEZZA_COMBO = 345;
// Colours are written as 0xBBGGRR, with red in the low byte: GIALLO, 0x00FFFF, is full red plus
// full green. A style sheet needs the opposite order, so they go through Esadecimale first.
constexpr uint32_t SFONDO_PAGINA = 0xDDDDDD;
constexpr uint32_t SFONDO_COMBO = 0xFAD5C7;
constexpr uint32_t SFONDO_MAPPA = 0xCAA597;
constexpr uint32_t FISSE_MODIFICA = 0xC0C0FF;  // RGB(255, 192, 192)
constexpr uint32_t FISSE_NORMALI = 0xFAD5C7;   // RGB(199, 213, 250)
constexpr uint32_t GIALLO = 0xFFFF;            // an edited jump limit

// Block elements the page reads and writes.
namespace T = ElementiBlocchi::TempoReale;
namespace S = ElementiBlocchi::Stato;
namespace C = ElementiBlocchi::Configurazione;
namespace O = ElementiBlocchi::ObdTempi;
namespace Sv = ElementiBlocchi::Servizio;

// Pictures drawn here: the lock, the gradients, the snail, the hare, the clock and
// the pointers.
QPixmap Sfumatura(const QColor& a, const QColor& b) {
  // Painted at a fixed 96 by 24 pixels; the labels that show it have scaled contents on, so it
  // stretches with the page.
  QPixmap p(96, 24);
  QPainter g(&p);
  QLinearGradient l(0, 0, 96, 0);
  l.setColorAt(0, a);
  l.setColorAt(1, b);
  g.fillRect(p.rect(), l);
  return p;
}

QPixmap Disegno(int w, int h, const std::function<void(QPainter&)>& disegna) {
  // A new pixmap holds undefined pixels, so it is filled with transparent before the painter
  // starts; without that the picture could show noise around the shape.
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  disegna(g);
  return p;
}

QPixmap Lucchetto() {
  return Disegno(25, 25, [](QPainter& g) {
    g.setPen(QPen(QColor(90, 90, 90), 2));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock: 0 to
    // 180 * 16 is the upper half circle, the shackle over the body.
    g.drawArc(QRect(7, 3, 11, 12), 0, 180 * 16);
    g.fillRect(QRect(5, 10, 15, 11), QColor(128, 128, 128));
  });
}

QPixmap Puntatore() {
  return Disegno(24, 24, [](QPainter& g) {
    QPainterPath t;
    t.moveTo(12, 0);
    t.lineTo(23, 23);
    t.lineTo(1, 23);
    t.closeSubpath();
    g.fillPath(t, QColor(200, 0, 0));
  });
}

QPixmap Lumaca() {
  return Disegno(36, 40, [](QPainter& g) {
    g.setPen(QPen(QColor(120, 80, 30), 2));
    g.setBrush(QColor(220, 180, 110));
    g.drawEllipse(QRect(6, 8, 22, 22));
    g.drawArc(QRect(12, 14, 10, 10), 0, 300 * 16);
    g.drawLine(2, 32, 34, 32);
  });
}

QPixmap Lepre() {
  return Disegno(36, 40, [](QPainter& g) {
    g.setPen(QPen(QColor(90, 70, 50), 2));
    g.setBrush(QColor(200, 170, 130));
    g.drawEllipse(QRect(4, 18, 22, 14));
    g.drawEllipse(QRect(22, 12, 10, 10));
    g.drawEllipse(QRect(24, 1, 4, 12));
    g.drawEllipse(QRect(28, 2, 4, 11));
  });
}

QPixmap Orologio() {
  return Disegno(36, 36, [](QPainter& g) {
    g.setPen(QPen(Qt::black, 2));
    g.setBrush(Qt::white);
    g.drawEllipse(QRect(2, 2, 32, 32));
    g.drawLine(18, 18, 18, 7);
    g.drawLine(18, 18, 26, 18);
  });
}

QPixmap Freccia(bool su) {
  return Disegno(24, 24, [su](QPainter& g) {
    QPainterPath t;
    if (su) {
      t.moveTo(12, 3);
      t.lineTo(21, 18);
      t.lineTo(3, 18);
    } else {
      t.moveTo(12, 21);
      t.lineTo(21, 6);
      t.lineTo(3, 6);
    }
    t.closeSubpath();
    g.fillPath(t, QColor(40, 40, 140));
  });
}

QPixmap Altoparlante() {
  return Disegno(24, 24, [](QPainter& g) {
    QPainterPath t;
    t.moveTo(3, 9);
    t.lineTo(8, 9);
    t.lineTo(14, 4);
    t.lineTo(14, 20);
    t.lineTo(8, 15);
    t.lineTo(3, 15);
    t.closeSubpath();
    g.fillPath(t, QColor(40, 40, 40));
    g.setPen(QPen(QColor(40, 40, 40), 2));
    // Starts at -60 degrees and spans 120, so the sound wave opens to the right, from 60 degrees
    // below the horizontal to 60 above.
    g.drawArc(QRect(12, 7, 8, 10), -60 * 16, 120 * 16);
  });
}

QString Esadecimale(uint32_t bgr) {
  // QColor::name gives "#rrggbb", the form the style sheets take.
  return Colori::ColoreQt(bgr).name();
}

}  // namespace

// ---- The grid ------------------------------------------------------------------------------

QTableWidgetItem& GrigliaQt::Voce(int riga, int colonna) const {
  // Throws on a cell without an item, while Testo returns "" and the setters that look the item up
  // themselves do nothing. Colore and ColoreCella come through here, so they throw too.
  QTableWidgetItem* v = t_.item(riga, colonna);
  if (!v) throw std::out_of_range("grid cell");
  return *v;
}

std::string GrigliaQt::Testo(int riga, int colonna) const {
  const QTableWidgetItem* v = t_.item(riga, colonna);
  return v ? TestoQt::AByte(v->text()) : std::string();
}

void GrigliaQt::ImpostaTesto(int riga, int colonna, const std::string& testo) {
  if (QTableWidgetItem* v = t_.item(riga, colonna)) {
    const QString q = TestoQt::DaByte(testo);
    // The text is set only when it differs. The cycle writes whole tables, and an unchanged cell
    // then costs no change signal and no repaint.
    if (v->text() != q) v->setText(q);
  }
}

// Qt gives -1 when there is no current cell, and 0 is the heading row. Both become 1, so callers
// get a data cell: -1 gives 1, 0 gives 1, 7 gives 7.
int GrigliaQt::Row() const { return std::max(t_.currentRow(), 1); }
int GrigliaQt::Col() const { return std::max(t_.currentColumn(), 1); }

int GrigliaQt::RowSel() const {
  // The end of the selection opposite the current cell. For rows 3 to 7 it is 7 when the current
  // row is 3, and 3 when the current row is 7. With nothing selected it equals Row(), a selection
  // of one row. The first range alone counts, which suits the contiguous selection mode of the
  // table.
  const auto r = t_.selectedRanges();
  if (r.isEmpty()) return Row();
  return Row() == r.front().topRow() ? r.front().bottomRow() : r.front().topRow();
}

int GrigliaQt::ColSel() const {
  // Same rule as RowSel, on columns: the far edge from the current column, or Col() itself when
  // nothing is selected.
  const auto r = t_.selectedRanges();
  if (r.isEmpty()) return Col();
  return Col() == r.front().leftColumn() ? r.front().rightColumn() : r.front().leftColumn();
}

void GrigliaQt::ImpostaCella(int riga, int colonna) {
  t_.clearSelection();
  t_.setCurrentCell(riga, colonna);
}

void GrigliaQt::ImpostaFineSelezione(int riga, int colonna) {
  // The anchor is read first, then the old range is cleared; clearing leaves the current cell in
  // place, so the anchor survives. The range needs ordered corners, hence min and max: anchor (5,
  // 2) and end (3, 4) select rows 3 to 5, columns 2 to 4.
  const int r0 = Row(), c0 = Col();
  t_.clearSelection();
  t_.setRangeSelected(QTableWidgetSelectionRange(std::min(r0, riga), std::min(c0, colonna), std::max(r0, riga),
                                                 std::max(c0, colonna)),
                      true);
}

void GrigliaQt::ImmagineBlocco(int riga, int colonna, bool bloccata) {
  // Built at the first call, when the application object exists, as a pixmap needs one, and then
  // shared by all cells.
  static const QIcon lucchetto(Lucchetto());
  QTableWidgetItem* v = t_.item(riga, colonna);
  if (!v) return;
  // The lock state of a cell lives in its UserRole data and the icon just follows it. Bloccata
  // reads the same data, so the two must change together. An unchanged state returns early and
  // spares the repaint.
  const bool ora = v->data(Qt::UserRole).toBool();
  if (ora == bloccata) return;
  v->setData(Qt::UserRole, bloccata);
  v->setIcon(bloccata ? lucchetto : QIcon());
}

bool GrigliaQt::Bloccata(int riga, int colonna) const {
  const QTableWidgetItem* v = t_.item(riga, colonna);
  return v && v->data(Qt::UserRole).toBool();
}

void GrigliaQt::Colore(int riga, int colonna, uint32_t sfondo) {
  QTableWidgetItem& v = Voce(riga, colonna);
  // The text colour is set along with the background, so the numbers stay black on the coloured
  // cells whatever the palette says.
  v.setBackground(Colori::ColoreQt(sfondo));
  v.setForeground(Qt::black);
}

uint32_t GrigliaQt::ColoreCella(int riga, int colonna) const {
  return Colori::ColoreBgr(Voce(riga, colonna).background().color());
}

// ---- Construction -------------------------------------------------------------------------

FRM_GSKMap::FRM_GSKMap(const AmbientePagina& ambiente, QWidget* genitore, ModelloMappaGas* mappa)
    : FormPagina(genitore, "FRM_GSKMap"),
      amb_(ambiente),
      mappa_(mappa),
      scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  // The page takes its design size first. Form_Load comes after CreaControlli because it tags,
  // fills and colours the controls through their pointers and through Griglia.
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  setAutoFillBackground(true);
  CreaControlli();
  Form_Load();
  hide();
}

FRM_GSKMap::~FRM_GSKMap() {
  // Griglia has no parent to delete it and keeps a reference to GrdMapAdat. It goes here, while
  // the table, a child widget, still exists; the base class destroys the children later.
  delete Griglia;
  Piattaforma::FermaSuono();
}

PulsanteGsk* FRM_GSKMap::Kit(const char* nome, int l, int t, int w, int h, bool toggle) {
  // The common make-up of the page's buttons. The Tag starts at "0", no request waiting, and the
  // design place goes to scala_, which later moves the button when the page is resized. A toggle
  // button keeps its pressed state, read through Value().
  auto* p = new PulsanteGsk(this);
  p->setObjectName(nome);
  p->setFont(DisegnoQt::Carattere("Comic Sans MS", 9, true));
  p->ButtonShape(PulsanteGsk::FORMA_ARROTONDATA);
  if (toggle) p->Modo(PulsanteGsk::ModoPulsante::Check);
  p->Tag("0");
  scala_.Aggiungi(*p, l, t, w, h);
  return p;
}

QComboBox* FRM_GSKMap::Combo(const char* nome, int l, int t, int w, QWidget* in) {
  auto* c = new QComboBox(in ? in : this);
  c->setObjectName(nome);
  c->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
  // The rule names the widget by its object name, so it does not reach child widgets such as the
  // drop-down list. The object name must match the one in the rule, or the colour is lost.
  c->setStyleSheet(QString("QComboBox#%1 { background-color: %2; }").arg(nome, Esadecimale(SFONDO_COMBO)));
  ImpostaTag(*c, "0");
  scala_.Aggiungi(*c, l, t, w, ALTEZZA_COMBO);
  return c;
}

QLabel* FRM_GSKMap::Etichetta(const char* nome, int l, int t, int w, int h, QWidget* in) {
  auto* e = new QLabel(in ? in : this);
  e->setObjectName(nome);
  e->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
  e->setAlignment(Qt::AlignCenter);
  e->setWordWrap(true);
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

QCheckBox* FRM_GSKMap::Casella(const char* nome, int l, int t, int w, int h, QWidget* in) {
  auto* c = new QCheckBox(in);
  c->setObjectName(nome);
  c->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
  // The same string serves as object name and caption. CreaControlli renames the boxes afterwards
  // and the captions remain.
  c->setText(nome);  // the design captions stay
  ImpostaTag(*c, "0");
  scala_.Aggiungi(*c, l, t, w, h);
  return c;
}

QFrame* FRM_GSKMap::Forma(const char* nome, int l, int t, int w, int h, uint32_t colore, QWidget* in) {
  auto* f = new QFrame(in ? in : this);
  f->setObjectName(nome);
  f->setStyleSheet(QString("QFrame#%1 { background-color: %2; border: 1px solid #707070; border-radius: 4px; }")
                       .arg(nome, Esadecimale(colore)));
  scala_.Aggiungi(*f, l, t, w, h, false);
  return f;
}

void FRM_GSKMap::CreaControlli() {
  // Sibling widgets stack in the order of their creation. The outline and the panels are made
  // first, so the controls created after them lie on top and stay visible.
  SHP_Contorno = Forma("SHP_Contorno", 0, 0, 12000, 7035, SFONDO_PAGINA);
  SHP_Contorno->setStyleSheet("QFrame#SHP_Contorno { border: 3px solid #999999; }");
  // The position in this table is the SHP index used elsewhere, for example SHP[7] in
  // VisualizzaTarget and SHP[5] in VisualizzaExperz, so entries cannot be reordered freely. Values
  // are in twips.
  const struct {
    int l, t, w, h;
    uint32_t colore;
  } pannelli[8] = {{120, 120, 3915, 1455, 0xE0E0E0}, {120, 3480, 3915, 3435, 0xE0E0E0},
                   {1380, 0, 15, 1035, 0x999999},    {0, 1020, 3435, 15, 0x999999},
                   {120, 1680, 3915, 795, 0xE0E0E0}, {120, 4440, 3915, 2475, 0xE0E0E0},
                   {4140, 120, 7755, 6795, SFONDO_MAPPA}, {120, 2580, 3915, 795, 0xE0E0E0}};
  for (int i = 0; i < 8; ++i) {
    if (i == 2 || i == 3) continue;  // the separators live in the expert frame
    const std::string nome = "SHP" + std::to_string(i);
    SHP[static_cast<size_t>(i)] =
        Forma(nome.c_str(), pannelli[i].l, pannelli[i].t, pannelli[i].w, pannelli[i].h, pannelli[i].colore);
  }

  // Adaptivity panel.
  cmdattivaadattativita = Kit("cmdattivaadattativita", 240, 240, 2175, 615, true);
  cmbadaptivemode = Combo("cmbadaptivemode", 2460, 360, 1455);
  // The coverage bar has three layers in creation order: the empty bar, the coloured fill that
  // RiempiBarra widens, and a translucent label with the text on both.
  shpriempito = Forma("shpriempito", 240, 960, 2955, 495, 0xFAD5C7);
  shpriempimento = Forma("shpriempimento", 240, 960, 795, 495, 0xFF);
  lblriempimento = Etichetta("lblriempimento", 480, 1050, 2415, 315);
  lblriempimento->setAttribute(Qt::WA_TranslucentBackground);
  ImpostaTag(*lblriempimento, "-1");
  // Both lock buttons sit on the same spot. AggiornaSelezioniUnaTantum shows the one that offers
  // the change still possible: unlock when the petrol samples are locked, lock when they are not.
  cmdbloccapetrolio = Kit("cmdbloccapetrolio", 3300, 840, 615, 615);
  cmdliberapetrolio = Kit("cmdliberapetrolio", 3300, 840, 615, 615);
  cmdbloccapetrolio->Picture(Lucchetto());
  cmdliberapetrolio->Caption("B");

  // Stability panel.
  imagelumaca = Etichetta("imagelumaca", 240, 1740, 555, 615);
  imagelumaca->setPixmap(Lumaca());
  imggradientestabilita = Etichetta("imggradientestabilita", 540, 1860, 975, 375);
  imggradientestabilita->setPixmap(Sfumatura(QColor(60, 160, 60), QColor(230, 80, 60)));
  imggradientestabilita->setScaledContents(true);
  imglepre = Etichetta("imglepre", 1260, 1740, 555, 615);
  imglepre->setPixmap(Lepre());
  imgpuntatoretstab = Etichetta("imgpuntatoretstab", 840, 2040, 375, 375);
  imgpuntatoretstab->setPixmap(Puntatore());
  imgpuntatoretstab->setScaledContents(true);
  // The clock and the stability time label share this place. VisualizzaExperz shows the number in
  // the expert layout and the clock in the plain one.
  imgorologio = Etichetta("imgorologio", 1980, 1800, 555, 555);
  imgorologio->setPixmap(Orologio());
  lblmaptempostabilita = Etichetta("lblmaptempostabilita", 1920, 1800, 675, 555);
  lblmaptempostabilita->setFont(DisegnoQt::Carattere("Comic Sans MS", 12, true));
  lblmaptempostabilita->setFrameShape(QFrame::Box);
  cmdtempostabilitadown = Kit("cmdtempostabilitadown", 2700, 1800, 555, 555);
  cmdtempostabilitaup = Kit("cmdtempostabilitaup", 3360, 1800, 555, 555);
  cmdtempostabilitadown->Picture(Freccia(false));
  cmdtempostabilitaup->Picture(Freccia(true));

  // Target panel.
  imggradientetarget = Etichetta("imggradientetarget", 300, 2700, 1455, 495);
  imggradientetarget->setPixmap(Sfumatura(QColor(80, 80, 230), QColor(230, 80, 80)));
  imggradientetarget->setScaledContents(true);
  shpgradientecontrorno = Forma("shpgradientecontrorno", 300, 2700, 1455, 495, 0xFFFFFF);
  shpgradientecontrorno->setStyleSheet(
      "QFrame#shpgradientecontrorno { background: transparent; border: 1px solid #000000; }");
  shptolleranza = Forma("shptolleranza", 870, 2700, 315, 495, 0xFF8080);
  shptolleranza->setStyleSheet(
      "QFrame#shptolleranza { background-color: rgba(128,128,255,110); border: 1px solid #8080ff; }");
  imgpuntatoretarget = Etichetta("imgpuntatoretarget", 840, 2940, 375, 375);
  imgpuntatoretarget->setPixmap(Puntatore());
  imgpuntatoretarget->setScaledContents(true);
  lblmaptarget = Etichetta("lblmaptarget", 1920, 2700, 675, 555);
  lblmaptarget->setFont(DisegnoQt::Carattere("Comic Sans MS", 12, true));
  lblmaptarget->setFrameShape(QFrame::Box);
  cmtargetdown = Kit("cmtargetdown", 2700, 2700, 555, 555);
  cmtargetup = Kit("cmtargetup", 3360, 2700, 555, 555);
  cmtargetdown->Picture(Freccia(false));
  cmtargetup->Picture(Freccia(true));

  // Expert panel.
  CMD_Experz = Kit("CMD_Experz", 120, 3480, 735, 735);
  CMD_Experz->Caption("?");
  frmexperz = Forma("frmexperz", 360, 3540, 3435, 3315, 0xFFFFFF);
  CMD_Close = Kit("CMD_Close", 3780, 3420, 315, 375);
  CMD_Close->Caption("X");
  QWidget* e = frmexperz;
  // The box positions are relative to the expert frame, their parent, so they move, show and hide
  // with it.
  chkabiladatmap = Casella("AbilAdatMap", 0, 0, 1335, 315, e);
  chkmaptmode = Casella("MapTmode", 0, 300, 1335, 315, e);
  chkmapmon = Casella("MapMon", 0, 600, 1335, 315, e);
  chkdurobdacq = Casella("AdaptOBD", 1440, 0, 1155, 315, e);
  chkdurmapacq = Casella("AdaptMAP", 1440, 300, 1155, 315, e);
  // Casella has used the caption as object name; the real names are set here. This comes after the
  // caption is written, so the text on the boxes does not change.
  chkabiladatmap->setObjectName("chkabiladatmap");
  chkmaptmode->setObjectName("chkmaptmode");
  chkmapmon->setObjectName("chkmapmon");
  chkdurobdacq->setObjectName("chkdurobdacq");
  chkdurmapacq->setObjectName("chkdurmapacq");
  // These two boxes only report acquisition bits of the ECU. They stay disabled and have no
  // request in Richieste; AggiornaSelezioniCicliche sets them.
  chkdurobdacq->setEnabled(false);
  chkdurmapacq->setEnabled(false);
  SHP[2] = Forma("SHP2", 1380, 0, 15, 1035, 0x999999, e);
  SHP[3] = Forma("SHP3", 0, 1020, 3435, 15, 0x999999, e);
  const int xLamp[4] = {2280, 2040, 1800, 1560};  // shpflagmon(0) is the rightmost
  for (int k = 0; k < 4; ++k) {
    const std::string nome = "shpflagmon" + std::to_string(k);
    shpflagmon[static_cast<size_t>(k)] = Forma(nome.c_str(), xLamp[k], 720, 195, 255, 0, e);
  }
  cmdresetistogram = new QPushButton(e);
  cmdresetistogram->setObjectName("cmdresetistogram");
  ImpostaTag(*cmdresetistogram, "0");
  scala_.Aggiungi(*cmdresetistogram, 2640, 240, 780, 735);
  const int yRiga[7] = {1140, 1440, 1740, 2040, 2340, 2640, 2940};
  lblmaptolleranza = Etichetta("lblmaptolleranza", 0, yRiga[0], 2055, 315, e);
  cmbmaptolleranza = Combo("cmbmaptolleranza", 2100, yRiga[0], 1215, e);
  lblmapvalmax = Etichetta("lblmapvalmax", 0, yRiga[1], 2055, 315, e);
  cmbmapvalmax = Combo("cmbmapvalmax", 2100, yRiga[1], 1215, e);
  lblmaptemperatura = Etichetta("lblmaptemperatura", 0, yRiga[2], 2055, 315, e);
  cmbmaptemperatura = Combo("cmbmaptemperatura", 2100, yRiga[2], 1215, e);
  lblmapopenloopdelay = Etichetta("lblmapopenloopdelay", 0, yRiga[3], 2055, 315, e);
  cmbmapopenloopdelay = Combo("cmbmapopenloopdelay", 2100, yRiga[3], 1215, e);
  lblmaporeadat = Etichetta("lblmaporeadat", 0, yRiga[4], 2055, 315, e);
  cmbmaporeadat = Combo("cmbmaporeadat", 2100, yRiga[4], 1215, e);
  lblagentecorrettivotiming = Etichetta("lblagentecorrettivotiming", 0, yRiga[5], 2055, 315, e);
  cmbagentecorrettivotiming = Combo("cmbagentecorrettivotiming", 2100, yRiga[5], 1215, e);
  lblmaxdeltainterpolazione = Etichetta("lblmaxdeltainterpolazione", 0, yRiga[6], 2055, 315, e);
  cmbmaxdeltainterpolazione = Combo("cmbmaxdeltainterpolazione", 2100, yRiga[6], 1215, e);

  // Small pictures panel: the gas map raster and the correction line.
  PicMappa = new QWidget(this);
  // PicMappa and pctretta cover the same rectangle. VisualizzaExperz shows the raster or the line
  // according to the map type, and neither in the expert layout, where the expert frame takes the
  // space.
  PicMappa->setObjectName("PicMappa");
  PicMappa->setAutoFillBackground(true);
  {
    QPalette p = PicMappa->palette();
    p.setColor(QPalette::Window, Colori::ColoreQt(0xFAD5C7));
    PicMappa->setPalette(p);
  }
  scala_.Aggiungi(*PicMappa, 240, 4560, 3675, 2235, false);
  pctretta = new QWidget(this);
  pctretta->setObjectName("pctretta");
  pctretta->setAutoFillBackground(true);
  pctretta->setPalette(PicMappa->palette());
  scala_.Aggiungi(*pctretta, 240, 4560, 3675, 2235, false);
  // Both are plain QWidgets without a paint method of their own. Their lines are drawn in
  // eventFilter when a paint event arrives, from LinV, LinO and LineRMod, so changed lines need an
  // update() to appear.
  PicMappa->installEventFilter(this);
  pctretta->installEventFilter(this);
  ShpCursMap = new QFrame(PicMappa);
  ShpCursMap->setObjectName("ShpCursMap");
  ShpCursMap->setStyleSheet("QFrame#ShpCursMap { background-color: #ff8000; border: 1px solid #804000; }");
  lblpicmappa = new QLabel(PicMappa);
  lblpicmappa->setObjectName("lblpicmappa");
  lblpicmappa->setStyleSheet("color: white; font-weight: bold; background: transparent;");
  shpcursorretta = new QFrame(pctretta);
  shpcursorretta->setObjectName("shpcursorretta");
  shpcursorretta->setStyleSheet("QFrame#shpcursorretta { background-color: #ff8000; border-radius: 4px; }");
  shpcursorretta->setGeometry(Twips::Rettangolo(0, 0, 135, 135));

  // Map panel.
  lbltitlemap = new QLineEdit(this);
  lbltitlemap->setObjectName("lbltitlemap");
  lbltitlemap->setReadOnly(true);
  lbltitlemap->setFrame(false);
  lbltitlemap->setAlignment(Qt::AlignCenter);
  lbltitlemap->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, true));
  lbltitlemap->setStyleSheet(QString("QLineEdit#lbltitlemap { color: white; background-color: %1; }")
                                 .arg(Esadecimale(SFONDO_MAPPA)));
  lbltitlemap->setCursor(Qt::ArrowCursor);
  lbltitlemap->installEventFilter(this);
  scala_.Aggiungi(*lbltitlemap, 6660, 180, 2715, 405);
  shpstabilita = Forma("shpstabilita", 9480, 180, 315, 315, 0xFF);
  // One row and one column more than the map: row 0 holds the rpm headings, column 0 the pressure
  // headings, and map cell (r, c) counted from zero sits at (r + 1, c + 1).
  GrdMapAdat = new QTableWidget(M::RIGHE + 1, M::COLONNE + 1, this);
  GrdMapAdat->setObjectName("GrdMapAdat");
  GrdMapAdat->horizontalHeader()->hide();
  GrdMapAdat->verticalHeader()->hide();
  GrdMapAdat->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrdMapAdat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GrdMapAdat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  GrdMapAdat->setSelectionMode(QAbstractItemView::ContiguousSelection);
  {
    QFont f = DisegnoQt::Carattere("Arial Narrow", 8.25, true);
    f.setStretch(QFont::SemiCondensed);  // where the narrow face is missing
    GrdMapAdat->setFont(f);
  }
  GrdMapAdat->setTextElideMode(Qt::ElideNone);
  GrdMapAdat->setWordWrap(false);
  GrdMapAdat->setIconSize(QSize(10, 10));
  for (int r = 0; r <= M::RIGHE; ++r)
    for (int k = 0; k <= M::COLONNE; ++k) {
      auto* v = new QTableWidgetItem;
      // Heading cells are enabled but not selectable, so a drag over the grid cannot take them
      // into the selection that the step and lock buttons work on.
      if (r == 0 || k == 0) v->setFlags(Qt::ItemIsEnabled);
      GrdMapAdat->setItem(r, k, v);
    }
  // Mouse events in a table go to its viewport, not to the table itself, so the filter has to sit
  // there.
  GrdMapAdat->viewport()->installEventFilter(this);
  scala_.Aggiungi(*GrdMapAdat, 4560, 540, 6660, 5520);
  Griglia = new GrigliaQt(*GrdMapAdat);
  // One jump limit for each of the 15 map rows. The places given here are provisional;
  // SaltiMaxeVelAgente lines each field up with its grid row.
  for (int i = 0; i < 15; ++i) {
    auto* t = new QLineEdit(this);
    t->setObjectName(QString("txtjumper%1").arg(i));
    t->setAlignment(Qt::AlignCenter);
    t->setText("0");
    t->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
    scala_.Aggiungi(*t, 4200, 1080 + 300 * i, 315, 315);
    txtjumper[static_cast<size_t>(i)] = t;
    // textEdited comes from typing and not from setText, so values loaded from the ECU do not mark
    // the field as edited.
    connect(t, &QLineEdit::textEdited, this, [this, i] { txtjumper_Change(i); });
  }
  cmddownloadscala = new QPushButton("V", this);
  cmddownloadscala->setObjectName("cmddownloadscala");
  ImpostaTag(*cmddownloadscala, "0");
  scala_.Aggiungi(*cmddownloadscala, 4200, 5640, 315, 315);

  cmdabilmodificazione = Kit("cmdabilmodificazione", 11160, 660, 615, 615, true);
  cmdabilmodificazione->Caption("E");
  cmdmapup = Kit("cmdmapup", 11160, 1380, 615, 615);
  cmdmapup->Picture(Freccia(true));
  cmdmapdw = Kit("cmdmapdw", 11160, 2100, 615, 615);
  cmdmapdw->Picture(Freccia(false));
  cmdadattaviasw = Kit("cmdadattaviasw", 11160, 2820, 615, 615);
  cmdadattaviasw->Caption("~");
  cmdscrivivalori = Kit("cmdscrivivalori", 11160, 3540, 615, 615);
  cmdscrivivalori->Caption("W");
  cmdreload = Kit("cmdreload", 11160, 4260, 615, 615);
  cmdreload->Caption("R");
  // These act on an edit in progress and stay off until ModalitaModifica(true) enables them.
  for (PulsanteGsk* p : {cmdmapup, cmdmapdw, cmdadattaviasw, cmdscrivivalori, cmdreload}) p->Enabled(false);

  cmdresetcampbenz = Kit("cmdresetcampbenz", 5250, 6180, 615, 615);
  cmdresetcampbenz->Caption("B0");
  cmdresetcampgas = Kit("cmdresetcampgas", 5970, 6180, 615, 615);
  cmdresetcampgas->Caption("G0");
  cmdazzeraresult = Kit("cmdazzeraresult", 6690, 6180, 615, 615);
  cmdazzeraresult->Caption("0");
  cmbvisselect = Combo("cmbvisselect", 7500, 6300, 1755);
  cmbvisselect->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, true));
  cmdcambiacolorazione = Kit("cmdcambiacolorazione", 9480, 6180, 615, 615, true);
  cmdcambiacolorazione->Caption("C");
  // Pressed means cells coloured by their sample counts, released means a gradient over the
  // values; the page starts with the samples.
  cmdcambiacolorazione->Value(true);
  CHK_Audio = Kit("CHK_Audio", 10200, 6180, 615, 615, true);
  CHK_Audio->Picture(Altoparlante());

  // The small menu a right click opens on the grid. Three buttons at a pitch of 600 fill it: 2 *
  // 600 + 615 = 1815, its height.
  frmmenumobile = Forma("frmmenumobile", 8040, 2820, 615, 1815, 0xE0E0E0);
  frmmenumobile->hide();
  cmdbloccarisult = new PulsanteGsk(frmmenumobile);
  cmdliberarisult = new PulsanteGsk(frmmenumobile);
  cmdescirisult = new PulsanteGsk(frmmenumobile);
  int y = 0;
  for (auto [p, nome] : {std::pair{cmdbloccarisult, "cmdbloccarisult"}, std::pair{cmdliberarisult, "cmdliberarisult"},
                         std::pair{cmdescirisult, "cmdescirisult"}}) {
    p->setObjectName(nome);
    p->Tag("0");
    p->ButtonShape(PulsanteGsk::FORMA_ARROTONDATA);
    scala_.Aggiungi(*p, 0, y, 615, 615);
    y += 600;
  }
  cmdbloccarisult->Picture(Lucchetto());
  cmdliberarisult->Caption("O");
  cmdescirisult->Caption("X");

  // Two overlays mark the cell where the engine is working: index 0 for a free cell, index 1, with
  // the lock picture, for a locked one. AggiornaCursoreMappaAdattativa moves both and shows one.
  for (int k = 0; k < 2; ++k) {
    auto* p = new PulsanteGsk(this);
    p->setObjectName(QString("TxtMat%1").arg(k));
    p->ButtonShape(PulsanteGsk::FORMA_ARROTONDATA);
    p->Caption("---");
    p->BackColor(0xC0C0FF);
    p->Enabled(false);
    p->hide();
    // The overlay covers a grid cell, and without this it would swallow the clicks meant for that
    // cell.
    p->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The size Form_Resize computes for the design layout: column 378 - 105 + 150 = 423, row 331 -
    // 105 + 150 = 376.
    Twips::Posiziona(*p, 0, 0, 423, 376);
    TxtMat[static_cast<size_t>(k)] = p;
  }
  TxtMat[1]->Picture(Lucchetto());

  // Wiring: the clicks that only mark their request.
  for (PulsanteGsk* p : {cmdliberapetrolio, cmdbloccapetrolio, cmdtempostabilitaup, cmdtempostabilitadown,
                         cmdazzeraresult, cmtargetup, cmtargetdown, cmdresetcampbenz, cmdresetcampgas, cmdreload,
                         cmdmapup, cmdmapdw, cmdadattaviasw, cmdscrivivalori, cmdcambiacolorazione})
    connect(p, &PulsanteGsk::Click, this, [this, p] { Marca(*p); });
  // A mark is all that happens at the click. The work waits for Richieste, so a click made while
  // the command slot is busy is kept until a later cycle; a second click on the same control
  // before then adds nothing.
  for (QPushButton* p : {cmdresetistogram, cmddownloadscala})
    connect(p, &QPushButton::clicked, this, [this, p] { Marca(*p); });
  for (QCheckBox* k : {chkabiladatmap, chkmapmon, chkmaptmode})
    connect(k, &QCheckBox::clicked, this, [this, k] {
      if (!AggiornamentoInCorso) Marca(*k);
    });
  // Neither cmbvisselect nor cmbmaxdeltainterpolazione is wired: the first is compared with
  // VistaCorrente in each cycle, the second is read when the adapt button runs. Qt emits activated
  // for a choice by the user, not for setCurrentIndex.
  for (QComboBox* k : {cmbadaptivemode, cmbmapvalmax, cmbmapopenloopdelay, cmbmaporeadat, cmbmaptemperatura,
                       cmbmaptolleranza, cmbagentecorrettivotiming})
    connect(k, &QComboBox::activated, this, [this, k] {
      if (!AggiornamentoInCorso) Marca(*k);
    });
  // These buttons need more than a mark: a check that may refuse the click, a mode change, or a
  // menu to close.
  connect(cmdattivaadattativita, &PulsanteGsk::Click, this, &FRM_GSKMap::cmdattivaadattativita_Click);
  connect(cmdabilmodificazione, &PulsanteGsk::Click, this, &FRM_GSKMap::cmdabilmodificazione_Click);
  connect(CHK_Audio, &PulsanteGsk::Click, this, &FRM_GSKMap::CHK_Audio_Click);
  connect(cmdbloccarisult, &PulsanteGsk::Click, this, &FRM_GSKMap::cmdbloccarisult_Click);
  connect(cmdliberarisult, &PulsanteGsk::Click, this, &FRM_GSKMap::cmdliberarisult_Click);
  connect(cmdescirisult, &PulsanteGsk::Click, this, &FRM_GSKMap::cmdescirisult_Click);
  connect(CMD_Experz, &PulsanteGsk::Click, this, [this] { VisualizzaExperz(true); });
  connect(CMD_Close, &PulsanteGsk::Click, this, [this] { VisualizzaExperz(false); });
}

// ---- Load, captions, layout ----------------------------------------------------------------

void FRM_GSKMap::Form_Load() {
  Griglia->ImpostaRedraw(false);
  StatoSuoni = {};
  MappaModificata = false;
  for (int c = 0; c < GrdMapAdat->columnCount(); ++c)
    for (int r = 0; r < GrdMapAdat->rowCount(); ++r)
      if (QTableWidgetItem* v = GrdMapAdat->item(r, c)) v->setTextAlignment(Qt::AlignCenter);
  Griglia->ImpostaRedraw(true);
  // No entry of the view combo has this index when one is chosen, so the first cycle sees a change
  // of view and clears the memos.
  VistaCorrente = -1;
  // Polling starts with the result table, index 3 in PollingExt, because that is the view chosen
  // below. The petrol, gas and histogram tables follow.
  TurnoLetturaExt = 3;
  // Limits used when the tables file has no line for them; RiempiCmbSwtch replaces them otherwise.
  TargetMin = -100;
  TargetMax = 100;
  TempoStabilitaMin = 0;
  TempoStabilitaMax = 5;
  // The tag holds the sample count last drawn. No count is -1, so together with the next line it
  // makes RiempiBarra draw at its first call.
  ImpostaTag(*lblriempimento, "-1");
  RigheCoperteBarra = -1;
  for (QWidget* w : std::initializer_list<QWidget*>{
           cmdcambiacolorazione, cmbmapopenloopdelay, cmbmaporeadat, cmbmaptemperatura, cmbmaptolleranza, cmbmapvalmax,
           chkabiladatmap, chkmapmon, chkmaptmode, cmdattivaadattativita, cmdliberapetrolio, cmdbloccapetrolio,
           cmdtempostabilitaup, cmdtempostabilitadown, cmdazzeraresult, cmtargetup, cmtargetdown, cmdresetcampbenz,
           cmdresetcampgas, cmdresetistogram, cmdreload, cmdmapup, cmdmapdw, cmdadattaviasw, cmdscrivivalori,
           cmdbloccarisult, cmdliberarisult, cmddownloadscala, cmbagentecorrettivotiming, cmbadaptivemode})
    ImpostaTag(*w, "0");
  RapportoLarghezza = 1.0;
  LarghezzaPrecedente = LARGHEZZA_PROGETTO;
  AltezzaPrecedente = ALTEZZA_PROGETTO;
  {
    QPalette p = palette();
    p.setColor(QPalette::Window, Colori::ColoreQt(SFONDO_PAGINA));
    setPalette(p);
  }
  // The captions come before the lists: RiempiCmbSwtch puts PrimaVoceOreAdat, a translated word,
  // at the head of the hours combo. The choices below come last, since an empty combo would refuse
  // them.
  CaricaLingua();
  RiempiCmbSwtch();
  // Index 2 is the result view, the one view that allows editing. In the next combo index 3 is the
  // entry "4", as its entries start at 1.
  ScegliVoce(*cmbvisselect, 2);
  ScegliVoce(*cmbmaxdeltainterpolazione, 3);
  ImpostaAssiMappetta();
  cmdabilmodificazione->Value(false);
  // Called as if the user had released the button: with no modified map it asks nothing, puts the
  // controls in display mode and colours the headings. The selection it saves on the way is
  // dropped on the next line.
  cmdabilmodificazione_Click();
  SelezioneSalvata = {};
  // Both timers start at the present time, so the next cycle may already read a table and check
  // for sounds.
  ProssimaLetturaExt = ModGlobFunct::LeggiTempoMicrosecondi();
  ProssimoSuono = ProssimaLetturaExt;
}

std::string FRM_GSKMap::Voce(int k) const {
  return ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, marcatore_, k);
}

std::string FRM_GSKMap::VoceTuning(int k) const {
  return ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, marcatoreTuning_, k);
}

void FRM_GSKMap::CaricaLingua() {
  const auto& diz = amb_.Lingue.Dizionario;
  // A dictionary without the marker leaves the previous position in use.
  if (const int16_t m = ModLingue::TrovaMarcatore(diz, MARCATORE); m >= 0) marcatore_ = m;
  // The old value is put back at the end instead of a plain false, so a caller that has already
  // muted the handlers keeps them muted.
  const bool prima = AggiornamentoInCorso;
  AggiornamentoInCorso = true;
  auto q = [&](int k) { return TestoQt::DaByte(Voce(k)); };
  lbltitlemap->setText(q(1));
  auto voci = [&](QComboBox& combo, std::initializer_list<int> entrate) {
    // With the same number of entries the texts are replaced in place, which keeps the current
    // choice. Clearing the combo at a change of language would lose it, and for the view combo
    // that would also count as a change of view.
    if (combo.count() == static_cast<int>(entrate.size())) {
      int i = 0;
      for (int k : entrate) combo.setItemText(i++, q(k));
    } else {
      combo.clear();
      for (int k : entrate) combo.addItem(q(k));
    }
  };
  voci(*cmbvisselect, {2, 3, 4, 5});
  voci(*cmbadaptivemode, {6, 7, 8, 9, 47});
  TestoAdattivitaOff = Voce(10);
  TestoAdattivitaOn = Voce(11);
  cmdbloccapetrolio->ToolTipText(Voce(12));
  cmdliberapetrolio->ToolTipText(Voce(13));
  imgorologio->setToolTip(q(14));
  lblmaptempostabilita->setToolTip(q(14));
  cmdtempostabilitadown->ToolTipText(Voce(15));
  cmdtempostabilitaup->ToolTipText(Voce(16));
  for (QWidget* w : {static_cast<QWidget*>(imggradientetarget), static_cast<QWidget*>(imgpuntatoretarget),
                     static_cast<QWidget*>(lblmaptarget)})
    w->setToolTip(q(17));
  cmtargetup->ToolTipText(Voce(18));
  cmtargetdown->ToolTipText(Voce(19));
  lblriempimento->setToolTip(q(20));
  cmdresetcampbenz->ToolTipText(Voce(21));
  cmdresetcampgas->ToolTipText(Voce(22));
  cmdazzeraresult->ToolTipText(Voce(23));
  TestoColoriCampioni = Voce(24);
  TestoColoriGradiente = Voce(25);
  TestoAudioOff = Voce(26);
  TestoAudioOn = Voce(27);
  cmdbloccarisult->ToolTipText(Voce(28));
  cmdliberarisult->ToolTipText(Voce(29));
  cmdescirisult->ToolTipText(Voce(30));
  TestoModificaOff = Voce(31);
  TestoModificaOn = Voce(32);
  cmdmapup->ToolTipText(Voce(33));
  cmdmapdw->ToolTipText(Voce(34));
  cmdadattaviasw->ToolTipText(Voce(35));
  cmdscrivivalori->ToolTipText(Voce(36));
  cmdreload->ToolTipText(Voce(37));
  // Seven labels take entries 38 to 44 in this order; 45 belongs to the histogram button. A label
  // added or moved here shifts the texts of those after it.
  int k = 38;
  for (QLabel* l : {lblmaptolleranza, lblmapvalmax, lblmaptemperatura, lblmapopenloopdelay, lblmaporeadat,
                    lblagentecorrettivotiming, lblmaxdeltainterpolazione}) {
    l->setToolTip(q(k));
    l->setText(q(k));
    ++k;
  }
  cmdresetistogram->setText(q(45));
  cmdresetistogram->setToolTip(q(45));
  MsgModificaConAdattivita = Voce(48);
  MsgAdattivitaObdAttiva = Voce(50);
  marcatoreTuning_ = ModLingue::TrovaMarcatore(diz, MARCATORE_TUNING);
  PrimaVoceOreAdat = VoceTuning(21);
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
  AggiornamentoInCorso = prima;
}

void FRM_GSKMap::RiempiCmbSwtch() { RiempiCmbSwtch(amb_.Tabelle.RigheFileTabelle); }

void FRM_GSKMap::RiempiCmbSwtch(const std::vector<std::string>& righe) {
  const bool prima = AggiornamentoInCorso;
  AggiornamentoInCorso = true;
  // A key line is followed by its value line. The loop advances one line at a time, so a pair may
  // begin anywhere and blank or foreign lines do no harm. A key on the last line has no value and
  // is not looked at.
  for (size_t i = 0; i + 1 < righe.size(); ++i) {
    const std::string& chiave = righe[i];
    const std::string& valore = righe[i + 1];
    if (chiave == "[CmbPeriodAcqMAP]") {
      if (const auto mm = L::TrovailMinMax(valore)) {
        // Clamped to 0 to 255 because the stability time is stored in one configuration byte. A
        // value that does not parse leaves the earlier limits.
        TempoStabilitaMin = std::clamp(mm->first, 0, 255);
        TempoStabilitaMax = std::clamp(mm->second, 0, 255);
      }
    } else if (chiave == "[CmbMaxValCorr]") {
      ModGlobFunct::RiempiComboDaElenco(valore, *cmbmapvalmax, 1);
    } else if (chiave == "[CmbMiDiff]") {
      ModGlobFunct::RiempiComboDaElenco(valore, *cmbmaptolleranza, 1);
    } else if (chiave == "[CmbTarget]") {
      if (const auto mm = L::TrovailMinMax(valore)) {
        TargetMin = std::clamp(mm->first, M::VALORE_MIN, M::VALORE_MAX);
        TargetMax = std::clamp(mm->second, M::VALORE_MIN, M::VALORE_MAX);
      }
    } else if (chiave == "[CmbClosedLoopDelay]") {
      ModGlobFunct::RiempiComboDaElenco(valore, *cmbmapopenloopdelay, 1);
    } else if (chiave == "[CmbOreAdat]") {
      // The first entry is a word, not a number. That is why the request for this combo treats
      // index 0 apart and writes 0 hours for it.
      ModGlobFunct::RiempiComboDaElenco(PrimaVoceOreAdat + "|" + valore, *cmbmaporeadat, 1);
    } else if (chiave == "[CmbTempAdat]") {
      ModGlobFunct::RiempiComboDaElenco(valore, *cmbmaptemperatura, 1);
    }
  }
  cmbagentecorrettivotiming->clear();
  for (int v = 0; v <= 10; ++v) cmbagentecorrettivotiming->addItem(QString::number(v));
  // Clearing drops the choice, so the index is kept and set again. At the first call it is -1 and
  // nothing is chosen until Form_Load picks an entry.
  const int scelta = cmbmaxdeltainterpolazione->currentIndex();
  cmbmaxdeltainterpolazione->clear();
  for (int v = 1; v <= 20; ++v) cmbmaxdeltainterpolazione->addItem(QString::number(v));
  cmbmaxdeltainterpolazione->setCurrentIndex(scelta);
  AggiornamentoInCorso = prima;
}

void FRM_GSKMap::Sincronizza() { Form_Resize(); }

void FRM_GSKMap::Form_Resize() {
  const int32_t w = Twips::DaPixel(width());
  const int32_t h = Twips::DaPixel(height());
  // A page without an area cannot be scaled; the controls keep their last places until a real size
  // arrives.
  if (w <= 0 || h <= 0) return;
  const L::Ridimensionamento r =
      L::Ridimensiona(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO, w, h, 6660, 5520, 8.25);
  // The controls scale from their design places (so repeated resizes never drift);
  // a size already applied moves nothing.
  const bool spostato = scala_.Applica(w, h);
  // Kept for use outside this method, and updated even when nothing has moved and the method
  // returns below.
  RapportoLarghezza = scala_.RapportoLarghezza();
  LarghezzaPrecedente = w;
  AltezzaPrecedente = h;
  if (!spostato && colonnaGriglia_ == r.Colonna && rigaGriglia_ == r.Riga) return;
  Passo([&] {
    // The round lamps stay round.
    for (QFrame* f : {shpflagmon[0], shpflagmon[1], shpflagmon[2], shpflagmon[3], shpstabilita}) {
      // The colour sits in the same style sheet as the radius, so the radius cannot change alone:
      // the rule is rebuilt with the last known lamp colour. The radius is half the side in whole
      // pixels, 21 giving 10.
      const int lato = std::min(f->width(), f->height());
      f->resize(lato, lato);
      f->setStyleSheet(QString("QFrame#%1 { background-color: %2; border: 1px solid #404040; border-radius: %3px; }")
                           .arg(f->objectName(), Esadecimale(f == shpstabilita ? ColoreStabilita
                                                                               : ColoreFlag[static_cast<size_t>(
                                                                                     f == shpflagmon[0]   ? 0
                                                                                     : f == shpflagmon[1] ? 1
                                                                                     : f == shpflagmon[2] ? 2
                                                                                                          : 3)]))
                           .arg(lato / 2));
    }
  });
  // Both pictures store their lines in twips for the present widget size, so they are computed
  // again after each change of size.
  Passo([&] { DisegnaRettaSmall(); });
  Passo([&] { DisegnaGrigliaMappaSmall(); });
  Passo([&] {
    Griglia->ImpostaRedraw(false);
    // The cell size is taken from the table as it now is, less a margin, over 17 columns: the
    // design width gives (6660 - 240) / 17 = 377.6, so 378. Rows work alike, (5520 - 225) / 16 =
    // 330.9, so 331. A table no larger than the margin falls back to r.
    colonnaGriglia_ = Twips::DaPixel(GrdMapAdat->width()) > 240
                          ? Numeri::InteroPari32(Numeri::ArrotondaPari(Twips::DaPixel(GrdMapAdat->width()) - 240) / 17.0)
                          : r.Colonna;
    rigaGriglia_ = Twips::DaPixel(GrdMapAdat->height()) > 225
                       ? Numeri::InteroPari32(Numeri::ArrotondaPari(Twips::DaPixel(GrdMapAdat->height()) - 225) / 16.0)
                       : r.Riga;
    for (int c = 0; c < GrdMapAdat->columnCount(); ++c) GrdMapAdat->setColumnWidth(c, Twips::InPixel(colonnaGriglia_));
    for (int k = 0; k < GrdMapAdat->rowCount(); ++k) GrdMapAdat->setRowHeight(k, Twips::InPixel(rigaGriglia_));
    Griglia->ImpostaRedraw(true);
  });
  Passo([&] { M::MostraBlocchiInGriglia(BloccoCelle, *Griglia, SelezioneSalvata); });
  Passo([&] {
    for (PulsanteGsk* p : TxtMat) {
      // The overlays take the grid's font and a size 45 twips beyond the cell on each axis; the
      // cursor method shifts them 30 twips up and left, so they frame the cell.
      p->setFont(GrdMapAdat->font());
      Twips::Posiziona(*p, 0, 0, colonnaGriglia_ - 105 + 150, rigaGriglia_ - 105 + 150);
    }
  });
  Passo([&] { ResizeAss(); });
  // True moves the jump limit fields without touching their text, so a resize does not wipe a
  // limit that is being typed.
  Passo([&] { SaltiMaxeVelAgente(true); });
}

void FRM_GSKMap::ResizeAss() {
  const bool ridisegna = Griglia->Redraw();
  Griglia->ImpostaRedraw(false);
  M::Rettangolo sel;
  // The last argument chooses the direction: true copies the grid's selection into sel, false puts
  // sel back on the grid. Redraw is off in between and returns to its former state at the end.
  M::SelezioneGriglia(*Griglia, sel, true);
  QFont f = GrdMapAdat->font();
  // Headings are two points smaller than the cells. The size derives from the table's own font,
  // not from the heading's, so repeated calls do not shrink it further: 8.25 gives 6.25 each time.
  // One point is the floor.
  f.setPointSizeF(std::max(1.0, f.pointSizeF() - 2));
  for (int c = 0; c < GrdMapAdat->columnCount(); ++c)
    if (QTableWidgetItem* v = GrdMapAdat->item(0, c)) v->setFont(f);
  for (int r = 0; r < GrdMapAdat->rowCount(); ++r)
    if (QTableWidgetItem* v = GrdMapAdat->item(r, 0)) v->setFont(f);
  // With the light focus on, the page is in display mode and the selection is not put back.
  if (!Griglia->FocusLeggero()) M::SelezioneGriglia(*Griglia, sel, false);
  Griglia->ImpostaRedraw(ridisegna);
}

bool FRM_GSKMap::eventFilter(QObject* oggetto, QEvent* evento) {
  // PicMappa gets this filter before GrdMapAdat and lbltitlemap are created, hence the pointer
  // tests in front of the comparisons.
  if (GrdMapAdat && oggetto == GrdMapAdat->viewport() && evento->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(evento);
    GrdMapAdat_MouseDown(m->button() == Qt::RightButton ? 2 : 1, Twips::DaPixel(m->position().toPoint().x()),
                         Twips::DaPixel(m->position().toPoint().y()));
    // A right press stops here, so the table does not move its selection: the lock menu acts on
    // the cells selected before the click. A left press goes on to the table.
    if (m->button() == Qt::RightButton) return true;
  } else if (lbltitlemap && oggetto == lbltitlemap && evento->type() == QEvent::FocusIn) {
    // lbltitlemap_GotFocus: a read-only title shows no text cursor.
    lbltitlemap->setCursorPosition(0);
    lbltitlemap->deselect();
  } else if (evento->type() == QEvent::Paint && (oggetto == PicMappa || oggetto == pctretta)) {
    auto* w = static_cast<QWidget*>(oggetto);
    QPainter g(w);
    g.setPen(QPen(QColor(90, 90, 120), 1));
    auto px = [](int32_t t) { return Twips::InPixel(t); };
    if (oggetto == PicMappa) {
      // Thirteen lines in each direction bound twelve cells. The positions come from
      // DisegnaGrigliaMappaSmall in twips and become pixels here.
      for (int i = 0; i <= 12; ++i) {
        g.drawLine(px(LinV[static_cast<size_t>(i)]), 0, px(LinV[static_cast<size_t>(i)]), w->height());
        g.drawLine(0, px(LinO[static_cast<size_t>(i)]), w->width(), px(LinO[static_cast<size_t>(i)]));
      }
    } else {
      g.setPen(QPen(QColor(0, 0, 160), 2));
      for (const auto& s : LineRMod) g.drawLine(px(s[0]), px(s[1]), px(s[2]), px(s[3]));
    }
    // The event goes on to the widget. A plain QWidget paints nothing over the lines, and its
    // background was filled before the event came.
    return false;
  }
  return FormPagina::eventFilter(oggetto, evento);
}

// ---- Small helpers --------------------------------------------------------------------------

std::string FRM_GSKMap::Tag(const QWidget& controllo) {
  if (auto* p = qobject_cast<const PulsanteGsk*>(&controllo)) return p->Tag();
  // A widget that never had a tag gives an empty string, which Marcato reads as not marked.
  return controllo.property(PROPRIETA_TAG).toString().toStdString();
}

void FRM_GSKMap::ImpostaTag(QWidget& controllo, const std::string& valore) {
  if (auto* p = qobject_cast<PulsanteGsk*>(&controllo)) {
    p->Tag(valore);
    return;
  }
  controllo.setProperty(PROPRIETA_TAG, QString::fromStdString(valore));
}

// The tag "1" means a change by the user that has not been sent yet. The refresh methods skip such
// controls, and Richieste or ColorazioneMappa sets the tag back to "0".
bool FRM_GSKMap::Marcato(const QWidget& controllo) { return Tag(controllo) == "1"; }

void FRM_GSKMap::Marca(QWidget& controllo) { ImpostaTag(controllo, "1"); }

int32_t FRM_GSKMap::V(int32_t blocco, int32_t elemento) const {
  const auto& t = amb_.Modello.TabellaBlocchi;
  // Throws when the block or element is not there, for example before the block has been read.
  // Callers run under Passo or a catch, so the display step is dropped or the request writes
  // nothing.
  if (blocco < 0 || static_cast<size_t>(blocco) >= t.size()) throw std::out_of_range("block");
  const auto& v = t[static_cast<size_t>(blocco)].Valori;
  if (elemento < 0 || static_cast<size_t>(elemento) >= v.size()) throw std::out_of_range("element");
  return v[static_cast<size_t>(elemento)];
}

bool FRM_GSKMap::AccesoBit(const LogicaMappaAdattativa::BitStato& bit) const {
  return LogicaMappaAdattativa::Acceso(bit, V(BLOCCO_STATO, bit.Elemento));
}

int32_t FRM_GSKMap::UltimoElementoBlocco9() const {
  // The value wanted is the last one of the block, whatever its length. A missing block throws as
  // well, through at().
  const auto& v = amb_.Modello.TabellaBlocchi.at(BLOCCO_COMP_PRESSIONE).Valori;
  if (v.empty()) throw std::out_of_range("block 9");
  return v.back();
}

double FRM_GSKMap::NumeroScelto(const QComboBox& combo) const {
  // Throws when no entry is chosen or the entry is a word. In Richieste this ends as no write, in
  // the display methods as a skipped step, so callers never see a made-up number.
  if (combo.currentIndex() < 0) throw std::out_of_range("no entry chosen");
  const auto n = Numeri::LeggiNumero(TestoQt::AByte(combo.currentText()), ModGlobFunct::SeparatoreDecimale());
  if (!n) throw std::invalid_argument("entry is no number");
  return *n;
}

void FRM_GSKMap::ScegliVoce(QComboBox& combo, int indice) {
  // An index past the last entry clears the choice instead of keeping an old one.
  if (combo.currentIndex() != indice) combo.setCurrentIndex(indice < combo.count() ? indice : -1);
}

void FRM_GSKMap::Posta(int32_t codice, bool avviso) { ModMain::RichiediComando(amb_.Comandi, codice, avviso); }

void FRM_GSKMap::Messaggio(const std::string& testo) {
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Nessuna, amb_.Lingue.Voce(0));
}

void FRM_GSKMap::Colora(QWidget& w, uint32_t colore) {
  // The round lamps need half their side as radius, other shapes get 4. The pointer comparison
  // tells them apart, and the rule works by object name as in Forma.
  const int raggio = (&w == shpstabilita || std::find(shpflagmon.begin(), shpflagmon.end(), &w) != shpflagmon.end())
                         ? std::min(w.width(), w.height()) / 2
                         : 4;
  w.setStyleSheet(QString("QFrame#%1 { background-color: %2; border: 1px solid #404040; border-radius: %3px; }")
                      .arg(w.objectName(), Esadecimale(colore))
                      .arg(raggio));
}

void FRM_GSKMap::PulsanteTesti(PulsanteGsk& p, const std::string& caption, const std::string& tooltip) {
  // An empty caption means leave the caption alone, as the buttons with a picture or a letter do.
  // This runs in each cycle, so equal texts are not set again.
  if (!caption.empty() && p.Caption() != caption) p.Caption(caption);
  if (p.ToolTipText() != tooltip) p.ToolTipText(tooltip);
}

// ---- Page entry and settings ----------------------------------------------------------------

void FRM_GSKMap::PreparaPagina() {
  // Entering the page redraws it from the tables already in memory. The headings are set again
  // too, because the pressure step may have changed with another connection.
  Passo([&] { AggiornaSelezioniCicliche(); });
  Passo([&] { AggiornaSelezioniUnaTantum(); });
  Passo([&] { ImpostaAssiMappetta(); });
  for (QWidget* w : std::initializer_list<QWidget*>{imgpuntatoretstab, imagelumaca, imglepre, imggradientestabilita,
                                                     imgorologio, lblmaptempostabilita, cmdtempostabilitadown,
                                                     cmdtempostabilitaup, SHP[4], cmdcambiacolorazione, CMD_Experz})
    w->setVisible(true);
  // Must follow the loop above, which shows the stability time label and the clock together; this
  // call hides the label again for the plain layout.
  VisualizzaExperz(false);
  VisualizzaTarget(true);
}

void FRM_GSKMap::BloccoAggiornato(int32_t blocco) {
  // The blocks whose values AggiornaSelezioniUnaTantum puts on the page. The real-time block is
  // missing on purpose of the split: the cycle reads its values itself.
  switch (blocco) {
    case BLOCCO_STATO:
    case BLOCCO_CONFIGURAZIONE:
    case BLOCCO_COMP_PRESSIONE:
    case BLOCCO_OBD_TEMPI:
    case BLOCCO_SERVIZIO: AggiornaSelezioniUnaTantum(); break;
    default: break;
  }
}

void FRM_GSKMap::ByteConfigurazioneCambiati() {
  // Skipped while another tab is in front, since PreparaPagina runs the same refresh.
  if (amb_.Pagine.SchedaCorrente == SCHEDA_MAPPA_ADATTATIVA) AggiornaSelezioniUnaTantum();
}

void FRM_GSKMap::BitBloccaMappaCambiati() {
  if (amb_.Pagine.SchedaCorrente == SCHEDA_MAPPA_ADATTATIVA) AggiornaSelezioniUnaTantum();
}

void FRM_GSKMap::AggiornaSelezioniUnaTantum() {
  // Each part runs in its own Passo, so one unreadable block leaves the rest up to date. The order
  // matters: the labels and combos are filled first, because ImpostaBarretta and
  // ImpostaLepreELumaca read their numbers back from them.
  AggiornamentoInCorso = true;
  const auto& b = amb_.Modello.ByteConfig;
  Passo([&] { DisegnaRettaSmall(); });
  Passo([&] {
    if (!Marcato(*chkabiladatmap)) chkabiladatmap->setChecked(AccesoBit(L::MAPPA_ADATTATIVA));
  });
  Passo([&] {
    const bool bloccata = AccesoBit(L::CAMPIONI_BLOCCATI);
    // Exactly one of the two stacked buttons ends up visible. If the bit cannot be read, AccesoBit
    // throws before either is touched.
    cmdliberapetrolio->Visible(bloccata);
    cmdbloccapetrolio->Visible(!bloccata);
  });
  Passo([&] {
    if (!Marcato(*chkmaptmode)) chkmaptmode->setChecked(AccesoBit(L::ADATTIVITA_MAP));
  });
  Passo([&] { lblmaptempostabilita->setText(QString::number(b[L::BYTE_TEMPO_STABILITA])); });
  // The target is a signed value stored in a byte, so the raw byte is converted before it is
  // shown; the same conversion feeds AdattaMappa.
  Passo([&] { lblmaptarget->setText(QString::number(M::ConSegno(b[L::BYTE_TARGET]))); });
  // A control whose change still waits for the cycle keeps the installer's choice:
  // the refresh after another write must not undo it before it is sent.
  auto combo = [&](QComboBox& c, int32_t fattore, bool zero, const std::function<int32_t()>& valore) {
    if (Marcato(c)) return;
    Passo([&] {
      // Cleared first: when valore() throws, the combo shows no choice rather than one left from
      // an earlier reading.
      c.setCurrentIndex(-1);
      std::vector<std::string> voci;
      for (int i = 0; i < c.count(); ++i) voci.push_back(TestoQt::AByte(c.itemText(i)));
      c.setCurrentIndex(L::AssegnaValoreAllaCombo(voci, fattore, 65535, zero, valore(),
                                                   ModGlobFunct::SeparatoreDecimale()));
    });
  };
  combo(*cmbmapvalmax, 1, false, [&] { return V(BLOCCO_CONFIGURAZIONE, C::MASSIMA_CORREZIONE); });
  combo(*cmbmaptolleranza, 1, false, [&] { return V(BLOCCO_CONFIGURAZIONE, C::MINIMA_DIFFERENZA); });
  // The factor of 1000 is the counterpart of the 3 decimals given to scelto when this combo is
  // written. The two must change together.
  combo(*cmbmapopenloopdelay, 1000, false, [&] { return V(BLOCCO_OBD_TEMPI, O::RITARDO_ANELLO); });
  combo(*cmbmaporeadat, 1, true, [&] { return V(BLOCCO_OBD_TEMPI, O::ORE); });
  combo(*cmbmaptemperatura, 1, false, [&] { return UltimoElementoBlocco9(); });
  combo(*cmbagentecorrettivotiming, 1, false, [&] { return V(BLOCCO_OBD_TEMPI, O::AGENTE); });
  Passo([&] {
    // The mode combo and the activation button show the same two flag elements. If either has a
    // change waiting, both are left alone, otherwise they could contradict each other.
    if (Marcato(*cmbadaptivemode) || Marcato(*cmdattivaadattativita)) return;
    cmbadaptivemode->setCurrentIndex(-1);
    cmdattivaadattativita->Value(false);
    const std::optional<int> voce = L::VoceModo(V(BLOCCO_STATO, S::FLAG), V(BLOCCO_STATO, S::FLAG_ADATTIVITA));
    // No matching mode leaves the combo without a choice, and the button follows from the same
    // result.
    cmbadaptivemode->setCurrentIndex(voce.value_or(-1));
    cmdattivaadattativita->Value(L::ModoPremuto(voce));
  });
  Passo([&] {
    // True unpacks the lock bits into BloccoCelle, one flag per cell; false, used by the lock
    // requests, packs them again. The grid icons and the engine cursor both work from BloccoCelle.
    M::ConvertiBitBlocco(amb_.Estese.BitBloccaMappa, BloccoCelle, true);
    M::MostraBlocchiInGriglia(BloccoCelle, *Griglia, SelezioneSalvata);
  });
  Passo([&] { SaltiMaxeVelAgente(false); });
  // Needs the target label and two combos set above; with no entry chosen NumeroScelto throws and
  // the pointer stays where it was.
  Passo([&] { ImpostaBarretta(); });
  Passo([&] { ImpostaLepreELumaca(); });
  Passo([&] {
    // Moves the focus away from the field or combo that had it to a read-only title, where typing
    // changes nothing. A hidden page must not take the focus.
    if (isVisible()) lbltitlemap->setFocus();
  });
  AggiornamentoInCorso = false;
}

void FRM_GSKMap::AggiornaSelezioniCicliche() {
  AggiornamentoInCorso = true;
  int32_t e5 = 0;
  try {
    // Read once for the three boxes, with its own catch, so a failure shows them unchecked instead
    // of ending the method with the handlers still muted.
    e5 = V(BLOCCO_STATO, S::FLAG_ADATTIVITA);
  } catch (...) {
    e5 = 0;  // unreadable: all three unchecked
  }
  for (auto [k, bit] : {std::pair{chkmapmon, L::MONITOR_MAP}, std::pair{chkdurobdacq, L::ACQUISIZIONE_OBD},
                        std::pair{chkdurmapacq, L::ACQUISIZIONE_MAP}}) {
    // A box the installer just changed keeps its state until the cycle has sent it.
    if (Marcato(*k)) continue;
    const bool voluto = L::Acceso(bit, e5);
    if (k->isChecked() != voluto) k->setChecked(voluto);
  }
  AggiornamentoInCorso = false;
}

void FRM_GSKMap::ImpostaBarretta() {
  // Works on what the page shows, not on the model: the target from its label and the two limits
  // from their combos. All places are in twips, as the controls are laid out.
  const int32_t targ = Numeri::InteroPari32(Numeri::LeggiNumero(TestoQt::AByte(lblmaptarget->text()), ".").value_or(0));
  const int32_t toll = Numeri::InteroPari32(NumeroScelto(*cmbmaptolleranza));
  const int32_t maxV = Numeri::InteroPari32(NumeroScelto(*cmbmapvalmax));
  const QRect g = Twips::GeometriaTwips(*imggradientetarget);
  const QRect p = Twips::GeometriaTwips(*imgpuntatoretarget);
  const auto b = L::ImpostaBarretta(p.width(), {double(g.left()), double(g.width())}, targ, toll, maxV);
  // Without a usable scale there is no position, and the pointer and the tolerance band keep their
  // last places.
  if (!b) return;
  Twips::Posiziona(*imgpuntatoretarget, b->Puntatore, p.top(), p.width(), p.height());
  const QRect t = Twips::GeometriaTwips(*shptolleranza);
  // The band is laid over the gradient and takes its top from it, while the height stays its own.
  Twips::Posiziona(*shptolleranza, b->BandaLeft, g.top(), b->BandaWidth, t.height());
}

void FRM_GSKMap::ImpostaLepreELumaca() {
  const int32_t targ =
      Numeri::InteroPari32(Numeri::LeggiNumero(TestoQt::AByte(lblmaptempostabilita->text()), ".").value_or(0));
  const QRect g = Twips::GeometriaTwips(*imggradientestabilita);
  const QRect p = Twips::GeometriaTwips(*imgpuntatoretstab);
  // Places the pointer between snail and hare from the shown stability time and the limits read by
  // RiempiCmbSwtch. As with the target pointer, no result means no move.
  const auto x = L::ImpostaLepreELumaca(p.width(), {double(g.left()), double(g.width())}, targ, TempoStabilitaMin,
                                        TempoStabilitaMax);
  if (x) Twips::Posiziona(*imgpuntatoretstab, *x, p.top(), p.width(), p.height());
}

void FRM_GSKMap::VisualizzaTarget(bool siNo) {
  for (QWidget* w : std::initializer_list<QWidget*>{imggradientetarget, SHP[7], imgpuntatoretarget, shptolleranza,
                                                     shpgradientecontrorno, lblmaptarget, cmtargetdown, cmtargetup})
    w->setVisible(siNo);
}

void FRM_GSKMap::VisualizzaExperz(bool siNo) {
  // The map type comes from the configuration bytes at each call, so a changed type shows its
  // picture when the layout is next switched or the page entered.
  const bool retta = L::MappaARetta(amb_.Modello.ByteConfig[L::BYTE_TIPO_MAPPA]);
  lblmaptempostabilita->setVisible(siNo);
  imgorologio->setVisible(!siNo);
  cmddownloadscala->setVisible(siNo);
  for (QLineEdit* t : txtjumper) t->setVisible(siNo);
  frmexperz->setVisible(siNo);
  SHP[1]->setVisible(siNo);
  CMD_Close->setVisible(siNo);
  cmbvisselect->setVisible(siNo);
  cmbadaptivemode->setVisible(siNo);
  // At most one of the two pictures is visible: retta selects the line, otherwise the raster, and
  // the expert layout hides both.
  pctretta->setVisible(!siNo && retta);
  PicMappa->setVisible(!siNo && !retta);
  SHP[5]->setVisible(!siNo);
  CMD_Experz->setVisible(!siNo);
}

// ---- Clicks ----------------------------------------------------------------------------------

void FRM_GSKMap::cmdattivaadattativita_Click() {
  // Value() already holds the new state when the click arrives. Switching off is marked without
  // any check; switching on has to pass three tests first.
  if (AggiornamentoInCorso) return;
  if (!cmdattivaadattativita->Value()) {
    Marca(*cmdattivaadattativita);
    return;
  }
  // Shows the reason and releases the button, so it does not look active. No mark is set, hence
  // nothing is sent.
  auto rifiuta = [&](const std::string& testo, IconaMessaggio icona, const std::string& titolo) {
    Messaggi::Mostra(testo, PulsantiMessaggio::Ok, icona, titolo);
    cmdattivaadattativita->Value(false);
  };
  // Manual editing and adaptivity exclude each other. cmdabilmodificazione_Click holds the other
  // half of this rule, and both use the same message.
  if (cmdabilmodificazione->Value()) return rifiuta(MsgModificaConAdattivita, IconaMessaggio::Nessuna, amb_.Lingue.Voce(0));
  if (ModGsk::VerificaStatoAdattivoObd(amb_.Modello))
    return rifiuta(MsgAdattivitaObdAttiva, IconaMessaggio::Nessuna, amb_.Lingue.Voce(0));
  if (L::AdattivitaVietata(amb_.Modello.Valore(BLOCCO_SERVIZIO, Sv::OPZIONI)))
    return rifiuta(Voce(51), IconaMessaggio::Critico, amb_.Titolo());
  Marca(*cmdattivaadattativita);
}

void FRM_GSKMap::ModalitaModifica(bool attiva) {
  // Editing and watching are two exclusive sets of controls. While editing, the view combo is
  // locked, as a change of view would write another table over the edited cells, and the reset
  // buttons are off. The heading colour shows which mode is on.
  GrdMapAdat->setEnabled(attiva);
  Griglia->ImpostaFocusLeggero(!attiva);
  for (PulsanteGsk* p : {cmdreload, cmdmapup, cmdmapdw, cmdadattaviasw, cmdscrivivalori}) p->Enabled(attiva);
  cmbvisselect->setEnabled(!attiva);
  for (PulsanteGsk* p : {cmdresetcampbenz, cmdresetcampgas, cmdazzeraresult}) p->Enabled(!attiva);
  const uint32_t fisse = attiva ? FISSE_MODIFICA : FISSE_NORMALI;
  for (int c = 0; c < GrdMapAdat->columnCount(); ++c) Griglia->Colore(0, c, fisse);
  // Starts at row 1 because the corner cell was coloured with the heading row.
  for (int r = 1; r < GrdMapAdat->rowCount(); ++r) Griglia->Colore(r, 0, fisse);
}

void FRM_GSKMap::cmdabilmodificazione_Click() {
  if (cmdabilmodificazione->Value()) {
    // The ECU's own flags decide here, not the state of the activation button, which may hold a
    // change not yet sent.
    if (L::ModificaVietata(amb_.Modello.Valore(BLOCCO_STATO, S::FLAG),
                           amb_.Modello.Valore(BLOCCO_STATO, S::FLAG_ADATTIVITA))) {
      Messaggi::Mostra(MsgModificaConAdattivita, PulsantiMessaggio::Ok, IconaMessaggio::Nessuna, amb_.Lingue.Voce(0));
      cmdabilmodificazione->Value(false);
      return;
    }
    // Enabled before the selection is put back, so the user finds the cells of the previous edit
    // selected. After Form_Load there is no valid saved selection and this is skipped.
    ModalitaModifica(true);
    if (SelezioneSalvata.Valido()) M::SelezioneGriglia(*Griglia, SelezioneSalvata, false);
    return;
  }
  // Leaving with unsaved changes needs a yes. On no, the button is pressed again and the edit
  // continues as it was. ScriviMappa clears the flag before it comes here, so a written map raises
  // no question.
  if (MappaModificata) {
    if (Messaggi::Mostra(Voce(46), PulsantiMessaggio::SiNo, IconaMessaggio::Nessuna, amb_.Lingue.Voce(0)) ==
        RispostaMessaggio::No) {
      cmdabilmodificazione->Value(true);
      return;
    }
    MappaModificata = false;
  }
  // Saved while the selection is still whole; below it shrinks to a single cell for display mode.
  M::SelezioneGriglia(*Griglia, SelezioneSalvata, true);
  ModalitaModifica(false);
  Griglia->ImpostaCella(SelezioneSalvata.Basso, SelezioneSalvata.Destra);
  // An empty memo makes the next cycle write the result table over the grid. After an abandoned
  // edit this brings back the last values read, after a write it shows the values just stored.
  RisultatoMostrato.clear();
}

void FRM_GSKMap::CHK_Audio_Click() {
  if (!CHK_Audio->Value()) return;
  // Switching the sound on records the samples of the fuel in use as already sounded, so the ones
  // collected earlier are the starting point for PassoSuono. Switching off needs nothing.
  StatoSuoni.UltimiCampioniSuonati = !L::InBenzina(amb_.Modello.Valore(BLOCCO_STATO, S::CARBURANTE))
                                         ? amb_.Estese.CampioniGasExt
                                         : amb_.Estese.CampioniBenzinaExt;
}

void FRM_GSKMap::cmdbloccarisult_Click() {
  // The menu closes at once, the lock itself waits for Richieste. The selection is read then, not
  // now.
  Marca(*cmdbloccarisult);
  frmmenumobile->hide();
}

void FRM_GSKMap::cmdliberarisult_Click() {
  Marca(*cmdliberarisult);
  frmmenumobile->hide();
}

void FRM_GSKMap::cmdescirisult_Click() { frmmenumobile->hide(); }

void FRM_GSKMap::txtjumper_Change(int indice) {
  // Yellow marks a limit typed but not reloaded. SaltiMaxeVelAgente(false) turns the field white
  // again when it writes the ECU's value into it.
  if (AggiornamentoInCorso || indice < 0 || indice >= 15) return;
  txtjumper[static_cast<size_t>(indice)]->setStyleSheet(
      QString("background-color: %1;").arg(Esadecimale(GIALLO)));
}

void FRM_GSKMap::GrdMapAdat_MouseDown(int pulsante, int x, int y) {
  if (pulsante == 2) {
    const QRect g = Twips::GeometriaTwips(*GrdMapAdat);
    const QRect m = Twips::GeometriaTwips(*frmmenumobile);
    // The click position is relative to the grid while the menu is a child of the page, so the
    // grid's origin is added. It is raised because the cursor overlays were raised too.
    Twips::Posiziona(*frmmenumobile, g.left() + x, g.top() + y, m.width(), m.height());
    frmmenumobile->show();
    frmmenumobile->raise();
  } else {
    frmmenumobile->hide();
  }
}

// ---- The cycle ---------------------------------------------------------------------------------

void FRM_GSKMap::GestioneMAP() {
  // 1. Toggle texts.
  PulsanteTesti(*cmdattivaadattativita, cmdattivaadattativita->Value() ? TestoAdattivitaOn : TestoAdattivitaOff,
                cmdattivaadattativita->Value() ? TestoAdattivitaOn : TestoAdattivitaOff);
  // The empty caption keeps the picture or letter on these three buttons; the tooltip alone
  // follows their state.
  PulsanteTesti(*cmdcambiacolorazione, {}, cmdcambiacolorazione->Value() ? TestoColoriCampioni : TestoColoriGradiente);
  PulsanteTesti(*CHK_Audio, {}, CHK_Audio->Value() ? TestoAudioOn : TestoAudioOff);
  PulsanteTesti(*cmdabilmodificazione, {}, cmdabilmodificazione->Value() ? TestoModificaOn : TestoModificaOff);
  // 2. Status boxes and cursors.
  Passo([&] { AggiornaSelezioniCicliche(); });
  Passo([&] { AggiornaCursoreRettaSmall(); });
  Passo([&] { AggiornaCursoreMappaSmall(); });
  Passo([&] { AggiornaCursoreMappaAdattativa(); });
  // 3. Coverage bar. 4. Lamps and sounds.
  Passo([&] { RiempiBarra(); });
  Passo([&] { AggiornaFlag(); });
  Passo([&] { Suona(); });
  // 5. View change.
  const TabelleEstese& t = amb_.Estese;
  // An emptied memo counts as changed in AggiornaValoriMappettaMAP, so the newly chosen table is
  // written in full even if its bytes have not moved since it was last shown.
  if (cmbvisselect->currentIndex() != VistaCorrente) {
    VistaCorrente = cmbvisselect->currentIndex();
    CampioniBenzinaMostrati.clear();
    CampioniGasMostrati.clear();
    RisultatoMostrato.clear();
    IstogrammaMostrato.clear();
  }
  // 6. Change detection for the sample colouring.
  bool aggiornati = false;
  // Sample colours depend on tables that may not be in view: new gas samples must recolour the
  // grid while it shows the result. In gradient mode the colours follow the shown values, and the
  // redraw in step 7 is enough to detect a change.
  if (cmdcambiacolorazione->Value()) {
    const struct {
      const std::string& testo;
      std::string& memo;
      int vista;
    } tabelle[] = {{t.CampioniBenzinaExt, CampioniBenzinaMostrati, 0},
                   {t.CampioniGasExt, CampioniGasMostrati, 1},
                   {t.CampioniRisultatoExt, RisultatoMostrato, 2}};
    for (const auto& x : tabelle) {
      if (x.testo != x.memo) {
        aggiornati = true;
        // The memo of the table in view is left alone, since updating it here would make step 7
        // believe the grid is current. Another table has no such step, so its memo is updated now.
        // A second changed table is found in the next cycle.
        if (x.vista != VistaCorrente) x.memo = x.testo;
        break;
      }
    }
  }
  // 7. The grid by view.
  switch (VistaCorrente) {
    case 0:
      // Petrol and gas sample counts are unsigned, result and histogram values signed, which is
      // what the third argument says.
      AggiornaValoriMappettaMAP(CampioniBenzinaMostrati, t.CampioniBenzinaExt, false, aggiornati);
      cmdabilmodificazione->Enabled(false);
      break;
    case 1:
      AggiornaValoriMappettaMAP(CampioniGasMostrati, t.CampioniGasExt, false, aggiornati);
      cmdabilmodificazione->Enabled(false);
      break;
    case 2:
      // During an edit the grid belongs to the user: a result table read meanwhile is not written
      // over it. This is also the one view in which the edit button is enabled.
      if (!cmdabilmodificazione->Value()) AggiornaValoriMappettaMAP(RisultatoMostrato, t.CampioniRisultatoExt, true, aggiornati);
      cmdabilmodificazione->Enabled(true);
      break;
    case 3:
      AggiornaValoriMappettaMAP(IstogrammaMostrato, t.CampioniIstogrammaExt, true, aggiornati);
      cmdabilmodificazione->Enabled(false);
      break;
    default: break;
  }
  // 8. Colouring.
  if (Marcato(*cmdcambiacolorazione) || aggiornati) Passo([&] { ColorazioneMappa(); });
  // 9. Requests wait for a free slot.
  if (amb_.Comandi.SlotComandoPendente != 0) return;
  // 10. One request; 11. else the next table read.
  if (Richieste()) return;
  PollingExt();
}

void FRM_GSKMap::PollingExt() {
  const double ora = ModGlobFunct::LeggiTempoMicrosecondi();
  // At least half a second, 500000 microseconds, lies between two reads, so a full round of the
  // four tables takes two seconds or more.
  if (!(ora > ProssimaLetturaExt)) return;
  static constexpr int32_t LETTURE[4] = {CP_LEGGI_CAMPIONI_BENZINA_EXT, CP_LEGGI_CAMPIONI_GAS_EXT,
                                         CP_LEGGI_ISTOGRAMMA_EXT, CP_LEGGI_RISULTATO_EXT};
  Posta(LETTURE[std::clamp(TurnoLetturaExt, 0, 3)], false);
  // The turn goes 3, 0, 1, 2 and again 3. It advances when the read is posted, without waiting for
  // the reply, so a failed read does not hold up the others.
  TurnoLetturaExt = TurnoLetturaExt >= 3 ? 0 : TurnoLetturaExt + 1;
  ProssimaLetturaExt = ora + 500000.0;
}

bool FRM_GSKMap::Richieste() {
  ComandiPendenti& k = amb_.Comandi;
  ModelloEcu& m = amb_.Modello;
  // The chosen entry's number rounded, as element e of block b can hold it: an entry
  // its element cannot hold writes nothing.
  auto scelto = [&](const QComboBox& combo, int32_t b = -1, int32_t e = -1, int decimali = 0) {
    // Without a block, as for cmbmaxdeltainterpolazione, no ECU element limits the number and a
    // default field is used. The exception for a value that does not fit is caught in the loop
    // below, which then posts nothing.
    const Numeri::Campo campo = b < 0 ? Numeri::Campo{} : ModBlck::CampoElemento(m, b, e);
    const std::optional<int32_t> v = Numeri::InteroNelCampo(NumeroScelto(combo), Numeri::Regola::Pari, campo, decimali);
    if (!v) throw std::out_of_range("the entry does not fit its ECU value");
    return *v;
  };
  auto blocco2 = [&](ListaScrittura l) {
    // The list must be in the command data before the code is posted, since the code alone says
    // nothing about what to write. The requests for the other blocks keep the same order.
    k.ListaScritturaBlocco2 = std::move(l);
    return int32_t{CP_SCRIVI_BLOCCO2};
  };
  auto casella = [&](QCheckBox* c, const L::BitStato& bit) { return blocco2(L::ListaBit(bit, c->isChecked())); };
  auto configMappa = [&](int indice, uint8_t valore) {
    // The new value goes through ByteConfigModificati, separate from ByteConfig, which the labels
    // are filled from; the page therefore does not show the new number at this point.
    M::ImpostaByteConfig(m.ByteConfig, m.ByteConfigModificati, indice, valore);
    return int32_t{CP_SCRIVI_CONFIG_MAPPA};
  };
  auto blocchi = [&](bool blocca) {
    if (amb_.Estese.BitBloccaMappa.size() < static_cast<size_t>(M::BYTE_BLOCCHI)) {
      // The locks were never read from this ECU: a write would set every other cell blindly.
      Messaggio(Voce(54));
      return int32_t{0};
    }
    // The selection changes the flags in BloccoCelle, and the flags are then packed into the bit
    // table that is sent. Reversing the two lines would send the old locks.
    M::ImpostaBloccoSelezione(*Griglia, blocca, BloccoCelle, SelezioneSalvata);
    M::ConvertiBitBlocco(amb_.Estese.BitBloccaMappa, BloccoCelle, false);
    return int32_t{CP_SCRIVI_BIT_BLOCCA_MAPPA};
  };
  struct Richiesta {
    QWidget* controllo;
    std::function<int32_t()> azione;  // the code to post, 0 = none
  };
  const Richiesta richieste[] = {
      {cmdattivaadattativita,
       [&] {
         // One command covers three lists: the adaptivity bits here, and the block 3 and OBD
         // values that PreparaParametriObd derives from the defaults of the tables file. All three
         // must be set, or a list left from an earlier request would go along.
         k.ListaScritturaBlocco2 = L::ListaAttivazione(cmdattivaadattativita->Value());
         const std::array<int32_t, 20> p = L::ParametriAttivazione(amb_.Tabelle.DeffoMap);
         if (!ModGsk::PreparaParametriObd(std::span<const int32_t, 20>(p), k.ListaScritturaBlocco3,
                                          k.ListaScritturaObd, m)) {
           // Defaults that do not fit: the adaptivity bits alone.
           k.ListaScritturaBlocco3 = ListaVuota();
           k.ListaScritturaObd = ListaVuota();
           m.ByteConfigModificati = m.ByteConfig;
         }
         return int32_t{CP_SCRIVI_CONFIG_OBD};
       }},
      {cmbadaptivemode, [&] { return blocco2(L::ListaModo(cmbadaptivemode->currentIndex())); }},
      {cmdliberapetrolio, [&] { return blocco2(L::ListaBit(L::CAMPIONI_BLOCCATI, false)); }},
      {cmdbloccapetrolio, [&] { return blocco2(L::ListaBit(L::CAMPIONI_BLOCCATI, true)); }},
      {cmdtempostabilitaup,
       [&] {
         return configMappa(L::BYTE_TEMPO_STABILITA, L::NuovoTempoStabilita(m.ByteConfig[L::BYTE_TEMPO_STABILITA], -1,
                                                                            TempoStabilitaMin, TempoStabilitaMax));
       }},
      {cmdtempostabilitadown,
       [&] {
         return configMappa(L::BYTE_TEMPO_STABILITA, L::NuovoTempoStabilita(m.ByteConfig[L::BYTE_TEMPO_STABILITA], +1,
                                                                            TempoStabilitaMin, TempoStabilitaMax));
       }},
      {cmdazzeraresult,
       [&] {
         // The emptied memo makes the next cycle write the grid again from the result table, even
         // if that table turns out equal to the one shown before.
         RisultatoMostrato.clear();
         return int32_t{CP_SCRIVI_RISULTATO_EXT};
       }},
      {cmtargetup,
       [&] {
         return configMappa(L::BYTE_TARGET, L::NuovoTarget(m.ByteConfig[L::BYTE_TARGET], +1, TargetMin, TargetMax));
       }},
      {cmtargetdown,
       [&] {
         return configMappa(L::BYTE_TARGET, L::NuovoTarget(m.ByteConfig[L::BYTE_TARGET], -1, TargetMin, TargetMax));
       }},
      {cmdresetcampbenz, [&] { return int32_t{CP_CANCELLA_CAMPIONI_BENZINA_EXT}; }},
      {cmdresetcampgas, [&] { return int32_t{CP_CANCELLA_CAMPIONI_GAS_EXT}; }},
      {cmdresetistogram, [&] { return int32_t{CP_CANCELLA_ISTOGRAMMA_EXT}; }},
      {cmdreload,
       [&] {
         // Drops the edit and shows the last result table in memory, without a new read from the
         // ECU. The memo has to be empty, because an equal one would make the call below return at
         // once. The local flag is not used further.
         RisultatoMostrato.clear();
         MappaModificata = false;
         bool aggiornati = false;
         AggiornaValoriMappettaMAP(RisultatoMostrato, amb_.Estese.CampioniRisultatoExt, true, aggiornati);
         return int32_t{0};
       }},
      {cmdmapup,
       [&] {
         // Changes the grid alone, within the map's value limits. Nothing reaches the ECU until
         // the write button, and the flag makes leaving the edit ask first.
         MappaModificata = true;
         M::SommaASelezione(*Griglia, +1, M::VALORE_MIN, M::VALORE_MAX);
         return int32_t{0};
       }},
      {cmdmapdw,
       [&] {
         MappaModificata = true;
         M::SommaASelezione(*Griglia, -1, M::VALORE_MIN, M::VALORE_MAX);
         return int32_t{0};
       }},
      {cmdadattaviasw,
       [&] {
         MappaModificata = true;
         // Works on the grid as edited so far, with the step from the combo, the tolerance from
         // block 3, the signed target and the three sample tables. A combo without a choice throws
         // before the grid is touched, though the map already counts as modified.
         const M::RisultatoAdattamento r = M::AdattaMappa(
             *Griglia, scelto(*cmbmaxdeltainterpolazione), V(BLOCCO_CONFIGURAZIONE, C::MINIMA_DIFFERENZA),
             M::ConSegno(m.ByteConfig[L::BYTE_TARGET]), amb_.Estese.CampioniBenzinaExt, amb_.Estese.CampioniGasExt,
             amb_.Estese.CampioniRisultatoExt);
         if (r.Esito == M::EsitoAdattamento::Guasto)
           Messaggi::Mostra(r.Messaggio, PulsantiMessaggio::Ok, IconaMessaggio::Critico, amb_.Lingue.Voce(0));
         else if (r.Esito == M::EsitoAdattamento::LimitePassate)
           Messaggi::Mostra(Voce(52), PulsantiMessaggio::Ok, IconaMessaggio::Avviso, amb_.Lingue.Voce(0));
         // The grid values may have moved while the tables have not, so no change would be
         // detected; the mark asks the next cycle for new colours.
         ImpostaTag(*cmdcambiacolorazione, "1");
         return int32_t{0};
       }},
      {cmdscrivivalori,
       [&] {
         ScriviMappa();
         return int32_t{0};
       }},
      {chkabiladatmap, [&] { return casella(chkabiladatmap, L::MAPPA_ADATTATIVA); }},
      {chkmapmon, [&] { return casella(chkmapmon, L::MONITOR_MAP); }},
      {chkmaptmode, [&] { return casella(chkmaptmode, L::ADATTIVITA_MAP); }},
      {cmbmapvalmax,
       [&] {
         k.ListaScritturaBlocco3 = L::ListaValoreMassimo(
             scelto(*cmbmapvalmax, BLOCCO_CONFIGURAZIONE, C::MASSIMA_CORREZIONE));
         return int32_t{CP_SCRIVI_BLOCCO3};
       }},
      {cmbmapopenloopdelay,
       [&] {
         k.ListaScritturaObd = L::ListaRitardoAnello(
             scelto(*cmbmapopenloopdelay, BLOCCO_OBD_TEMPI, O::RITARDO_ANELLO, 3));
         return int32_t{CP_SCRIVI_TEMPI_OBD};
       }},
      {cmbmaporeadat,
       [&] {
         const int i = cmbmaporeadat->currentIndex();
         // Index 0 is the translated word at the head of the list. It has no number to read, so it
         // stands for 0 and scelto is not called.
         if (i < 0) return int32_t{0};
         k.ListaScritturaObd = L::ListaOreAdattamento(i, i > 0 ? scelto(*cmbmaporeadat, BLOCCO_OBD_TEMPI, O::ORE) : 0);
         return int32_t{CP_SCRIVI_TEMPI_OBD};
       }},
      {cmbmaptemperatura,
       [&] {
         // The index of the last element, the same one UltimoElementoBlocco9 shows, so the limits
         // of that element decide whether the entry fits. If the frame cannot be prepared, nothing
         // is posted.
         const int32_t ultimo = m.TabellaBlocchi.at(BLOCCO_COMP_PRESSIONE).NumeroVariabili() - 1;
         if (!ModMain::PreparaCompensazionePressione(m, scelto(*cmbmaptemperatura, BLOCCO_COMP_PRESSIONE, ultimo),
                                                     k.TramaScritturaBlocco9))
           return int32_t{0};
         k.CompensazioneDaScrivere = 3;
         return int32_t{CP_SCRIVI_COMPENSAZIONI};
       }},
      {cmbmaptolleranza,
       [&] {
         k.ListaScritturaBlocco3 = L::ListaTolleranza(
             scelto(*cmbmaptolleranza, BLOCCO_CONFIGURAZIONE, C::MINIMA_DIFFERENZA));
         return int32_t{CP_SCRIVI_BLOCCO3};
       }},
      {cmdbloccarisult, [&] { return blocchi(true); }},
      {cmdliberarisult, [&] { return blocchi(false); }},
      {cmddownloadscala,
       [&] {
         // All 15 limits go together, the untouched ones as they are shown. One unreadable text
         // stops the whole write and its row is named in the message.
         std::vector<std::string> testi;
         for (const QLineEdit* t : txtjumper) testi.push_back(TestoQt::AByte(t->text()));
         L::ListaSalti l = L::ListaLimitiSalto(testi, ModGlobFunct::SeparatoreDecimale());
         if (!l.Lista) {
           std::string testo = Voce(53);
           const size_t p = testo.find("%1");
           // RigaErrata counts the fields from zero, and the grid's row 0 holds the headings:
           // field 4 is named by the heading of grid row 5.
           const std::string nome = "MAP " + TestoQt::AByte(GrdMapAdat->item(l.RigaErrata + 1, 0)->text());
           if (p != std::string::npos) testo.replace(p, 2, nome);
           Messaggio(testo);
           return int32_t{0};
         }
         k.ListaScritturaObd = std::move(*l.Lista);
         return int32_t{CP_SCRIVI_TEMPI_OBD};
       }},
      {cmbagentecorrettivotiming,
       [&] {
         k.ListaScritturaObd = L::ListaAgente(scelto(*cmbagentecorrettivotiming, BLOCCO_OBD_TEMPI, O::AGENTE));
         return int32_t{CP_SCRIVI_TEMPI_OBD};
       }},
  };
  // The table order is the priority when several controls are marked. One request is served per
  // call, because there is one command slot; the others keep their marks for later cycles.
  for (const Richiesta& r : richieste) {
    if (!Marcato(*r.controllo)) continue;
    // Cleared before the action runs, so a request that fails is not tried again in each cycle,
    // and a failed setting shows the ECU's value again at the next refresh.
    ImpostaTag(*r.controllo, "0");
    int32_t codice = 0;
    try {
      codice = r.azione();
    } catch (...) {
      codice = 0;  // a setting that cannot be read (no entry chosen, no block): nothing is written
    }
    if (codice != 0) Posta(codice, true);
    // True even when nothing was posted, as for the steps of the editor: polling then waits for
    // the next cycle.
    return true;
  }
  return false;
}

void FRM_GSKMap::ScriviMappa() {
  const M::CopiaGriglia copia = M::CopiaMappaInStringa(*Griglia);
  if (!copia.Testo) {
    // A cell without a number: nothing is written, the edit goes on.
    std::string testo = Voce(53);
    // Unlike the jump limits, these indices are already grid positions and need no + 1. The
    // message names the cell by its row and column headings.
    const std::string nome = "MAP " + Griglia->Testo(copia.RigaErrata, 0) + " / rpm " +
                             Griglia->Testo(0, copia.ColonnaErrata);
    const size_t p = testo.find("%1");
    if (p != std::string::npos) testo.replace(p, 2, nome);
    Messaggio(testo);
    return;
  }
  // Order matters here. The flag is cleared first, so that cmdabilmodificazione_Click does not ask
  // about unsaved changes; the new map is in CampioniRisultatoExt before the command that sends it
  // is posted; and leaving the edit comes last, as the text was copied from the grid.
  MappaModificata = false;
  RisultatoMostrato.clear();
  amb_.Estese.CampioniRisultatoExt = *copia.Testo;
  Posta(CP_SCRIVI_VALORI_RISULTATO_EXT, true);
  cmdabilmodificazione->Value(false);
  cmdabilmodificazione_Click();
}

void FRM_GSKMap::AggiornaFlag() {
  // Throws without the real-time block, and the lamps then keep their colours. A style sheet is
  // costly to apply, so a lamp is restyled when its colour differs from the stored one;
  // Form_Resize relies on the stored colours too.
  const L::Spie s = L::ColoriFlag(V(BLOCCO_TEMPO_REALE, T::FLAG01_MAP));
  for (size_t k = 0; k < 4; ++k)
    if (ColoreFlag[k] != s.Flag[k]) {
      ColoreFlag[k] = s.Flag[k];
      Colora(*shpflagmon[k], s.Flag[k]);
    }
  if (ColoreStabilita != s.Stabilita) {
    ColoreStabilita = s.Stabilita;
    Colora(*shpstabilita, s.Stabilita);
  }
}

void FRM_GSKMap::SaltiMaxeVelAgente(bool soloGrafica) {
  const QRect g = Twips::GeometriaTwips(*GrdMapAdat);
  const int32_t h = rigaGriglia_;
  // setText runs below, and the former state returns at the end, because
  // AggiornaSelezioniUnaTantum calls this with the handlers already muted.
  const bool prima = AggiornamentoInCorso;
  AggiornamentoInCorso = true;
  for (int i = 0; i < 15; ++i) {
    QLineEdit* t = txtjumper[static_cast<size_t>(i)];
    const QRect r = Twips::GeometriaTwips(*t);
    // Field i stands beside grid row i + 1: with rows of 331 twips, field 0 lies 331 below the top
    // of the grid and field 2 lies 993 below. The download button takes the place beside the
    // heading row.
    Twips::Posiziona(*t, r.left(), g.top() + h * (i + 1), r.width(), h);
    if (!soloGrafica) {
      // An element that cannot be read leaves the old text in that field and the loop goes on to
      // the next.
      Passo([&] { t->setText(QString::number(V(BLOCCO_OBD_TEMPI, O::SALTI + i))); });
      t->setStyleSheet("background-color: #ffffff;");
    }
  }
  const QRect d = Twips::GeometriaTwips(*cmddownloadscala);
  Twips::Posiziona(*cmddownloadscala, d.left(), g.top(), d.width(), h);
  AggiornamentoInCorso = prima;
}

void FRM_GSKMap::DisegnaRettaSmall() {
  const QRect r = Twips::GeometriaTwips(*pctretta);
  const double kx = r.width() / FONDO_SCALA_X_RETTA, ky = r.height() / FONDO_SCALA_Y_RETTA;
  // Without a map model there is no line to compute, and the stored segments stay as they are.
  if (!mappa_) return;
  const ParametriRetta& p = mappa_->Retta;
  const int32_t base = amb_.Modello.Valore(BLOCCO_SERVIZIO, Sv::TEMPO_MORTO_INIETTORE);
  std::array<int32_t, 9> x{}, y{};
  for (size_t i = 0; i < 9; ++i) {
    // A pivot position times 0.128 is the x value, and a pivot value of 128 means a factor of 1.
    // Position 100 gives 12.8; with a value of 160, y is 12.8 * 160 / 128 = 16, and base plus
    // offset of 500 adds 0.5, so 16.5 before scaling to twips.
    const double pos = p.PosizioniPivot[i] * 0.128;
    x[i] = Numeri::InteroPari32(kx * pos);
    y[i] = Numeri::InteroPari32((pos * p.ValoriPivot[i] / 128.0 + (base + p.OffsetRetta) / 1000.0) * ky);
  }
  // Nine points give eight segments. Widget coordinates grow downwards, so y is taken from the
  // height to let larger values stand higher.
  for (size_t k = 0; k < 8; ++k) LineRMod[k] = {x[k], r.height() - y[k], x[k + 1], r.height() - y[k + 1]};
  pctretta->update();
}

void FRM_GSKMap::DisegnaGrigliaMappaSmall() {
  const QRect r = Twips::GeometriaTwips(*PicMappa);
  // Whole division, so the cells are equal and a remainder stays at the edge: 3675 / 12 = 306, and
  // the last line falls at 3672.
  const int32_t sx = r.width() / 12, sy = r.height() / 12;
  for (int i = 0; i <= 12; ++i) {
    LinV[static_cast<size_t>(i)] = sx * i;
    LinO[static_cast<size_t>(i)] = sy * i;
  }
  PicMappa->update();
}

// ---- Display -------------------------------------------------------------------------------------

void FRM_GSKMap::ImpostaAssiMappetta() {
  const auto rpm = L::IntestazioniRpm(GrdMapAdat->columnCount());
  const auto map = L::IntestazioniMap(GrdMapAdat->rowCount(), amb_.Connessione.PassoRigaMap);
  // This loop also fills the corner cell, which the last line of the method blanks again. The
  // pressure headings depend on PassoRigaMap, so they are rebuilt at each page entry.
  for (int c = 0; c < GrdMapAdat->columnCount(); ++c) Griglia->ImpostaTesto(0, c, rpm[static_cast<size_t>(c)]);
  for (int r = 1; r < GrdMapAdat->rowCount(); ++r) Griglia->ImpostaTesto(r, 0, map[static_cast<size_t>(r)]);
  Griglia->ImpostaTesto(0, 0, "");
}

void FRM_GSKMap::AggiornaValoriMappettaMAP(std::string& memo, const std::string& testo, bool colSegno,
                                           bool& aggiornati) {
  // An empty memo forces the write, and that is how other methods ask for a redraw. A text of
  // another length, such as a table not read yet, is ignored and leaves both grid and memo
  // unchanged.
  if ((testo == memo && !memo.empty()) || testo.size() != static_cast<size_t>(M::CELLE)) return;
  Griglia->ImpostaRedraw(false);
  for (int i = 0; i < M::CELLE; ++i) {
    const auto b = static_cast<uint8_t>(testo[static_cast<size_t>(i)]);
    const int32_t v = colSegno ? M::ConSegno(b) : int32_t{b};
    // The bytes run along the rows: byte 0 is cell (1, 1), byte COLONNE is (2, 1) and byte COLONNE
    // + 1 is (2, 2). The + 1 skips the headings.
    Griglia->ImpostaTesto(i / M::COLONNE + 1, i % M::COLONNE + 1, std::to_string(v));
  }
  Griglia->ImpostaRedraw(true);
  memo = testo;
  // The flag is raised and never lowered here, so a change found earlier in the cycle is not lost.
  aggiornati = true;
}

void FRM_GSKMap::ColorazioneMappa() {
  // This mark is cleared here and not in Richieste, as a change of colours sends nothing to the
  // ECU.
  if (Marcato(*cmdcambiacolorazione)) ImpostaTag(*cmdcambiacolorazione, "0");
  if (cmdcambiacolorazione->Value())
    ColoraMatricecCampioni(amb_.Estese.CampioniBenzinaExt, amb_.Estese.CampioniGasExt);
  else
    ColoraMatriceGradiente();
}

void FRM_GSKMap::ColoraMatricecCampioni(const std::string& benzina, const std::string& gas) {
  // k follows the same order by rows as the sample bytes. Each cell has its own Passo, so a table
  // that is too short leaves its last cells in their old colour and the redraw is still switched
  // on again.
  const auto p = M::Byte240(benzina);
  const auto g = M::Byte240(gas);
  Griglia->ImpostaRedraw(false);
  int k = 0;
  for (int r = 1; r < GrdMapAdat->rowCount(); ++r)
    for (int c = 1; c < GrdMapAdat->columnCount(); ++c, ++k)
      Passo([&] { Griglia->Colore(r, c, L::ColoreCampioni(p.at(static_cast<size_t>(k)), g.at(static_cast<size_t>(k)))); });
  Griglia->ImpostaRedraw(true);
}

void FRM_GSKMap::ColoraMatriceGradiente() {
  // Reads the numbers from the grid, so an edit in progress is coloured as it stands. A cell
  // without a number is passed on as empty to keep its place: both loops must run in the same
  // order for colori[k] to fit its cell.
  std::vector<std::optional<double>> valori;
  for (int r = 1; r < GrdMapAdat->rowCount(); ++r)
    for (int c = 1; c < GrdMapAdat->columnCount(); ++c)
      valori.push_back(Numeri::LeggiNumero(Griglia->Testo(r, c), ModGlobFunct::SeparatoreDecimale()));
  const std::vector<uint32_t> colori = L::ColoriGradiente(valori);
  Griglia->ImpostaRedraw(false);
  size_t k = 0;
  for (int r = 1; r < GrdMapAdat->rowCount(); ++r)
    for (int c = 1; c < GrdMapAdat->columnCount(); ++c, ++k) Griglia->Colore(r, c, colori[k]);
  Griglia->ImpostaRedraw(true);
}

void FRM_GSKMap::AggiornaCursoreMappaAdattativa() {
  // Row and column count from zero, so the text is read at + 1 from both. It is copied from the
  // grid, edits included.
  const int32_t c = ModRetta::CalcolaColonnaRpm(amb_.Modello);
  const int32_t r = ModRetta::CalcolaRigaMap(amb_.Modello, amb_.Connessione.PassoRigaMap);
  const QRect g = Twips::GeometriaTwips(*GrdMapAdat);
  const std::string testo = Griglia->Testo(r + 1, c + 1);
  for (PulsanteGsk* p : TxtMat) {
    const QRect q = Twips::GeometriaTwips(*p);
    // The cell's corner shifted by 30 twips up and left, so that the slightly larger overlay
    // frames it. The heading row and column take the first rigaGriglia_ and colonnaGriglia_, hence
    // the + 1.
    Twips::Posiziona(*p, g.left() + colonnaGriglia_ * (c + 1) - 30, g.top() + rigaGriglia_ * (r + 1) - 30, q.width(),
                     q.height());
    if (p->Caption() != testo) p->Caption(testo);
  }
  const bool bloccata = BloccoCelle[static_cast<size_t>(r * M::COLONNE + c)];
  // isHidden tells whether this widget itself was hidden, even while the page is not on screen,
  // where isVisible would be false for both. At the first call both are hidden and the matching
  // one is shown; later they swap when the lock state differs.
  if (TxtMat[1]->isHidden() && bloccata) {
    TxtMat[1]->show();
    TxtMat[0]->hide();
  } else if (TxtMat[0]->isHidden() && !bloccata) {
    TxtMat[0]->show();
    TxtMat[1]->hide();
  }
  for (PulsanteGsk* p : TxtMat) p->raise();
  // The two colours alternate from one call to the next, which makes the overlay blink at the pace
  // of the cycle. Both get the same colour, so a swap between them does not break the rhythm.
  ColoreCursore = TxtMat[0]->BackColor() == 0xC0C0FF ? 0x8080FF : 0xC0C0FF;
  for (PulsanteGsk* p : TxtMat) p->BackColor(ColoreCursore);
}

void FRM_GSKMap::AggiornaCursoreMappaSmall() {
  const L::CursoreMappa cur = L::CursoreMappaSmall(V(BLOCCO_TEMPO_REALE, T::TAB_X), V(BLOCCO_TEMPO_REALE, T::TAB_Y));
  // A map not read yet makes at() throw, and the step ends before the cursor moves.
  const std::string mem = ModBlck::MappaInMemoria(amb_.Memorie.MappaGas);
  lblpicmappa->setText(QString::number(static_cast<uint8_t>(mem.at(static_cast<size_t>(cur.IndiceByte)))));
  // The cursor spans from its own grid line to the next one, plus 15 twips, one pixel at 96 dpi,
  // so the far lines are covered too. The right and lower lines are read at index + 1.
  const QRect r(Twips::InPixel(LinV[static_cast<size_t>(cur.X)]), Twips::InPixel(LinO[static_cast<size_t>(cur.Y)]),
                Twips::InPixel(LinV[static_cast<size_t>(cur.X + 1)] - LinV[static_cast<size_t>(cur.X)] + 15),
                Twips::InPixel(LinO[static_cast<size_t>(cur.Y + 1)] - LinO[static_cast<size_t>(cur.Y)] + 15));
  if (ShpCursMap->geometry() != r) ShpCursMap->setGeometry(r);
  // Sized in its bold style-sheet font (applied when the label is polished), centred on
  // the cell and kept inside the picture (a cell at the edge is narrower than "128").
  lblpicmappa->ensurePolished();
  lblpicmappa->adjustSize();
  const int x = std::clamp(r.left() + (r.width() - lblpicmappa->width()) / 2, 0,
                           std::max(0, PicMappa->width() - lblpicmappa->width()));
  lblpicmappa->move(x, r.top() + (r.height() - lblpicmappa->height()) / 2);
}

void FRM_GSKMap::AggiornaCursoreRettaSmall() {
  const double tBenzina = V(BLOCCO_TEMPO_REALE, T::TIME_ON_INJ_1) / 1000.0;
  // Without a valid gas time the cursor uses 0 for it, rather than an old injection time, and runs
  // along the petrol axis.
  const bool gas = L::TempoGasValido(V(BLOCCO_TEMPO_REALE, T::FLAG01_0), V(BLOCCO_STATO, S::CARBURANTE));
  const double tGas = gas ? V(BLOCCO_TEMPO_REALE, T::RIS_INJ_1) / 1000.0 : 0.0;
  const QRect p = Twips::GeometriaTwips(*pctretta);
  const QRect c = Twips::GeometriaTwips(*shpcursorretta);
  // Uses the same full-scale values as DisegnaRettaSmall, so the dot and the line share one scale.
  // Half the dot's size is passed so that its centre, not its corner, marks the point.
  const auto [x, y] = L::CursoreRetta(tBenzina, tGas, p.width(), p.height(), c.width() / 2.0, c.height() / 2.0,
                                      FONDO_SCALA_X_RETTA, FONDO_SCALA_Y_RETTA);
  Twips::Posiziona(*shpcursorretta, x, y, c.width(), c.height());
}

void FRM_GSKMap::RiempiBarra() {
  const L::Barra b = L::CalcolaBarra(amb_.Estese.CampioniBenzinaExt, 30, 60, 4, 7);
  // Redrawn when the sample count or the covered-row count changes: the same count in
  // other rows can mean another percentage.
  if (Tag(*lblriempimento) == std::to_string(b.Campioni) && RigheCoperteBarra == b.Righe) return;
  // Both values of the comparison above are stored before drawing, the count as text in the tag
  // and the rows in a member. Form_Load sets them to -1 to force a draw.
  ImpostaTag(*lblriempimento, std::to_string(b.Campioni));
  RigheCoperteBarra = b.Righe;
  lblriempimento->setText(TestoQt::DaByte(L::TestoBarra(b, ModGlobFunct::SeparatoreDecimale())));
  const QRect c = Twips::GeometriaTwips(*shpriempito);
  const QRect r = Twips::GeometriaTwips(*shpriempimento);
  // The fill is a share of the empty bar's present width: 40 percent of 2955 twips is 1182. The
  // left edge stays.
  Twips::Posiziona(*shpriempimento, r.left(), r.top(), Numeri::InteroPari32(c.width() * b.Percento / 100.0),
                   r.height());
  ColoreBarra = b.Colore;
  Colora(*shpriempimento, b.Colore);
  lblriempimento->raise();
}

void FRM_GSKMap::Suona() {
  const double ora = ModGlobFunct::LeggiTempoMicrosecondi();
  // Runs at most twice a second, whatever the pace of the cycle, so sounds do not pile up on each
  // other.
  if (!(ora > ProssimoSuono)) return;
  ProssimoSuono = ora + 500000.0;
  const ModelloEcu& m = amb_.Modello;
  L::IngressiSuono in;
  in.Audio = CHK_Audio->Value();
  in.MotoreAcceso = L::MotoreAcceso(m.Valore(BLOCCO_TEMPO_REALE, T::FLAG01_0));
  in.InBenzina = L::InBenzina(m.Valore(BLOCCO_STATO, S::CARBURANTE));
  in.BenzinaBloccata = L::Acceso(L::CAMPIONI_BLOCCATI, m.Valore(BLOCCO_STATO, L::CAMPIONI_BLOCCATI.Elemento));
  in.FlagMap = m.Valore(BLOCCO_TEMPO_REALE, T::FLAG01_MAP);
  // The cell number runs along the rows, as in the sample tables and in BloccoCelle, so the same
  // number finds the working cell in each of them.
  in.Cella = ModRetta::CalcolaRigaMap(m, amb_.Connessione.PassoRigaMap) * M::COLONNE + ModRetta::CalcolaColonnaRpm(m);
  in.Benzina = amb_.Estese.CampioniBenzinaExt;
  in.Gas = amb_.Estese.CampioniGasExt;
  // PassoSuono compares the present state with StatoSuoni, updates it and names the sounds due,
  // none in a quiet pass.
  for (L::Suono s : L::PassoSuono(StatoSuoni, in)) {
    const std::string file =
        s == L::Suono::CampioneOk ? amb_.CartellaRadice + "\\snd\\sample_ok.wav" : amb_.CartellaRadice + "\\snd\\sampling_run.wav";
    SuoniRichiesti.push_back(s == L::Suono::CampioneOk ? "sample_ok.wav" : "sampling_run.wav");
    // Keeps the last 64 names and drops the oldest, so the list does not grow while the page stays
    // open.
    if (SuoniRichiesti.size() > 64) SuoniRichiesti.erase(SuoniRichiesti.begin());
    Piattaforma::SuonaFile(file);
  }
}
