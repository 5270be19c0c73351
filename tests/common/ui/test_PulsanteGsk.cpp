#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <memory>
#include <vector>

#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"

namespace {

int argc = 1;
char nome[] = "test_common_ui_widget";
char* argv[] = {nome, nullptr};

void Mouse(QWidget& w, QEvent::Type tipo, QPointF punto, Qt::MouseButtons tenuti) {
  const Qt::MouseButton tasto = tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent e(tipo, punto, w.mapToGlobal(punto), tasto, tenuti, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}
void Premi(QWidget& w, QPointF p) { Mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton); }
void Rilascia(QWidget& w, QPointF p) { Mouse(w, QEvent::MouseButtonRelease, p, Qt::NoButton); }
void Muovi(QWidget& w, QPointF p, bool tenuto = false) {
  Mouse(w, QEvent::MouseMove, p, tenuto ? Qt::LeftButton : Qt::NoButton);
}
void Clic(QWidget& w, QPointF p) {
  Premi(w, p);
  Rilascia(w, p);
}
void Clic(QWidget& w) { Clic(w, QRectF(w.rect()).center()); }
void Entra(QWidget& w, QPointF p) {
  QEnterEvent e(p, p, w.mapToGlobal(p));
  QApplication::sendEvent(&w, &e);
}
void Esci(QWidget& w) {
  QEvent e(QEvent::Leave);
  QApplication::sendEvent(&w, &e);
}

// Counts the clicks of a button and remembers the Value each click saw.
struct Contatore {
  explicit Contatore(PulsanteGsk& p) {
    QObject::connect(&p, &PulsanteGsk::Click, [this, &p] { valori.push_back(p.Value()); });
  }
  int Clic() const { return static_cast<int>(valori.size()); }
  std::vector<bool> valori;
};

}  // namespace

