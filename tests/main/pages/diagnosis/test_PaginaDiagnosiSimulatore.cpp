// The diagnosis page and its wizard as the program builds them, connected through the
// real bridge to the simulated ECU: the injector switch, the ECU routines of tests 3,
// 4 and 6, the block-15 write of test 5 and the zone-5 write of the idle mode, each
// read back from the ECU's memory; block 15 put back when the program closes during
// test 4.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModRetta.h"
#include "main/link/ServiziModulo.h"
#include "main/pages/diagnosis/FRM_GSKDiagnosi.h"
#include "main/pages/injection/FrmInjSetPopUp.h"
#include "main/pages/obd/FrmObd.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/ServiziModuloUi.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/IniettoriSimulati.h"

using namespace BancoPonte;
using namespace ElementiBlocchi;
using namespace LogicaDiagnosi;

namespace {

class DiagnosiSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    AvviaBanco([](SimEcu::ModelloEcu& m) {
      const int64_t avvio = Piattaforma::MicrosecondiMonotoni();
      EXPECT_TRUE(SimEcu::AvviaIniettori(m, [avvio] { return Piattaforma::MicrosecondiMonotoni() - avvio; }));
    });
    // Key on, the engine running on petrol, four cylinders, every injector off.
    p->Imposta(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0, 1);
    p->Imposta(BLOCCO_TEMPO_REALE, TempoReale::PERIOD_GM, 20000);
    p->Imposta(BLOCCO_STATO, Stato::CARBURANTE, 0);
    p->Imposta(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI, 4);
    for (int k = 0; k < 8; ++k) p->Imposta(BLOCCO_CONFIGURAZIONE, Configurazione::STATO_INIETTORE - k, 0);
    InstallaServizi();
    pagina = dynamic_cast<FRM_GSKDiagnosi*>(F().Form(IdForm::FRM_GSKDiagnosi));
    ASSERT_NE(pagina, nullptr);
    pagina->CaricaLingua();
    pagina->PredisponiDiagnosi();
    ASSERT_TRUE(MostraEConnetti());
    F().SelezioneScheda(SCHEDA_DIAGNOSI);
    ASSERT_TRUE(Attendi([&] { return Libero() && C().Modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::PERIOD_GM) > 0; }));
  }
  FrmWizard* W() { return pagina->Wizard(); }
  bool Libero() { return K().SlotComandoPendente == 0; }
  bool Attendi(const std::function<bool()>& condizione, int ms = 20000) { return GiraFinche(condizione, ms); }
  // Opens guided row n and waits for its dialog's first screen (tests 4 and 6: once
  // their block-15 change is in the ECU).
  void Apri(int n) {
    ASSERT_TRUE(Attendi([&] { return Libero(); }));
    pagina->cmd_diagexec[static_cast<size_t>(n)]->Clicca();
    ASSERT_TRUE(pagina->WizardAperto());
    ASSERT_TRUE(Attendi([&] { return W()->CMD_Si->isEnabled() && Libero(); }));
  }
  void Esci() {
    ASSERT_TRUE(Attendi([&] { return W()->CMD_Ex->isEnabled(); }, 30000));
    W()->CMD_Ex->Clicca();
    ASSERT_TRUE(Attendi([&] { return !pagina->WizardAperto() && Libero(); }));
  }
  int32_t Esito(int n) { return F().Sessione().Connessione.EsitoTestDiagnosi[static_cast<size_t>(n)]; }

  FRM_GSKDiagnosi* pagina = nullptr;
};

}  // namespace

TEST_F(DiagnosiSimulatore, IniettoreAccesoDallaRigaSei) {
  // On gas the ECU takes the injector over through 1 and 2 and reports 3.
  p->Imposta(BLOCCO_STATO, Stato::CARBURANTE, 3);
  const std::string prima = DatiEcu(BLOCCO_CONFIGURAZIONE);
  ASSERT_TRUE(Attendi([&] { return pagina->cmd_diagexec[6]->isEnabled() && !pagina->cmd_diagexec[10]->isEnabled(); }));
  ASSERT_TRUE(Attendi([&] { return Libero(); }));
  pagina->cmd_diagexec[6]->Clicca();
  ASSERT_TRUE(Attendi([&] { return Ecu(BLOCCO_CONFIGURAZIONE, Configurazione::STATO_INIETTORE) == 3; }));
  ASSERT_TRUE(Attendi([&] { return pagina->Riferimento(pagina->PicEsito[6]) == RIF_GAS; }));
  EXPECT_EQ(C().Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::STATO_INIETTORE), 3);
  SoloElementi(BLOCCO_CONFIGURAZIONE, prima, {Configurazione::STATO_INIETTORE});
  EXPECT_EQ(pagina->Riferimento(pagina->PicEsito[7]), RIF_BENZINA);
  // Pressed again: the injector goes off.
  ASSERT_TRUE(Attendi([&] { return Libero(); }));
  pagina->cmd_diagexec[6]->Clicca();
  ASSERT_TRUE(Attendi([&] { return Ecu(BLOCCO_CONFIGURAZIONE, Configurazione::STATO_INIETTORE) == 0; }));
  ASSERT_TRUE(Attendi([&] { return pagina->Riferimento(pagina->PicEsito[6]) == RIF_BENZINA; }));
}

