/*
 * Shows and edits the correction line as nine pivots over the petrol time, with a slope and an
 * offset. The record returned by Retta() is the source: edits change it through LogicaRetta, then
 * the pivot labels, the readouts and the plot are brought up to date from it. A pressed button
 * steps at once and repeats by timer; its release sets a deadline, and Timer1 posts
 * CP_SCRIVI_RETTA once that has passed and the command slot is free. The two reset buttons post
 * theirs straight away. Which pivot is selected is kept nowhere but in the labels' background
 * colours.
 */
#include "main/pages/map/FrmRetta.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Sfondo.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/Pittogrammi.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/PaginaCalibrazione.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/ModLingue.h"
#include "main/startup/PresetConfigurazione.h"

using LogicaRetta::Tasto;

namespace {

// Colours here are written blue, green, red from the high byte down, so 0x0000FF is red and
// 0xE0FFFF a pale yellow.
constexpr uint32_t COLORE_SFONDO = LogicaRetta::COLORE_SFONDO;
constexpr uint32_t COLORE_FONDO_GRAFICO = 0xE0FFFF;
constexpr uint32_t COLORE_GRIGLIA = 0x404040;
constexpr uint32_t COLORE_SEGMENTO = 0x0000FF;
constexpr uint32_t COLORE_RIFERIMENTO = 0x00FF00;
constexpr uint32_t COLORE_PUNTI = 0x000080;
constexpr uint32_t COLORE_MINIMA = 0x8080FF;
constexpr uint32_t COLORE_TITOLI = 0xCAA597;
// Sides of the drawn marks in twips: pivot label, live marker, trail dot and table dot.
constexpr int LATO_PUNTO = 270;
constexpr int LATO_MARCATORE = 195;
constexpr int LATO_SCIA = 135;
constexpr int LATO_DOT = 45;
constexpr double ATTESA_CINEMA_US = 40000.0;

// Keeps the fraction of a pixel, which the antialiased drawing can use; Twips::InPixel is used
// where a widget needs whole pixels.
double Px(double twips) { return twips / Twips::TWIPS_PER_PIXEL; }

// Reads back the colour that ColoraSelezione gives a label, which is how GetSelPunto recognises
// the selected pivot.
uint32_t ColoreDi(const QWidget& w) { return Colori::ColoreBgr(w.palette().color(QPalette::Window)); }

}  // namespace

// ---- The plot frame -----------------------------------------------------------------

