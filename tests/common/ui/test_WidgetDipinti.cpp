// The painted controls as widgets: they follow their size as the host gives it, and
// they paint what their geometry says. Each test saves its pictures under
// <build>/test-output/common_ui/ for a reviewer to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/SlideIndicatore.h"
#include "common/ui/Tachyonizer.h"
#include "common/ui/Twips.h"
#include "tests/support/ContaDisegni.h"

namespace {

int argc = 1;
char nome[] = "test_common_ui_dipinti";
char* argv[] = {nome, nullptr};

QImage Dipingi(QWidget& w) {
  QImage img(w.size(), QImage::Format_ARGB32);
  img.fill(Qt::white);
  w.render(&img);
  return img;
}

void Salva(const QImage& img, const char* file) {
  const QString cartella = QStringLiteral(GSK_TEST_OUTPUT_DIR "/common_ui");
  QDir().mkpath(cartella);
  EXPECT_TRUE(img.save(cartella + "/" + file)) << file;
}

QWidget* Pagina(QWidget& pagina, int larghezza, int altezza, uint32_t sfondo) {
  Twips::Posiziona(pagina, 0, 0, larghezza, altezza);
  pagina.setAutoFillBackground(true);
  QPalette pal = pagina.palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(sfondo));
  pagina.setPalette(pal);
  return &pagina;
}

// The look the live page gives its three dials.
void ComeLaPaginaMonitor(Tachyonizer& t, int minimo, int massimo, int zona2, int zona3, uint32_t coloreTesti,
                         const char* dida1, const char* dida2) {
  t.TK_Bordo_Scala(2);
  t.TK_Cerchio_ColoreBordo(0x999999);
  t.TK_Cerchio_ColoreInterno(0x333333);
  t.TK_Cerchio_SpessoreBordo(3);
  t.TK_Cerchio_Trasparente(false);
  t.TK_Cerchio_Visible(true);
  t.TK_Colore_Scala(0xB5B5B5);
  t.TK_Colore1(0x00FF00);
  t.TK_Colore2(0x00FFFF);
  t.TK_Colore3(0x0000FF);
  t.TK_CommFont_Bold(true);
  t.TK_CommFont_Colore(coloreTesti);
  t.TK_CommFont_Nome("Comic Sans MS");
  t.TK_Dida1(dida1);
  t.TK_Dida2(dida2);
  t.TK_Indicatore_Spessore(4);
  t.TK_MainFont_Bold(true);
  t.TK_MainFont_Colore(coloreTesti);
  t.TK_MainFont_Nome("Comic Sans MS");
  t.TK_ScalFont_Bold(false);
  t.TK_ScalFont_Colore(0xB5B5B5);
  t.TK_ScalFont_Nome("Arial Narrow");
  t.TK_Val2ND(zona2);
  t.TK_Val3RD(zona3);
  t.TK_ValMax(massimo);
  t.TK_ValMin(minimo);
  t.Aggiorna_Parametri_Visuali();
  t.RiposizionaScala();
}

