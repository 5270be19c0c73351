// The OBD page as the program builds it, connected through the real bridge to the
// simulated ECU: each of its setting combos and boxes is chosen as the installer does;
// the ECU's memory then differs only in the place that setting owns (a block, or the
// configuration bytes), and the page, refreshed from the ECU, shows the choice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/diagnosis/FrmWizard.h"
#include "main/pages/obd/FrmCalcoloVacuum.h"
#include "main/pages/obd/FrmObd.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FrmInitObd.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/MemoriaEcuSimulata.h"
#include "tools/ecusim/LatoObd.h"

using namespace BancoPonte;

namespace {

constexpr int CONFIGURAZIONE = 0;  // the configuration bytes, as a place beside the blocks

class ObdSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    ApriPagina([](SimEcu::ModelloEcu& m) {
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
      // The ECU offers the lamp-off setting.
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_OBD_DATA, 84, m.Elemento(BLOCCO_OBD_DATA, 84).value_or(0) | 0x80));
    });
    ASSERT_TRUE(Quieto());
  }
  // The simulated ECU prepared so, the program connected to it and the OBD page open.
  void ApriPagina(const std::function<void(SimEcu::ModelloEcu&)>& prepara) {
    AvviaBanco(prepara);
    InstallaServizi();
    obd = dynamic_cast<FrmObd*>(F().Form(IdForm::FrmObd));
    ASSERT_NE(obd, nullptr);
    obd->CaricaLingua();
    obd->RiempiCmbSwtch();
    ASSERT_TRUE(MostraEConnetti());
    F().SelezioneScheda(SCHEDA_OBD);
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

// The remaining boxes and buttons: the static-map box and the lamp-off box write their
// bit alone and the ECU holds what the box shows; "no idle thresholds" clears both
// thresholds in the configuration bytes and nothing else; the idle wizard and the two
// threshold info buttons each open their window.
TEST_F(ObdSimulatore, CaselleSogliaMinimoEPulsantiInfo) {
  obd->CMDAdvanced->click();
  struct Casella {
    QCheckBox* casella;
    int blocco, elemento, bit;
  };
  const std::vector<Casella> caselle = {
      {obd->ChkAdatStat, BLOCCO_STATO, 2, 8}, {obd->ChkAdatStat, BLOCCO_STATO, 2, 8},
      {obd->ChkSpegnispia, BLOCCO_OBD_DATA, 25, -1}, {obd->ChkSpegnispia, BLOCCO_OBD_DATA, 25, -1}};
  for (const Casella& c : caselle) {
    SCOPED_TRACE(c.casella->objectName().toStdString());
    obd->AggiornaSelezioniObd();
    obd->AggiornaVisualizzazioni();
    ASSERT_TRUE(c.casella->isEnabled());
    const std::map<int, std::string> prima = Luoghi();
    const bool voluta = !c.casella->isChecked();
    c.casella->click();
    ASSERT_EQ(c.casella->isChecked(), voluta);
    ASSERT_TRUE(Quieto());
    const int64_t v = Ecu(c.blocco, c.elemento);
    EXPECT_EQ(c.bit < 0 ? v != 0 : (v & c.bit) != 0, voluta);
    for (const auto& [luogo, dati] : Luoghi())
      if (dati != prima.at(luogo)) EXPECT_EQ(luogo, c.blocco) << "place " << luogo << " changed";
  }

  // Thresholds set: "no idle thresholds" is offered and clears both of them alone.
  obd->CmbSogliaVac->setCurrentIndex(1);
  emit obd->CmbSogliaVac->activated(1);
  ASSERT_TRUE(Quieto());
  obd->AggiornaVisualizzazioni();
  ASSERT_TRUE(GiraFinche([&] { return obd->CmdWizSIOBDMin->isEnabled(); }, 5000));
  const std::map<int, std::string> prima = Luoghi();
  obd->CmdWizSIOBDMin->click();
  ASSERT_TRUE(Quieto());
  const std::map<int, std::string> dopo = Luoghi();
  const ByteConfigurazione c = MemoriaEcuSimulata::Leggi(*p->sim).Configurazione();
  EXPECT_EQ(c[5], 0);
  EXPECT_EQ(c[11], 0);
  std::string atteso = prima.at(CONFIGURAZIONE);
  atteso[5] = 0;
  atteso[11] = 0;
  EXPECT_EQ(dopo.at(CONFIGURAZIONE), atteso);
  for (const auto& [luogo, dati] : dopo)
    if (luogo != CONFIGURAZIONE) EXPECT_EQ(dati, prima.at(luogo)) << "place " << luogo;
  obd->AggiornaVisualizzazioni();
  EXPECT_TRUE(obd->CmdWizNOOBDMin->isEnabled());

  // The windows the other buttons open.
  auto aperte = [&](const char* classe) {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits(classe)) ++n;
    return n;
  };
  obd->CmdInfoSogliaVac->click();
  EXPECT_TRUE(GiraFinche([&] { return aperte("FrmCalcoloVacuum") == 1; }, 5000));
  obd->CmdInfoSogliaRpm->click();
  EXPECT_TRUE(GiraFinche([&] { return aperte("FrmCalcoloVacuum") == 1; }, 5000));
  FrmCalcoloVacuum* calcolo = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<FrmCalcoloVacuum*>(w); f && f->isVisible()) calcolo = f;
  ASSERT_NE(calcolo, nullptr);
  calcolo->CmdEsc->click();
  EXPECT_TRUE(GiraFinche([&] { return aperte("FrmCalcoloVacuum") == 0; }, 5000));

  // The idle wizard opens at its first step: No is not offered there, Exit closes it.
  obd->CmdWizNOOBDMin->click();
  ASSERT_TRUE(GiraFinche([&] { return aperte("FrmWizard") == 1; }, 5000));
  FrmWizard* wizard = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<FrmWizard*>(w); f && f->isVisible()) wizard = f;
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(GiraFinche([&] { return wizard->CMD_Ex->isEnabled(); }, 5000));
  EXPECT_FALSE(wizard->CMD_No->isEnabled());
  wizard->CMD_No->Clicca();
  wizard->CMD_Ex->Clicca();
  EXPECT_TRUE(GiraFinche([&] { return aperte("FrmWizard") == 0; }, 5000));
  ASSERT_TRUE(Quieto());
  EXPECT_EQ(Luoghi(), dopo);
}

