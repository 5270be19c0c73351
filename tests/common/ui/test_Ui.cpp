#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <functional>
#include <memory>
#include <thread>

#include "common/ModGlobFunct.h"
#include "common/ui/ModGlobFunctUi.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"

namespace {
int argc = 1;
char nome[] = "test_common_ui";
char* argv[] = {nome, nullptr};
}  // namespace

class Ui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(Ui, CentraForm) {
  QWidget contenitore;
  contenitore.resize(800, 600);
  QWidget form(&contenitore);
  form.resize(200, 100);
  ModGlobFunct::CentraForm(form, contenitore);
  EXPECT_EQ(form.pos(), QPoint(300, 250 - 30));  // 450 twips above the centre
  form.resize(900, 700);
  ModGlobFunct::CentraForm(form, contenitore);
  EXPECT_EQ(form.pos(), QPoint(0, 0));
}

TEST_F(Ui, RiempiComboDaElenco) {
  ModGlobFunct::ImpostaSeparatoreDecimale(",");
  QComboBox c;
  c.addItem("old");
  ModGlobFunct::RiempiComboDaElenco("Benzina|Gas|\xC8|15", c, 10);
  ASSERT_EQ(c.count(), 4);
  EXPECT_EQ(c.itemText(2), QString::fromUtf8("\xC3\x88"));  // byte 0xC8 of the code page
  EXPECT_EQ(c.itemText(3), "1,5");
  ModGlobFunct::RiempiComboDaElenco("", c, 0);
  EXPECT_EQ(c.count(), 0);
}

TEST_F(Ui, TwipsInPixel) {
  EXPECT_EQ(Twips::InPixel(15), 1);
  EXPECT_EQ(Twips::InPixel(450), 30);
  EXPECT_EQ(Twips::InPixel(7), 0);
  EXPECT_EQ(Twips::InPixel(8), 1);
  EXPECT_EQ(Twips::InPixel(-450), -30);
  EXPECT_EQ(Twips::Rettangolo(150, 300, 1500, 450), QRect(10, 20, 100, 30));
}

TEST_F(Ui, LaAttesaFaGirareITimer) {
  PompaMessaggiQt pompa;
  Pompa::Imposta(&pompa);
  int scatti = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++scatti; });
  timer.start(10);
  double t0 = ModGlobFunct::LeggiTempoMicrosecondi();
  ModLingue::AttendiMicrosecondi(105000);
  double trascorso = ModGlobFunct::LeggiTempoMicrosecondi() - t0;
  Pompa::Imposta(nullptr);
  EXPECT_GE(trascorso, 105000);
  EXPECT_LT(trascorso, 150000);
  EXPECT_GE(scatti, 5);
}

// The wait for a descriptor runs the event loop and ends as soon as the descriptor
// has bytes, not at the end of its time; without bytes it lasts its time.
TEST_F(Ui, LaAttesaDiUnDescrittoreFiniseConIByte) {
  PompaMessaggiQt pompa;
  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);
  int scatti = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++scatti; });
  timer.start(5);
  std::thread scrittore([&] {
    usleep(40000);
    EXPECT_EQ(write(tubo[1], "x", 1), 1);
  });
  double t0 = ModGlobFunct::LeggiTempoMicrosecondi();
  pompa.ElaboraMessaggiFinoAIngresso(2000000, tubo[0]);
  double trascorso = ModGlobFunct::LeggiTempoMicrosecondi() - t0;
  scrittore.join();
  EXPECT_GE(trascorso, 30000);
  EXPECT_LT(trascorso, 1000000) << "woken by the byte";
  EXPECT_GE(scatti, 2) << "timers served meanwhile";
  char b = 0;
  ASSERT_EQ(read(tubo[0], &b, 1), 1);
  t0 = ModGlobFunct::LeggiTempoMicrosecondi();
  pompa.ElaboraMessaggiFinoAIngresso(30000, tubo[0]);
  EXPECT_GE(ModGlobFunct::LeggiTempoMicrosecondi() - t0, 29000);
  close(tubo[0]);
  close(tubo[1]);
}

// The wait a caller keeps for a descriptor: used again and again, it serves the
// event loop and ends as soon as bytes come or the other end closes, also when a
// timer tick inside it runs a wait of its own; without either it lasts its time.
TEST_F(Ui, LaAttesaTenutaDiUnDescrittore) {
  PompaMessaggiQt pompa;
  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);
  std::unique_ptr<AttesaIngresso> attesa = pompa.CreaAttesaIngresso(tubo[0]);
  int scatti = 0, annidate = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    ++scatti;
    // A tick that waits in its turn (as a transfer inside a tick does).
    if (scatti % 3 == 0) {
      ++annidate;
      pompa.ElaboraMessaggi(4000);
    }
  });
  timer.start(5);
  auto durata = [&](const std::function<void()>& altroLato, int64_t massimoUs) {
    std::thread t([&] {
      usleep(30000);
      altroLato();
    });
    const double t0 = ModGlobFunct::LeggiTempoMicrosecondi();
    attesa->Attendi(massimoUs);
    const double d = ModGlobFunct::LeggiTempoMicrosecondi() - t0;
    t.join();
    return d;
  };
  for (int i = 0; i < 3; ++i) {
    const double d = durata([&] { EXPECT_EQ(write(tubo[1], "x", 1), 1); }, 3000000);
    EXPECT_GE(d, 20000) << i;
    EXPECT_LT(d, 1000000) << i << ": woken by the byte";
    char b = 0;
    ASSERT_EQ(read(tubo[0], &b, 1), 1);
  }
  EXPECT_GE(scatti, 6) << "timers served meanwhile";
  EXPECT_GE(annidate, 1);
  const double t0 = ModGlobFunct::LeggiTempoMicrosecondi();
  attesa->Attendi(30000);
  EXPECT_GE(ModGlobFunct::LeggiTempoMicrosecondi() - t0, 29000) << "nothing came: the whole time";
  // The other end closes: the wait ends then, and at once from then on.
  EXPECT_LT(durata([&] { close(tubo[1]); }, 3000000), 1000000);
  const double t1 = ModGlobFunct::LeggiTempoMicrosecondi();
  attesa->Attendi(3000000);
  EXPECT_LT(ModGlobFunct::LeggiTempoMicrosecondi() - t1, 100000);
  attesa.reset();
  close(tubo[0]);
}

TEST_F(Ui, TestoQtAndataERitorno) {
  std::string byte = "Perch\xE9 \x80";
  QString q = TestoQt::DaByte(byte);
  EXPECT_EQ(q, QString::fromUtf8("Perch\xC3\xA9 \xE2\x82\xAC"));
  EXPECT_EQ(TestoQt::AByte(q), byte);
}