class FrmRetta::Grafico final : public QWidget {
 public:
  // Keeps a reference to the form and no data of its own. Each paint reads the geometry, the line
  // and the live history afresh, so after a change an update() is enough.
  Grafico(FrmRetta& form, QWidget* genitore) : QWidget(genitore), f_(form) { Sfondo::Imposta(*this, COLORE_SFONDO, true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& g = f_.Geometria;
    const ParametriRetta& r = f_.Retta();
    const double morto = f_.amb_.Modello.Valore(15, 0);
    // The height of the line at petrol time 0: offset plus dead time, brought from thousandths to
    // the axis unit. An offset of 300 and a dead time of 700 start the line at 1.0.
    const double base = (r.OffsetRetta + morto) / 1000.0;
    // Turns axis values into pixels. The lines, figures and dots share it, so they stay aligned
    // when the geometry changes.
    auto pt = [&](double x, double y) { return QPointF(Px(g.X(x)), Px(g.Y(y))); };
    const double larghezzaAssi = 20.0 * g.TwipPerMsX;
    const double altezzaAssi = 31.0 * g.TwipPerMsY;
    // Background: the axis rectangle plus 15 twips.
    const QRectF fondo(Px(g.OrigineX), Px(g.OrigineY - altezzaAssi), Px(larghezzaAssi + 15), Px(altezzaAssi + 15));
    p.fillRect(fondo, Colori::ColoreQt(COLORE_FONDO_GRAFICO));
    // The minimum-opening band along the bottom, over the whole petrol range.
    const double minima = g.TwipPerMsY * f_.amb_.Modello.Valore(3, 36) / 1000.0;
    // At 0 no band is drawn. It is half transparent and painted before the grid, whose lines stay
    // visible across it.
    if (minima > 0) {
      QColor c = Colori::ColoreQt(COLORE_MINIMA);
      c.setAlpha(140);
      p.fillRect(QRectF(fondo.left(), fondo.bottom() - Px(minima), fondo.width(), Px(minima)), c);
    }
    // Grid, figures and borders.
    QFont cifre = DisegnoQt::Carattere("Comic Sans MS", 9, true);
    p.setFont(cifre);
    const int nx = LogicaRetta::LineeGrigliaX(g);
    const int ny = LogicaRetta::LineeGrigliaY(g);
    p.setPen(QPen(Colori::ColoreQt(COLORE_GRIGLIA), 1, Qt::DotLine));
    // Stops before nx because the right border is drawn there as a solid line just below; the
    // horizontal lines include ny, as the top border stands at 31 and not at an even value.
    for (int j = 1; j < nx; ++j) p.drawLine(pt(2.0 * j, 0), pt(2.0 * j, 31));
    for (int j = 1; j <= ny; ++j) p.drawLine(pt(0, 2.0 * j), pt(20, 2.0 * j));
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(pt(0, 0), pt(0, 31));
    p.drawLine(pt(0, 0), pt(20, 0));
    p.drawLine(pt(2.0 * nx, 0), pt(2.0 * nx, 31));
    p.drawLine(pt(0, 31), pt(20, 31));
    const QFontMetrics m(cifre);
    for (int j = 0; j <= nx; ++j) {
      const QString t = j == 0 ? QString("0") : QString(" %1").arg(2 * j);
      const QPointF c = pt(2.0 * j, 0);
      // drawText takes the left end of the baseline, so half the text's width is taken off to
      // centre it under its line, and the ascent is added to place it wholly below.
      p.drawText(QPointF(c.x() - m.horizontalAdvance(t) / 2.0, c.y() + Px(100) + m.ascent()), t);
    }
    for (int j = 0; j <= ny; ++j) {
      const QString t = j == 0 ? QString("0") : QString(" %1").arg(2 * j);
      const QPointF c = pt(0, 2.0 * j);
      p.drawText(QPointF(c.x() - Px(120) - m.horizontalAdvance(t), c.y() + m.ascent() / 2.0 - 1), t);
    }
    // The reference line.
    p.setRenderHint(QPainter::Antialiasing);
    const double fine = LogicaRetta::FINE_ASSE_MS;
    p.setPen(QPen(Colori::ColoreQt(COLORE_RIFERIMENTO), 2));
    // A slope of 128 stands for a factor of 1. With AlfaRetta at 160, the line at 8 on the petrol
    // axis is 8 * 160 / 128 = 10 above its starting height.
    p.drawLine(pt(0, base), pt(fine, fine * r.AlfaRetta / 128.0 + base));
    // The table's dots, as last written or read.
    if (f_.PuntiTabellaVisibili) {
      const auto& t = f_.amb_.Memorie.TabellaRetta;
      p.setPen(Qt::NoPen);
      p.setBrush(Colori::ColoreQt(COLORE_PUNTI));
      for (int i = 0; i < LogicaRetta::PUNTI_PLOT; ++i) {
        const double x = i * static_cast<double>(LogicaRetta::PASSO_MS);
        // Entry i belongs to petrol time i * PASSO_MS and holds a factor in 128ths, so the dots
        // use the same formula as the reference line, each with its own factor.
        const QPointF c = pt(x, x * t[static_cast<size_t>(i)] / 128.0 + base);
        p.drawRect(QRectF(c.x() - Px(LATO_DOT) / 2, c.y() - Px(LATO_DOT) / 2, Px(LATO_DOT), Px(LATO_DOT)));
      }
    }
    // Segments between the pivot labels.
    p.setPen(QPen(Colori::ColoreQt(COLORE_SEGMENTO), 2));
    // The segments join the labels where they stand on screen, not the pivots' values. This is
    // what lets the line build itself while PlottaMatricePuntiMod shows the labels one at a time.
    for (int n = 0; n < 8; ++n) {
      QLabel* a = f_.LblPntMod[static_cast<size_t>(n)];
      QLabel* b = f_.LblPntMod[static_cast<size_t>(n + 1)];
      // A hidden label drops the segments on both its sides.
      if (!a->isVisible() || !b->isVisible()) continue;
      p.drawLine(QRectF(a->geometry()).center(), QRectF(b->geometry()).center());
    }
    // The live marker's trail (oldest first) and the marker.
    for (int k = 15; k >= 0; --k) {
      // Times beyond the axes are held at their ends, so the marker stops at the plot's edge
      // instead of leaving it.
      const double x = std::min<double>(f_.Storico.TempiBenzinaRecenti[static_cast<size_t>(k)], g.MassimoX15 / 15.0);
      const double y = std::min<double>(f_.Storico.TempiGasRecenti[static_cast<size_t>(k)], g.MassimoY15 / 15.0);
      const double d = k == 0 ? LATO_MARCATORE : LATO_SCIA;
      const QPointF c = pt(x, y);
      if (k == 0) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Colori::ColoreQt(f_.ColoreMarcatore));
      } else {
        p.setPen(Qt::NoPen);
        // The low byte grows with age, from 0xFFFF0F for the newest trail dot to 0xFFFFE1 for the
        // oldest, so the trail fades. With k at most 15 the sum adds 225 and cannot carry into the
        // next byte.
        p.setBrush(Colori::ColoreQt(0xFFFF00 + 15u * static_cast<uint32_t>(k)));
      }
      p.drawEllipse(c, Px(d) / 2, Px(d) / 2);
    }
    // The reference-time bar.
    if (f_.BarraVisibile) {
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawRect(QRectF(Px(f_.BarraLeft), fondo.top(), Px(15), fondo.height()));
    }
  }

 private:
  FrmRetta& f_;
};

// ---- Construction ---------------------------------------------------------------------

FrmRetta::FrmRetta(const AmbientePagina& ambiente, QWidget* genitore, ModelloMappaGas* mappa)
    : FormPagina(genitore, "FrmRetta"),
      Mappa(mappa ? mappa : &propria_),
      amb_(ambiente) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  // The clock behind the write deadline, in microseconds; it is a member so that another one can
  // be put in its place.
  Orologio = [] { return ModGlobFunct::LeggiTempoMicrosecondi(); };
  Sfondo::Imposta(*this, COLORE_SFONDO, true);
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  CreaControlli();
  Timer1 = new QTimer(this);
  // Five times a second Timer1 looks at the selection and at the write deadline, so a write may
  // start up to 200 ms after it falls due.
  Timer1->setInterval(200);
  connect(Timer1, &QTimer::timeout, this, &FrmRetta::Timer1_Timer);
  TimerRipetizione = new QTimer(this);
  // Single shot, because PassoTasto starts it again after each step with a different delay.
  TimerRipetizione->setSingleShot(true);
  connect(TimerRipetizione, &QTimer::timeout, this, &FrmRetta::Ripeti);
  Form_Load();
  Timer1->start();
  hide();
}

FrmRetta::~FrmRetta() = default;

// Makes a button owned by its parent and gives scala_ its design rectangle, relative to that
// parent, for rescaling with the page. The caption is the object name at first; CreaControlli or
// CaricaLingua replaces it.
PulsanteGsk* FrmRetta::Pulsante(QWidget* genitore, const char* nome, int l, int t, int w, int h) {
  auto* b = new PulsanteGsk(genitore);
  b->setObjectName(nome);
  b->Caption(nome);
  b->BackColor(COLORE_SFONDO);
  scala_.Aggiungi(*b, l, t, w, h);
  return b;
}

