// The compact live strip's values from the block table: running and stopped tables,
// lambda and trim rules, the working-point map byte and the state word.
#include <gtest/gtest.h>

#include <string>

#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/PaginaCalibrazione.h"
#include "main/shell/DatiLive.h"
#include "main/shell/LogicaStrip.h"
#include "tests/main/shell/EcuDiProva.h"

using namespace LogicaStrip;

namespace {

const std::string ASSENTE(NON_DISPONIBILE);

class LogicaStripTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CaricaBlocchi(ecu);
    filtrato = ecu.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  }
  void B(int32_t blocco, int32_t elemento, int32_t valore) {
    ASSERT_TRUE(ecu.ImpostaValore(blocco, elemento, valore)) << blocco << "/" << elemento;
  }
  Vista Calcola(int32_t scheda = SCHEDA_MONITOR, bool marchioB = false) {
    return LogicaStrip::Calcola(Ingressi{ecu, filtrato, dati, scheda, marchioB, ","});
  }
  // A running engine on gas with every value set, OBD on and present.
  void MotoreAGas() {
    B(BLOCCO_TEMPO_REALE, 37, 0x01);
    B(BLOCCO_TEMPO_REALE, 32, 2450);
    B(BLOCCO_TEMPO_REALE, 15, 4321);
    B(BLOCCO_TEMPO_REALE, 7, 5678);
    B(BLOCCO_TEMPO_REALE, 42, 78);
    B(BLOCCO_TEMPO_REALE, 43, -12);
    B(BLOCCO_STATO, 1, 3);
    B(BLOCCO_STATO, 2, 0x04);
    B(BLOCCO_OBD_DATA, 0, 1);
    F(33, 2319);
    F(48, 987);
  }
  void F(int32_t elemento, int32_t valore) { ASSERT_TRUE(filtrato.ImpostaValore(elemento, valore)); }
  ModelloEcu ecu;
  RecBloccoEcu filtrato;  // the smoothed copy of block 1
  DatiLive dati;
};

}  // namespace

TEST_F(LogicaStripTest, ValoriAMotoreAcceso) {
  MotoreAGas();
  B(BLOCCO_EMULA_LAMBDA, 69, 1);
  F(35, 450);
  const Vista v = Calcola();
  EXPECT_EQ(v.Basso[4]->Testo, "2450");
  EXPECT_EQ(v.Alto[0].Testo, "4,32");  // thousandths, decimals cut
  EXPECT_EQ(v.Basso[0]->Testo, "5,67");
  EXPECT_EQ(v.Alto[1].Testo, "78");
  EXPECT_EQ(v.Basso[1]->Testo, "-12");
  EXPECT_EQ(v.Alto[2].Testo, "2,31");
  EXPECT_EQ(v.Basso[2]->Testo, "0,98");
  EXPECT_EQ(v.Alto[3].Testo, "0,450");
  EXPECT_EQ(v.SuffissoObd[0], false);
  EXPECT_EQ(v.Basso[3]->Testo, ASSENTE);
  EXPECT_EQ(v.Stato, STATO_GAS);

  // The gas time shows only while the ECU reports gas (3).
  for (int32_t stato : {0, 1, 2}) {
    B(BLOCCO_STATO, 1, stato);
    EXPECT_EQ(Calcola().Basso[0]->Testo, ASSENTE) << stato;
  }
}

TEST_F(LogicaStripTest, ValoriAMotoreSpento) {
  MotoreAGas();
  B(BLOCCO_EMULA_LAMBDA, 69, 1);
  B(BLOCCO_STATO, 5, 0x04);
  B(BLOCCO_TEMPO_REALE, 37, 0x00);
  const Vista v = Calcola();
  for (const Valore& x : {*v.Basso[4], v.Alto[0], *v.Basso[0], *v.Basso[2], v.Alto[3], *v.Basso[3], v.Alto[7],
                          *v.Basso[7]})
    EXPECT_EQ(x.Testo, ASSENTE);
  for (const Valore& x : {v.Alto[5], v.Alto[6], *v.Basso[5], *v.Basso[6]}) {
    EXPECT_EQ(x.Testo, ASSENTE);
    EXPECT_EQ(x.Colore, COLORE_GRIGIO);
  }
  EXPECT_EQ(v.Alto[1].Testo, "78");
  EXPECT_EQ(v.Basso[1]->Testo, "-12");
  EXPECT_FALSE(v.SuffissoObd[0]);  // the titles stay as they are
  EXPECT_FALSE(v.SuffissoObd[1]);
  EXPECT_EQ(v.Stato, STATO_SPENTO);
  // The pressure shows only on the faults page.
  EXPECT_EQ(v.Alto[2].Testo, ASSENTE);
  EXPECT_EQ(Calcola(SCHEDA_ERRORI).Alto[2].Testo, "2,31");
}

