// The idle-threshold dialog: the live suggestion for each working point and list, the
// blink of the guide only, the stop request carried out by the timer once the slot is
// free (and lost with the dialog), Esc. A picture lands in
// <build>/test-output/main_pages_obd/.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/link/ComandiPendenti.h"
#include "main/pages/obd/FrmCalcoloVacuum.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"

namespace {

using V = std::vector<std::string>;

// The suggestion is the list item one place above the current one: passo 0 takes it from the
// vacuum list by riga, while the other passo values tried here, 1 and 5, take it from the rpm list
// by fascia. Riga 3 gives index 4, "50 %"; riga 4 gives index 5, past the five items, so dashes.
// Riga -2 still falls below the list after the step up. The dashes keep the percent sign even for
// rpm.
TEST(SuggerimentoSoglia, TheItemAboveTheWorkingPointOrDashes) {
  const V vuoto{"10", "20", "30", "40", "50"};
  const V rpm{"800", "1000", "1200", "1400", "1600", "1800", "2000", "2200"};
  struct Caso {
    int32_t passo, riga, fascia;
    V v, r;
    std::string atteso;
  } casi[] = {
      {0, 3, 7, vuoto, rpm, "50 %"},    {0, 4, 0, vuoto, rpm, " --- %"},   {0, 0, 0, vuoto, rpm, "20 %"},
      {1, 14, 2, vuoto, rpm, "1400 Rpm"}, {1, 0, 6, vuoto, rpm, "2200 Rpm"}, {1, 0, 7, vuoto, rpm, " --- %"},
      {5, 0, 0, vuoto, rpm, "1000 Rpm"}, {0, 0, 0, {}, {}, " --- %"},     {1, 0, 0, vuoto, {}, " --- %"},
      {0, -2, 0, vuoto, rpm, " --- %"},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(LogicaCalcoloVacuum::Suggerimento(c.passo, c.riga, c.fascia, c.v, c.r), c.atteso)
        << c.passo << "/" << c.riga << "/" << c.fascia;
}

// Builds the dialog on a bench window, with short fixed lists and a working point the tests move
// by assigning riga and fascia. The lambdas capture this and read both members when called, so a
// new value shows at the next tick without rebuilding the dialog.
class DialogoSoglie : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.ConForme = false;
    banco = std::make_unique<BancoFinestra>(o);
    FontiCalcoloVacuum f;
    f.SoglieVuoto = [] { return V{"10", "20", "30", "40", "50"}; };
    f.SoglieRpm = [] { return V{"800", "1000", "1200"}; };
    f.RigaMap = [this] { return riga; };
    f.FasciaGiri = [this] { return fascia; };
    form = std::make_unique<FrmCalcoloVacuum>(*banco->finestra, f, banco->finestra.get());
    // Drops whatever was shown while building, so that a test can count its own messages from
    // zero.
    banco->messaggi.Svuota();
  }
  void TearDown() override {
    // The dialog was built on the bench's window, so it must go before the bench does.
    form.reset();
    banco.reset();
  }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  std::string Tu(int k) {
    const ClsLingue& d = banco->c->Lingue.Dizionario;
    return ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, "[Frm_Tuning]"), k);
  }
  // The stop button answered yes.
  void ConfermaStop() {
    // The answer is set before the click because the click itself raises the question.
    banco->messaggi.Rispondi(RispostaMessaggio::Si);
    form->CmdCancObdBenz->Clicca();
  }

  int32_t riga = 3;
  int32_t fascia = 0;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<FrmCalcoloVacuum> form;
};