// With bordo the label is a boxed readout that starts in the background colour DeselezionaPuntiMod
// restores later; without it, a plain caption.
QLabel* FrmRetta::Etichetta(QWidget* genitore, const char* nome, int l, int t, int w, int h, bool bordo) {
  auto* e = new QLabel(genitore);
  e->setObjectName(nome);
  e->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
  e->setAlignment(Qt::AlignCenter);
  e->setWordWrap(true);
  if (bordo) {
    e->setFrameShape(QFrame::Box);
    Sfondo::Imposta(*e, COLORE_SFONDO, true);
  }
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

void FrmRetta::CreaControlli() {
  // Left: the plot frame; right: the control panel.
  grafico_ = new Grafico(*this, this);
  FrmMod = grafico_;
  FrmMod->setObjectName("FrmMod");
  scala_.Aggiungi(*FrmMod, 120, 120, 8055, 6795, false);
  for (size_t n = 0; n < LblPntMod.size(); ++n) {
    auto* e = new QLabel(QString::number(n), FrmMod);
    e->setObjectName(QString("LblPntMod%1").arg(n));
    e->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
    e->setAlignment(Qt::AlignCenter);
    e->setFrameShape(QFrame::Box);
    Sfondo::Imposta(*e, LogicaRetta::COLORE_PUNTO, true);
    // The pivot labels are not given to scala_: they keep this size when the page is resized, and
    // PosizionaPunti alone moves them.
    e->resize(Twips::InPixel(LATO_PUNTO), Twips::InPixel(LATO_PUNTO));
    e->installEventFilter(this);
    LblPntMod[n] = e;
  }
  LblMinOn = new QLabel(FrmMod);
  LblMinOn->setObjectName("LblMinOn");
  LblMinOn->setFont(DisegnoQt::Carattere("Comic Sans MS", 9, true));

  auto titolo = [&](const char* nome) {
    auto* t = new QLineEdit(this);
    t->setObjectName(nome);
    t->setReadOnly(true);
    t->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, true));
    Sfondo::Imposta(*t, COLORE_TITOLI, true);
    // The filter is there for the focus: eventFilter passes it on from these read-only titles.
    t->installEventFilter(this);
    return t;
  };
  TxtGasMod = titolo("TxtGasMod");
  Twips::Posiziona(*TxtGasMod, 60, 60, 1350, 405);
  TxtPetrolMod = titolo("TxtPetrolMod");
  // A field of 15 by 15 twips that serves as the place where eventFilter sends the focus from
  // TxtPetrolMod.
  Text1 = new QLineEdit(this);
  Text1->setObjectName("Text1");
  Twips::Posiziona(*Text1, 0, 0, 15, 15);

  FRM_RetCtrl = new QFrame(this);
  FRM_RetCtrl->setObjectName("FRM_RetCtrl");
  Sfondo::Imposta(*FRM_RetCtrl, COLORE_SFONDO, true);
  scala_.Aggiungi(*FRM_RetCtrl, 8280, 120, 3630, 6795, false);
  QWidget* P = FRM_RetCtrl;
  LblPlace = Etichetta(P, "LblPlace", 240, 120, 975, 315, false);
  LblMul = Etichetta(P, "LblMul", 1200, 120, 975, 315, false);
  CmdResetLine = Pulsante(P, "CmdResetLine", 2580, 120, 555, 495);
  CmdResetLine->BackColor(0x80FF80);
  CmdResetLine->Visible(false);
  for (size_t r = 0; r < 8; ++r) {
    // Rows 420 twips apart, from 420 down to 3360. Row r belongs to pivot r + 1; pivot 0 has no
    // readout.
    const int t = 420 + 420 * static_cast<int>(r);
    LblXPos[r] = Etichetta(P, "LblXPos", 60, t, 255, 315, false);
    LblXPos[r]->setObjectName(QString("LblXPos%1").arg(r + 8));
    LblXPos[r]->setText(QString::number(r + 1));
    TxtXPos[r] = Etichetta(P, "TxtXPos", 300, t, 855, 375, true);
    TxtXPos[r]->setObjectName(QString("TxtXPos%1").arg(r));
    TxtXPos[r]->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, false));
    TxtYPos[r] = Etichetta(P, "TxtYPos", 1260, t, 855, 375, true);
    TxtYPos[r]->setObjectName(QString("TxtYPos%1").arg(r));
    TxtXPos[r]->installEventFilter(this);
    TxtYPos[r]->installEventFilter(this);
  }
  CmdDown = Pulsante(P, "CmdDown", 2220, 780, 615, 555);
  CmdUp = Pulsante(P, "CmdUp", 2880, 780, 615, 555);
  lbl_Correz = Etichetta(P, "lbl_Correz", 2220, 1380, 1275, 795, false);
  CmdRight = Pulsante(P, "CmdRight", 2220, 2340, 615, 555);
  CmdLeft = Pulsante(P, "CmdLeft", 2880, 2340, 615, 555);
  lbl_Pivot = Etichetta(P, "lbl_Pivot", 2220, 2940, 1275, 795, false);
  // Above the reset button it names, as the other two captions above their buttons.
  lbl_ResetRetta = Etichetta(P, "lbl_ResetRetta", 60, 3900, 1095, 795, false);
  LblAlfa = Etichetta(P, "LblAlfa", 1200, 3900, 1095, 375, false);
  TxtALfaPos = Etichetta(P, "TxtALfaPos", 1200, 4320, 1095, 375, true);
  LblOffset = Etichetta(P, "LblOffset", 2400, 3900, 1095, 375, false);
  TxtOffsetPos = Etichetta(P, "TxtOffsetPos", 2400, 4320, 1095, 375, true);
  TxtALfaPos->installEventFilter(this);
  TxtOffsetPos->installEventFilter(this);
  CmdReset = Pulsante(P, "CmdReset", 120, 4740, 975, 495);
  CmdReset->BackColor(0x8080FF);
  CmdAlfaDown = Pulsante(P, "CmdAlfaDown", 1200, 4740, 555, 495);
  CmdAlfaUp = Pulsante(P, "CmdAlfaUp", 1740, 4740, 555, 495);
  CmdOffsetDown = Pulsante(P, "CmdOffsetDown", 2400, 4740, 555, 495);
  CmdOffsetUp = Pulsante(P, "CmdOffsetUp", 2940, 4740, 555, 495);
  CmdSwitch2Mappa = Pulsante(P, "CmdSwitch2Mappa", 120, 5460, 1635, 570);
  CmdTableComp = Pulsante(P, "CmdTableComp", 1860, 5460, 1635, 570);
  CmdAccelera = Pulsante(P, "CmdAccelera", 120, 6060, 1635, 570);
  CmdExtraInj = Pulsante(P, "CmdExtraInj", 1860, 6060, 1635, 570);
  CmdUp->Caption("+");
  CmdDown->Caption("-");
  // Name and symbol run crosswise: CmdLeft shows > and is the right-hand button of the pair,
  // CmdRight shows < and is the left-hand one.
  CmdLeft->Caption(">");
  CmdRight->Caption("<");
  CmdAlfaUp->Caption("+");
  CmdAlfaDown->Caption("-");
  CmdOffsetUp->Caption("+");
  CmdOffsetDown->Caption("-");
  CmdResetLine->Caption("");
  CmdReset->Caption("");
  CmdReset->Picture(Pittogrammi::Azzera(Twips::InPixel(390)));

  // The order must be that of the Tasto values, because eventFilter casts the index in this array
  // to a Tasto. A button moved here would carry out another one's step.
  tasti_ = {CmdUp, CmdDown, CmdLeft, CmdRight, CmdAlfaUp, CmdAlfaDown, CmdOffsetUp, CmdOffsetDown};
  for (PulsanteGsk* b : tasti_) b->installEventFilter(this);
  connect(CmdReset, &PulsanteGsk::Click, this, &FrmRetta::CmdReset_Click);
  connect(CmdResetLine, &PulsanteGsk::Click, this, &FrmRetta::CmdResetLine_Click);
  connect(CmdSwitch2Mappa, &PulsanteGsk::Click, this, &FrmRetta::CmdSwitch2Mappa_Click);
  // The number is the compensation view to open: 0 for the tables, 2 and 3 for the two buttons
  // that follow.
  connect(CmdTableComp, &PulsanteGsk::Click, this, [this] { ApriCompensazione(0); });
  connect(CmdAccelera, &PulsanteGsk::Click, this, [this] { ApriCompensazione(2); });
  connect(CmdExtraInj, &PulsanteGsk::Click, this, [this] { ApriCompensazione(3); });
}

