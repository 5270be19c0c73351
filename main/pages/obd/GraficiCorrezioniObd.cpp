/*
 * Builds three bar charts from plain Qt frames and labels, laid out in design twips and scaled to
 * the widget's present size. The constructor creates the children once, resizeEvent places them,
 * and Disegna takes the figures from ProposteObd::CalcolaGrafico and gives each bar its left edge,
 * width and colour. The hidden shape 15 links the two: resizeEvent sets its geometry and Disegna
 * reads the chart's extent back from it. A resize returns the bars to zero width at the centre
 * line, so Disegna must run again for each chart before values show.
 */
#include "main/pages/obd/GraficiCorrezioniObd.h"

#include <QFrame>
#include <QFontMetrics>
#include <QLabel>

#include "common/Numeri.h"
#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"

namespace {
// The sheet is bound to one object name, so the border and background do not spread to other
// widgets; this needs a distinct name for each control. Without conFondo no background is set and
// whatever lies beneath a row frame stays visible.
QString Foglio(const QString& nome, uint32_t fondo, bool conFondo, uint32_t bordo, int spessore) {
  QString s = QString("#%1 { border: %2px solid %3;").arg(nome).arg(spessore).arg(Colori::ColoreQt(bordo).name());
  if (conFondo) s += QString(" background-color: %1;").arg(Colori::ColoreQt(fondo).name());
  return s + " }";
}
}  // namespace

GraficiCorrezioniObd::GraficiCorrezioniObd(QWidget* genitore) : QWidget(genitore) {
  setObjectName("GraficiCorrezioniObd");
  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  const char* suffissi[GRAFICI] = {"", "_c", "_h"};
  for (int g = 0; g < GRAFICI; ++g) {
    auto& gr = Grafici[static_cast<size_t>(g)];
    for (int i = 0; i < 31; ++i) {
      auto* f = new QFrame(this);
      f->setObjectName(QString("BARSHP%1_%2").arg(suffissi[g]).arg(i));
      f->setAttribute(Qt::WA_TransparentForMouseEvents);
      gr.Barre[static_cast<size_t>(i)] = f;
    }
    // Hiding does not clear the geometry, so Disegna can still read x and width from this frame.
    gr.Barre[15]->hide();  // the reference shape only gives the chart's extent
    for (int r = 0; r < ProposteObd::RIGHE_CARICO; ++r) {
      auto* l = new QLabel(this);
      l->setObjectName(QString("LBL_AVE%1_%2").arg(suffissi[g]).arg(r));
      l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      l->setText("+0");
      gr.Etichette[static_cast<size_t>(r)] = l;
      gr.Barre[static_cast<size_t>(r)]->setStyleSheet(
          Foglio(gr.Barre[static_cast<size_t>(r)]->objectName(), ProposteObd::GIALLO, true, 0, 0));
      // The frame index 16 + r has to stay within the 31 frames, which limits RIGHE_CARICO to 15.
      gr.Barre[static_cast<size_t>(16 + r)]->setStyleSheet(
          Foglio(gr.Barre[static_cast<size_t>(16 + r)]->objectName(), 0, false, 0, 1));
    }
    gr.Zero = new QFrame(this);
    gr.Zero->setObjectName(QString("SHP%1_zero").arg(suffissi[g]));
    gr.Zero->setStyleSheet(Foglio(gr.Zero->objectName(), 0, false, ProposteObd::GIALLO, 1));
  }
  IMG_Cursor = new QLabel(QString::fromUtf8("\u21D2"), this);
  IMG_Cursor->setObjectName("IMG_Cursor");
  IMG_Cursor->setStyleSheet("#IMG_Cursor { color: #0000ff; font-weight: bold; }");
  LBL_CARRICO = new QLabel(this);
  LBL_CARRICO->setObjectName("LBL_CARRICO");
  // A hidden widget gets its resize event only when it is first shown, so the children are placed
  // by a direct call. The handler ignores its argument, which makes null acceptable here.
  resizeEvent(nullptr);
}

