// The OBD page as the program builds it, connected through the real bridge to the
// simulated ECU: each of its setting combos and boxes is chosen as the installer does;
// the ECU's memory then differs only in the place that setting owns (a block, or the
// configuration bytes), and the page, refreshed from the ECU, shows the choice.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "main/FabbricaPagine.h"
#include "main/link/ElementiBlocchi.h"
#include "main/pages/obd/FrmObd.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/MemoriaEcuSimulata.h"

using namespace BancoPonte;

namespace {

constexpr int CONFIGURAZIONE = 0;  // the configuration bytes, as a place beside the blocks

class ObdSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    AvviaBanco([](SimEcu::ModelloEcu& m) { ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0)); });
    InstallaServizi();
    obd = dynamic_cast<FrmObd*>(F().Form(IdForm::FrmObd));
    ASSERT_NE(obd, nullptr);
    obd->CaricaLingua();
    obd->RiempiCmbSwtch();
    ASSERT_TRUE(MostraEConnetti());
    F().SelezioneScheda(SCHEDA_OBD);
    ASSERT_TRUE(Quieto());
  }
  bool Libera() { return GiraFinche([&] { return K().SlotComandoPendente == 0; }, 15000); }
  // No command pending for a while: the page has served its marks.
  bool Quieto() {
    int libero = 0;
    return GiraFinche([&] { return (K().SlotComandoPendente == 0 ? ++libero : (libero = 0)) > 60; }, 20000);
  }
  std::map<int, std::string> Luoghi() {
    std::map<int, std::string> l;
    const MemoriaEcuSimulata::Istantanea i = MemoriaEcuSimulata::Leggi(*p->sim);
    const ByteConfigurazione c = i.Configurazione();
    l[CONFIGURAZIONE] = std::string(c.begin(), c.end());
    for (int b : {2, 3, 9, 12, 14, 15}) l[b] = i.Ecu.DatiBlocco(b);
    return l;
  }

  FrmObd* obd = nullptr;
};

}  // namespace

TEST_F(ObdSimulatore, OgniImpostazioneScriveSoloIlSuoLuogoELaPaginaLaRilegge) {
  struct Caso {
    QComboBox* combo;
    std::set<int> suoi;
  };
  const std::vector<Caso> casi = {
      {obd->CmbPeriodAcq, {CONFIGURAZIONE}},  {obd->CmbSogliaVac, {CONFIGURAZIONE}},
      {obd->CmbTarget, {CONFIGURAZIONE}},     {obd->CmbSOH_RPM_ADAT, {CONFIGURAZIONE}},
      {obd->CmbMaxValCorr, {3}},              {obd->CmbMiDiff, {3}},
      {obd->CmbClosedLoopDelay, {14}},        {obd->CmbOreAdat, {14}},
      {obd->CmbGestObd, {3, 14}},
      {obd->CmbTempAdat, {9}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.combo->objectName().toStdString());
    ASSERT_GT(k.combo->count(), 2);
    const std::map<int, std::string> prima = Luoghi();
    const int scelta = k.combo->currentIndex() == 1 ? 2 : 1;
    k.combo->setCurrentIndex(scelta);
    emit k.combo->activated(scelta);
    ASSERT_TRUE(Quieto());
    const std::map<int, std::string> dopo = Luoghi();
    bool cambiato = false;
    for (const auto& [luogo, dati] : dopo) {
      if (dati == prima.at(luogo)) continue;
      cambiato = true;
      EXPECT_TRUE(k.suoi.count(luogo)) << "place " << luogo << " changed";
    }
    EXPECT_TRUE(cambiato) << "the ECU holds what it held";
    obd->AggiornaSelezioniObd();
    EXPECT_EQ(k.combo->currentIndex(), scelta);
  }
}

// The page's buttons and boxes: the panel buttons show and hide their panels; the
// second-bank box, the enable combo and the stop write their places alone; the MIL
// request with the engine stopped and the history clear answered No each say so or
// write nothing; a Yes clears the ECU's history.
TEST_F(ObdSimulatore, PulsantiECaselleDellaPagina) {
  const bool elenco = obd->FrmCodiceErrore->isHidden();
  obd->cmbManagError->click();
  EXPECT_EQ(obd->FrmCodiceErrore->isHidden(), !elenco);
  obd->cmbManagError->click();
  EXPECT_EQ(obd->FrmCodiceErrore->isHidden(), elenco);
  const bool avanzata = obd->VistaAvanzata;
  obd->CMDAdvanced->click();
  EXPECT_NE(obd->VistaAvanzata, avanzata);
  obd->CMDAdvanced->click();
  EXPECT_EQ(obd->VistaAvanzata, avanzata);

  struct Azione {
    const char* nome;
    std::function<void()> premi;
    std::set<int> suoi;
  };
  const int posizione = obd->CmbAbilObd->currentIndex() == 1 ? 0 : 1;
  const std::vector<Azione> azioni = {
      {"ChkBankB2", [&] { obd->ChkBankB2->click(); }, {12}},
      {"ChkBankB2 back", [&] { obd->ChkBankB2->click(); }, {12}},
      {"CmbAbilObd",
       [&] {
         obd->CmbAbilObd->setCurrentIndex(posizione);
         emit obd->CmbAbilObd->activated(posizione);
       },
       {2, 3, 14}},
      {"CmdStopObd", [&] { obd->CmdStopObd->click(); }, {2, 3, 14}},
  };
  for (const Azione& a : azioni) {
    SCOPED_TRACE(a.nome);
    const std::map<int, std::string> prima = Luoghi();
    a.premi();
    ASSERT_TRUE(Quieto());
    for (const auto& [luogo, dati] : Luoghi()) {
      if (dati != prima.at(luogo)) {
        EXPECT_TRUE(a.suoi.count(luogo)) << "place " << luogo << " changed";
      }
    }
  }

  // OBD off in the ECU: the MIL request is not offered.
  EXPECT_FALSE(obd->CmdMil->isEnabled());
  std::map<int, std::string> prima = Luoghi();

  // The history clear: No leaves it, Yes clears it in the ECU.
  const int cancellazioni = Esecuzioni(CMD_CANC_ISTO);
  p->b.messaggi.Rispondi(RispostaMessaggio::No);
  obd->CmdCancIsto->click();
  ASSERT_TRUE(Quieto());
  EXPECT_EQ(Esecuzioni(CMD_CANC_ISTO), cancellazioni);
  p->b.messaggi.Rispondi(RispostaMessaggio::Si);
  ASSERT_TRUE(obd->CmdCancIsto->isEnabled());
  obd->CmdCancIsto->click();
  ASSERT_TRUE(GiraFinche([&] { return Esecuzioni(CMD_CANC_ISTO) == cancellazioni + 1; }, 15000));
  EXPECT_EQ(Luoghi(), prima);
}
