// The live pages against the simulated ECU in this process: the blocks are read with
// the tool's own transfer and decoder through a scripted bridge that hands each ECU
// frame to the simulator, as the idle poll does; the monitor and the strip follow
// what the simulated engine does.
#include <gtest/gtest.h>

#include <QLabel>
#include <string>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "common/ui/SlideIndicatore.h"
#include "common/ui/Tachyonizer.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentoEcu.h"
#include "main/shell/BarraProgresso.h"
#include "main/shell/FRM_GSKDashBoard.h"
#include "main/shell/FRM_GSKMain.h"
#include "tests/main/shell/AmbienteLive.h"
#include "tests/support/PonteFinto.h"
#include "tools/ecusim/DefinizioniBlocchi.h"
#include "tools/ecusim/ModelloEcu.h"

namespace {

class PagineLiveSimulatore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string errore;
    auto d = SimEcu::CaricaDefinizioni(std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini", errore);
    ASSERT_TRUE(d) << errore;
    sim.ImpostaDefinizioni(*d);
    ponte.Rispondi = [this](const PonteFinto::Richiesta& q) {
      PonteFinto::Risposta r;
      if (q.Comando != PIPE_LEGGI_MESSAGGIO) {
        r.Dati = q.Dati;
        return r;
      }
      const SimEcu::RispostaEcu e = sim.Esegui(q.Dati);
      if (!e.Silenzio) r.Dati = TramaEcu::CostruisciRisposta(TramaEcu::Byte(q.Dati, 4), e.Esito, e.Dati);
      return r;
    };
    // Only the typed decode: the conversions of the block-specific step are not what
    // these pages are checked for.
    a.ecu.PassoSpecifico = nullptr;
  }

  void Imposta(int blocco, int elemento, int64_t valore) {
    ASSERT_TRUE(sim.ImpostaElemento(blocco, elemento, valore)) << blocco << "/" << elemento;
  }

  // One round of the idle poll for the blocks the live pages read.
  void Leggi() {
    for (int32_t b : {BLOCCO_TEMPO_REALE, BLOCCO_STATO, BLOCCO_CONFIGURAZIONE, BLOCCO_COMP_RIDUTTORE,
                      BLOCCO_COMP_PRESSIONE, BLOCCO_COMP_SMAGRIMENTO, BLOCCO_EMULA_LAMBDA, BLOCCO_OBD_DATA}) {
      RecBloccoEcu& rec = a.ecu.TabellaBlocchi[static_cast<size_t>(b)];
      const std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(rec.Richiesta);
      std::string risposta;
      ASSERT_EQ(ModTrasferimento::ScambiaEcu(ponte, richiesta, risposta), ModTrasferimento::EsitoScambio::Ok) << b;
      EXPECT_TRUE(ModBlck::DecodificaBlocco(risposta, rec, a.ecu).Completa()) << b;
    }
    // Smoothing factor 10 (none): the smoothed copy is block 1 itself.
    a.filtrato = a.ecu.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  }

  AmbienteLive a;
  SimEcu::ModelloEcu sim;
  PonteFinto ponte;
};

}  // namespace

TEST_F(PagineLiveSimulatore, MonitorECruscottoSeguonoLaCentralina) {
  FRM_GSKMain m(a.ecu, a.filtrato, a.lingue, a.tabelle, a.finestraDatiAperta);
  FRM_GSKDashBoard s(a.ecu, a.filtrato, a.lingue, a.dati, a.pagine, false);

  // Idle, key on: nothing runs.
  Imposta(BLOCCO_CONFIGURAZIONE, 1, 6);
  Imposta(BLOCCO_CONFIGURAZIONE, 38, 1);
  Imposta(BLOCCO_TEMPO_REALE, 42, 21);
  Leggi();
  m.PreparaPagina();
  m.AggiornaRealTime();
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(m.TK_RPM->TK_ValCha(), "0");
  EXPECT_EQ(s.LABDXH[4]->text().toStdString(), "MOTORE SPENTO");
  EXPECT_EQ(s.LABDXH[1]->text().toStdString(), "21");
  EXPECT_TRUE(m.SLD_Lambda1->isHidden());

  // The engine starts on petrol, then goes to gas.
  Imposta(BLOCCO_TEMPO_REALE, 37, 0x01);
  Imposta(BLOCCO_TEMPO_REALE, 32, 850);
  Imposta(BLOCCO_TEMPO_REALE, 33, 1100);
  Imposta(BLOCCO_TEMPO_REALE, 15, 3150);
  Imposta(BLOCCO_TEMPO_REALE, 10, 3350);  // cylinder 6
  Imposta(BLOCCO_EMULA_LAMBDA, 69, 2);
  Imposta(BLOCCO_TEMPO_REALE, 35, 610);
  Leggi();
  m.AggiornaRealTime();
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(s.LABDXH[4]->text().toStdString(), "BENZINA");
  EXPECT_EQ(m.TK_RPM->TK_ValCha(), "850");
  EXPECT_EQ(m.TK_Press->TK_ValCha(), "1,1");
  EXPECT_EQ(m.PRG_Ben[0]->Valore(), 32);  // 31.5 to the even 32
  EXPECT_EQ(m.PRG_Ben[5]->Valore(), 34);  // 33.5 to the even 34
  EXPECT_EQ(m.PRG_Gas[0]->Valore(), 0);
  EXPECT_EQ(s.LABDXL[0]->text().toStdString(), " - - ");
  EXPECT_EQ(m.SLD_Lambda1->SL_STRVal(), "0,610 V");

  Imposta(BLOCCO_STATO, 1, 3);
  Imposta(BLOCCO_TEMPO_REALE, 32, 2600);
  Imposta(BLOCCO_TEMPO_REALE, 7, 4870);
  Imposta(BLOCCO_TEMPO_REALE, 2, 4930);  // cylinder 6
  Leggi();
  m.AggiornaRealTime();
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(s.LABDXH[4]->text().toStdString(), "GAS");
  EXPECT_DOUBLE_EQ(m.TK_RPM->TK_ValOre(), 26);
  EXPECT_EQ(m.PRG_Gas[0]->Valore(), 49);
  EXPECT_EQ(m.PRG_Gas[5]->Valore(), 49);
  EXPECT_EQ(s.LABDXL[0]->text().toStdString(), "4,87");
  EXPECT_EQ(s.LABDXL[4]->text().toStdString(), "2600");

  // The car's OBD comes up: the OBD box and the strip's trims follow it.
  Imposta(BLOCCO_STATO, 2, 0x04);
  Imposta(BLOCCO_OBD_DATA, 0, 1);
  Imposta(BLOCCO_OBD_DATA, 18, 3);
  Imposta(BLOCCO_OBD_DATA, 19, 6);
  Imposta(BLOCCO_OBD_DATA, 26, 0x02);
  Imposta(BLOCCO_OBD_DATA, 30, 115);
  Leggi();
  m.AggiornaRealTime();
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(m.LBL_Main_B1_Val->text().toStdString(), "Anello chiuso");
  EXPECT_EQ(m.LBL_Fast_1_Val->text().toStdString(), "-10,2");
  EXPECT_EQ(s.LABDXH[5]->text().toStdString(), "-10,2");
  EXPECT_EQ(s.LABDXH[6]->text().toStdString(), " - - ");
}