double GraficiCorrezioniObd::ScalaX() const { return width() / static_cast<double>(Twips::InPixel(LARGHEZZA_PROGETTO)); }
double GraficiCorrezioniObd::ScalaY() const { return height() / static_cast<double>(Twips::InPixel(ALTEZZA_PROGETTO)); }
double GraficiCorrezioniObd::RigaTop(int r) const { return TOP_RIGHE + r * ALTEZZA_RIGA; }

// Takes design twips and truncates to whole pixels after scaling. The width may fall to 0, which
// is how a bar without extent disappears, while the height is kept at 1 pixel or more.
void GraficiCorrezioniObd::Posiziona(QWidget& w, double l, double t, double lw, double h) {
  const double sx = ScalaX(), sy = ScalaY();
  w.setGeometry(static_cast<int>(l / Twips::TWIPS_PER_PIXEL * sx), static_cast<int>(t / Twips::TWIPS_PER_PIXEL * sy),
                std::max(0, static_cast<int>(lw / Twips::TWIPS_PER_PIXEL * sx)),
                std::max(1, static_cast<int>(h / Twips::TWIPS_PER_PIXEL * sy)));
}

void GraficiCorrezioniObd::resizeEvent(QResizeEvent*) {
  // The static parts; the bars follow at the next draw.
  for (int g = 0; g < GRAFICI; ++g) {
    auto& gr = Grafici[static_cast<size_t>(g)];
    const double l = SinistraGrafico(g);
    Posiziona(*gr.Barre[15], l, TOP_RIGHE, LARGHEZZA_GRAFICO, ALTEZZA_RIGA * 15);
    for (int r = 0; r < ProposteObd::RIGHE_CARICO; ++r) {
      // The bar starts on the centre line with no width. The 30 twips left free above and below
      // make it 135 high in a row of 195, so neighbouring bars do not touch.
      Posiziona(*gr.Barre[static_cast<size_t>(r)], l + LARGHEZZA_GRAFICO / 2.0, RigaTop(r) + 30, 0, ALTEZZA_RIGA - 60);
      Posiziona(*gr.Barre[static_cast<size_t>(16 + r)], l, RigaTop(r), LARGHEZZA_GRAFICO, ALTEZZA_RIGA);
      // For the last chart the left edge is 500 + 2 * 2180 = 4860, so its labels run from 6480 to
      // 7000, exactly the design width. Widening a chart or a label means changing
      // LARGHEZZA_PROGETTO as well.
      Posiziona(*gr.Etichette[static_cast<size_t>(r)], l + LARGHEZZA_GRAFICO + 20, RigaTop(r), 520, ALTEZZA_RIGA);
    }
    Posiziona(*gr.Zero, l + LARGHEZZA_GRAFICO / 2.0, TOP_RIGHE, 15, ALTEZZA_RIGA * 15);
  }
  Posiziona(*IMG_Cursor, 100, RigaTop(0), 350, ALTEZZA_RIGA);
  Posiziona(*LBL_CARRICO, 0, RigaTop(1), 500, ALTEZZA_RIGA);
  // Rows too low for a line of text (the charts drawn small on the OBD page) show the
  // bars alone: the row texts, the load cursor and its label come back once the charts
  // are large enough to hold them whole.
  const bool testi = Grafici[0].Etichette[0]->height() >= QFontMetrics(Grafici[0].Etichette[0]->font()).height();
  for (auto& gr : Grafici)
    for (QLabel* l : gr.Etichette) l->setVisible(testi);
  for (QLabel* l : {IMG_Cursor, LBL_CARRICO}) l->setVisible(testi);
}

