#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>
#include <QWidget>

#include "common/ui/ServiziFinestre.h"

namespace {
int argc = 1;
char nome[] = "test_common_ui_finestre";
char* argv[] = {nome, nullptr};
}  // namespace

class ServiziFinestre : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(ServiziFinestre, SempreInPrimoPiano) {
  QWidget w;
  w.setGeometry(100, 120, 300, 200);
  w.show();
  EXPECT_NE(ModMain::ImpostaTopmostFinestra(&w, true), 0);
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.size(), QSize(300, 200));
  EXPECT_EQ(ModMain::ImpostaTopmostFinestra(&w, false), 0);
  EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w.isVisible());

  // A hidden window stays hidden; a child widget and no window are left alone.
  QWidget nascosta;
  EXPECT_NE(ModMain::ImpostaTopmostFinestra(&nascosta, true), 0);
  EXPECT_FALSE(nascosta.isVisible());
  QWidget figlio(&w);
  EXPECT_EQ(ModMain::ImpostaTopmostFinestra(&figlio, true), 0);
  EXPECT_FALSE(figlio.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(ModMain::ImpostaTopmostFinestra(nullptr, true), 0);
}

TEST_F(ServiziFinestre, ColoriDellaBarra) {
  QProgressBar barra;
  const QColor predefinita = barra.palette().color(QPalette::Highlight);
  ModGsk::ImpostaColoreBarra(&barra, 0x0000FF00);  // &HBBGGRR: green
  ModGsk::ImpostaColoreSfondoBarra(&barra, 0x00FF0000);  // blue
  EXPECT_EQ(barra.palette().color(QPalette::Highlight), QColor(0, 255, 0));
  EXPECT_EQ(barra.palette().color(QPalette::Base), QColor(0, 0, 255));
  EXPECT_EQ(barra.palette().color(QPalette::Window), QColor(0, 0, 255));
  ModGsk::ImpostaColoreBarra(&barra, 0xFF000000u);  // back to the default
  EXPECT_EQ(barra.palette().color(QPalette::Highlight), predefinita);
  ModGsk::ImpostaColoreBarra(nullptr, 0);
}
