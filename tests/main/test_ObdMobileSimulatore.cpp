// The floating OBD window and the proposal dialog as the program runs them: the main
// window with the program's page factory and services, connected through the real
// bridge to the simulated ECU. The small map page's button opens the correction
// charts, which show the ECU's learnt table and read the samples at once and then
// every 2 s; the OBD page's proposal with too few petrol samples collects them in
// the window, which closes itself at the eleventh filled cell and shows the
// proposal; its stop clears the ECU's petrol samples.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/FabbricaPagine.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/pages/obd/FrmObd.h"
#include "main/pages/obd/GraficiCorrezioniObd.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/AvvisoSenzaImmagine.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

class ObdMobileSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    AvviaBanco([](SimEcu::ModelloEcu& m) {
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 49, 10));  // maximum correction
      // The learnt table: row 0 holds 5, -2, 3 in bands 0..2 (low chart +2).
      std::string risultato(121, '\0');
      risultato[1] = 5;
      risultato[2] = static_cast<char>(-2);
      risultato[3] = 3;
      EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniRisultato, 0, risultato));
      EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniBenzina, 0, std::string(121, '\0')));
    });
    InstallaServizi();
    for (IdForm id : {IdForm::FRM_GSKCarburazione, IdForm::FrmObd}) {
      f().Form(id)->CaricaLingua();
      f().Form(id)->RiempiCmbSwtch();
    }
    ASSERT_TRUE(MostraEConnetti(1280, 800));
    piccola = dynamic_cast<FRM_GSKCarburazione*>(f().Form(IdForm::FRM_GSKCarburazione));
    obd = dynamic_cast<FrmObd*>(f().Form(IdForm::FrmObd));
    ASSERT_NE(piccola, nullptr);
    ASSERT_NE(obd, nullptr);
  }
  MDIFrm& f() { return *p->b.finestra; }
  ContestoPrincipale& c() { return *p->b.c; }
  ComandiPendenti& K() { return f().Sessione().Comandi; }
  StatoObdMobile& Modi() { return f().Sessione().Dati.ObdMobile; }
  int Letture(uint8_t comando) {
    int n = 0;
    for (const SimEcu::Scambio& s : p->sim->Scambi())
      n += s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) == comando;
    return n;
  }
  // n petrol-sample cells filled in the ECU from cell 20 on.
  void CampioniNellEcu(int n) {
    std::string t(121, '\0');
    for (int i = 0; i < n; ++i) t[static_cast<size_t>(21 + i)] = static_cast<char>(40 + 3 * i);
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::CampioniBenzina, 0, t)); });
  }
  std::string Messaggi() {
    std::string t;
    for (const auto& m : p->b.messaggi.Mostrati())
      if (!AvvisoSenzaImmagine(m.Testo)) t += m.Testo + "\n";
    p->b.messaggi.Svuota();
    return t;
  }

  FRM_GSKCarburazione* piccola = nullptr;
  FrmObd* obd = nullptr;
};

}  // namespace

TEST_F(ObdMobileSimulatore, TheCorrectionChartsReadAtOnceThenEveryTwoSecondsAndShowTheEcusTable) {
  f().SelezioneScheda(SCHEDA_CARBURAZIONE);
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000));
  p->sim->AzzeraScambi();
  piccola->CmdOBDMobile->Clicca();
  Frm_OBD_Mobile* w = fabbrica.Obd.ObdMobile();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  EXPECT_TRUE(Modi().ObdMobileAttivo);
  // The first tick posts the sample read at once.
  ASSERT_TRUE(GiraFinche([&] { return Letture(CMD_READ_SMPL_BNZ) >= 1; }, 1900));  // before the 2 s pace
  ASSERT_TRUE(GiraFinche([&] { return w->Grafici->Grafici[0].Etichette[0]->text() == "+2"; }, 5000));
  EXPECT_FALSE(w->Grafici->isHidden());
  // Then one read every 2 s.
  p->sim->AzzeraScambi();
  GiraFinche([] { return false; }, 6100);
  EXPECT_GE(Letture(CMD_READ_SMPL_BNZ), 2);
  EXPECT_LE(Letture(CMD_READ_SMPL_BNZ), 4);

  // The OBD page's proposal meanwhile: its message, the window is not taken over.
  f().SelezioneScheda(SCHEDA_OBD);
  obd->CmdInfoMinDiff->setEnabled(true);
  obd->CmdInfoMinDiff->click();
  EXPECT_FALSE(Messaggi().empty());
  EXPECT_TRUE(Modi().ObdMobileAttivo);
  EXPECT_EQ(Modi().ModoRaccoltaCampioni, RACCOLTA_NESSUNA);
  EXPECT_FALSE(w->Grafici->isHidden());

  // Closed: no more reads of its own.
  w->close();
  EXPECT_FALSE(Modi().ObdMobileAttivo);
  f().SelezioneScheda(SCHEDA_CARBURAZIONE);
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000));
  p->sim->AzzeraScambi();
  GiraFinche([] { return false; }, 4500);
  EXPECT_EQ(Letture(CMD_READ_SMPL_BNZ), 0);
}