// The pixel at a point of the needle, halfway along it.
QColor ColoreAMetaAgo(const QImage& img, const QWidget& w, const ModelloTachyonizer& m) {
  const auto& a = m.Ago();
  const double x = (a.x1 + a.x2) / 2 / 15.0 + w.x();
  const double y = (a.y1 + a.y2) / 2 / 15.0 + w.y();
  return img.pixelColor(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

QColor ColoreAlCentro(const QImage& img, const QWidget& w, const Disegno::Rettangolo& r) {
  const QPointF c = DisegnoQt::InPixel(r).center() + QPointF(w.x(), w.y());
  return img.pixelColor(static_cast<int>(c.x()), static_cast<int>(c.y()));
}

}  // namespace

class WidgetDipinti : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(WidgetDipinti, IlQuadranteSegueLaDimensioneDatagliDallaPagina) {
  QWidget pagina;
  auto* t = new Tachyonizer(&pagina);
  EXPECT_EQ(t->size(), QSize(400, 400));
  // Placed while the page is hidden: the resize event is still pending, yet the
  // gauge already works at its new size.
  Twips::Posiziona(*t, 3480, 2460, 4095, 4095);
  EXPECT_EQ(t->Modello().LarghezzaRiferimento(), 4095);
  EXPECT_EQ(t->Modello().EtichettaValore().carattere.punti, 22);
  EXPECT_EQ(t->Modello().LunghezzaAgo(), 1228);
  // Squeezed to nothing, it keeps its geometry; back to a size, it rebuilds it.
  t->resize(0, 273);
  EXPECT_EQ(t->Modello().LarghezzaRiferimento(), 4095);
  t->TK_ValOre(2000);
  t->resize(273, 273);
  EXPECT_EQ(t->Modello().EtichetteScala()[0].carattere.punti, 11);

  auto* s = new SlideIndicatore(&pagina);
  Twips::Posiziona(*s, 0, 0, 4215, 1215);
  EXPECT_EQ(s->Modello().Titolo().carattere.punti, 8);
  s->resize(281, 0);
  EXPECT_EQ(s->Modello().AltezzaRiferimento(), 1215);
}

TEST_F(WidgetDipinti, QuadrantiDellaPaginaMonitor) {
  QWidget pagina;
  Pagina(pagina, 8000, 7000, 0xDDDDDD);
  auto* rpm = new Tachyonizer(&pagina);
  auto* press = new Tachyonizer(&pagina);
  auto* trid = new Tachyonizer(&pagina);
  Twips::Posiziona(*rpm, 3480, 2460, 4095, 4095);
  Twips::Posiziona(*press, 120, 2400, 2295, 2295);
  Twips::Posiziona(*trid, 1200, 4440, 2415, 2415);
  ComeLaPaginaMonitor(*rpm, 0, 60, 40, 50, 0xFFFFFF, "RPM", "(x100)");
  ComeLaPaginaMonitor(*trid, 0, 120, 90, 110, 0x70B0FF, "\xB0" "C", "TEMP.Acqua");
  ComeLaPaginaMonitor(*press, 0, 42, 28, 35, 0xFFB070, "bar", "Gas Press.");
  rpm->TK_ValOre(35);
  rpm->TK_ValCha("3500");
  trid->TK_ValOre(112);
  trid->TK_ValCha("112");
  press->TK_ValOre(31);
  press->TK_ValCha("3,1");
  // A default gauge at its creation size, on the right.
  auto* base = new Tachyonizer(&pagina);
  Twips::Posiziona(*base, 120, 120, 2295, 2295);
  base->TK_Dida2("default");

  const QImage img = Dipingi(pagina);
  Salva(img, "tachyonizer_monitor.png");
  // The needles take their zone colours: green at 35 of 60, yellow at 31 of 42
  // (above 28), red at 112 of 120.
  EXPECT_EQ(ColoreAMetaAgo(img, *rpm, rpm->Modello()), QColor(0, 255, 0));
  EXPECT_EQ(ColoreAMetaAgo(img, *press, press->Modello()), QColor(255, 255, 0));
  EXPECT_EQ(ColoreAMetaAgo(img, *trid, trid->Modello()), QColor(255, 0, 0));
  // Inside the rim the dial is dark; outside it the page shows through.
  EXPECT_EQ(img.pixelColor(rpm->x() + 60, rpm->y() + 136), QColor(0x33, 0x33, 0x33));
  EXPECT_EQ(img.pixelColor(rpm->x() + 2, rpm->y() + 2), QColor(0xDD, 0xDD, 0xDD));

  // The gauge at every value along the rpm scale, to check the sweep by eye.
  QWidget striscia;
  Pagina(striscia, 7 * 1800, 1800, 0x222222);
  for (int i = 0; i < 7; ++i) {
    auto* g = new Tachyonizer(&striscia);
    Twips::Posiziona(*g, i * 1800, 0, 1800, 1800);
    ComeLaPaginaMonitor(*g, 0, 60, 40, 50, 0xFFFFFF, "RPM", "(x100)");
    g->TK_ValOre(i * 10);
    g->TK_ValCha(std::to_string(i * 1000));
  }
  Salva(Dipingi(striscia), "tachyonizer_corsa.png");
}

// On screen, a gauge fed the same value, or one that does not move the needle by a
// whole degree, repaints nothing; a value that moves it repaints the needle's place,
// a new value text the text's place, and only a new caption the whole dial.
TEST_F(WidgetDipinti, IlQuadranteRidisegnaSoloCiOCheCambia) {
  QWidget pagina;
  Pagina(pagina, 6000, 6000, 0xDDDDDD);
  auto* rpm = new Tachyonizer(&pagina);
  Twips::Posiziona(*rpm, 0, 0, 4095, 4095);
  ComeLaPaginaMonitor(*rpm, 0, 60, 40, 50, 0xFFFFFF, "RPM", "(x100)");
  rpm->TK_ValOre(35);
  rpm->TK_ValCha("3500");
  pagina.show();
  QApplication::processEvents();
  auto passo = [&](const std::function<void()>& cosa) {
    ContaDisegni d;
    cosa();
    QApplication::processEvents();
    return std::make_pair(d.Di(rpm), d.QuotaMassima(rpm));
  };
  EXPECT_EQ(passo([&] {
              rpm->TK_ValOre(35);
              rpm->TK_ValCha("3500");
              rpm->TK_Dida1("RPM");
            }).first,
            0);
  // 35.2 of 60 is still the same whole degree (147).
  EXPECT_EQ(passo([&] { rpm->TK_ValOre(35.2); }).first, 0);
  const auto ago = passo([&] { rpm->TK_ValOre(38); });
  EXPECT_EQ(ago.first, 1);
  EXPECT_LT(ago.second, 0.5);
  const auto testo = passo([&] { rpm->TK_ValCha("3800"); });
  EXPECT_EQ(testo.first, 1);
  EXPECT_LT(testo.second, 0.2);
  // What the screen shows after these partial repaints is what the page paints whole.
  const QImage schermo = QApplication::primaryScreen()->grabWindow(pagina.winId()).toImage();
  const QImage intera = pagina.grab().toImage();
  ASSERT_EQ(schermo.size(), intera.size());
  EXPECT_EQ(schermo.convertToFormat(QImage::Format_RGB32), intera.convertToFormat(QImage::Format_RGB32));
  const auto didascalia = passo([&] { rpm->TK_Dida2("(x1000)"); });
  EXPECT_EQ(didascalia.first, 1);
  EXPECT_EQ(didascalia.second, 1.0);
}

TEST_F(WidgetDipinti, IndicatoriALampade) {
  QWidget pagina;
  Pagina(pagina, 7620, 6600, 0xDDDDDD);
  std::vector<SlideIndicatore*> s;
  for (int i = 0; i < 5; ++i) {
    s.push_back(new SlideIndicatore(&pagina));
    Twips::Posiziona(*s.back(), 120, 120 + 1290 * i, 7380, 1215);
  }
  // 0: before the first value. 1 to 3: the live page's look at three values.
  // 4: the colour bars with the cursor.
  for (int i = 1; i < 5; ++i) {
    SlideIndicatore& l = *s[i];
    l.SL_BACK_Color(0xB5B5B5);
    l.SL_BARRA_Color(0xFFFFFF);
    l.SL_BORDER_Color(0x999999);
    l.SL_OTHERFont_Bold(false);
    l.SL_OTHERFont_Colore(0);
    l.SL_OTHERFont_Nome("Comic Sans MS");
    l.SL_TITLEFont_Bold(true);
    l.SL_TITLEFont_Colore(0);
    l.SL_TITLEFont_Nome("Comic Sans MS");
    l.SL_STRLef("0");
    l.SL_STRRig("5");
    l.SL_STRTit("Sensore Lambda #" + std::to_string(i));
    l.SL_LambTy(i != 4);
    l.SL_ValMax(5);
    l.SL_ValMin(0);
  }
  s[1]->SL_ValOre(2.5);
  s[1]->SL_STRVal(" --- ");
  s[2]->SL_ValOre(0.45);
  s[2]->SL_STRVal("0,450 V");
  s[3]->SL_ValOre(4.1);
  s[3]->SL_STRVal("4,100 V");
  s[4]->SL_ValOre(3.9);
  s[4]->SL_STRVal("3,900 V");

  const QImage img = Dipingi(pagina);
  Salva(img, "slideindicatore.png");
  const auto& lampade1 = s[1]->Modello().Lampade();
  EXPECT_EQ(ColoreAlCentro(img, *s[1], lampade1[7].posto), QColor(255, 255, 0));  // lit yellow
  EXPECT_EQ(ColoreAlCentro(img, *s[1], lampade1[0].posto), QColor(0, 128, 0));    // dark green
  EXPECT_EQ(ColoreAlCentro(img, *s[0], lampade1[6].posto), QColor(128, 128, 0));  // no value yet: dark
  EXPECT_EQ(ColoreAlCentro(img, *s[3], lampade1[12].posto), QColor(255, 0, 0));   // lit red up to 4.1
  EXPECT_EQ(ColoreAlCentro(img, *s[3], lampade1[13].posto), QColor(128, 0, 0));   // beyond the value
  EXPECT_EQ(ColoreAlCentro(img, *s[4], s[4]->Modello().Cursore().posto), QColor(255, 255, 255));
  EXPECT_EQ(ColoreAlCentro(img, *s[4], s[4]->Modello().Barre()[2].posto), QColor(0, 192, 0));
}

TEST_F(WidgetDipinti, Pulsanti) {
  QWidget pagina;
  Pagina(pagina, 12000, 5400, 0xDDDDDD);
  QPixmap freccia(48, 48);
  freccia.fill(Qt::transparent);
  {
    QPainter p(&freccia);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(30, 110, 200));
    p.setPen(QPen(QColor(10, 50, 110), 2));
    const QPointF punte[] = {{6, 18}, {26, 18}, {26, 6}, {44, 24}, {26, 42}, {26, 30}, {6, 30}};
    p.drawPolygon(punte, 7);
  }
  std::vector<PulsanteGsk*> b;
  auto nuovo = [&](int l, int t, int w, int h, const char* caption, int forma) {
    auto* x = new PulsanteGsk(&pagina, l, t, w, h);
    x->Caption(caption);
    x->ButtonShape(forma);
    x->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, true));
    b.push_back(x);
    return x;
  };
  // Row 1: the six shapes at rest.
  for (int f = 0; f <= 5; ++f) {
    nuovo(120 + 1980 * f, 120, 1875, 570, ("Forma " + std::to_string(f)).c_str(), f);
  }
  // Row 2: pointer on it, held down, check down, disabled, coloured, a coloured
  // disabled read-out.
  auto* sopra = nuovo(120, 900, 1875, 570, "Sopra", 4);
  auto* premuto = nuovo(2100, 900, 1875, 570, "Premuto", 4);
  auto* check = nuovo(4080, 900, 1875, 570, "Check", 4);
  check->Modo(PulsanteGsk::ModoPulsante::Check);
  check->Value(true);
  auto* spento = nuovo(6060, 900, 1875, 570, "Disabilitato", 4);
  spento->Enabled(false);
  auto* stop = nuovo(8040, 900, 1875, 570, "STOP", 0);
  stop->BackColor(0xE0E0E0);
  stop->setFont(DisegnoQt::Carattere("Comic Sans MS", 18, true));
  auto* lettura = nuovo(10020, 900, 1860, 1000, "350", 0);
  lettura->BackColor(0x80FF80);
  lettura->Enabled(false);
  // Row 3: pictures (alone, with a caption beside and above), a round marker, a
  // rounded cursor.
  auto* figura = nuovo(120, 2100, 1260, 900, "", 5);
  figura->Picture(freccia);
  figura->PictureSize(48);
  auto* conTesto = nuovo(1500, 2100, 2415, 810, "Avanti", 2);
  conTesto->Picture(freccia);
  conTesto->PictureSize(32);
  auto* sotto = nuovo(4080, 2100, 1410, 1230, "Sopra", 0);
  sotto->Picture(freccia);
  sotto->PictureSize(32);
  sotto->PicturePosition(PulsanteGsk::PosizioneImmagine::Sopra);
  auto* marcatore = nuovo(5700, 2100, 240, 240, "", 5);
  marcatore->BackColor(0x0000FF);
  marcatore->Enabled(false);
  auto* cursore = nuovo(6240, 2100, 1215, 735, "---", 4);
  cursore->BackColor(0xC0C0FF);
  auto* lungo = nuovo(7680, 2100, 2235, 810, "Cancella gli errori\r\nregistrati", 3);
  lungo->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
  // Row 4: the top bar's toggles, one selected and blinking red; the language bar's
  // option group.
  const char* voci[] = {"Parametri", "Monitor", "Auto Tuning", "Diagnosi", "Avanzate", "Configurazioni",
                        "ECU", "Logger"};
  for (int i = 0; i < 8; ++i) {
    auto* m = nuovo(68 + 1487 * i, 3400, 1455, 615, voci[i], 4);
    m->Modo(PulsanteGsk::ModoPulsante::Check);
    if (i == 1) {
      m->Value(true);
      m->ForeColor(0xFF);
    }
  }
  const char* lingue[] = {"Italiano", "English", "Fran\xE7" "ais", "Deutsch"};
  std::vector<PulsanteGsk*> gruppo;
  for (int i = 0; i < 4; ++i) {
    auto* l = nuovo(120 + 1020 * i, 4440, 930, 555, lingue[i], 0);
    l->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, false));
    l->Modo(PulsanteGsk::ModoPulsante::Opzione);
    gruppo.push_back(l);
  }
  gruppo[2]->Clicca();

  // The pointer and the mouse button, as the user gives them.
  {
    const QPointF c = QRectF(sopra->rect()).center();
    QEnterEvent e(c, c, sopra->mapToGlobal(c));
    QApplication::sendEvent(sopra, &e);
    const QPointF d = QRectF(premuto->rect()).center();
    QMouseEvent m(QEvent::MouseButtonPress, d, premuto->mapToGlobal(d), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(premuto, &m);
  }
  ASSERT_TRUE(sopra->MouseSopra());
  ASSERT_TRUE(premuto->Premuto());
  ASSERT_TRUE(gruppo[2]->Value());

  const QImage img = Dipingi(pagina);
  Salva(img, "pulsanti.png");
  auto centro = [&](QWidget* w) { return img.pixelColor(w->geometry().center()); };
  // A disabled read-out keeps its colour; a round marker too; the face of a button
  // under the pointer is lighter than at rest, a held one darker.
  const QColor letto = img.pixelColor(lettura->geometry().topLeft() + QPoint(6, lettura->height() / 2));
  EXPECT_EQ(letto.green(), 255);
  EXPECT_GT(letto.red(), 100);
  EXPECT_LT(letto.blue(), 160);
  EXPECT_EQ(centro(marcatore).red(), 255);
  EXPECT_LT(centro(marcatore).green() + centro(marcatore).blue(), 40);
  const QPoint faccia(10, 4);  // a point of the face clear of the caption
  auto puntoFaccia = [&](QWidget* w) { return img.pixelColor(w->geometry().topLeft() + faccia + QPoint(0, 10)); };
  EXPECT_GT(puntoFaccia(sopra).lightness(), puntoFaccia(b[4]).lightness());
  EXPECT_LT(puntoFaccia(premuto).lightness(), puntoFaccia(b[4]).lightness());
  // An ellipse leaves its corners to the page.
  EXPECT_EQ(img.pixelColor(figura->geometry().topLeft() + QPoint(1, 1)), QColor(0xDD, 0xDD, 0xDD));
}

