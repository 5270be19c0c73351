// The installer's input held back by the program's pump (Pompa::TrattieniIngresso), as
// the window system brings it: not served inside a hold's waits, served once and right
// after it with nothing else to wake the event loop, without a core spun meanwhile;
// the hold's own windows and marked controls served at once, the calls and marked
// timers that wait for the hold's end served after the input held before them; a wait
// that a hold came and went in serves what it kept, with the events' own times.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <string>
#include <utility>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "tests/support/IngressoSistema.h"
#include "tests/support/TempoCpu.h"

namespace {

int argc = 1;
char nome[] = "test_common_ui_trattenuta";
char* argv[] = {nome, nullptr};

class TrattenutaIngresso : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override { Pompa::Imposta(&pompa); }
  void TearDown() override { Pompa::Imposta(nullptr); }

  // A window on screen with a button; its clicks counted in `clic` under `nome`.
  QPushButton* Pulsante(QWidget& finestra, const char* testo, int x) {
    auto* b = new QPushButton(testo, &finestra);
    b->setGeometry(x, 10, 80, 30);
    QObject::connect(b, &QPushButton::clicked, [this, testo] { clic.push_back(testo); });
    return b;
  }
  static void Mostra(QWidget& finestra) {
    finestra.resize(300, 60);
    finestra.show();
    for (int i = 0; i < 200 && !(finestra.windowHandle() && finestra.windowHandle()->isExposed()); ++i)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
  }

  PompaMessaggiQt pompa;
  std::vector<std::string> clic;
};

}  // namespace

TEST_F(TrattenutaIngresso, UnClicDuranteLaTrattenutaEServitoSubitoDopo) {
  QWidget finestra;
  QPushButton* b = Pulsante(finestra, "b", 10);
  Mostra(finestra);
  {
    Pompa::TrattieniIngresso trattenuta;
    EXPECT_TRUE(Pompa::IngressoTrattenuto());
    IngressoSistema::Clic(*b);
    const double cpu = TempoCpuThread();
    ModLingue::AttendiMicrosecondi(300000);
    EXPECT_TRUE(clic.empty()) << "served inside the hold";
    EXPECT_LT(TempoCpuThread() - cpu, 0.1) << "a core spun over the click held back";
  }
  EXPECT_FALSE(Pompa::IngressoTrattenuto());
  // The event loop asleep with nothing else to come: the click wakes it at once.
  QEventLoop ciclo;
  QObject::connect(b, &QPushButton::clicked, &ciclo, &QEventLoop::quit);
  QTimer::singleShot(2000, &ciclo, &QEventLoop::quit);
  const int64_t t0 = Piattaforma::MicrosecondiMonotoni();
  ciclo.exec();
  EXPECT_LT(Piattaforma::MicrosecondiMonotoni() - t0, 200000);
  for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(clic, std::vector<std::string>{"b"});
}

TEST_F(TrattenutaIngresso, LeFinestreEIControlliDellaTrattenutaSonoServitiSubito) {
  QWidget principale;
  QPushButton* altro = Pulsante(principale, "altro", 110);
  QPushButton* stop = Pulsante(principale, "stop", 210);
  PompaMessaggiQt::ServitoInTrattenuta(*stop);
  Mostra(principale);
  std::vector<std::string> dopo;
  QTimer timer;
  timer.setInterval(20);
  PompaMessaggiQt::ScattaFuoriTrattenuta(timer);
  QObject::connect(&timer, &QTimer::timeout, [&] { dopo.push_back("timer"); });
  QObject::connect(altro, &QPushButton::clicked, [&] { dopo.push_back("altro"); });
  {
    Pompa::TrattieniIngresso trattenuta;
    // A box the hold itself opens.
    QWidget scatola;
    QPushButton* ok = Pulsante(scatola, "ok", 10);
    Mostra(scatola);
    timer.start();
    for (QPushButton* b : {altro, stop, ok}) IngressoSistema::Clic(*b);
    ModLingue::AttendiMicrosecondi(150000);
    Pompa::AFineTrattenuta([&] { dopo.push_back("chiamata"); });
    ModLingue::AttendiMicrosecondi(100000);
    EXPECT_EQ(clic, (std::vector<std::string>{"stop", "ok"}));
    EXPECT_TRUE(dopo.empty());
  }
  for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
  timer.stop();
  // The click held back, the timer's one tick of the hold, the call made after them.
  ASSERT_GE(dopo.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(dopo.begin(), dopo.begin() + 3),
            (std::vector<std::string>{"altro", "timer", "chiamata"}));
  EXPECT_EQ(clic, (std::vector<std::string>{"stop", "ok", "altro"}));
}

// Between the steps of a long run, what came during a step is served there and then,
// in its order, before the run goes on; inside a hold nothing is.
TEST_F(TrattenutaIngresso, TraDuePassiIlTrattenutoEServitoSubito) {
  QWidget finestra;
  QPushButton* a = Pulsante(finestra, "a", 10);
  QPushButton* b = Pulsante(finestra, "b", 110);
  Mostra(finestra);
  {
    Pompa::TrattieniIngresso passo;
    for (QPushButton* p : {a, b, a}) IngressoSistema::Clic(*p);
    ModLingue::AttendiMicrosecondi(100000);
    Pompa::AFineTrattenuta([this] { clic.push_back("chiamata"); });
    Pompa::ServiInAttesa();
    EXPECT_TRUE(clic.empty()) << "served inside the hold";
  }
  Pompa::ServiInAttesa();
  EXPECT_EQ(clic, (std::vector<std::string>{"a", "b", "a", "chiamata"}));
}

namespace {

// A control that keeps the keys it gets with the times they carry.
class Tasti final : public QWidget {
 public:
  Tasti() { setFocusPolicy(Qt::StrongFocus); }
  std::vector<std::pair<QEvent::Type, uint64_t>> Ricevuti;

 protected:
  void keyPressEvent(QKeyEvent* e) override { Ricevuti.emplace_back(e->type(), e->timestamp()); }
  void keyReleaseEvent(QKeyEvent* e) override { Ricevuti.emplace_back(e->type(), e->timestamp()); }
};

}  // namespace

TEST_F(TrattenutaIngresso, UnAttesaInCuiUnaTrattenutaVieneEVaServeCioCheTenneConISuoiTempi) {
  QWidget finestra;
  auto* tasti = new Tasti;
  tasti->setParent(&finestra);
  tasti->setGeometry(0, 0, 100, 40);
  Mostra(finestra);
  finestra.activateWindow();
  tasti->setFocus();
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 5);
  // Inside a wait of 100 ms, from its 10th ms, an exchange holds the input for 250 ms;
  // a key is pressed and let go 40 ms later meanwhile.
  QTimer::singleShot(10, [] {
    Pompa::TrattieniIngresso trattenuta;
    IngressoSistema::Premi(Qt::Key_A);
    QTimer::singleShot(40, [] { IngressoSistema::Rilascia(Qt::Key_A); });
    ModLingue::AttendiMicrosecondi(250000);
  });
  ModLingue::AttendiMicrosecondi(100000);
  // The wait that the hold came and went in has served both, as the installer made them.
  ASSERT_EQ(tasti->Ricevuti.size(), 2u);
  EXPECT_EQ(tasti->Ricevuti[0].first, QEvent::KeyPress);
  EXPECT_EQ(tasti->Ricevuti[1].first, QEvent::KeyRelease);
  const uint64_t tenuto = tasti->Ricevuti[1].second - tasti->Ricevuti[0].second;
  EXPECT_GE(tenuto, 35u);
  EXPECT_LT(tenuto, 200u);
}
