// The splash: its fade once the main window has loaded, and its close on a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <vector>

#include "common/ui/Twips.h"
#include "main/startup/FrmPrima.h"

namespace {
// Kept at namespace scope because QApplication refers to argc and argv for as long as it lives.
int argc = 1;
char nome[] = "test_main_startup_prima";
char* argv[] = {nome, nullptr};

const DatiMarchio MARCHIO_A{"Brimora", {}, EmblemaMarchio::Normale};
const DatiMarchio MARCHIO_B{"TessaroNew", {}, EmblemaMarchio::Tessaro};
const ModGlobFunct::RecVersioneWindows VERSIONE{-1, "Linux", "6.1", "", "0"};

// Lets the deferred delete of a closed splash happen.
void Consegna() {
  // Sent explicitly because processEvents alone does not deliver deferred deletes when no event
  // loop is running.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}
}  // namespace

class FrmPrimaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(FrmPrimaTest, AlCaricamento) {
  // A QPointer turns null when its object is destroyed, which is how these tests see that the
  // splash has deleted itself.
  QPointer<FrmPrima> f = new FrmPrima(MARCHIO_A, VERSIONE);
  EXPECT_FALSE(f->CLOSEMELOGO);
  EXPECT_FALSE(f->FADEME);
  EXPECT_EQ(f->Livello(), 225);
  EXPECT_EQ(f->size(), Twips::Rettangolo(0, 0, 5745, 2370).size());
  EXPECT_EQ(f->Image1->size(), f->size());
  EXPECT_TRUE(f->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(f->Timer1.isActive());
  EXPECT_EQ(f->Timer1.interval(), 10);
  EXPECT_FALSE(f->TrasparenzaDisponibile());  // the offscreen platform has no translucency
  EXPECT_EQ(f->IconaMarchio().cacheKey(), f->piciconormale.cacheKey());
  FrmPrima b(MARCHIO_B, VERSIONE);
  EXPECT_EQ(b.IconaMarchio().cacheKey(), b.picicotessaro.cacheKey());
  // Nothing closed this one, so it has to be deleted by hand.
  delete f.data();
}

TEST_F(FrmPrimaTest, LaDissolvenzaScendeDiVenticinqueEChiudeDueTickDopo) {
  QPointer<FrmPrima> f = new FrmPrima(MARCHIO_A, VERSIONE);
  f->Timer1.stop();  // ticks driven by hand
  // Forces the fading path; without it the first tick after FADEME would go straight to closing.
  f->ImpostaTrasparenza(true);
  f->show();
  ModMain::ImpostaTopmostForm(*f, true, VERSIONE);
  ASSERT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  f->Timer1_Timer();  // nothing happens before FADEME
  EXPECT_EQ(f->Livello(), 225);

  f->FADEME = true;
  std::vector<int> livelli;
  while (f && !f->CLOSEMELOGO) {
    f->Timer1_Timer();
    livelli.push_back(f->Livello());
    // The first fading tick takes it out of always-on-top.
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  }
  // From 225, eight ticks take off 25 each and reach 25. The ninth leaves the level there and sets
  // CLOSEMELOGO, which ends the loop.
  EXPECT_EQ(livelli, (std::vector<int>{200, 175, 150, 125, 100, 75, 50, 25, 25}));
  EXPECT_NEAR(f->windowOpacity(), 25 / 255.0, 0.01);
  EXPECT_TRUE(f->isVisible());
  f->Timer1_Timer();  // the tick after CLOSEMELOGO unloads it
  EXPECT_FALSE(f->isVisible());
  // The window is hidden by now, but the object lives until its deferred delete is delivered.
  Consegna();
  EXPECT_TRUE(f.isNull());
}

TEST_F(FrmPrimaTest, SenzaTrasparenzaChiudeSubito) {
  QPointer<FrmPrima> f = new FrmPrima(MARCHIO_A, VERSIONE);
  f->Timer1.stop();
  f->show();
  f->FADEME = true;
  f->Timer1_Timer();
  EXPECT_TRUE(f->CLOSEMELOGO);
  // Closing takes two ticks here too: the first sets CLOSEMELOGO, this one unloads.
  f->Timer1_Timer();
  Consegna();
  EXPECT_TRUE(f.isNull());
}

TEST_F(FrmPrimaTest, UnClicLoChiudeSubito) {
  QPointer<FrmPrima> f = new FrmPrima(MARCHIO_A, VERSIONE);
  f->show();
  f->Image1_Click();
  // The click stops the timer, so the close cannot depend on a further tick.
  EXPECT_FALSE(f->Timer1.isActive());
  EXPECT_TRUE(f->CLOSEMELOGO);
  Consegna();
  EXPECT_TRUE(f.isNull());
}
