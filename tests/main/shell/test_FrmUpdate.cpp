/*
 * Checks the small update notice: how it looks when built, how a command request starts its timer,
 * and how it blinks and then hides. The tests link a notice to a pending-command object, make
 * requests there, and call the timer handler directly, since no event loop runs to deliver ticks.
 * The notice reads the command slot from that shared object, so clearing the slot is how a test
 * ends a command.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "common/ui/Colori.h"
#include "main/shell/FrmUpdate.h"

namespace {
// QApplication keeps references to argc and argv, so they must live as long as it does.
int argc = 1;
char nome[] = "test_main_shell_update";
char* argv[] = {nome, nullptr};
}  // namespace

class FrmUpdateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Qt allows one application object per process, and widgets need it first.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(FrmUpdateTest, AspettoEAvvioDaRichiediComando) {
  QWidget principale;
  principale.resize(800, 600);
  ComandiPendenti comandi;
  int fontApplicati = 0;
  {
    FrmUpdate avviso(&principale, comandi);
    avviso.ApplicaFontForm = [&](QWidget&) { ++fontApplicati; };
    principale.show();
    EXPECT_EQ(avviso.geometry(), QRect(0, 0, 238, 47));  // 3570 x 705 twips at the top left
    EXPECT_FALSE(avviso.isVisible());
    EXPECT_FALSE(avviso.Label1->isVisible());
    EXPECT_EQ(avviso.Label1->text(), "UPDATE");
    EXPECT_EQ(avviso.Label1->font().family(), "Comic Sans MS");
    EXPECT_TRUE(avviso.Label1->font().bold());
    EXPECT_EQ(Colori::ColoreBgr(avviso.palette().color(QPalette::Window)), 0x00AA8577u);
    EXPECT_EQ(Colori::ColoreBgr(avviso.Label1->palette().color(QPalette::Window)), 0x00FAF5E7u);
    EXPECT_EQ(avviso.Timer1->interval(), 30);
    EXPECT_FALSE(avviso.Timer1->isActive());

    EXPECT_TRUE(comandi.RichiediComando(CP_SCRIVI_BLOCCO3, false));
    EXPECT_FALSE(avviso.Timer1->isActive()) << "no notice without the flag";
    // Nothing executes commands here, so the slot is freed by hand before the second request.
    comandi.SlotComandoPendente = 0;
    EXPECT_TRUE(comandi.RichiediComando(CP_SCRIVI_BLOCCO3, true));
    EXPECT_TRUE(avviso.Timer1->isActive());

    EXPECT_EQ(avviso.Label1->geometry(), QRect(0, 0, 238, 47)) << "the label fills the window";
    avviso.resize(300, 60);
    avviso.Timer1_Timer();  // shown: the resize reaches it
    EXPECT_TRUE(avviso.isVisible());
    EXPECT_EQ(avviso.Label1->geometry(), QRect(0, 0, 300, 60));
    EXPECT_GT(fontApplicati, 0);
  }
  EXPECT_FALSE(comandi.AvviaAvvisoAggiornamento) << "unhooked with the window";
}

TEST_F(FrmUpdateTest, LampeggiaENascondeDopo250ms) {
  QWidget principale;
  ComandiPendenti comandi;
  FrmUpdate avviso(&principale, comandi);
  double ora = 1e6;
  // Time in microseconds, moved only by the test.
  avviso.Orologio = [&] { return ora; };
  principale.show();
  ASSERT_TRUE(comandi.RichiediComando(CP_SCRIVI_MAPPA, true));

  bool primaFase = false;
  for (int i = 0; i < 3; ++i) {
    ora += 30000;
    avviso.Timer1_Timer();
    EXPECT_TRUE(avviso.isVisible());
    EXPECT_TRUE(avviso.Label1->isVisible());
    if (i == 0) {
      // Only a change between ticks is checked, not which phase comes first.
      primaFase = avviso.Label1->autoFillBackground();
    } else if (i == 1) {
      EXPECT_NE(avviso.Label1->autoFillBackground(), primaFase) << "blinks";
    }
  }
  comandi.SlotComandoPendente = 0;  // the executor ends
  // Last pending tick at 1,090,000; this one, 240 ms later, is still inside the 250 ms, the next,
  // at 260 ms, is past it.
  ora += 240000;
  avviso.Timer1_Timer();
  EXPECT_TRUE(avviso.isVisible());
  ora += 20000;
  avviso.Timer1_Timer();
  EXPECT_FALSE(avviso.isVisible());
  EXPECT_FALSE(avviso.Timer1->isActive());
}
