// The switching page as the program builds it, connected through the real bridge to
// the simulated ECU: each of its combos is chosen as the installer does, the ECU's
// memory then differs only in the elements that combo owns, and the page, refreshed
// from the ECU, shows the entry chosen; the panel buttons open and close their panels.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <map>
#include <string>
#include <vector>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/pages/switching/TabellaRitardi.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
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
    // The injector types, as start-up reads them from the table file.
    ModBlck::LeggiTipo_Inj_SensLevel_Lambda(C().Tabelle.RigheFileTabelle, C().Tabelle, "", "ConfigScBrm.ini");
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
      {pagina->CmbSogliaTensRpmOLD, {{15, {Servizio::OPZIONI}}}},
      {pagina->CmbInjx12FiloRpm, {{3, {MOLTIPLICATORE_SEGNALE, SOGLIA_GIRI_INIETTORI, OPZIONI}}}},
      {pagina->CmbServizi, {{2, {Stato::FLAG_ADATTIVITA}}, {3, {OPZIONI}}, {15, {Servizio::GUASTI + 18}}}},
      {pagina->CmbTipoInj,
       {{3, {TIPO_INIETTORE, PILOTAGGIO_1, PILOTAGGIO_2, PILOTAGGIO_3, TEMPO_MINIMO_APERTURA}},
        {15, {Servizio::TEMPO_MORTO_INIETTORE}}}},
      {pagina->cmbMultiAir, {{3, {FLAG}}, {15, {Servizio::OPZIONI}}}},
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

// The option boxes: each toggles its own bit of its element, both ways, nothing else.
TEST_F(CommutazioneSimulatore, OgniCasellaCambiaSoloIlSuoBit) {
  struct Gruppo {
    const char* nome;
    QCheckBox* const* caselle;
    size_t quante;
    int blocco, elemento;
    std::vector<int> bit;
  };
  const std::vector<Gruppo> gruppi = {
      {"Check3", pagina->Check3.data(), 8, BLOCCO_STATO, Stato::FLAG, {}},
      {"Check2", pagina->Check2.data(), 8, BLOCCO_CONFIGURAZIONE, Configurazione::OPZIONI, {}},
      {"Check4", pagina->Check4.data(), 8, BLOCCO_CONFIGURAZIONE, Configurazione::FLAG, {}},
      {"Check5", pagina->Check5.data(), 2, BLOCCO_STATO, Stato::FLAG_ADATTIVITA,
       {Stato::BIT_MOTORE_MARINO, Stato::BIT_SERVIZIO_RISCALDATORE}},
  };
  for (const Gruppo& g : gruppi) {
    for (size_t i = 0; i < g.quante; ++i) {
      SCOPED_TRACE(std::string(g.nome) + "(" + std::to_string(i) + ")");
      QCheckBox* c = g.caselle[i];
      ASSERT_NE(c, nullptr);
      const int64_t bit = g.bit.empty() ? (1 << i) : g.bit[i];
      for (int volta = 0; volta < 2; ++volta) {
        const std::string prima = DatiEcu(g.blocco);
        const int64_t valore = Ecu(g.blocco, g.elemento);
        c->click();
        ASSERT_TRUE(Libera());
        EXPECT_EQ(Ecu(g.blocco, g.elemento), valore ^ bit);
        SoloElementi(g.blocco, prima, {g.elemento});
        pagina->AggiornaSelezioni();
        EXPECT_EQ(c->isChecked(), (Ecu(g.blocco, g.elemento) & bit) != 0);
      }
    }
  }
}

// A new cylinder count: both counts, the injectors past the last off and every time
// offset 0 in the ECU; no other element of the configuration block changes.
TEST_F(CommutazioneSimulatore, IlNumeroDiCilindriRiscriveIlBloccoDiConfigurazione) {
  using namespace Configurazione;
  QComboBox* c = pagina->CmbNumCilindri;
  const int sei = c->findText("6");
  ASSERT_GE(sei, 0);
  const std::string prima = DatiEcu(BLOCCO_CONFIGURAZIONE);
  c->setCurrentIndex(sei);
  emit c->activated(sei);
  ASSERT_TRUE(Libera());
  EXPECT_EQ(Ecu(3, NUMERO_CILINDRI), 6);
  EXPECT_EQ(Ecu(3, NUMERO_BOBINE), 6);
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(Ecu(3, CORREZIONE_INIETTORE - k), 0) << k;
    if (k >= 6) {
      EXPECT_EQ(Ecu(3, STATO_INIETTORE - k), 0) << k;
    }
  }
  std::vector<int> suoi = {NUMERO_CILINDRI, NUMERO_BOBINE, SOGLIA_GIRI_FILO};
  for (int k = 0; k < 8; ++k) {
    suoi.push_back(STATO_INIETTORE - k);
    suoi.push_back(CORREZIONE_INIETTORE - k);
  }
  SoloElementi(BLOCCO_CONFIGURAZIONE, prima, suoi);
  pagina->AggiornaSelezioni();
  EXPECT_EQ(c->currentText().toStdString(), "6");
}

// The delay combo of the delay panel: every delay of the temperature table becomes the
// chosen one in the ECU's block 6, which the page then shows; no other block changes.
TEST_F(CommutazioneSimulatore, IlRitardoUnicoScriveTuttaLaTabellaDeiRitardi) {
  pagina->CmdSwtchRitardo->Clicca();
  QComboBox* ritardo = pagina->CmbSwtchRitardo;
  ASSERT_GT(ritardo->count(), 2);
  const int scelta = ritardo->currentIndex() == 2 ? 1 : 2;
  std::map<int, std::string> prima;
  for (int b : {2, 3, 6, 12, 15}) prima[b] = DatiEcu(b);
  ritardo->setCurrentIndex(scelta);
  emit ritardo->activated(scelta);
  ASSERT_TRUE(GiraFinche([&] { return DatiEcu(6) != prima[6]; }, 15000));
  ASSERT_TRUE(Libera());
  for (int b : {2, 3, 12, 15}) EXPECT_EQ(DatiEcu(b), prima[b]) << b;
  pagina->AggiornaSelezioni();
  QTableWidget* g = pagina->Ritardi->GrdTemp;
  for (int c = 1; c < g->columnCount(); ++c) {
    ASSERT_NE(g->item(1, c), nullptr);
    EXPECT_EQ(g->item(1, c)->text(), ritardo->itemText(scelta)) << c;
  }
  pagina->CMD_Close->Clicca();
}