TEST_F(LogicaStripTest, LambdaDallObdConSuffissoENienteQuandoManca) {
  MotoreAGas();
  B(BLOCCO_OBD_DATA, 24, 4);
  B(BLOCCO_OBD_DATA, 50, 90);
  Vista v = Calcola();
  EXPECT_EQ(v.SuffissoObd[1], true);
  EXPECT_EQ(v.Basso[3]->Testo, "0,45");  // at most 3 decimals, no trailing zeros
  EXPECT_EQ(v.SuffissoObd[0], false);    // probe 1 has no OBD sensor
  EXPECT_EQ(v.Alto[3].Testo, ASSENTE);

  // The OBD data go away: the plain title comes back.
  B(BLOCCO_OBD_DATA, 0, 0);
  v = Calcola();
  EXPECT_EQ(v.SuffissoObd[1], false);
  EXPECT_EQ(v.Basso[3]->Testo, ASSENTE);

  // Read by the ECU wins over OBD; probe 2 by the low four bits of element 70.
  B(BLOCCO_OBD_DATA, 0, 1);
  B(BLOCCO_EMULA_LAMBDA, 70, 0x21);
  F(36, 3007);
  v = Calcola();
  EXPECT_EQ(v.SuffissoObd[1], false);
  EXPECT_EQ(v.Basso[3]->Testo, "3,007");
}

TEST_F(LogicaStripTest, TrimEColoriDelleBancate) {
  MotoreAGas();
  B(BLOCCO_OBD_DATA, 18, 3);
  for (int32_t e : {19, 20, 21, 22}) B(BLOCCO_OBD_DATA, e, 1);
  B(BLOCCO_OBD_DATA, 30, 128);
  B(BLOCCO_OBD_DATA, 34, 115);
  B(BLOCCO_OBD_DATA, 38, 136);
  B(BLOCCO_OBD_DATA, 42, 0);
  B(BLOCCO_OBD_DATA, 26, 0x02);  // bank 1 closed loop
  B(BLOCCO_OBD_DATA, 27, 0x01);  // bank 2 open loop
  Vista v = Calcola();
  EXPECT_EQ(v.Alto[5].Testo, "0");
  EXPECT_EQ(v.Alto[6].Testo, "-10,2");
  EXPECT_EQ(v.Basso[5]->Testo, "6,2");
  EXPECT_EQ(v.Basso[6]->Testo, "-100");
  EXPECT_EQ(v.Alto[5].Colore, COLORE_NERO);
  EXPECT_EQ(v.Alto[6].Colore, COLORE_NERO);
  EXPECT_EQ(v.Basso[5]->Colore, COLORE_ROSSO);
  EXPECT_EQ(v.Basso[6]->Colore, COLORE_ROSSO);

  // Closed loop counts only while the status PID is monitored (element 18 > 0).
  B(BLOCCO_OBD_DATA, 18, 0);
  B(BLOCCO_OBD_DATA, 26, 0x10);
  EXPECT_EQ(Calcola().Alto[5].Colore, COLORE_ROSSO);
  B(BLOCCO_OBD_DATA, 18, 3);
  EXPECT_EQ(Calcola().Alto[5].Colore, COLORE_NERO);

  // A trim that is not available is grey; OBD off makes all four grey.
  B(BLOCCO_OBD_DATA, 20, 0);
  v = Calcola();
  EXPECT_EQ(v.Alto[6].Testo, ASSENTE);
  EXPECT_EQ(v.Alto[6].Colore, COLORE_GRIGIO);
  B(BLOCCO_STATO, 2, 0);
  v = Calcola();
  for (const Valore& x : {v.Alto[5], v.Alto[6], *v.Basso[5], *v.Basso[6]}) EXPECT_EQ(x.Colore, COLORE_GRIGIO);
}

