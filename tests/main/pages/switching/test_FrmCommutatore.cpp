// The on-screen fuel switch: LEDs from the switch-LED word, the blink phase, what a
// press posts, the focus hand-back to the small map, the picture and the halo.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>

#include "common/ElementiBlocchi/Servizio.h"
#include "common/ui/Colori.h"
#include "common/ui/Twips.h"
#include "main/pages/switching/FrmCommutatore.h"
#include "main/pages/switching/LogicaCommutatore.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

namespace {

using namespace LogicaCommutatore;
constexpr uint32_t V = VERDE, R = ROSSO, A = ARANCIO, N = NERO;

struct Commutatore : ::testing::Test {
  Commutatore() : f(*banco.finestra, banco.finestra->AreaClient()) {
    f.Orologio = [this] { return ora; };
  }
  void Led(int32_t parola, int32_t flag) {
    ASSERT_TRUE(banco.c->Modello.ImpostaValore(BLOCCO_TEMPO_REALE, ELEMENTO_STATO_LED_SW, parola));
    ASSERT_TRUE(banco.c->Modello.ImpostaValore(BLOCCO_TEMPO_REALE, ELEMENTO_FLAG01_0, flag));
  }
  std::array<uint32_t, NUMERO_LED> Riempimenti() const {
    std::array<uint32_t, NUMERO_LED> r{};
    for (size_t i = 0; i < r.size(); ++i) {
      r[i] = f.ShpLevAct[i].coloreRiempimento;
      EXPECT_EQ(f.ShpLevAct[i].coloreBordo, r[i]) << "border of LED " << i;
    }
    return r;
  }
  ComandiPendenti& Comandi() { return banco.finestra->Sessione().Comandi; }
  void Premi(Qt::KeyboardModifiers tasti) {
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, tasti);
    QApplication::sendEvent(f.ImgLogoS, &giu);
  }
  void Rilascia() {
    QMouseEvent su(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(f.ImgLogoS, &su);
  }

  BancoFinestra banco;
  double ora = 0;
  FrmCommutatore f;
};

TEST_F(Commutatore, LedsFollowTheWordTheFlagAndTheBlinkPhase) {
  struct Caso {
    int32_t parola, flag;
    uint8_t fase;
    std::array<uint32_t, NUMERO_LED> attesi;
  } casi[] = {
      {0x3FFF, 1, 0, {V, V, V, V, R, R, A}},          // every pair steady
      {0x3FFF, 0, 0, {V, V, V, V, R, N, N}},          // upper LEDs need bit 0 of FLAG01_0
      {0x3FFF, 0xFE, 3, {V, V, V, V, R, N, N}},       // only bit 0 counts
      {0x200, 1, 0, {N, N, N, N, N, N, N}},           // slow blink: dark in 0 and 1
      {0x200, 1, 1, {N, N, N, N, N, N, N}},
      {0x200, 1, 2, {V, N, N, N, N, N, N}},
      {0x200, 1, 3, {V, N, N, N, N, N, N}},
      {0x100, 1, 1, {V, N, N, N, N, N, N}},           // fast blink: lit in 1 and 3
      {0x100, 1, 2, {N, N, N, N, N, N, N}},
      {0x100 | 0x2, 1, 3, {V, N, N, N, R, N, N}},     // in step: both lit in 3
      {0x100 | 0x2, 1, 0, {N, N, N, N, N, N, N}},     // ... and both dark in 0
      {0x1000 | 0x800, 1, 3, {N, N, N, N, N, R, A}},  // LED 5 fast, LED 6 slow
      {static_cast<int32_t>(0xFFFFC000u), 1, 3, {N, N, N, N, N, N, N}},  // bits above 13
  };
  for (const Caso& c : casi) {
    Led(c.parola, c.flag);
    EXPECT_EQ(ColoriLed(banco.c->Modello, c.fase), c.attesi) << std::hex << c.parola << " phase " << int(c.fase);
  }
  // The window shows what the logic gives for its own phase.
  Led(0x3FFF, 1);
  f.VisualizzaStatoCommutatore();
  EXPECT_EQ(Riempimenti(), (std::array<uint32_t, NUMERO_LED>{V, V, V, V, R, R, A}));
}

TEST_F(Commutatore, MissingBlockOneDrawsEveryLedBlack) {
  Led(0x3FFF, 1);
  RecBloccoEcu& b1 = banco.c->Modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  b1.Valori.resize(49);  // element 49 missing; element 37 still there
  f.VisualizzaStatoCommutatore();
  EXPECT_EQ(Riempimenti(), (std::array<uint32_t, NUMERO_LED>{N, N, N, N, N, N, N}));
  b1.Valori.clear();
  f.VisualizzaStatoCommutatore();
  EXPECT_EQ(Riempimenti(), (std::array<uint32_t, NUMERO_LED>{N, N, N, N, N, N, N}));
  // And a press with no element 37 posts nothing.
  Premi(Qt::NoModifier);
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
}

TEST_F(Commutatore, BlinkPhaseStepsOncePerDeadline) {
  // A clock stuck at 0 never passes the first deadline: blinking LEDs stay dark.
  Led(0x200 | 0x1, 1);  // LED 0 slow, LED 4 fast
  for (int i = 0; i < 5; ++i) f.VisualizzaStatoCommutatore();
  EXPECT_EQ(f.Lampeggio.Fase, 0);
  EXPECT_EQ(Riempimenti()[0], N);
  EXPECT_EQ(Riempimenti()[4], N);
  // 100 ms ticks: the phase steps on the first tick past each 200 ms deadline.
  std::vector<int> fasi;
  for (int tick = 1; tick <= 9; ++tick) {
    ora = tick * 100000.0 + tick;  // a clock that runs on between readings
    f.VisualizzaStatoCommutatore();
    fasi.push_back(f.Lampeggio.Fase);
  }
  EXPECT_EQ(fasi, (std::vector<int>{1, 1, 2, 2, 3, 3, 0, 0, 1}));
}

TEST_F(Commutatore, PressPostsByShiftFlagAndSlot) {
  struct Caso {
    const char* nome;
    int32_t slot;
    Qt::KeyboardModifiers tasti;
    int32_t flag;
    int32_t postato;
    bool premuto;
  } casi[] = {
      {"plain press, switching allowed", 0, Qt::NoModifier, 1, CP_COMMUTA_CARBURANTE, true},
      {"plain press, not allowed", 0, Qt::NoModifier, 0, 0, true},
      {"shift press, not allowed", 0, Qt::ShiftModifier, 0, CP_SCRIVI_BLOCCO15, false},
      {"ctrl+shift press", 0, Qt::ShiftModifier | Qt::ControlModifier, 1, CP_SCRIVI_BLOCCO15, false},
      {"command pending", CP_SCRIVI_BLOCCO3, Qt::NoModifier, 1, CP_SCRIVI_BLOCCO3, false},
      {"command pending, shift", CP_SCRIVI_BLOCCO3, Qt::ShiftModifier, 1, CP_SCRIVI_BLOCCO3, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Led(0, c.flag);
    Comandi().SlotComandoPendente = c.slot;
    Comandi().ListaScritturaBlocco15 = ListaVuota();
    Premi(c.tasti);
    EXPECT_EQ(Comandi().SlotComandoPendente, c.postato == 0 ? c.slot : c.postato);
    EXPECT_EQ(f.ImgLogoS->Appearance(), c.premuto ? 1 : 0);
    EXPECT_EQ(f.ShpLevelS.coloreRiempimento, c.premuto ? Colori::FACCIA_PULSANTE : NERO);
    if (c.postato == CP_SCRIVI_BLOCCO15)
      EXPECT_EQ(
          Comandi().ListaScritturaBlocco15,
          (ListaScrittura{RecScrittura{ElementiBlocchi::Servizio::BIT_COMMUTATORE, ElementiBlocchi::Servizio::OPZIONI,
                                       ElementiBlocchi::Servizio::BIT_COMMUTATORE}}));
    else
      EXPECT_EQ(Comandi().ListaScritturaBlocco15, ListaVuota());
    // The release always puts the rest look back.
    Rilascia();
    EXPECT_EQ(f.ImgLogoS->Appearance(), 0);
    EXPECT_EQ(f.ShpLevelS.coloreRiempimento, NERO);
    Comandi().SlotComandoPendente = 0;
  }
}

TEST_F(Commutatore, PressOnTheSmallMapGivesItsKeysBack) {
  QWidget* mappa = banco.finestra->Finestra(IdForm::FRM_GSKCarburazione);
  ASSERT_NE(mappa, nullptr);
  auto* griglia = new QTableWidget(mappa);
  griglia->setObjectName("GrdSmall");
  auto* casella = new QLineEdit(mappa);
  casella->setObjectName("txtValEasy");
  banco.finestra->show();
  banco.finestra->SelezioneScheda(SCHEDA_CARBURAZIONE);
  f.show();
  f.activateWindow();
  QApplication::processEvents();
  Comandi().SlotComandoPendente = 0;
  Premi(Qt::NoModifier);
  Rilascia();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), griglia);
  griglia->hide();
  Premi(Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), casella);
  // Another page keeps its focus where it is.
  banco.finestra->SelezioneScheda(SCHEDA_MENU);
  Comandi().SlotComandoPendente = 0;
  f.setFocus();
  QApplication::processEvents();
  QWidget* prima = QApplication::focusWidget();
  Premi(Qt::NoModifier);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), prima);
}