class Pulsante : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(Pulsante, ClicSoloDentroLaSagoma) {
  QWidget pagina;
  PulsanteGsk p(&pagina, 0, 0, 1500, 600);  // 100 x 40 pixels
  Contatore c(p);
  Clic(p);
  EXPECT_EQ(c.Clic(), 1);
  // Pressed, then dragged off and released outside: no click, and the look follows.
  Premi(p, {50, 20});
  EXPECT_TRUE(p.Premuto());
  Muovi(p, {150, 20}, true);
  EXPECT_FALSE(p.Premuto());
  Rilascia(p, {150, 20});
  EXPECT_EQ(c.Clic(), 1);
  // Dragged off and back on before the release: a click.
  Premi(p, {50, 20});
  Muovi(p, {150, 20}, true);
  Muovi(p, {60, 20}, true);
  Rilascia(p, {60, 20});
  EXPECT_EQ(c.Clic(), 2);
  // An ellipse takes no click in its corners.
  p.ButtonShape(PulsanteGsk::FORMA_ELLISSE);
  Clic(p, {2, 2});
  EXPECT_EQ(c.Clic(), 2);
  Clic(p, {50, 20});
  EXPECT_EQ(c.Clic(), 3);
  // The space bar clicks a button that has the focus.
  QKeyEvent giu(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QKeyEvent su(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(&p, &giu);
  QApplication::sendEvent(&p, &su);
  EXPECT_EQ(c.Clic(), 4);
  // Disabled: no click at all; Clicca does what a user's click does.
  p.Enabled(false);
  Clic(p);
  p.Clicca();
  EXPECT_EQ(c.Clic(), 4);
  p.Enabled(true);
  p.Clicca();
  EXPECT_EQ(c.Clic(), 5);
}

TEST_F(Pulsante, CheckInverteIlValorePrimaDelClick) {
  QWidget pagina;
  PulsanteGsk p(&pagina, 0, 0, 1455, 615);
  p.Modo(PulsanteGsk::ModoPulsante::Check);
  Contatore c(p);
  Clic(p);
  Clic(p);
  EXPECT_EQ(c.valori, (std::vector<bool>{true, false}));
  // Setting Value from code raises no click.
  p.Value(true);
  EXPECT_TRUE(p.Value());
  p.Value(false);
  EXPECT_EQ(c.Clic(), 2);
  // A plain button keeps no pressed state of its own.
  PulsanteGsk n(&pagina);
  Contatore cn(n);
  Clic(n);
  EXPECT_EQ(cn.valori, (std::vector<bool>{false}));
}

TEST_F(Pulsante, GruppoDiOpzioni) {
  QWidget pagina;
  QWidget altraPagina;
  std::vector<std::unique_ptr<PulsanteGsk>> gruppo;
  for (int i = 0; i < 3; ++i) {
    gruppo.push_back(std::make_unique<PulsanteGsk>(&pagina, 120 + 1020 * i, 120, 930, 555));
    gruppo.back()->Modo(PulsanteGsk::ModoPulsante::Opzione);
  }
  PulsanteGsk altroGruppo(&pagina);
  altroGruppo.Modo(PulsanteGsk::ModoPulsante::Opzione);
  altroGruppo.GruppoOpzione(1);
  altroGruppo.Value(true);
  PulsanteGsk toggle(&pagina);
  toggle.Modo(PulsanteGsk::ModoPulsante::Check);
  toggle.Value(true);
  PulsanteGsk fuori(&altraPagina);
  fuori.Modo(PulsanteGsk::ModoPulsante::Opzione);
  fuori.Value(true);

  Contatore c(*gruppo[1]);
  gruppo[0]->Value(true);
  Clic(*gruppo[1]);
  EXPECT_FALSE(gruppo[0]->Value());
  EXPECT_TRUE(gruppo[1]->Value());
  EXPECT_FALSE(gruppo[2]->Value());
  // A click on the button already down keeps it down and still raises Click.
  Clic(*gruppo[1]);
  EXPECT_TRUE(gruppo[1]->Value());
  EXPECT_EQ(c.valori, (std::vector<bool>{true, true}));
  // Pressed from code: the others go up, nobody gets a click.
  gruppo[2]->Value(true);
  EXPECT_FALSE(gruppo[1]->Value());
  EXPECT_EQ(c.Clic(), 2);
  // Other groups, other kinds of button and other parents are left alone.
  EXPECT_TRUE(altroGruppo.Value());
  EXPECT_TRUE(toggle.Value());
  EXPECT_TRUE(fuori.Value());
}

TEST_F(Pulsante, PuntatoreSulPulsante) {
  QWidget pagina;
  PulsanteGsk p(&pagina, 0, 0, 1500, 1500);  // 100 x 100, a circle
  p.ButtonShape(PulsanteGsk::FORMA_ELLISSE);
  std::vector<bool> eventi;
  QObject::connect(&p, &PulsanteGsk::MouseOnButton, [&](bool sopra) { eventi.push_back(sopra); });
  Entra(p, {50, 50});
  EXPECT_TRUE(p.MouseSopra());
  Muovi(p, {55, 50});  // still on: no new event
  Muovi(p, {3, 3});    // a corner, off the circle
  Muovi(p, {50, 50});
  Esci(p);
  EXPECT_EQ(eventi, (std::vector<bool>{true, false, true, false}));
  // Disabled under the pointer: it leaves, and stays off while disabled.
  eventi.clear();
  Entra(p, {50, 50});
  p.Enabled(false);
  Entra(p, {50, 50});
  EXPECT_EQ(eventi, (std::vector<bool>{true, false}));
  EXPECT_FALSE(p.MouseSopra());
}

TEST_F(Pulsante, ProprietaLetteDallePagine) {
  QWidget pagina;
  PulsanteGsk p(&pagina, 240, 240, 2535, 1275);
  EXPECT_EQ(p.geometry(), QRect(16, 16, 169, 85));
  EXPECT_EQ(Twips::GeometriaTwips(p), QRect(240, 240, 2535, 1275));
  EXPECT_EQ(p.BackColor(), Colori::FACCIA_PULSANTE);
  EXPECT_EQ(Colori::ColoreQt(p.BackColor()), QApplication::palette().color(QPalette::Button));
  EXPECT_EQ(Colori::ColoreQt(0x80FF80), QColor(0x80, 0xFF, 0x80));
  EXPECT_EQ(Colori::ColoreQt(0x0000FF), QColor(255, 0, 0));
  EXPECT_EQ(Colori::ColoreBgr(QColor(0x12, 0x34, 0x56)), 0x563412u);
  p.Tag("0");
  EXPECT_EQ(p.Tag(), "0");
  p.Caption("STOP");
  EXPECT_EQ(p.Caption(), "STOP");
  p.ToolTipText("Fran\xE7" "ais");
  EXPECT_EQ(p.toolTip(), QString::fromUtf8("Fran\xC3\xA7" "ais"));
  EXPECT_EQ(p.ToolTipText(), "Fran\xE7" "ais");
  p.ButtonShape(9);
  EXPECT_EQ(p.ButtonShape(), PulsanteGsk::FORMA_RETTANGOLO);
  // Visible is the button's own flag, whatever its page shows.
  EXPECT_TRUE(p.Visible());
  p.Visible(false);
  EXPECT_FALSE(p.Visible());
  // A picture swap inside DelayDrawing shows in one repaint.
  p.DelayDrawing(true);
  EXPECT_FALSE(p.updatesEnabled());
  p.Picture(QPixmap(48, 48));
  p.DelayDrawing(false);
  EXPECT_TRUE(p.updatesEnabled());
  EXPECT_EQ(p.Picture().width(), 48);
}

TEST_F(Pulsante, DidascaliaAcapoPiuAltaDellaFacciaRimpicciolita) {
  // Two words as a menu caption in a face wider than designed: each word fits the
  // width, both do not, so the caption wraps onto two lines. Two lines taller than
  // the face are drawn smaller down to 60 % of the size, and cut only beyond that.
  QFont f;
  f.setPixelSize(20);
  f.setBold(true);
  const QFontMetricsF m(f);
  const QString testo = "Sonda lambda";
  const double parola = std::max(m.horizontalAdvance("Sonda"), m.horizontalAdvance("lambda"));
  ASSERT_LT(parola + 12, m.horizontalAdvance(testo));
  const struct {
    double Righe;  // the face's content height, in full-size lines
    bool Intera;
  } casi[] = {{2.5, true}, {1.6, true}, {0.9, false}};
  for (const auto& c : casi) {
    PulsanteGsk p(nullptr);
    p.setFont(f);
    p.Caption(testo.toStdString());
    p.resize(static_cast<int>(parola) + 10, static_cast<int>(c.Righe * m.height()) + 4);
    EXPECT_EQ(p.CaptionIntera(), c.Intera) << c.Righe;
  }
}