// The order matters: InizVarMod sets the scale that placing the pivots needs, and the default
// pivots give the plot something to show before a table has been read.
void FrmRetta::Form_Load() {
  PuntiTabellaVisibili = false;
  CaricaLingua();
  InizVarMod();
  DisegnaGraficoMod();
  DisponiMatriceModDefault();
  PlottaMatricePuntiMod(false);
  AggiornaStatoPuntoMod();
  DisegnaRettaMod();
  DeselezionaPuntiMod();
  Sincronizza();
}

// Stops both timers and drops the held button, so no further step or write can start from them.
void FrmRetta::Form_Unload() {
  Timer1->stop();
  TimerRipetizione->stop();
  TastoPremuto = false;
}

// ---- Captions -------------------------------------------------------------------------

std::string FrmRetta::VoceM(int k) const {
  // Entries count from the page's marker, whose index CaricaLingua has to find first.
  return ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, IndiceVoceFrmRetta, k);
}

void FrmRetta::CaricaLingua() {
  IndiceVoceFrmRetta = ModLingue::TrovaMarcatore(amb_.Lingue.Dizionario, "[Frm_Retta]");
  const auto& font = amb_.Lingue.Font;
  auto q = [&](const std::string& t) { return ModLingue::TestoSchermo(font, t); };
  TxtGasMod->setText(q(VoceM(1)));
  TxtPetrolMod->setText(q(VoceM(2)));
  LblPlace->setText(q(VoceM(4)));
  LblMul->setText(q(VoceM(5)));
  LblAlfa->setText(q(VoceM(7)));
  LblOffset->setText(q(VoceM(8)));
  // These texts are kept as the dictionary gives them: the first three are message texts, and the
  // last two go into readouts that AggiornaStatoPuntoMod converts for the screen afterwards.
  TagCmdReset = VoceM(9);
  TagCmdResetLine = VoceM(10);
  TagCmdSwitch2Mappa = VoceM(11);
  TagTDead = VoceM(12);
  TagMinOn = VoceM(13);
  CmdTableComp->Caption(VoceM(15));
  lbl_ResetRetta->setText(q(VoceM(16)));
  CmdReset->ToolTipText(VoceM(16));
  lbl_Correz->setText(q(VoceM(17)));
  CmdDown->ToolTipText(VoceM(17));
  CmdUp->ToolTipText(VoceM(17));
  lbl_Pivot->setText(q(VoceM(18)));
  CmdLeft->ToolTipText(VoceM(18));
  CmdRight->ToolTipText(VoceM(18));
  CmdResetLine->ToolTipText(VoceM(19));
  CmdSwitch2Mappa->ToolTipText(VoceM(20));
  CmdSwitch2Mappa->Caption(VoceM(20));
  // The matrix page's section gives the two other compensation views their names.
  const int16_t matrice = ModLingue::TrovaMarcatore(amb_.Lingue.Dizionario, "[Frm_Matrix]");
  CmdExtraInj->Caption(ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, matrice, 10));
  CmdAccelera->Caption(ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, matrice, 11));
  ModMain::ApplicaFontForm(*this, font.Charset, font.Nome);
  // The minimum-opening text is built from a caption loaded above, so the readouts are made again
  // in the new language.
  AggiornaStatoPuntoMod();
}

