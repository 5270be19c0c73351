// The sensors page as the program builds it, connected through the real bridge to the
// simulated ECU: every control's write changes in the ECU's memory exactly the element
// asked, and a write the ECU refuses leaves the page showing what the ECU holds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/settings/FRM_GSKSensori.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;
using namespace ElementiBlocchi;

namespace {

class SensoriSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    AvviaBanco();
    ModBlck::LeggiTipo_Inj_SensLevel_Lambda(C().Tabelle.RigheFileTabelle, C().Tabelle, "", "ConfigScBrm.ini");
    InstallaServizi();
    pagina = dynamic_cast<FRM_GSKSensori*>(F().Form(IdForm::FRM_GSKSensori));
    ASSERT_NE(pagina, nullptr);
    pagina->CaricaLingua();
    pagina->RiempiCmbSwtch();
    ASSERT_TRUE(MostraEConnetti());
    // A rising Hall sensor (id 3) with ordered thresholds, written into the ECU first.
    K().ListaScritturaBlocco3 = LogicaSensori::TipoLivello(C().Tabelle.TabellaSensLevelHw3[2]);
    ASSERT_TRUE(K().RichiediComando(CP_SCRIVI_BLOCCO3, false));
    ASSERT_TRUE(Libera());
    F().SelezioneScheda(SCHEDA_SENSORI);
    ASSERT_TRUE(Libera());
  }
  void TearDown() override {
    p->sim->RimuoviGuasti();
    BancoPaginaPonte::TearDown();
  }
  bool Libera() { return GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000); }
  // Chooses an entry as the user does and waits for the write to end.
  void Scegli(QComboBox* c, int indice) {
    c->setCurrentIndex(indice);
    ASSERT_NE(K().SlotComandoPendente, 0) << c->objectName().toStdString();
    ASSERT_TRUE(Libera());
  }

  FRM_GSKSensori* pagina = nullptr;
};

}  // namespace

TEST_F(SensoriSimulatore, OgniControlloScriveIlSuoElementoNellaCentralina) {
  using namespace Configurazione;
  std::string prima = DatiEcu(3);
  const int64_t opzioni = Ecu(3, OPZIONI);
  Scegli(pagina->CmbFineGas, (opzioni & BIT_FINE_GAS_PRESSIONE) ? 0 : 1);
  EXPECT_EQ(Ecu(3, OPZIONI), opzioni ^ BIT_FINE_GAS_PRESSIONE);
  SoloElementi(3, prima, {OPZIONI});

  for (const auto& [combo, elemento, atteso] : std::vector<std::tuple<QComboBox*, int, int64_t>>{
           {pagina->CmbSwtchBar, PRESSIONE_FINE_GAS, 1200},
           {pagina->CmbSwtchDelayPress, TEMPO_FINE_GAS, 2000},
           {pagina->CmbTipoSensTemp, TIPO_SENSORE_TEMPERATURA, 1},
           {pagina->CmbTipoSensMap, TIPO_SENSORE_PRESSIONE, 2}}) {
    SCOPED_TRACE(combo->objectName().toStdString());
    prima = DatiEcu(3);
    const int indice = combo == pagina->CmbSwtchBar ? 6 : combo == pagina->CmbSwtchDelayPress ? 1
                       : combo == pagina->CmbTipoSensTemp                                     ? 1
                                                                                               : 2;
    Scegli(combo, indice);
    EXPECT_EQ(Ecu(3, elemento), atteso);
    SoloElementi(3, prima, {elemento});
    EXPECT_EQ(combo->currentIndex(), indice);  // shown back from the ECU
  }

  // A threshold bar: row 1 of a rising sensor is element 30.
  prima = DatiEcu(3);
  pagina->HScrLevel[1]->setValue(650);
  ASSERT_TRUE(Libera());
  EXPECT_EQ(Ecu(3, LIVELLO_0 + 3), 650);
  SoloElementi(3, prima, {LIVELLO_0 + 3});

  // Slowing time in block 12, minimum temperature in block 15.
  prima = DatiEcu(12);
  Scegli(pagina->CMB_SlowingTime, 3);  // "20"
  EXPECT_EQ(Ecu(12, ObdData::TEMPO_RALLENTAMENTO), 3);
  SoloElementi(12, prima, {ObdData::TEMPO_RALLENTAMENTO});
  prima = DatiEcu(15);
  const int64_t opzioni15 = Ecu(15, Servizio::OPZIONI);
  Scegli(pagina->CmbMinTempGas, 6);  // "15"
  EXPECT_EQ(Ecu(15, Servizio::TEMPERATURA_MINIMA_GAS), 15);
  EXPECT_EQ(Ecu(15, Servizio::OPZIONI), opzioni15 | Servizio::BIT_TEMPERATURA_MINIMA);
  SoloElementi(15, prima, {Servizio::TEMPERATURA_MINIMA_GAS, Servizio::OPZIONI});
  EXPECT_EQ(pagina->CmbMinTempGas->currentIndex(), 6);
}