TEST_F(ObdMobileSimulatore, ACollectionClosesAtTheEleventhCellShowsTheProposalAndItsStopClearsTheEcu) {
  f().SelezioneScheda(SCHEDA_OBD);
  CampioniNellEcu(3);
  // Too few samples: the message, then the window collects under the button's label.
  ASSERT_TRUE(GiraFinche([&] { return c().Memorie.CampioniBenzina.size() >= 127; }, 10000));
  obd->CmdInfoTarget->setEnabled(true);
  obd->CmdInfoTarget->click();
  EXPECT_FALSE(Messaggi().empty());
  Frm_OBD_Mobile* w = fabbrica.Obd.ObdMobile();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isVisible());
  EXPECT_EQ(Modi().ModoRaccoltaCampioni, RACCOLTA_TARGET);
  EXPECT_EQ(w->LBL_Corrections->text(), obd->LblTarget->text());
  EXPECT_TRUE(w->Grafici->isHidden());
  // The small map page's button does nothing meanwhile.
  piccola->CmdOBDMobile->Clicca();
  EXPECT_FALSE(Modi().ObdMobileAttivo);
  EXPECT_EQ(Modi().ModoRaccoltaCampioni, RACCOLTA_TARGET);

  // Ten cells: still collecting, their rows marked.
  CampioniNellEcu(10);
  // Cells 24..29 are row 3's bands 0..5: every chart marks row 3.
  ASSERT_TRUE(GiraFinche([&] { return w->Marcata(2, 3); }, 6000));
  EXPECT_TRUE(w->Marcata(0, 3));
  EXPECT_TRUE(w->Marcata(1, 3));
  EXPECT_FALSE(w->Marcata(0, 4));
  GiraFinche([] { return false; }, 2500);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Modi().ModoRaccoltaCampioni, RACCOLTA_TARGET);

  // The eleventh: the window goes, the proposal shows in the program's dialog.
  CampioniNellEcu(11);
  ASSERT_TRUE(GiraFinche([&] { return !w->isVisible(); }, 6000));
  EXPECT_EQ(Modi().ModoRaccoltaCampioni, RACCOLTA_NESSUNA);
  FrmCalcoloVacuum* dialogo = fabbrica.Obd.CalcoloVacuum();
  ASSERT_NE(dialogo, nullptr);
  ASSERT_TRUE(dialogo->isVisible());
  // The target: minimum + (maximum - minimum) / 2 of the cells 40, 43 .. 70.
  const std::string risultato = TestoQt::AByte(dialogo->LblMessaggio->text());
  EXPECT_NE(risultato.find(TestoQt::AByte(obd->LblTarget->text())), std::string::npos) << risultato;
  EXPECT_NE(risultato.find("55"), std::string::npos) << risultato;
  EXPECT_EQ(Messaggi(), "");

  // Its stop, confirmed (the test's boxes answer yes), clears the ECU's petrol samples
  // and closes the dialog.
  p->sim->AzzeraScambi();
  dialogo->CmdCancObdBenz->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return !dialogo->isVisible(); }, 5000));
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0 && Letture(CMD_CANC_SMPL_BNZ) == 1; }, 10000));
  std::string nellEcu;
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) { nellEcu = m.DatiZona(SimEcu::Zona::CampioniBenzina); });
  EXPECT_EQ(nellEcu.substr(1), std::string(120, '\0'));

  // A collection closed by the installer ends: the small map's button works again.
  CampioniNellEcu(0);
  obd->CmdInfoMinDiff->setEnabled(true);
  obd->CmdInfoMinDiff->click();
  Messaggi();
  ASSERT_TRUE(w->isVisible());
  w->close();
  EXPECT_EQ(Modi().ModoRaccoltaCampioni, RACCOLTA_NESSUNA);
  piccola->CmdOBDMobile->Clicca();
  EXPECT_TRUE(Modi().ObdMobileAttivo);
  EXPECT_TRUE(w->isVisible());
}