// ---- Layout ---------------------------------------------------------------------------

void FrmRetta::Sincronizza() {
  const QRect t = Twips::GeometriaTwips(*this);
  // Applica moves the controls to the new scale. When it reports nothing done, the frame has kept
  // its size and the plot's geometry still holds.
  if (!scala_.Applica(t.width(), t.height())) return;
  Ridisponi_TabMod();
}

// The scale and origin come from the plot frame's present size. After a resize this must run
// before pivots are placed or the plot is painted.
void FrmRetta::InizVarMod() {
  const QRect t = Twips::GeometriaTwips(*FrmMod);
  Geometria = LogicaRetta::InizVarMod(t.width(), t.height());
}

void FrmRetta::DisegnaGraficoMod() {
  // The petrol-axis title at the bottom right of the plot frame.
  const QRect f = Twips::GeometriaTwips(*FrmMod);
  const QRect t = Twips::GeometriaTwips(*TxtPetrolMod);
  // Falls back on 1350 while the title has no width. With the frame at 120, 8055 wide and 6795
  // high, the title stands at 120 + 8055 - 60 - 1350 = 6765 across and 120 + 6795 - 405 = 6510
  // down.
  const int w = t.width() > 0 ? t.width() : 1350;
  Twips::Posiziona(*TxtPetrolMod, f.x() + f.width() - 60 - w, f.y() + f.height() - 405, w, 405);
  // The title is a child of the page and not of the plot, so it has to be raised to be seen over
  // it.
  TxtPetrolMod->raise();
  grafico_->update();
}

// Just asks for a repaint; the line itself is drawn in Grafico::paintEvent.
void FrmRetta::DisegnaRettaMod() { grafico_->update(); }

// Rebuilds the plot after a resize or a new table, with the geometry first because the later steps
// use it.
void FrmRetta::Ridisponi_TabMod() {
  InizVarMod();
  DisegnaGraficoMod();
  PlottaMatricePuntiMod(false);
  AggiornaStatoPuntoMod();
  DisegnaRettaMod();
  // Gives back the panel that Timer1_Timer disables when it posts a write; TabellaRettaCambiata
  // comes through here.
  FRM_RetCtrl->setEnabled(true);
  DisponiZonaDiMinimaAperura();
}

void FrmRetta::DisponiZonaDiMinimaAperura() {
  const auto& g = Geometria;
  const double altezza = g.TwipPerMsY * amb_.Modello.Valore(3, 36) / 1000.0;
  const double destra = g.OrigineX + 20.0 * g.TwipPerMsX + 15;
  // The top of the minimum-opening band, worked out as in paintEvent. The label goes 75 twips
  // above it and 75 inside the right edge.
  const double alto = g.OrigineY + 15 - altezza;
  // The label must take the size of its text before it is measured, as its right end is the fixed
  // one.
  LblMinOn->adjustSize();
  const QRect l = Twips::GeometriaTwips(*LblMinOn);
  LblMinOn->move(Twips::InPixel(static_cast<int>(destra - 75 - l.width())),
                 Twips::InPixel(static_cast<int>(alto - 75 - l.height())));
  LblMinOn->raise();
  grafico_->update();
}

// Places the labels from the pivots' values and does not show them; PlottaMatricePuntiMod must
// follow to bring back those that moved.
void FrmRetta::PosizionaPunti() {
  const auto& g = Geometria;
  const ParametriRetta& r = Retta();
  const double base = (r.OffsetRetta + amb_.Modello.Valore(15, 0)) / 1000.0;
  for (size_t n = 0; n < 9; ++n) {
    const double x = r.PosizioniPivot[n] * static_cast<double>(LogicaRetta::PASSO_MS);
    // The factor is in 128ths, as in the plot: at 10 on the petrol axis, with a value of 144 and a
    // base of 0.5, the pivot is at 10 * 144 / 128 + 0.5 = 11.75.
    const double y = x * r.ValoriPivot[n] / 128.0 + base;
    QLabel* e = LblPntMod[n];
    // Half the label's side is taken off, so its centre and not its corner lies on the point.
    const int l = Twips::InPixel(static_cast<int>(std::lround(g.X(x) - LATO_PUNTO / 2.0)));
    const int t = Twips::InPixel(static_cast<int>(std::lround(g.Y(y) - LATO_PUNTO / 2.0)));
    // A label already in place stays visible, so a step on one pivot does not make the others
    // flicker.
    if (e->x() != l || e->y() != t) {
      e->hide();
      e->move(l, t);
    }
  }
}

// With cinema it asks for a wait of 40 ms after each of the nine labels and eight more at the end,
// 17 * 40 = 680 ms in all. The button steps pass false to avoid that delay.
void FrmRetta::PlottaMatricePuntiMod(bool cinema) {
  PosizionaPunti();
  // Hidden labels come back one by one; with cinema the line draws itself.
  for (QLabel* e : LblPntMod) {
    if (!e->isVisible()) e->show();
    e->raise();
    if (cinema) {
      grafico_->update();
      ModGlobFunct::AttendiMicrosecondi(ATTESA_CINEMA_US);
    }
  }
  if (cinema)
    for (int k = 0; k < 8; ++k) ModGlobFunct::AttendiMicrosecondi(ATTESA_CINEMA_US);
  grafico_->update();
}