TEST_F(WidgetDipinti, UnaParolaPiuLargaDelPulsanteSiVedeIntera) {
  // The top bar's tabs: a one-word caption that a wider substitute font makes wider
  // than the face ("Configuration" in 1455 twips) is drawn whole, not cut at both ends.
  QWidget pagina;
  Pagina(pagina, 3000, 1000, 0xDDDDDD);
  const struct {
    const char* Caption;
    double Punti;
  } casi[] = {{"Configuration", 12}, {"Configurazioni", 12}, {"ECU", 12}, {"Monitor", 9.75}};
  for (const auto& c : casi) {
    SCOPED_TRACE(c.Caption);
    PulsanteGsk b(&pagina, 0, 0, 1455, 615);
    b.ButtonShape(4);
    b.BackColor(0xFFFFFF);
    b.ForeColor(0x0000FF);  // red text on white: its pixels are easy to tell
    b.Caption(c.Caption);
    b.setFont(DisegnoQt::Carattere("DejaVu Sans", c.Punti, true));
    const QImage img = Dipingi(b);
    int sinistra = img.width(), destra = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor k = img.pixelColor(x, y);
        if (k.red() > 150 && k.green() < 110 && k.blue() < 110) {
          sinistra = std::min(sinistra, x);
          destra = std::max(destra, x);
        }
      }
    ASSERT_GE(destra, 0);
    // Whole text: it ends before the face's edges on both sides (a cut one runs to them).
    EXPECT_GE(sinistra, 2);
    EXPECT_LE(destra, img.width() - 3);
  }
}
