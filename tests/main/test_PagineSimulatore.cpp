// The program's pages with an ECU: the main window with the program's page factory and
// services, connected through the real bridge to the simulated ECU loaded with the
// shipped LPG default calibration. The switching page shows what the ECU holds, and a
// change the installer makes there reaches the ECU.
#include <gtest/gtest.h>

#include <QComboBox>

#include "main/FabbricaPagine.h"
#include "main/pages/injection/FRM_GSKGestione.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/main/shell/BancoFinestraPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

TEST(PagineSimulatore, LaPaginaDiCommutazioneMostraEScriveLaCentralina) {
  FabbricaPagine fabbrica;
  BancoPonteVero p(&fabbrica);
  const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
  p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, lng + "06 LPG_LVR21-MAPPA.xbm");
    EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
  });
  MDIFrm& f = *p.b.finestra;
  ContestoPrincipale& c = *p.b.c;
  ModMain::LeggiRigheFile(lng + "ConfigScBrm.ini", c.Tabelle.RigheFileTabelle);
  ServiziPagineProgramma servizi(f, fabbrica.Mappa);
  c.Pagine.ImpostaServizi(&servizi);
  for (FormPagina* pagina : {f.Form(IdForm::FRM_GSKCommutazione), f.Form(IdForm::FRM_GSKGestione)}) {
    pagina->CaricaLingua();
    pagina->RiempiCmbSwtch();
  }
  f.resize(1280, 800);
  f.show();
  ASSERT_TRUE(GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));

  // The page shows the calibration's four cylinders.
  auto* commutazione = dynamic_cast<FRM_GSKCommutazione*>(f.Form(IdForm::FRM_GSKCommutazione));
  ASSERT_NE(commutazione, nullptr);
  f.SelezioneScheda(SCHEDA_COMMUTAZIONE);
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 1), 4);
  EXPECT_EQ(commutazione->CmbNumCilindri->currentText().toStdString(), "4");

  // The installer picks another switching temperature: the main loop writes it and
  // the ECU holds it.
  QComboBox* temperatura = commutazione->CmbSwtchTemp;
  ASSERT_GT(temperatura->count(), 2);
  const int scelta = temperatura->currentIndex() == 1 ? 2 : 1;
  const int32_t gradi = std::stoi(temperatura->itemText(scelta).toStdString());
  temperatura->setCurrentIndex(scelta);
  emit temperatura->activated(scelta);
  EXPECT_EQ(f.Sessione().Comandi.SlotComandoPendente, CP_SCRIVI_TEMPERATURA_COMMUTAZIONE);
  int64_t nellEcu = -1;
  ASSERT_TRUE(GiraFinche(
      [&] {
        p.sim->Accedi([&](SimEcu::ModelloEcu& m) { nellEcu = m.Elemento(BLOCCO_CONFIGURAZIONE, 2).value_or(-1); });
        return f.Sessione().Comandi.SlotComandoPendente == 0 && nellEcu == gradi;
      },
      10000))
      << "ECU holds " << nellEcu << ", slot " << f.Sessione().Comandi.SlotComandoPendente;
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 2), gradi);
  EXPECT_EQ(temperatura->currentIndex(), scelta);
  p.b.Fotografa("programma_commutazione_connessa");

  // The petrol page opens on the same ECU.
  f.SelezioneScheda(SCHEDA_GESTIONE);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_GESTIONE);
  EXPECT_FALSE(f.Form(IdForm::FRM_GSKGestione)->isHidden());
  for (const auto& m : p.b.messaggi.Mostrati())
    EXPECT_NE(m.Testo.find("no firmware image"), std::string::npos) << m.Testo;  // the only box
  c.Pagine.ImpostaServizi(nullptr);
}
