// The launcher's progress bar control: writes that change nothing do nothing, the
// stored design, orientation, border styles, recreating the bar window, StepIt and
// the colours.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <string>
#include <vector>

#include "launcher/ProgressBar.h"

namespace {

QApplication& App() {
  static int argc = 1;
  static char nome[] = "test";
  static char* argv[] = {nome, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct Cambi {
  std::vector<std::string> Nomi;
  explicit Cambi(ProgressBar& b) {
    QObject::connect(&b, &ProgressBar::ProprietaCambiata, [this](const char* n) { Nomi.push_back(n); });
  }
};

}  // namespace

TEST(ProgressBar, ControlloNuovoEDisegnoDelLauncher) {
  App();
  ProgressBar nuova;
  EXPECT_EQ(nuova.Min(), 1);
  EXPECT_EQ(nuova.Max(), 100);
  EXPECT_EQ(nuova.Step(), 1);
  EXPECT_EQ(nuova.ForeColor(), ProgressBar::COLORE_EVIDENZIATO);
  EXPECT_EQ(nuova.hwnd(), nullptr);

  ProgressBar b;
  b.ReadProperties(ProgressBar::DisegnoLauncher());
  ASSERT_NE(b.hwnd(), nullptr);
  EXPECT_EQ(b.Min(), 0);
  EXPECT_EQ(b.Max(), 20);
  EXPECT_EQ(b.Step(), 1);
  EXPECT_FALSE(b.Smooth());
  EXPECT_EQ(b.Orientation(), 0);
  EXPECT_EQ(b.BorderStyle(), 2);
  EXPECT_TRUE(b.BordoIncassato());
  EXPECT_FALSE(b.BordoSottile());
  EXPECT_EQ(b.hwnd()->minimum(), 0);
  EXPECT_EQ(b.hwnd()->maximum(), 20);
  // A stored design without "Min" loads 0, without "BorderStyle" the thin edge.
  ProgressBar c;
  c.ReadProperties({});
  EXPECT_EQ(c.Min(), 0);
  EXPECT_EQ(c.BorderStyle(), 1);
  EXPECT_TRUE(c.BordoSottile());
  EXPECT_FALSE(c.BordoIncassato());
}

TEST(ProgressBar, ScritturaSenzaCambiamentoNonFaNulla) {
  App();
  ProgressBar b;
  b.ReadProperties(ProgressBar::DisegnoLauncher());
  Cambi cambi(b);
  const int prima = b.MessaggiInviati();
  QProgressBar* finestra = b.hwnd();
  b.Position(0);
  b.Max(20);
  b.Min(0);
  b.ForeColor(0x00FF80);
  b.BackColor(0);
  b.Smooth(false);
  b.Orientation(0);
  b.BorderStyle(2);
  b.Step(1);
  EXPECT_EQ(b.MessaggiInviati(), prima);
  EXPECT_TRUE(cambi.Nomi.empty());
  EXPECT_EQ(b.hwnd(), finestra);
  b.Position(7);
  EXPECT_EQ(b.hwnd()->value(), 7);
  EXPECT_EQ(cambi.Nomi, std::vector<std::string>{"Position"});
  EXPECT_GT(b.MessaggiInviati(), prima);
}

TEST(ProgressBar, SmoothEOrientamentoRicreanoLaBarra) {
  App();
  ProgressBar b;
  b.ReadProperties(ProgressBar::DisegnoLauncher());
  b.BorderStyle(1);
  b.Position(12);
  b.ForeColor(0x0000FF);
  QPointer<QProgressBar> vecchia = b.hwnd();
  b.Smooth(true);
  ASSERT_NE(b.hwnd(), nullptr);
  EXPECT_TRUE(vecchia.isNull());  // a new bar window replaced the old one
  EXPECT_EQ(b.hwnd()->minimum(), 0);
  EXPECT_EQ(b.hwnd()->maximum(), 20);
  EXPECT_EQ(b.hwnd()->value(), 12);
  EXPECT_TRUE(b.BordoSottile());
  EXPECT_EQ(b.ForeColor(), 0x0000FFu);
  EXPECT_EQ(b.hwnd()->orientation(), Qt::Horizontal);
  b.Orientation(1);
  EXPECT_EQ(b.hwnd()->orientation(), Qt::Vertical);
  b.Orientation(2);  // anything but 1 is horizontal
  EXPECT_EQ(b.hwnd()->orientation(), Qt::Horizontal);
  b.BorderStyle(3);  // as 0: no border at all
  EXPECT_FALSE(b.BordoSottile());
  EXPECT_FALSE(b.BordoIncassato());
}

TEST(ProgressBar, StepItEColori) {
  App();
  ProgressBar b;
  b.SimulaErroreCreazione(true);
  b.ReadProperties(ProgressBar::DisegnoLauncher());
  EXPECT_EQ(b.hwnd(), nullptr);
  b.Step(8);
  b.Position(16);
  b.StepIt();
  EXPECT_EQ(b.Position(), 24);  // past Max without a bar window: no wrap
  EXPECT_EQ(b.MessaggiInviati(), 0);
  EXPECT_TRUE(b.BordoIncassato());  // the border still reaches the control itself

  ProgressBar c;
  c.ReadProperties(ProgressBar::DisegnoLauncher());
  c.Step(8);
  c.Position(16);
  c.StepIt();
  EXPECT_EQ(c.hwnd()->value(), 3);  // the bar window starts over past its end
  EXPECT_EQ(c.Position(), 3);

  EXPECT_EQ(ProgressBar::TranslateColour(0x123456), 0x123456u);
  EXPECT_EQ(ProgressBar::TranslateColour(0x80000063), ProgressBar::CLR_DEFAULT);  // no such system colour
  EXPECT_EQ(ProgressBar::TranslateColour(0x02123456), ProgressBar::CLR_DEFAULT);
  EXPECT_NE(ProgressBar::TranslateColour(ProgressBar::COLORE_PULSANTE), ProgressBar::CLR_DEFAULT);
}