TEST_F(LogicaStripTest, PannelloCorrezioniERigaDellaMappa) {
  MotoreAGas();
  // The trims panel unless the adaptive map is on while OBD is off; brand B never.
  EXPECT_TRUE(Calcola().PannelloTrim);
  B(BLOCCO_STATO, 5, 0x04);
  EXPECT_TRUE(Calcola().PannelloTrim);
  EXPECT_FALSE(Calcola(SCHEDA_MONITOR, true).PannelloTrim);
  B(BLOCCO_STATO, 2, 0);
  Vista v = Calcola();
  EXPECT_FALSE(v.PannelloTrim);

  // The instantaneous corrections.
  dati.LeggiCorrezioneCorrente = [] { return -7; };
  MatriceMappa mappa{};
  dati.MappaGas = &mappa;
  mappa[22][23] = 140;
  mappa[0][0] = 120;
  mappa[5][10] = 131;
  B(BLOCCO_TEMPO_REALE, 50, 10);
  B(BLOCCO_TEMPO_REALE, 51, 5);
  v = Calcola();
  EXPECT_EQ(v.Alto[7].Testo, "-7");
  EXPECT_EQ(v.Basso[7]->Testo, "131");
  // A working point beyond the map is held to its last row and column; one below 0 to
  // the first.
  B(BLOCCO_TEMPO_REALE, 50, 30);
  B(BLOCCO_TEMPO_REALE, 51, 25);
  EXPECT_EQ(Calcola().Basso[7]->Testo, "140");
  B(BLOCCO_TEMPO_REALE, 50, -3);
  B(BLOCCO_TEMPO_REALE, 51, -1);
  EXPECT_EQ(Calcola().Basso[7]->Testo, "120");

  // A correction-line ECU hides the map row, which is then not written.
  ecu.ByteConfig[15] = 0x04;
  v = Calcola();
  EXPECT_FALSE(v.RigaBassaCorrezioni);
  EXPECT_FALSE(v.Basso[7]);

  // Without the adaptive map on, no instantaneous correction.
  B(BLOCCO_STATO, 5, 0);
  EXPECT_EQ(Calcola().Alto[7].Testo, ASSENTE);
}

TEST_F(LogicaStripTest, ParolaDiStato) {
  struct Caso {
    int32_t flag, smag, carburante, giri;
    VoceStato stato;
  };
  const Caso casi[] = {
      {0x01, 0x00, 3, 2000, STATO_GAS},
      {0x41, 0x00, 3, 2000, STATO_BENZINA},     // back to petrol at idle
      {0x21, 0x00, 3, 2000, STATO_BENZINA},     // petrol at high load
      {0x01, 0x00, 0, 2000, STATO_BENZINA},     // the ECU is not on gas
      {0x01, 0x20, 3, 2000, STATO_BENZINA},
      {0x01, 0x10, 3, 2000, STATO_BENZINA},
      {0x01, 0x50, 3, 2000, STATO_CONTRIBUTO},  // with the petrol contribution
      {0x01, 0x40, 3, 2000, STATO_GAS},         // the contribution bit alone is no condition
      {0x09, 0x00, 3, 2000, STATO_SPECIALE},
      {0x49, 0x50, 0, 2000, STATO_SPECIALE},
      {0x09, 0x00, 3, 0, STATO_GAS},            // bit 3 with rpm 0 does not count
      {0x08, 0x00, 3, 2000, STATO_SPENTO},
      {0x00, 0x50, 0, 0, STATO_SPENTO},
  };
  for (const Caso& c : casi) {
    B(BLOCCO_TEMPO_REALE, 37, c.flag);
    B(BLOCCO_TEMPO_REALE, 44, c.smag);
    B(BLOCCO_STATO, 1, c.carburante);
    B(BLOCCO_TEMPO_REALE, 32, c.giri);
    EXPECT_EQ(Calcola().Stato, c.stato) << std::hex << c.flag << " " << c.smag << " " << c.carburante;
  }
}