// The protocol search from the page, cancelled while it waits for the engine: its window
// closes and the ECU holds what it held.
TEST_F(ObdSimulatore, RicercaProtocolloAnnullataNonScriveNulla) {
  // The program's message pump: the search's waits keep the window's events flowing.
  PompaMessaggiQt pompa;
  Pompa::Imposta(&pompa);
  struct Via {
    ~Via() { Pompa::Imposta(nullptr); }
  } via;
  ASSERT_TRUE(obd->CmdRunObd->isVisible());
  const std::map<int, std::string> prima = Luoghi();
  bool vista = false;
  QTimer annulla;
  QObject::connect(&annulla, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<FrmInitObd*>(w); f && f->isVisible()) {
        vista = true;
        f->CmdAnnulla->click();
      }
  });
  annulla.start(300);
  obd->CmdRunObd->click();
  ASSERT_TRUE(GiraFinche([&] { return vista && K().SlotComandoPendente == 0; }, 30000));
  annulla.stop();
  ASSERT_TRUE(Quieto());
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<FrmInitObd*>(w)) EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(Luoghi(), prima);
}

namespace {

// The ECU as the development start runs it: the shipped calibration and a car the gas
// ECU has found on its OBD line.
class ObdAutoTrovata : public ObdSimulatore {
 protected:
  void SetUp() override {
    ApriPagina([](SimEcu::ModelloEcu& m) { SimEcu::ImpostaAutoTrovata(m, SimEcu::LatoObd::AutoTipica(6)); });
  }
};

}  // namespace

// The enable choice shows the OBD on with its adaptivity (block 3 element 50 bit 0
// clear: position 3). The calibration's adaptation temperature (block 9's last
// element, 0) is none of the list's items: that choice shows none rather than an item
// the ECU does not hold.
TEST_F(ObdAutoTrovata, LAbilitazioneSiVedeLaTemperaturaFuoriElencoNo) {
  ASSERT_EQ(Ecu(BLOCCO_CONFIGURAZIONE, 50) & 1, 0);
  EXPECT_EQ(obd->CmbAbilObd->currentIndex(), 3);
  // The refresh has set the parameter choices: the maximum correction (15) shows.
  obd->AggiornaVisualizzazioni();
  ASSERT_EQ(obd->CmbMaxValCorr->currentText().toStdString(), "15");
  ASSERT_EQ(Ecu(BLOCCO_COMP_PRESSIONE, 31), 0);
  ASSERT_GT(obd->CmbTempAdat->count(), 0);
  EXPECT_EQ(obd->CmbTempAdat->currentIndex(), -1);
}