TEST_F(Commutatore, PictureFromTheRootFolderOrBuiltInWithTheHaloBehind) {
  // No "\img\switch.jpg" under the bench's root: the built-in picture, halo around it.
  const QPixmap incorporata = FrmCommutatore::ImmagineIncorporata();
  EXPECT_EQ(f.ImgLogoS->size(), incorporata.size());
  auto alone = [](const FrmCommutatore& c) {
    const double w = Twips::DaPixel(c.ImgLogoS->width()), h = Twips::DaPixel(c.ImgLogoS->height());
    return c.ShpLevelS.posto.width == w + 105 && c.ShpLevelS.posto.height == h + 105 &&
           c.ShpLevelS.posto.left == 98 - 60 && c.ShpLevelS.posto.top == 225 - 60;
  };
  EXPECT_TRUE(alone(f));
  // A picture in the root's img folder is shown at its own size.
  QImage img(60, 50, QImage::Format_RGB32);
  img.fill(Qt::darkGray);
  QDir().mkpath(QString::fromStdString(banco.c->CartellaRadice + "/img"));
  ASSERT_TRUE(img.save(QString::fromStdString(banco.c->CartellaRadice + "/img/switch.jpg"), "JPG"));
  FrmCommutatore g(*banco.finestra, banco.finestra->AreaClient());
  EXPECT_EQ(g.ImgLogoS->size(), QSize(60, 50));
  EXPECT_TRUE(alone(g));
  // A file that is no picture changes nothing.
  banco.t.Scrivi("rotto.jpg", "not a picture");
  g.CaricaImgCommutatore(banco.t.File("rotto.jpg"));
  EXPECT_EQ(g.ImgLogoS->size(), QSize(60, 50));
}