TEST_F(DiagnosiSimulatore, RoutineDellaCentralinaTest3E6) {
  // Test 3: a failing reply (the ECU's error 252) is shown and the routine asked again,
  // until it passes.
  p->sim->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaRispostaDiagnosi(1, 252, std::string(8, '\0')); });
  Apri(2);
  const int prima = Esecuzioni(0x5C);
  W()->CMD_Si->Clicca();
  ASSERT_TRUE(Attendi([&] { return Esecuzioni(0x5C) >= prima + 2; }));
  EXPECT_NE(W()->Macchina().Istruzioni().find(
                ModGsk::LeggiTestoErrore(C().Lingue.Dizionario, C().ServiziModulo, 252, -1, 0, -1)),
            std::string::npos);
  p->sim->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaRispostaDiagnosi(1, 0, std::string(8, '\0')); });
  ASSERT_TRUE(Attendi([&] { return W()->Macchina().Step == 32; }));
  Esci();
  EXPECT_EQ(Esito(2), ESITO_TEST_SUPERATO);

  // Test 6 on four cylinders: elements 15..18 at 1 and 19..22 at 0 for the routine,
  // all eight put back by Exit.
  for (int i = 0; i < 8; ++i) p->Imposta(BLOCCO_SERVIZIO, Servizio::GUASTI + i, i % 3);
  const std::string b15 = DatiEcu(BLOCCO_SERVIZIO);
  // Block 15 in the table as the ECU holds it now (every routine's reply re-reads it).
  ASSERT_TRUE(Attendi([&] { return Libero(); }));
  K().RichiediComando(CP_WIZARD_PASSO_59, false);
  ASSERT_TRUE(Attendi([&] { return Libero() && C().Modello.Valore(BLOCCO_SERVIZIO, Servizio::GUASTI + 2) == 2; }));
  p->sim->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaRispostaDiagnosi(2, 0, std::string("\0\0\0\0\0\0\x07\0", 8)); });
  Apri(5);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::GUASTI + i), i < 4 ? 1 : 0) << i;
  W()->CMD_Si->Clicca();
  ASSERT_TRUE(Attendi([&] { return W()->Macchina().Step == 62; }));
  EXPECT_TRUE(W()->Macchina().Res);
  Esci();
  EXPECT_EQ(Esito(5), ESITO_TEST_SUPERATO);
  EXPECT_EQ(DatiEcu(BLOCCO_SERVIZIO), b15);
}

TEST_F(DiagnosiSimulatore, ElettrovalvoleEPressioneEChiusuraDelProgramma) {
  p->Imposta(BLOCCO_SERVIZIO, Servizio::DIAGNOSI_1, 2);
  p->Imposta(BLOCCO_SERVIZIO, Servizio::DIAGNOSI_2, 0x13);
  p->Imposta(BLOCCO_TEMPO_REALE, TempoReale::PRESS_1, 1200);
  ASSERT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::CONFIGURAZIONE_SISTEMA), 6);
  // Block 15 in the table as the ECU holds it (the routine's reply re-reads it too).
  K().RichiediComando(CP_WIZARD_PASSO_59, false);
  ASSERT_TRUE(Attendi([&] { return Libero() && C().Modello.Valore(BLOCCO_SERVIZIO, Servizio::DIAGNOSI_2) == 0x13; }));
  const std::string b15 = DatiEcu(BLOCCO_SERVIZIO);
  p->sim->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaRispostaDiagnosi(3, 0, std::string(8, '\0')); });
  Apri(3);
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::DIAGNOSI_1), 1);
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::DIAGNOSI_2), 1);
  SoloElementi(BLOCCO_SERVIZIO, b15, {Servizio::DIAGNOSI_1, Servizio::DIAGNOSI_2});
  W()->CMD_Si->Clicca();
  ASSERT_TRUE(Attendi([&] { return W()->Macchina().Step == 43; }, 40000));
  EXPECT_TRUE(W()->Macchina().Res) << W()->Macchina().Istruzioni();
  Esci();
  EXPECT_EQ(Esito(3), ESITO_TEST_SUPERATO);
  EXPECT_EQ(DatiEcu(BLOCCO_SERVIZIO), b15);

  // Opened again, and the program closed while the test runs: block 15 goes back
  // before the bridge is let go.
  Apri(3);
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::DIAGNOSI_1), 1);
  F().close();
  ASSERT_TRUE(Attendi([&] { return F().Chiusa(); }));
  EXPECT_EQ(DatiEcu(BLOCCO_SERVIZIO), b15);
}