void FrmRetta::AggiornaStatoPuntoMod() {
  // Does nothing until CreaControlli has made the readouts.
  if (!TxtXPos[0]) return;
  const LogicaRetta::LettureRetta l =
      LogicaRetta::Letture(Retta(), amb_.Modello, TagMinOn, TagTDead, ModGlobFunct::SeparatoreDecimale());
  for (size_t r = 0; r < 8; ++r) {
    TxtXPos[r]->setText(TestoQt::DaByte(l.XPos[r]));
    TxtYPos[r]->setText(TestoQt::DaByte(l.YPos[r]));
  }
  TxtALfaPos->setText(TestoQt::DaByte(l.Alfa));
  TxtOffsetPos->setText(TestoQt::DaByte(l.Offset));
  const QString minOn = ModLingue::TestoSchermo(amb_.Lingue.Font, l.MinOn);
  // The label is placed again only when its text changes, since its position depends on its width.
  if (minOn != LblMinOn->text()) {
    LblMinOn->setText(minOn);
    // A longer value widens the label to its left, towards the zone it names.
    DisponiZonaDiMinimaAperura();
  }
  LblMinOn->setToolTip(ModLingue::TestoSchermo(amb_.Lingue.Font, l.MinOnToolTip));
  // The marker's colour tells whether compensations are active; a repaint is asked for just when
  // that changes.
  const uint32_t colore =
      LogicaRetta::CompensazioniAttive(amb_.Modello) ? LogicaRetta::COLORE_MARCATORE_COMP : LogicaRetta::COLORE_MARCATORE;
  if (colore != ColoreMarcatore) {
    ColoreMarcatore = colore;
    grafico_->update();
  }
}

// Adds the newest times to the history, then treats the black bar in one of three ways: hidden
// when bit 0 of value 37 is clear, held at an earlier position while either status value is set,
// and otherwise moved along with the live marker.
void FrmRetta::VisualizzaPuntoInjTimeMod() {
  LogicaRetta::AggiornaTempiRecenti(Storico, amb_.Modello);
  const auto& m = amb_.Modello;
  const bool inMoto = (m.Valore(1, 37) & 1) != 0;
  if (!inMoto) {
    BarraVisibile = false;
  } else if (m.Valore(2, 1) != 0 || m.Valore(2, 0) != 0) {
    // The position from three refreshes before the last one followed. If the bar went through 100,
    // 110, 120 and 130, the history holds 120, 110, 100 and the bar returns to 100. The history is
    // not shifted in this case, so the bar stands still.
    BarraLeft = Storico.StoricoRiferimentoTB[2];
  } else {
    auto& s = Storico.StoricoRiferimentoTB;
    s[2] = s[1];
    s[1] = s[0];
    // Saves the bar's previous position before the new one is worked out below; the shift above
    // goes from the oldest entry to the newest so that none is lost.
    s[0] = static_cast<int32_t>(BarraLeft);
    BarraVisibile = true;
    const double x = std::min<double>(Storico.TempiBenzinaRecenti[0], Geometria.MassimoX15 / 15.0);
    // The bar follows the centre of the live marker: its tag (half the marker) plus
    // the marker's left edge.
    const double sinistra = Geometria.X(x) - LATO_MARCATORE / 2.0;
    // The first half is a whole-number division, 97, and the second is 97.5, so the bar lies half
    // a twip left of the centre: 2999.5 for a marker at 3000.
    BarraLeft = LATO_MARCATORE / 2 + sinistra;
  }
  grafico_->update();
}

// ---- Data -----------------------------------------------------------------------------

void FrmRetta::CalcolaPuntiDaTabellaCorrezioni() {
  LogicaRetta::CalcolaPuntiDaTabellaCorrezioni(amb_.Memorie.TabellaRetta, Retta(), amb_.Modello);
}

// The pivots are worked out from the table before the plot is rebuilt, which would otherwise show
// the old line.
void FrmRetta::TabellaRettaCambiata() {
  CalcolaPuntiDaTabellaCorrezioni();
  Ridisponi_TabMod();
}

// Changes the record alone; the caller has to plot the pivots and refresh the readouts afterwards.
void FrmRetta::DisponiMatriceModDefault() { LogicaRetta::DisponiMatriceModDefault(Retta()); }

void FrmRetta::DisponiPuntiSuLineaMod() { LogicaRetta::DisponiPuntiSuLineaMod(Retta(), amb_.Modello); }

void FrmRetta::ControllaScavalcamentoPunti() { LogicaRetta::ControllaScavalcamentoPunti(Retta()); }

// ---- Selection ------------------------------------------------------------------------

void FrmRetta::ColoraSelezione(QLabel* e, uint32_t colore) {
  // Setting the same colour again is avoided, as the selection methods run over many labels at
  // each click.
  if (ColoreDi(*e) != colore) Sfondo::Imposta(*e, colore, true);
}

// Gives the first pivot in the selection colour, or -1. When slope or offset is selected all the
// pivots are coloured and the answer is 0, so a result other than -1 does not mean that a single
// pivot was picked.
int FrmRetta::GetSelPunto() const {
  for (size_t n = 0; n < LblPntMod.size(); ++n)
    if (ColoreDi(*LblPntMod[n]) == LogicaRetta::COLORE_SELEZIONE) return static_cast<int>(n);
  return -1;
}

void FrmRetta::SelezionaPuntoMod(int n) {
  if (n < 0 || n > 8) return;
  ColoraSelezione(LblPntMod[static_cast<size_t>(n)], LogicaRetta::COLORE_SELEZIONE);
  // Pivot n has its readouts in row n - 1. Pivot 0 has none, so only its label is coloured.
  if (n - 1 >= 0 && n - 1 < 8) {
    ColoraSelezione(TxtXPos[static_cast<size_t>(n - 1)], LogicaRetta::COLORE_SELEZIONE);
    ColoraSelezione(TxtYPos[static_cast<size_t>(n - 1)], LogicaRetta::COLORE_SELEZIONE);
  }
}

