// The port-search strip as the connect drives it: STOP, the running bar, its texts in
// each language, its layout at every size the main window gives it. The picture lands
// in <build>/test-output/main_shell/ for a reviewer to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <string>

#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/StatoSessioneCondiviso.h"
#include "main/shell/BarraProgresso.h"
#include "main/shell/FRM_GSKPortSearch.h"
#include "main/startup/ModLingue.h"
#include "tests/support/CartellaTemporanea.h"

namespace {
int argc = 1;
char nome[] = "test_main_shell_ricerca_porte";
char* argv[] = {nome, nullptr};

// A dictionary of three languages with the strip's entries: Italian with a
// Windows-1252 ellipsis (0x85), English, and a third language that lacks them.
std::string Dizionario() {
  auto lingua = [](const char* intestazione, const char* cerca, const char* stop, const char* connessa) {
    std::string s = std::string("###\r\n") + intestazione + "\r\n";
    for (int k = 0; k <= 56; ++k) {
      const char* voce = "_BLANK_";
      if (k == 0) voce = "Brimora";
      if (k == 48 && *cerca) voce = cerca;
      if (k == 50 && *stop) voce = stop;
      if (k == 56 && *connessa) voce = connessa;
      s += std::string(voce) + "\r\n";
    }
    return s;
  };
  return lingua("#Italiano&1&IT", "Ricerca centralina\x85", "FERMA", "Centralina connessa") +
         lingua("#English&1&EN", "Searching for the ECU", "HALT", "ECU connected") +
         lingua("#Deutsch&1&DE", "", "", "");
}

// A parent standing for the main window's client area, the strip in it.
struct Banco {
  CartellaTemporanea cartella;
  ContestoLingue lingue;
  StatoSessioneCondiviso stato;
  QWidget principale;
  FRM_GSKPortSearch* striscia = nullptr;

  explicit Banco(int lingua = 0) {
    lingue.Dizionario.PathDizionario(cartella.Scrivi("lng/dbm.diz", Dizionario()));
    lingue.Dizionario.PathAttualeLingua(cartella.Scrivi("lng/dbm.con", std::to_string(lingua) + "\r\n"));
    lingue.Dizionario.LoadDizionario();
    principale.resize(1400, 300);
    striscia = new FRM_GSKPortSearch(stato, lingue, &principale);
    principale.show();
  }

  std::string Messaggio() const { return striscia->LAB_MSG->text().toStdString(); }
};

}  // namespace

class FrmPortSearchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(FrmPortSearchTest, CreataNascostaConIControlliDiProgetto) {
  Banco b;
  FRM_GSKPortSearch& s = *b.striscia;
  EXPECT_TRUE(s.isHidden());
  EXPECT_FALSE(s.TMR->isActive());
  EXPECT_EQ(s.TMR->interval(), 100);
  EXPECT_EQ(s.geometry(), QRect(0, 0, 789, 117));  // 11835 x 1755 twips
  EXPECT_EQ(s.BUT_STOP->geometry(), QRect(16, 16, 169, 85));
  EXPECT_EQ(s.PRG[0]->geometry(), QRect(212, 68, 549, 18));
  EXPECT_EQ(s.LAB_MSG->geometry(), QRect(208, 28, 557, 29));
  EXPECT_EQ(s.BUT_STOP->font().pointSizeF(), 18.0);
  EXPECT_TRUE(s.BUT_STOP->font().bold());
  EXPECT_EQ(s.BUT_STOP->BackColor(), 0xE0E0E0u);
  EXPECT_EQ(s.LAB_MSG->font().pointSizeF(), 14.0);  // 14.25 as whole points
  EXPECT_TRUE(s.LAB_MSG->font().bold());
  EXPECT_EQ(s.PRG[0]->ColoreBarra(), 0x40C0u);
  EXPECT_EQ(s.PRG[0]->ColoreSfondo(), 0x80FFu);
  EXPECT_EQ(s.PRG[0]->Minimo(), 0);
  EXPECT_EQ(s.PRG[0]->Massimo(), 100);
  EXPECT_EQ(s.SHP_Evidenz.coloreBordo, 0x999999u);
  EXPECT_EQ(s.SHP_Contorno.coloreBordo, 0x999999u);
  EXPECT_EQ(Colori::ColoreBgr(s.palette().color(QPalette::Window)), 0xDDDDDDu);
  EXPECT_FLOAT_EQ(s.Zoom(), 1.0f);
  EXPECT_EQ(s.LarghezzaRicordata(), 11835);
  EXPECT_EQ(s.AltezzaRicordata(), 1755);
}

