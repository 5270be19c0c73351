// The switching page as the program builds it, connected through the real bridge to
// the simulated ECU: each of its combos is chosen as the installer does, the ECU's
// memory then differs only in the elements that combo owns, and the page, refreshed
// from the ECU, shows the entry chosen; the panel buttons open and close their panels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <string>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/link/ElementiBlocchi.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoPaginaPonte.h"

using namespace BancoPonte;
using namespace ElementiBlocchi;

namespace {

class CommutazioneSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    // Engine stopped, no adaptivity running: no choice is refused or asks a suspension.
    AvviaBanco([](SimEcu::ModelloEcu& m) {
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_TEMPO_REALE, 37, 0));
    });
    InstallaServizi();
    pagina = dynamic_cast<FRM_GSKCommutazione*>(F().Form(IdForm::FRM_GSKCommutazione));
    ASSERT_NE(pagina, nullptr);
    pagina->CaricaLingua();
    pagina->RiempiCmbSwtch();
    ASSERT_TRUE(MostraEConnetti());
    F().SelezioneScheda(SCHEDA_COMMUTAZIONE);
    ASSERT_TRUE(Libera());
  }
  bool Libera() {
    return GiraFinche([&] { return K().SlotComandoPendente == 0 && pagina->InAggiornamento == 0; }, 15000);
  }

  FRM_GSKCommutazione* pagina = nullptr;
};

struct Elementi {
  int blocco;
  std::vector<int> elementi;
};

}  // namespace

TEST_F(CommutazioneSimulatore, OgniComboScriveSoloISuoiElementiELaPaginaLaRilegge) {
  using namespace Configurazione;
  struct Caso {
    QComboBox* combo;
    std::vector<Elementi> suoi;
  };
  const std::vector<Caso> casi = {
      {pagina->CmbSwtchRpm, {{3, {SOGLIA_GIRI_FILO, SOGLIA_GIRI_INIETTORI}}}},
      {pagina->CmbSwtchTemp, {{3, {TEMPERATURA_COMMUTAZIONE, OPZIONI}}}},
      {pagina->CmbSwtchForce, {{3, {COMMUTAZIONE_FORZATA}}}},
      {pagina->CmbSwitchSovrap, {{3, {SOVRAPPOSIZIONE}}}},
      {pagina->CmbTempoSeqInj, {{3, {RITARDO_SINGOLI}}}},
      {pagina->CmbswitchDir, {{3, {OPZIONI}}}},
      {pagina->CmbNumBobine, {{3, {NUMERO_BOBINE, SOGLIA_GIRI_FILO}}}},
      {pagina->CmbMinOn, {{3, {TEMPO_MINIMO_APERTURA}}}},
      {pagina->CmbEmergenza, {{3, {FLAG}}}},
      {pagina->cmbStartStop, {{3, {FLAG}}}},
      {pagina->CmbTempoAutoCalda, {{3, {MOTORE_CALDO}}}},
      {pagina->cmbRiscaldatoreIn, {{3, {RISCALDATORE_IN, RISCALDATORE_OUT}}}},
      {pagina->cmbRiscaldatoreOut, {{3, {RISCALDATORE_IN, RISCALDATORE_OUT}}}},
      {pagina->cmbRiscaInj, {{15, {Servizio::RISCALDAMENTO_INIETTORI}}}},
      {pagina->cmbPartenzaCaldo, {{15, {Servizio::OPZIONI, Servizio::PARTENZA_A_CALDO}}}},
      {pagina->CmbSogliaTensRpm, {{15, {Servizio::SOGLIA_SEGNALE_GIRI}}}},
      {pagina->CmbMonoFuel, {{2, {Stato::FLAG}}}},
      {pagina->cmbDelayOpenEv, {{12, {ObdData::CICLI_BENZINA}}}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.combo->objectName().toStdString());
    ASSERT_GT(k.combo->count(), 1);
    std::vector<std::string> prima;
    for (const Elementi& e : k.suoi) prima.push_back(DatiEcu(e.blocco));
    const int ora = k.combo->currentIndex();
    const int scelta = ora == 1 ? 2 % k.combo->count() : 1;
    k.combo->setCurrentIndex(scelta);
    emit k.combo->activated(scelta);
    ASSERT_TRUE(Libera());
    bool cambiato = false;
    for (size_t i = 0; i < k.suoi.size(); ++i) {
      SoloElementi(k.suoi[i].blocco, prima[i], k.suoi[i].elementi);
      cambiato = cambiato || DatiEcu(k.suoi[i].blocco) != prima[i];
    }
    EXPECT_TRUE(cambiato) << "the ECU holds what it held";
    // Shown again from what the ECU now holds.
    pagina->AggiornaSelezioni();
    EXPECT_EQ(k.combo->currentIndex(), scelta);
  }
}

TEST_F(CommutazioneSimulatore, IPulsantiDeiPannelliLiApronoELiChiudono) {
  pagina->CmdSwtchRitardo->Clicca();
  EXPECT_TRUE(pagina->FrmRitardoCommutazione->isVisible());
  pagina->CMD_Close->Clicca();
  EXPECT_FALSE(pagina->FrmRitardoCommutazione->isVisible());
  const bool aperto = pagina->frmRiscaldatore->isVisible();
  pagina->CmdTempRiscalda->Clicca();
  EXPECT_EQ(pagina->frmRiscaldatore->isVisible(), !aperto);
  pagina->CmdTempRiscalda->Clicca();
  EXPECT_EQ(pagina->frmRiscaldatore->isVisible(), aperto);
}
