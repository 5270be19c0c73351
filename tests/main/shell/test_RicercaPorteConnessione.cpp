// The port-search strip under the real connect, against the simulated ECU behind the
// scripted bridge: STOP on the strip ends the search, and a complete connect leaves
// the strip as the next search expects it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <memory>

#include "common/ui/PulsanteGsk.h"
#include "main/shell/BarraProgresso.h"
#include "main/shell/FRM_GSKPortSearch.h"
#include "main/startup/ModLingue.h"
#include "tests/main/session/BancoConnessione.h"

namespace {
int argc = 1;
char nome[] = "test_main_shell_ricerca_porte_connessione";
char* argv[] = {nome, nullptr};

// The bench's data with the real strip in place of the recorded one.
struct Banco {
  BancoConnessione b;
  ContestoLingue lingue;
  QWidget principale;  // the main window's client area
  FRM_GSKPortSearch* striscia = nullptr;

  Banco() {
    lingue.Dizionario = b.dizionario;
    lingue.Dizionario.IdLingua(0);
    striscia = new FRM_GSKPortSearch(b.stato, lingue, &principale);
    principale.show();
    b.AltraStriscia = striscia;
  }

  std::string Messaggio() const { return striscia->LAB_MSG->text().toStdString(); }
};

}  // namespace

class RicercaPorteConnessioneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

TEST_F(RicercaPorteConnessioneTest, StopSullaStrisciaFermaLaRicerca) {
  Banco t;
  t.b.portaEcu = -1;  // no ECU anywhere: only STOP ends the search
  bool visibileDurante = false;
  bool timerDurante = false;
  t.b.DopoConnetti = [&](int tentativi) {
    visibileDurante = t.striscia->isVisible();
    timerDurante = t.striscia->TMR->isActive();
    if (tentativi == 3) t.striscia->BUT_STOP->Clicca();
  };
  t.b.Connessione().ConnettiCentralina();

  EXPECT_TRUE(visibileDurante);
  EXPECT_TRUE(timerDurante);
  EXPECT_EQ(t.b.PorteProvate, (std::vector<int32_t>{0, 3, 5})) << "the attempt in progress ends the search";
  EXPECT_EQ(t.b.stato.RichiestaStop, 1);
  EXPECT_EQ(t.b.stato.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_TRUE(t.striscia->isHidden());
  EXPECT_FALSE(t.striscia->TMR->isActive());
  EXPECT_EQ(t.Messaggio(), "Searching COM 5") << "the last attempt's text stays until the next search";
}

TEST_F(RicercaPorteConnessioneTest, ConnessioneCompletaLasciaLaStrisciaPronta) {
  Banco t;
  t.b.Connessione().ConnettiCentralina();

  ASSERT_EQ(t.b.stato.StatoSessioneAttuale, SESSIONE_CONNESSA);
  EXPECT_TRUE(t.striscia->isHidden());
  EXPECT_FALSE(t.striscia->TMR->isActive());
  EXPECT_EQ(t.Messaggio(), "Searching ");
  EXPECT_EQ(t.striscia->PRG[0]->Valore(), t.striscia->PRG[0]->Massimo());
  EXPECT_FALSE(t.striscia->PRG[0]->isHidden()) << "the blink ends with the bar shown";
  EXPECT_EQ(t.b.stato.RichiestaStop, 0);
}