void FrmRetta::DeselezionaPuntiMod() {
  for (QLabel* e : LblPntMod) ColoraSelezione(e, LogicaRetta::COLORE_PUNTO);
  for (size_t r = 0; r < 8; ++r) {
    ColoraSelezione(TxtXPos[r], COLORE_SFONDO);
    ColoraSelezione(TxtYPos[r], COLORE_SFONDO);
  }
  ColoraSelezione(TxtALfaPos, COLORE_SFONDO);
  ColoraSelezione(TxtOffsetPos, COLORE_SFONDO);
}

void FrmRetta::LblPntMod_Click(int i) {
  // Pivot 0 cannot be picked with the mouse, and a click on it leaves the present selection alone.
  if (i < 1 || i > 8) return;
  DeselezionaPuntiMod();
  SelezionaPuntoMod(i);
}

void FrmRetta::TxtPos_Click(int riga) {
  DeselezionaPuntiMod();
  // Readout row 0 shows pivot 1.
  SelezionaPuntoMod(riga + 1);
}

void FrmRetta::TxtALfaPos_Click() {
  DeselezionaPuntiMod();
  for (QLabel* e : LblPntMod) ColoraSelezione(e, LogicaRetta::COLORE_SELEZIONE);
  ColoraSelezione(TxtALfaPos, LogicaRetta::COLORE_SELEZIONE);
}

void FrmRetta::TxtOffsetPos_Click() {
  DeselezionaPuntiMod();
  // The offset is part of each pivot's height in PosizionaPunti, so all the labels are marked
  // together with the field.
  for (QLabel* e : LblPntMod) ColoraSelezione(e, LogicaRetta::COLORE_SELEZIONE);
  ColoraSelezione(TxtOffsetPos, LogicaRetta::COLORE_SELEZIONE);
}

// ---- Press-and-hold edits ------------------------------------------------------------------

void FrmRetta::Tasto_MouseDown(Tasto tasto) {
  // The point keys act on the selected pivot, read here before any colour changes. The slope and
  // offset keys clear that selection and keep -1.
  int sel = -1;
  if (LogicaRetta::TastoPunto(tasto))
    sel = GetSelPunto();
  else
    DeselezionaPuntiMod();
  ScadenzaScrittura = 0;  // a write that was due waits for this release
  if (LogicaRetta::TastoPunto(tasto) && !LogicaRetta::PuntoAmmesso(tasto, sel)) return;
  if (!LogicaRetta::TastoPunto(tasto)) {
    // The whole line is marked while a slope or offset key is down; Tasto_MouseUp clears it again.
    for (QLabel* e : LblPntMod) ColoraSelezione(e, LogicaRetta::COLORE_SELEZIONE);
    const bool alfa = tasto == Tasto::AlfaUp || tasto == Tasto::AlfaDown;
    ColoraSelezione(alfa ? TxtALfaPos : TxtOffsetPos, LogicaRetta::COLORE_SELEZIONE);
  }
  TastoPremuto = true;
  TastoAttivo = tasto;
  // The pivot is fixed at the press, so the repeats keep moving the same one while the button is
  // held.
  SelezionePremuta = sel;
  RitardoRipetizione = LogicaRetta::RITARDO_INIZIALE;
  // The first step is immediate; the initial delay applies to the second.
  PassoTasto();
}

void FrmRetta::PassoTasto() {
  // Guards against a timer shot that arrives after the release.
  if (!TastoPremuto) return;
  // Tested before each step, including the first, so a press at the end of the range changes
  // nothing.
  if (!LogicaRetta::PuoRipetere(TastoAttivo, Retta())) {
    // A range end ends the repeats although the button is still down.
    TastoPremuto = false;
    return;
  }
  LogicaRetta::EseguiPasso(TastoAttivo, Retta(), SelezionePremuta);
  PlottaMatricePuntiMod(false);
  AggiornaStatoPuntoMod();
  DisegnaRettaMod();
  // The next step after the current delay, which then shortens.
  TimerRipetizione->start(static_cast<int>(std::lround(RitardoRipetizione * 1000.0)));
  RitardoRipetizione = LogicaRetta::ProssimoRitardo(RitardoRipetizione);
}

void FrmRetta::Ripeti() { PassoTasto(); }

void FrmRetta::Tasto_MouseUp(Tasto tasto) {
  TastoPremuto = false;
  TimerRipetizione->stop();
  // Each release starts the wait afresh and each press cancels it, so a series of quick presses
  // ends in one write of the final line.
  ScadenzaScrittura = Orologio() + LogicaRetta::ATTESA_SCRITTURA_US;
  if (!LogicaRetta::TastoPunto(tasto)) DeselezionaPuntiMod();
}

void FrmRetta::Timer1_Timer() {
  // The four point buttons are usable only with something selected. They are checked on this
  // timer, so they may follow a click with a short delay.
  const bool abilita = GetSelPunto() != -1;
  for (PulsanteGsk* b : {CmdDown, CmdUp, CmdRight, CmdLeft})
    if (b->isEnabled() != abilita) b->Enabled(abilita);
  // A deadline of 0 means that no write is due, and none starts while a button is still held.
  if (ScadenzaScrittura == 0 || TastoPremuto) return;
  if (Orologio() <= ScadenzaScrittura) return;
  // A deadline met while another command is pending waits for a free slot: the line
  // the installer left on screen is never dropped.
  if (amb_.Comandi.SlotComandoPendente != 0) return;
  ScadenzaScrittura = 0;
  // The panel is disabled only if the request was accepted, which keeps the line from being edited
  // while it is being written.
  if (amb_.Comandi.RichiediComando(CP_SCRIVI_RETTA, true)) FRM_RetCtrl->setEnabled(false);
}