void GraficiCorrezioniObd::Disegna(int g, const std::string& s, int32_t prima, int32_t fine, int32_t massima,
                                   int32_t riga, int32_t banda, const std::vector<std::string>& elencoVuoto,
                                   const std::string& separatore) {
  if (g < 0 || g >= GRAFICI) return;
  auto& gr = Grafici[static_cast<size_t>(g)];
  // The chart's extent in design twips, from the reference shape as it lies now.
  const double sx = ScalaX() > 0 ? ScalaX() : 1;
  // Pixels are turned back into twips because CalcolaGrafico's results go through Posiziona, which
  // applies the scale again.
  const double rifL = gr.Barre[15]->x() * Twips::TWIPS_PER_PIXEL / sx;
  const double rifW = gr.Barre[15]->width() * Twips::TWIPS_PER_PIXEL / sx;
  const auto calcolo = ProposteObd::CalcolaGrafico(s, prima, fine, massima, rifL, rifW, separatore);
  for (int r = 0; r < ProposteObd::RIGHE_CARICO; ++r) {
    const auto& b = calcolo.Barre[static_cast<size_t>(r)];
    QFrame& barra = *gr.Barre[static_cast<size_t>(r)];
    const QString foglio = Foglio(barra.objectName(), b.Colore, true, 0, 0);
    // Setting a style sheet makes Qt restyle the widget even when the text is the same, so the
    // sheet is written only on a change.
    if (barra.styleSheet() != foglio) barra.setStyleSheet(foglio);
    // Only the horizontal extent comes from the calculation; top and height are taken from where
    // resizeEvent put the bar.
    const double t = barra.y() * Twips::TWIPS_PER_PIXEL / (ScalaY() > 0 ? ScalaY() : 1);
    const double h = barra.height() * Twips::TWIPS_PER_PIXEL / (ScalaY() > 0 ? ScalaY() : 1);
    Posiziona(barra, b.Sinistra, t, b.Larghezza, h);
    gr.Etichette[static_cast<size_t>(r)]->setText(TestoQt::DaByte(b.Testo));
  }
  const bool nelGrafico = ProposteObd::BandaNelGrafico(banda, prima, fine);
  for (int r = 0; r < ProposteObd::RIGHE_CARICO; ++r) {
    QFrame& cornice = *gr.Barre[static_cast<size_t>(16 + r)];
    QLabel& etichetta = *gr.Etichette[static_cast<size_t>(r)];
    // The cursor belongs to chart 0 and follows the working row even when the band lies outside
    // that chart. The load text is renewed only together with a move, so a changed vacuum list
    // alone does not alter it.
    if (g == 0 && r == riga && IMG_Cursor->y() != gr.Barre[static_cast<size_t>(r)]->y()) {
      IMG_Cursor->move(IMG_Cursor->x(), gr.Barre[static_cast<size_t>(r)]->y());
      LBL_CARRICO->move(LBL_CARRICO->x(), IMG_Cursor->y() + IMG_Cursor->height());
      LBL_CARRICO->setText(TestoQt::DaByte(ProposteObd::TestoCarico(riga, elencoVuoto)));
    }
    // The stored colour is the blink's memory: each draw feeds the last colour back in, so the
    // blink pace is the pace of the calls. Leaving the row resets it to 0.
    uint32_t& colore = gr.ColoreCornice[static_cast<size_t>(r)];
    int spessore = 1;
    if (r == riga && nelGrafico) {
      colore = ProposteObd::ColoreCorniceLampeggio(colore);
      spessore = 3;
      etichetta.setStyleSheet(QString("#%1 { background-color: %2; }")
                                  .arg(etichetta.objectName(), Colori::ColoreQt(ProposteObd::GIALLO).name()));
      // The 3 pixel border would otherwise be partly covered by the frames of the rows created
      // after it.
      cornice.raise();
    } else {
      colore = 0;
      if (!etichetta.styleSheet().isEmpty()) etichetta.setStyleSheet(QString());
    }
    const QString foglio = Foglio(cornice.objectName(), 0, false, colore, spessore);
    if (cornice.styleSheet() != foglio) cornice.setStyleSheet(foglio);
  }
}