TEST_F(FrmPortSearchTest, StopAlzaSoloRichiestaStop) {
  Banco b;
  FRM_GSKPortSearch& s = *b.striscia;
  s.Mostra(true);
  s.AbilitaTimer(true);
  s.PRG[0]->ImpostaValore(37);
  b.stato.StatoSessioneAttuale = SESSIONE_RICERCA;
  b.stato.RichiestaConnessione = 0;
  b.stato.RichiestaUscita = 0;
  int pagine = 0;
  QObject::connect(&s, &FormPagina::SelezioneSchedaRichiesta, [&](int32_t) { ++pagine; });
  const QString messaggio = s.LAB_MSG->text();

  // A real press and release on the button, as the installer makes it.
  const QPointF centro = QRectF(s.BUT_STOP->rect()).center();
  QMouseEvent giu(QEvent::MouseButtonPress, centro, s.BUT_STOP->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
  QMouseEvent su(QEvent::MouseButtonRelease, centro, s.BUT_STOP->mapToGlobal(centro), Qt::LeftButton, Qt::NoButton,
                 Qt::NoModifier);
  QApplication::sendEvent(s.BUT_STOP, &giu);
  QApplication::sendEvent(s.BUT_STOP, &su);

  EXPECT_EQ(b.stato.RichiestaStop, 1);
  EXPECT_EQ(b.stato.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_EQ(b.stato.RichiestaConnessione, 0);
  EXPECT_EQ(b.stato.RichiestaUscita, 0);
  EXPECT_TRUE(s.TMR->isActive()) << "the connect stops the bar, not the button";
  EXPECT_TRUE(s.isVisible()) << "the connect hides the strip in its closing steps";
  EXPECT_EQ(s.PRG[0]->Valore(), 37);
  EXPECT_EQ(s.LAB_MSG->text(), messaggio);
  EXPECT_EQ(pagine, 0);

  // A second press while the flag is still up leaves it up.
  s.BUT_STOP->Clicca();
  EXPECT_EQ(b.stato.RichiestaStop, 1);
}

TEST_F(FrmPortSearchTest, IlTimerFaAvanzareLaBarraERicomincia) {
  Banco b;
  BarraProgresso& barra = *b.striscia->PRG[0];
  EXPECT_EQ(barra.Valore(), 0);
  for (int i = 0; i < 100; ++i) b.striscia->TMR_Timer();
  EXPECT_EQ(barra.Valore(), 100);
  b.striscia->TMR_Timer();
  EXPECT_EQ(barra.Valore(), 0) << "at the maximum the bar starts again from the minimum";
  b.striscia->TMR_Timer();
  EXPECT_EQ(barra.Valore(), 1);
  // The bar set to its maximum by the connect wraps at the next tick of a new search.
  b.striscia->BarraAlMassimo();
  b.striscia->TMR_Timer();
  EXPECT_EQ(barra.Valore(), 0);
}

TEST_F(FrmPortSearchTest, LaBarraCorreAncheSeIlTimerVieneRiabilitatoAOgniTentativo) {
  // The connect enables TMR at the start of every attempt, and a refused port
  // answers well inside 100 ms: re-enabling must not restart the timer's beat.
  Banco b;
  StrisciaRicercaPorte& striscia = *b.striscia;
  striscia.Mostra(true);
  striscia.AbilitaTimer(true);
  QElapsedTimer orologio;
  orologio.start();
  while (orologio.elapsed() < 700 && b.striscia->PRG[0]->Valore() < 2) {
    striscia.AbilitaTimer(true);
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(20);
  }
  EXPECT_GE(b.striscia->PRG[0]->Valore(), 1);
  striscia.AbilitaTimer(false);
  EXPECT_FALSE(b.striscia->TMR->isActive());
  const int fermo = b.striscia->PRG[0]->Valore();
  QThread::msleep(150);
  QApplication::processEvents();
  EXPECT_EQ(b.striscia->PRG[0]->Valore(), fermo);
}

TEST_F(FrmPortSearchTest, CaricaLinguaNelleLingue) {
  struct Caso {
    int lingua;
    const char* stop;
    const char* messaggio;
  };
  const Caso casi[] = {
      {0, "FERMA", "Ricerca centralina\xE2\x80\xA6"},  // 0x85 of Windows-1252 is the ellipsis
      {1, "HALT", "Searching for the ECU"},
      {2, "STOP", "...RICERCA PORTA IN CORSO..."},  // no texts: the design captions stay
  };
  for (const Caso& c : casi) {
    Banco b(c.lingua);
    EXPECT_EQ(b.striscia->BUT_STOP->Caption(), c.stop) << c.lingua;
    EXPECT_EQ(b.Messaggio(), c.messaggio) << c.lingua;
  }

  // A language switch while the program runs: the language bar reloads every form.
  Banco b(0);
  b.lingue.Font.Nome = "DejaVu Sans";
  b.lingue.Dizionario.IdLingua(1);
  b.striscia->ImpostaMessaggio("ultimo tentativo");
  b.striscia->CaricaLingua();
  EXPECT_EQ(b.striscia->BUT_STOP->Caption(), "HALT");
  EXPECT_EQ(b.Messaggio(), "Searching for the ECU");
  // The program font: the face changes, size and weight stay as designed.
  for (QWidget* w : {static_cast<QWidget*>(b.striscia->BUT_STOP), static_cast<QWidget*>(b.striscia->LAB_MSG)}) {
    EXPECT_EQ(w->font().family(), "DejaVu Sans") << w->objectName().toStdString();
    EXPECT_TRUE(w->font().bold());
  }
  EXPECT_EQ(b.striscia->BUT_STOP->font().pointSizeF(), 18.0);
  EXPECT_EQ(b.striscia->LAB_MSG->font().pointSizeF(), 14.0);
}

TEST_F(FrmPortSearchTest, LaConnessioneGuidaLaStriscia) {
  Banco b;
  FRM_GSKPortSearch& s = *b.striscia;
  StrisciaRicercaPorte& striscia = s;

  // Start of the search.
  striscia.Mostra(true);
  striscia.AbilitaTimer(true);
  EXPECT_TRUE(s.isVisible());
  EXPECT_TRUE(s.TMR->isActive());
  striscia.ImpostaMessaggio(b.lingue.Voce(48) + " - porta COM5");
  EXPECT_EQ(b.Messaggio(), "Ricerca centralina\xE2\x80\xA6 - porta COM5");

  // Connected: message 56, bar still and full, blinking five times.
  striscia.ImpostaMessaggio(b.lingue.Voce(56));
  striscia.AbilitaTimer(false);
  striscia.BarraAlMassimo();
  EXPECT_EQ(b.Messaggio(), "Centralina connessa");
  EXPECT_FALSE(s.TMR->isActive());
  EXPECT_EQ(s.PRG[0]->Valore(), 100);
  for (int i = 0; i < 10; ++i) {
    striscia.InvertiVisibilitaBarra();
    EXPECT_EQ(s.PRG[0]->isHidden(), i % 2 == 0) << i;
  }
  EXPECT_TRUE(s.PRG[0]->isVisible()) << "ends as visible as it began";

  // Closing steps.
  striscia.Mostra(false);
  EXPECT_TRUE(s.isHidden());

  // The blink flips the bar's own flag even while the strip is hidden.
  striscia.InvertiVisibilitaBarra();
  EXPECT_TRUE(s.PRG[0]->isHidden());
  striscia.InvertiVisibilitaBarra();
  EXPECT_FALSE(s.PRG[0]->isHidden());
  striscia.Mostra(true);
  EXPECT_TRUE(s.PRG[0]->isVisible());

  // The unload stops the bar.
  striscia.AbilitaTimer(true);
  s.Form_Unload();
  EXPECT_FALSE(s.TMR->isActive());
}

TEST_F(FrmPortSearchTest, RidimensionamentoProporzionaleESicuroANulla) {
  Banco b;
  FRM_GSKPortSearch& s = *b.striscia;
  s.Mostra(true);

  // Twice the design size: places and fonts double.
  s.resize(1578, 234);
  EXPECT_FLOAT_EQ(s.Zoom(), 2.0f);
  EXPECT_EQ(s.LarghezzaRicordata(), 23670);
  EXPECT_EQ(s.AltezzaRicordata(), 3510);
  EXPECT_EQ(s.BUT_STOP->geometry(), QRect(32, 32, 338, 170));
  EXPECT_EQ(s.PRG[0]->geometry(), QRect(424, 136, 1098, 36));
  EXPECT_EQ(s.BUT_STOP->font().pointSizeF(), 36.0);
  EXPECT_EQ(s.LAB_MSG->font().pointSizeF(), 28.0);  // 28.5, halves to even

  // Squeezed to nothing in either direction: nothing moves, nothing is recorded.
  const QRect pulsante = s.BUT_STOP->geometry();
  for (QSize zero : {QSize(0, 0), QSize(600, 0), QSize(0, 100)}) {
    s.resize(zero);
    EXPECT_EQ(s.BUT_STOP->geometry(), pulsante) << zero.width() << "x" << zero.height();
    EXPECT_EQ(s.LarghezzaRicordata(), 23670);
    EXPECT_FLOAT_EQ(s.Zoom(), 2.0f);
  }

  // Back to the design size: the zoom is taken against the last real size.
  s.resize(789, 117);
  EXPECT_FLOAT_EQ(s.Zoom(), 0.5f);
  EXPECT_EQ(s.BUT_STOP->geometry(), QRect(16, 16, 169, 85));
  EXPECT_EQ(s.BUT_STOP->font().pointSizeF(), 18.0);

  // The main window's place at W = 15000 twips: W - 345 wide, 1650 high. Width and
  // height scale on their own; the controls keep their order and stay inside.
  s.resize(977, 110);
  EXPECT_NEAR(s.Zoom(), 14655.0 / 11835.0, 1e-6);
  const QRect barra = s.PRG[0]->geometry();
  EXPECT_EQ(barra.left(), 263);   // 3180 x 14655 / 11835 = 3937.7 twips
  EXPECT_EQ(barra.top(), 64);     // 1020 x 1650 / 1755 twips
  EXPECT_LT(barra.right(), s.width());
  EXPECT_LT(s.BUT_STOP->geometry().right(), s.LAB_MSG->geometry().left());
  EXPECT_LT(s.LAB_MSG->geometry().bottom(), barra.top());
}

TEST_F(FrmPortSearchTest, ImmagineNelPostoDellaFinestra) {
  Banco b;
  FRM_GSKPortSearch& s = *b.striscia;
  // At W = 19200 twips (1280 pixels): W - 345 x 1650 twips.
  b.principale.resize(1300, 200);
  Twips::Posiziona(s, 0, 0, 18855, 1650);
  s.Mostra(true);
  s.ImpostaMessaggio(b.lingue.Voce(48) + " - porta COM3");
  for (int i = 0; i < 40; ++i) s.TMR_Timer();
  QImage img(s.size(), QImage::Format_ARGB32);
  img.fill(Qt::white);
  s.render(&img);

  const QRect barra = s.PRG[0]->geometry();
  const int yBarra = barra.center().y();
  EXPECT_EQ(img.pixelColor(barra.left() + barra.width() / 10, yBarra), Colori::ColoreQt(0x40C0)) << "bar run";
  EXPECT_EQ(img.pixelColor(barra.left() + barra.width() * 7 / 10, yBarra), Colori::ColoreQt(0x80FF)) << "bar rest";
  // The panel between its border and the message, and the strip's own background.
  const int xPannello = Twips::InPixel(static_cast<int>(3060 * 18855.0 / 11835));
  const int yPannello = Twips::InPixel(static_cast<int>(700 * 1650.0 / 1755));
  EXPECT_EQ(img.pixelColor(xPannello, yPannello), Colori::ColoreQt(0xC0E0FF));
  EXPECT_EQ(img.pixelColor(8, s.height() / 2), Colori::ColoreQt(0xDDDDDD));
  EXPECT_EQ(img.pixelColor(0, s.height() / 2), Colori::ColoreQt(0x999999)) << "outline";

  const QString cartella = QStringLiteral(GSK_TEST_OUTPUT_DIR "/main_shell");
  QDir().mkpath(cartella);
  EXPECT_TRUE(img.save(cartella + "/FRM_GSKPortSearch.png"));
}