TEST_F(Commutatore, OutlineCoversTheWindowAndEscOpensTheMenu) {
  banco.finestra->show();
  Twips::Posiziona(f, 120, 4000, 1350, 1650);
  f.show();
  QApplication::processEvents();
  EXPECT_EQ(f.SHP_Contorno.posto.width, 1350);
  EXPECT_EQ(f.SHP_Contorno.posto.height, 1650);
  EXPECT_EQ(f.SHP_Contorno.coloreBordo, FrmCommutatore::COLORE_CONTORNO);
  std::vector<int32_t> richieste;
  QObject::connect(&f, &FormPagina::SelezioneSchedaRichiesta, [&](int32_t id) { richieste.push_back(id); });
  QKeyEvent altro(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(&f, &altro);
  EXPECT_TRUE(richieste.empty());
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&f, &esc);
  EXPECT_EQ(richieste, (std::vector<int32_t>{SCHEDA_MENU}));

  Led(0x3FFF & ~0x3, 1);
  f.VisualizzaStatoCommutatore();
  const QString cartella = QStringLiteral(GSK_TEST_OUTPUT_DIR "/pages_switching");
  QDir().mkpath(cartella);
  EXPECT_TRUE(f.grab().save(cartella + "/FrmCommutatore.png"));
}

}  // namespace