TEST_F(SensoriSimulatore, UnaScritturaRifiutataLasciaLaPaginaSuiValoriDellaCentralina) {
  const std::string prima = DatiEcu(3);
  const int mostrato = pagina->CmbTipoSensTemp->currentIndex();
  p->sim->GuastoComando(0x11, SimEcu::Guasto::ConEsito(254));
  // A refused write may cost the bridge its port: the program then connects again
  // before the page is refreshed, so each step waits for the session to be back.
  auto ripreso = [&] {
    return GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA && K().SlotComandoPendente == 0; },
                      20000);
  };
  // Each change is posted, reaches the ECU as a block-3 write and is refused there.
  auto postataERifiutata = [&](const char* nome) {
    EXPECT_NE(K().SlotComandoPendente, 0) << nome << ": no write posted";
    ASSERT_TRUE(Libera());
    ASSERT_TRUE(ripreso());
    bool rifiutata = false;
    for (const SimEcu::Scambio& s : p->sim->Scambi())
      if (s.Richiesta.size() > 3 && static_cast<uint8_t>(s.Richiesta[3]) == 0x11 && s.ConGuasto) rifiutata = true;
    EXPECT_TRUE(rifiutata) << nome << ": no block-3 write refused by the ECU";
    p->sim->AzzeraScambi();
  };
  p->sim->AzzeraScambi();
  pagina->CmbTipoSensTemp->setCurrentIndex(mostrato == 0 ? 2 : 0);
  postataERifiutata("CmbTipoSensTemp");
  EXPECT_EQ(DatiEcu(3), prima);
  EXPECT_TRUE(GiraFinche([&] { return pagina->CmbTipoSensTemp->currentIndex() == mostrato; }, 10000));
  const int32_t soglia = pagina->HScrLevel[2]->value();
  pagina->HScrLevel[2]->setValue(soglia + 10);
  postataERifiutata("HScrLevel(2)");
  EXPECT_EQ(DatiEcu(3), prima);
  EXPECT_TRUE(GiraFinche([&] { return pagina->HScrLevel[2]->value() == soglia; }, 10000));
}

// The turbo choice and the minimum-temperature margin write their own element; the
// maximum and minimum buttons space the middle thresholds a quarter apart from the
// live level reading (halves to even), keeping the ends they do not move.
TEST_F(SensoriSimulatore, TurboMargineEPulsantiDelLivello) {
  using namespace Configurazione;
  std::string prima = DatiEcu(3);
  const int64_t opzioni = Ecu(3, OPZIONI);
  Scegli(pagina->CmbTurbo, (opzioni & BIT_TURBO) ? 0 : 1);
  EXPECT_EQ(Ecu(3, OPZIONI), opzioni ^ BIT_TURBO);
  SoloElementi(3, prima, {OPZIONI});

  QComboBox* margine = pagina->CmbDeltaMinTempGas;
  ASSERT_GT(margine->count(), 2);
  const int scelta = margine->currentIndex() == 2 ? 1 : 2;
  prima = DatiEcu(15);
  Scegli(margine, scelta);
  EXPECT_EQ(Ecu(15, Servizio::DELTA_TEMPERATURA_MINIMA), std::stoi(margine->itemText(scelta).toStdString()));
  SoloElementi(15, prima, {Servizio::DELTA_TEMPERATURA_MINIMA});

  auto lettura = [&](int32_t v) {
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { ASSERT_TRUE(m.ImpostaElemento(BLOCCO_TEMPO_REALE, TempoReale::VAL_LEVEL, v)); });
    ASSERT_TRUE(GiraFinche([&] { return C().Modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::VAL_LEVEL) == v; }, 5000));
  };
  // Maximum: 402 counts above element 28, a step of 100.5, so 100.
  const int64_t basso = Ecu(3, LIVELLO_0 + 1);
  lettura(static_cast<int32_t>(basso + 402));
  prima = DatiEcu(3);
  pagina->CmdMassimo->Clicca();
  ASSERT_TRUE(Libera());
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(Ecu(3, LIVELLO_0 + 1 + j), basso + 100 * j) << j;
  SoloElementi(3, prima, {LIVELLO_0 + 2, LIVELLO_0 + 3, LIVELLO_0 + 4});

  // Minimum: a reading of 6 counts, below element 31; the step is a quarter of the
  // distance, halves to even.
  const int64_t alto = Ecu(3, LIVELLO_0 + 4);
  lettura(6);
  const auto u = static_cast<int64_t>(std::nearbyint(static_cast<double>(alto - 6) / 4.0));
  prima = DatiEcu(3);
  pagina->CmdMinimo->Clicca();
  ASSERT_TRUE(Libera());
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(Ecu(3, LIVELLO_0 + j), 6 + u * j) << j;
  SoloElementi(3, prima, {LIVELLO_0 + 1, LIVELLO_0 + 2, LIVELLO_0 + 3});
  EXPECT_EQ(Ecu(3, LIVELLO_0 + 4), alto);
}