// ---- Commands -------------------------------------------------------------------------

void FrmRetta::CmdReset_Click() {
  if (Messaggi::Mostra(TagCmdReset, PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, " ") != RispostaMessaggio::Si)
    return;
  auto& conf = amb_.Configurazione;
  const std::string predefinito = ModMain::TrovaFileConfigurazioneDefault(conf, amb_.Preset);
  // The line file's name is derived from the default configuration's, the preset extension and the
  // brand.
  const std::string nome = LogicaRetta::NomeFileRetta(predefinito, conf.EstensionePreset, amb_.Marchio.Emblema == EmblemaMarchio::Tessaro);
  // A map configuration is no line: nothing is loaded from it, as from no file.
  if (!ModGlobFunct::EsisteFile(nome) || !LogicaRetta::FileRettaAmmesso(nome)) return;
  if (!ModMain::CaricaMappaDaFile(nome, amb_.Memorie.MappaGas, amb_.Memorie.TabellaRetta, amb_.ServiziConfigurazione))
    return;
  // The loaded table is turned into pivots first, and these are what the plot then shows with the
  // slow drawing.
  CalcolaPuntiDaTabellaCorrezioni();
  PlottaMatricePuntiMod(true);
  AggiornaStatoPuntoMod();
  DeselezionaPuntiMod();
  DisegnaRettaMod();
  // Posted at once, without the deadline that follows button steps, since the line is already
  // final.
  amb_.Comandi.RichiediComando(CP_SCRIVI_RETTA, true);
}

void FrmRetta::CmdResetLine_Click() {
  if (Messaggi::Mostra(TagCmdResetLine, PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, " ") !=
      RispostaMessaggio::Si)
    return;
  // Starts from the line already in memory; unlike CmdReset_Click, no file is read.
  DisponiPuntiSuLineaMod();
  PlottaMatricePuntiMod(true);
  AggiornaStatoPuntoMod();
  DeselezionaPuntiMod();
  DisegnaRettaMod();
  amb_.Comandi.RichiediComando(CP_SCRIVI_RETTA, true);
}

void FrmRetta::CmdSwitch2Mappa_Click() {
  if (amb_.Comandi.SlotComandoPendente != 0) return;
  // With bit 0 of this live value set the switch is refused with a message, before the user is
  // asked to confirm.
  if ((amb_.Modello.Valore(1, 37) & 1) != 0) {
    Messaggi::Mostra(amb_.Lingue.Voce(17), PulsantiMessaggio::Ok);
    return;
  }
  if (Messaggi::Mostra(TagCmdSwitch2Mappa, PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, amb_.Titolo()) !=
      RispostaMessaggio::Si)
    return;
  // The memories and the block 15 write list are prepared before the command that follows is
  // posted.
  LogicaRetta::PreparaPassaggioMappa(amb_.Memorie, amb_.Modello, amb_.Comandi.ListaScritturaBlocco15);
  amb_.Comandi.RichiediComando(CP_RILEGGI_MAPPA, true);
}

// When the hook is set it is given the view and this page as the caller, and the opening is left
// to it. Without it page 8 is opened and the view number is not passed on.
void FrmRetta::ApriCompensazione(int32_t vista) {
  if (ApriCompensa) {
    ApriCompensa(vista, SCHEDA_RETTA);
    return;
  }
  amb_.SelezioneScheda(8);
}

// ---- Events ---------------------------------------------------------------------------

void FrmRetta::keyReleaseEvent(QKeyEvent* evento) {
  // Ctrl+X shows or hides the table's dots. The keypad flag is ignored, but any other modifier
  // held with Ctrl prevents it.
  if (evento->key() == Qt::Key_X && (evento->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
    PuntiTabellaVisibili = !PuntiTabellaVisibili;
    grafico_->update();
  }
  FormPagina::keyReleaseEvent(evento);
}

// Only looks on: it returns false on each path, so the buttons and labels still handle their own
// events.
bool FrmRetta::eventFilter(QObject* oggetto, QEvent* evento) {
  const QEvent::Type tipo = evento->type();
  if (tipo == QEvent::FocusIn) {
    if (oggetto == TxtPetrolMod) Text1->setFocus();
    // The focus moves from the gas title only when the line reset button can take it; otherwise it
    // stays where it is.
    if (oggetto == TxtGasMod && CmdResetLine->isVisible() && CmdResetLine->isEnabled()) CmdResetLine->setFocus();
    return false;
  }
  if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseButtonRelease) return false;
  if (static_cast<QMouseEvent*>(evento)->button() != Qt::LeftButton) return false;
  // The index in tasti_ is the Tasto value. Qt sends the release to the widget that got the press,
  // so a repeat also ends when the mouse is let go outside the button.
  for (size_t i = 0; i < tasti_.size(); ++i) {
    if (oggetto != tasti_[i]) continue;
    if (!tasti_[i]->isEnabled()) return false;
    if (tipo == QEvent::MouseButtonPress)
      Tasto_MouseDown(static_cast<Tasto>(i));
    else
      Tasto_MouseUp(static_cast<Tasto>(i));
    return false;
  }
  // From here on only a release counts: labels and readouts select when the button is let go,
  // while the step buttons above need both events.
  if (tipo != QEvent::MouseButtonRelease) return false;
  for (size_t n = 0; n < LblPntMod.size(); ++n)
    if (oggetto == LblPntMod[n]) LblPntMod_Click(static_cast<int>(n));
  for (size_t r = 0; r < 8; ++r)
    if (oggetto == TxtXPos[r] || oggetto == TxtYPos[r]) TxtPos_Click(static_cast<int>(r));
  if (oggetto == TxtALfaPos) TxtALfaPos_Click();
  if (oggetto == TxtOffsetPos) TxtOffsetPos_Click();
  return false;
}
