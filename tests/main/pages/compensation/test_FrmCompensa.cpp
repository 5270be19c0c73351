#include "main/pages/compensation/FrmCompensa.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <memory>

#include "common/ModGlobFunct.h"
#include "common/ui/TestoQt.h"
#include "main/link/BloccoEcu.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

using namespace Compensazioni;

namespace {

class Compensa : public ::testing::Test {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    BancoFinestra::Opzioni o;
    o.ConForme = false;
    banco = std::make_unique<BancoFinestra>(o);
    for (int k = 0; k < 15; ++k) {
      B(BLOCCO_COMP_GAS, 2 * k, -20 + 10 * k);
      B(BLOCCO_COMP_PRESSIONE, 2 * k, 250 + 250 * k);
      B(BLOCCO_COMP_PRESSIONE, 2 * k + 1, k);
    }
    B(BLOCCO_COMP_GAS, 30, 5);
    B(BLOCCO_COMP_PRESSIONE, 30, 0);
    pagina = std::make_unique<FrmCompensa>(*banco->finestra, banco->finestra->AreaClient());
  }
  void TearDown() override {
    pagina.reset();
    banco.reset();
  }
  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(banco->c->Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  std::string Cella(int t, int r, int c) { return TestoQt::AByte(pagina->Griglie[t - 1]->item(r, c)->text()); }

  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<FrmCompensa> pagina;
};

}  // namespace

TEST_F(Compensa, RiempimentoDaiBlocchiECaselle) {
  pagina->AggiornaTabelledaVettori();
  EXPECT_EQ(Cella(1, 0, 1), "-20");
  EXPECT_EQ(Cella(3, 0, 1), "0,25");
  EXPECT_EQ(Cella(3, 1, 3), "2");
  EXPECT_TRUE(pagina->Abilitazioni[0]->isChecked());
  EXPECT_FALSE(pagina->Abilitazioni[2]->isChecked());
  EXPECT_EQ(K().SlotComandoPendente, 0);  // the fill posts nothing
  pagina->CaricaLingua();
  pagina->AggiornaRealTime();
  EXPECT_EQ(pagina->Abilitazioni[0]->text(), "Abilitata");
  EXPECT_EQ(pagina->Abilitazioni[2]->text(), "Disabilitata");
  EXPECT_EQ(Cella(3, 0, 0), "Press. (bar)");
  EXPECT_EQ(Cella(4, 0, 0), "Tinj (ms)");
  EXPECT_EQ(Cella(5, 1, 0), "Corr. (%)");
}

TEST_F(Compensa, CasellaEPassoPostanoLaTabella) {
  pagina->AggiornaTabelledaVettori();
  pagina->Abilitazioni[2]->click();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_PRESSIONE);
  ASSERT_FALSE(K().TramaScritturaBlocco9.empty());
  EXPECT_EQ(banco->c->Modello.Valore(BLOCCO_COMP_PRESSIONE, 30), 0);  // the block table stays

  // Slot busy: the step still lands in the grid, nothing else is posted.
  pagina->Griglie[0]->setCurrentCell(1, 2);
  EXPECT_TRUE(pagina->TastoGriglia(TABELLA_TEMP_GAS, 187, 1));
  EXPECT_EQ(Cella(1, 1, 2), "10");
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_PRESSIONE);

  K().SlotComandoPendente = 0;
  pagina->Griglie[2]->setCurrentCell(0, 15);
  EXPECT_TRUE(pagina->TastoGriglia(TABELLA_PRESSIONE, 107, 0));
  EXPECT_EQ(Cella(3, 0, 15), "3,76");
  EXPECT_EQ(K().CompensazioneDaScrivere, TABELLA_PRESSIONE);
  EXPECT_FALSE(pagina->TastoGriglia(TABELLA_PRESSIONE, 65, 0));  // not a step key
}

TEST_F(Compensa, ClicDuranteRiempimentoNonScrive) {
  pagina->AggiornamentoInCorso = -1;
  pagina->Abilitazioni[1]->click();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  pagina->AggiornamentoInCorso = 0;
  pagina->AggiornaTabelledaVettori();
  pagina->resize(900, 500);
  QApplication::processEvents();
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_pages_compensation");
  QDir().mkpath(cartella);
  EXPECT_TRUE(pagina->grab().save(cartella + "/FrmCompensa.png"));
}