TEST_F(DialogoSoglie, TheGuideBlinksAndFollowsTheWorkingPoint) {
  const ClsLingue& d = banco->c->Lingue.Dizionario;
  EXPECT_EQ(TestoQt::AByte(form->windowTitle()), d.VoceDizionario(0, 0) + " 5.75.00 - 08/05/2015");
  EXPECT_EQ(form->CmdCancObdBenz->Caption(), "*** Stop");
  EXPECT_GT(form->IndiceVoceTuning, 0);

  // A non-empty third text makes this a guide, with the suggestion labels shown; an empty one
  // makes it a result, with them hidden.
  form->CaricaMessaggio(0, "Minimo", "Soglia");
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_FALSE(form->LblVaccumSuggerito->isHidden());
  EXPECT_FALSE(form->LblPercVac->isHidden());
  EXPECT_EQ(form->LblMessaggio->text(), "Minimo");
  // Ticks are called by hand, so each colour change belongs to one known call and the test need
  // not wait for the timer.
  form->Timer1_Timer();
  EXPECT_EQ(form->ColoreMessaggio(), LogicaCalcoloVacuum::COLORE_GIALLO);
  EXPECT_EQ(form->LblPercVac->text(), "50 %");
  // Riga 4 asks for index 5 of a five-item list, hence the dashes; the blink goes on regardless.
  riga = 4;
  form->Timer1_Timer();
  EXPECT_EQ(form->ColoreMessaggio(), LogicaCalcoloVacuum::COLORE_ROSSO);
  EXPECT_EQ(form->LblPercVac->text(), " --- %");
  form->Timer1_Timer();
  EXPECT_EQ(form->ColoreMessaggio(), LogicaCalcoloVacuum::COLORE_GIALLO);

  // The rpm guide on the same dialog.
  form->CaricaMessaggio(1, "Minimo", "Giri");
  // Fascia 1 reaches index 2, the last of the three rpm items; fascia 2 already runs past it.
  fascia = 1;
  form->Timer1_Timer();
  EXPECT_EQ(form->LblPercVac->text(), "1200 Rpm");
  fascia = 2;
  form->Timer1_Timer();
  EXPECT_EQ(form->LblPercVac->text(), " --- %");
  EXPECT_EQ(K().SlotComandoPendente, 0);

  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_pages_obd");
  QDir().mkpath(cartella);
  EXPECT_TRUE(form->grab().save(cartella + "/FrmCalcoloVacuum.png"));
}

TEST_F(DialogoSoglie, AConfirmedStopClearsTheSamplesOnceTheSlotIsFree) {
  form->CaricaMessaggio(0, "Differenza minima\r\n\r\n12", "");
  EXPECT_TRUE(form->LblVaccumSuggerito->isHidden());
  EXPECT_TRUE(form->LblPercVac->isHidden());
  // No request: the result stays, unblinking.
  form->Timer1_Timer();
  EXPECT_EQ(form->ColoreMessaggio(), LogicaCalcoloVacuum::COLORE_SFONDO);
  EXPECT_EQ(K().SlotComandoPendente, 0);

  // A no leaves no request.
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  form->CmdCancObdBenz->Clicca();
  EXPECT_EQ(form->TagStop, "");
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Tu(32) + "\r\n\r\n" + Tu(33));
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Pulsanti, PulsantiMessaggio::SiNo);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Titolo, TestoQt::AByte(form->windowTitle()));

  // TagStop holds the confirmed request as "1" until a tick can act on it; the click posts nothing
  // by itself.
  ConfermaStop();
  EXPECT_EQ(form->TagStop, "1");
  // Another code waits: the stop waits too.
  K().SlotComandoPendente = CP_SCRIVI_BLOCCO2;
  // With the slot taken, the tick must neither overwrite the waiting code nor close the dialog, or
  // the stop would be lost.
  form->Timer1_Timer();
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);
  EXPECT_TRUE(form->isVisible());
  K().SlotComandoPendente = 0;
  // Slot value 0 means free: this one tick posts the erase, hides the dialog and clears the
  // request.
  form->Timer1_Timer();
  EXPECT_EQ(K().SlotComandoPendente, CP_CANCELLA_CAMPIONI_BENZINA);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->TagStop, "");
}

TEST_F(DialogoSoglie, AStopInTheGuideIsNotCarriedOverToAResultAndEscLosesIt) {
  form->CaricaMessaggio(0, "Minimo", "Soglia");
  ConfermaStop();
  // The slot is free here, so it is the guide itself that keeps the stop from being posted, not a
  // busy slot.
  form->Timer1_Timer();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  // The same loaded dialog then shows a result: the stop confirmed for the guide does
  // not clear the samples behind it; confirmed for the result, it does.
  form->CaricaMessaggio(0, "Obiettivo", "");
  form->Timer1_Timer();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_TRUE(form->isVisible());
  ConfermaStop();
  form->Timer1_Timer();
  EXPECT_EQ(K().SlotComandoPendente, CP_CANCELLA_CAMPIONI_BENZINA);
  EXPECT_FALSE(form->isVisible());

  // Esc closes without writing and the request goes with the dialog.
  K().SlotComandoPendente = 0;
  form->CaricaMessaggio(0, "Obiettivo", "");
  ConfermaStop();
  // Esc comes before any tick, while the request is still pending. Reopening on a result and
  // ticking with a free slot would post the erase if the request had survived.
  form->CmdEsc->click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->Timer1->isActive());
  form->CaricaMessaggio(0, "Obiettivo", "");
  form->Timer1_Timer();
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

}  // namespace