// A level sensor type chosen writes its id, options and six default words; after a
// threshold moved by hand the default button writes the type's six words back. The
// section buttons open one section at a time.
TEST_F(SensoriSimulatore, TipoDiSensoreDiLivelloEValoriPredefiniti) {
  using namespace Configurazione;
  const std::vector<RecSensLevel>& tipi = C().Tabelle.TabellaSensLevelHw3;
  ASSERT_GT(tipi.size(), 2u);
  auto seiParole = [&](const RecSensLevel& t) {
    for (int j = 0; j < 6; ++j) EXPECT_EQ(Ecu(3, LIVELLO_0 + j), t.Soglia[static_cast<size_t>(j)]) << j;
  };
  std::vector<int> suoi = {TIPO_SENSORE_LIVELLO, OPZIONI_SENSORE_LIVELLO};
  for (int j = 0; j < 6; ++j) suoi.push_back(LIVELLO_0 + j);

  std::string prima = DatiEcu(3);
  Scegli(pagina->CmbTipoLev[0], 0);
  EXPECT_EQ(Ecu(3, TIPO_SENSORE_LIVELLO), tipi[0].Id);
  EXPECT_EQ(Ecu(3, OPZIONI_SENSORE_LIVELLO), tipi[0].Opzioni);
  seiParole(tipi[0]);
  SoloElementi(3, prima, suoi);

  // A threshold moved between its neighbours, then the defaults.
  prima = DatiEcu(3);
  const int32_t a = pagina->HScrLevel[0]->value(), b = pagina->HScrLevel[2]->value();
  const int32_t mezzo = (a + b) / 2 == pagina->HScrLevel[1]->value() ? (a + b) / 2 + 1 : (a + b) / 2;
  pagina->HScrLevel[1]->setValue(mezzo);
  ASSERT_TRUE(Libera());
  ASSERT_NE(DatiEcu(3), prima);
  prima = DatiEcu(3);
  pagina->CmdLevDef[0]->Clicca();
  ASSERT_TRUE(Libera());
  seiParole(tipi[0]);
  SoloElementi(3, prima, {LIVELLO_0, LIVELLO_0 + 1, LIVELLO_0 + 2, LIVELLO_0 + 3, LIVELLO_0 + 4, LIVELLO_0 + 5});

  const QWidget* sezioni[] = {pagina->FrmLevel, pagina->FrmTemp, pagina->FrmPress};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    if (!pagina->CMD_SENSORI[static_cast<size_t>(k)]->Value()) pagina->CMD_SENSORI[static_cast<size_t>(k)]->Clicca();
    for (int s = 0; s < 3; ++s) EXPECT_EQ(sezioni[s]->isVisible(), s == k) << s;
  }
}

// A table-file item too large for the element it feeds (the minimum temperature is a
// signed word) is named in the page's one box, its list gives the combo nothing to
// choose, and the item shown in the combo anyway is refused by the write itself: the
// ECU's memory stays as it was.
TEST_F(SensoriSimulatore, UnaVoceDelFileTabelleFuoriDalCampoNonArrivaAllaCentralina) {
  std::vector<std::string>& righe = C().Tabelle.RigheFileTabelle;
  const auto chiave = std::find(righe.begin(), righe.end(), "[CmbMinTempGas]");
  ASSERT_NE(chiave, righe.end());
  ASSERT_NE(chiave + 1, righe.end());
  *(chiave + 1) = "2|4|6|8|99999999999";
  p->b.messaggi.Svuota();
  pagina->RiempiCmbSwtch();
  ASSERT_EQ(p->b.messaggi.Mostrati().size(), 1u);
  const std::string& box = p->b.messaggi.Mostrati()[0].Testo;
  EXPECT_NE(box.find("[CmbMinTempGas]"), std::string::npos) << box;
  EXPECT_NE(box.find("\"99999999999\""), std::string::npos) << box;
  EXPECT_EQ(pagina->CmbMinTempGas->count(), 0);
  EXPECT_GT(pagina->CmbDeltaMinTempGas->count(), 0);  // the other lists still fill

  const std::string prima = DatiEcu(15);
  const int scritture = Esecuzioni(0x6F);  // block 15 writes
  {
    const QSignalBlocker fermo(pagina->CmbMinTempGas);  // filling is no choice
    for (const char* voce : {"OFF", "2", "4", "6", "8", "99999999999"}) pagina->CmbMinTempGas->addItem(voce);
    pagina->CmbMinTempGas->setCurrentIndex(-1);
  }
  pagina->CmbMinTempGas->setCurrentIndex(5);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  GiraFinche([] { return false; }, 500);
  EXPECT_EQ(DatiEcu(15), prima);
  EXPECT_EQ(Esecuzioni(0x6F), scritture);
  // A listed item still writes.
  pagina->CmbMinTempGas->setCurrentIndex(2);
  ASSERT_NE(K().SlotComandoPendente, 0);
  ASSERT_TRUE(Libera());
  EXPECT_EQ(Ecu(15, Servizio::TEMPERATURA_MINIMA_GAS), 4);
}