TEST_F(DiagnosiSimulatore, MapScriveIlBit3DelBlocco15) {
  p->Imposta(BLOCCO_SERVIZIO, Servizio::OPZIONI, 0x8B);
  p->Imposta(BLOCCO_TEMPO_REALE, TempoReale::PRESS_MAP, 450);  // mean 45: the standard pair
  K().RichiediComando(CP_WIZARD_PASSO_59, false);
  ASSERT_TRUE(Attendi([&] { return Libero() && C().Modello.Valore(BLOCCO_SERVIZIO, Servizio::OPZIONI) == 0x8B; }));
  const std::string b15 = DatiEcu(BLOCCO_SERVIZIO);
  Apri(4);
  W()->CMD_Si->Clicca();
  ASSERT_TRUE(Attendi([&] { return W()->Macchina().Step == 52 && W()->CMD_Ex->isEnabled() && Libero(); }, 40000));
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::OPZIONI), 0x83);
  SoloElementi(BLOCCO_SERVIZIO, b15, {Servizio::OPZIONI});
  Esci();
  EXPECT_EQ(Esito(4), ESITO_TEST_SUPERATO);
}

TEST_F(DiagnosiSimulatore, SoglieDelMinimoDallaPaginaObd) {
  p->Imposta(BLOCCO_TEMPO_REALE, TempoReale::PRESS_MAP, 330);
  ASSERT_TRUE(Attendi([&] { return C().Modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::PRESS_MAP) == 330; }));
  const int32_t riga = ModRetta::CalcolaRigaMap(C().Modello, F().Sessione().Connessione.PassoRigaMap) + 1;
  const int32_t fascia = ModMain::CalcolaFasciaGiri(C().Modello, C().Memorie.AsseRpm) + 1;
  ASSERT_TRUE(riga >= 1 && riga <= 14 && fascia >= 1 && fascia <= 7) << riga << "/" << fascia;
  std::string zona;
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) { zona = m.DatiZona(SimEcu::Zona::Zona5); });
  F().SelezioneScheda(SCHEDA_OBD);
  auto* obd = dynamic_cast<FrmObd*>(F().Form(IdForm::FrmObd));
  ASSERT_NE(obd, nullptr);
  obd->CmdWizNOOBDMin->setEnabled(true);
  obd->CmdWizNOOBDMin->click();
  ASSERT_TRUE(pagina->WizardAperto());
  ASSERT_TRUE(Attendi([&] { return W()->CMD_Si->isEnabled(); }));
  W()->CMD_Si->Clicca();
  ASSERT_TRUE(Attendi([&] { return W()->Macchina().Step == 152 && W()->CMD_Si->isEnabled() && Libero(); }, 40000));
  W()->CMD_Si->Clicca();
  ASSERT_TRUE(Attendi([&] { return !pagina->WizardAperto() && Libero(); }));
  std::string dopo;
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) { dopo = m.DatiZona(SimEcu::Zona::Zona5); });
  ASSERT_EQ(dopo.size(), zona.size());
  zona[11] = static_cast<char>(riga);
  zona[5] = static_cast<char>(fascia);
  for (size_t i = 0; i < zona.size(); ++i) EXPECT_EQ(static_cast<uint8_t>(dopo[i]), static_cast<uint8_t>(zona[i])) << i;
}

// The switch to the injectors' delay view: the program goes to that tab, the injector
// window floating in front, and the ECU holds what it held.
TEST_F(DiagnosiSimulatore, PulsanteRitardoPassaAllaSchedaIniettori) {
  const std::string configurazione = DatiEcu(BLOCCO_CONFIGURAZIONE), stato = DatiEcu(BLOCCO_STATO);
  ASSERT_TRUE(Attendi([&] { return Libero(); }));
  pagina->CmdSwtchRitardo->Clicca();
  ASSERT_TRUE(Attendi([&] { return C().Pagine.SchedaCorrente == SCHEDA_DIAGNOSI_INIETTORI; }));
  bool davanti = false;
  for (QWidget* w : QApplication::allWidgets())
    if (qobject_cast<FrmInjSetPopUp*>(w) && w->isVisible()) davanti = true;
  EXPECT_TRUE(davanti);
  ASSERT_TRUE(Attendi([&] { return Libero(); }));
  EXPECT_EQ(DatiEcu(BLOCCO_CONFIGURAZIONE), configurazione);
  EXPECT_EQ(DatiEcu(BLOCCO_STATO), stato);
}
