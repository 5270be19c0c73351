// The live monitor's values from the block table: the worked examples of its bars,
// dials, lambda indicators, OBD box and lamps.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/shell/LogicaMonitor.h"
#include "main/startup/FileTabelle.h"
#include "tests/main/shell/EcuDiProva.h"

using namespace LogicaMonitor;

namespace {

class LogicaMonitorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CaricaBlocchi(ecu);
    filtrato = ecu.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  }
  void B(int32_t blocco, int32_t elemento, int32_t valore) {
    ASSERT_TRUE(ecu.ImpostaValore(blocco, elemento, valore)) << blocco << "/" << elemento;
  }
  void ObdPresente() {
    B(BLOCCO_STATO, 2, 0x04);
    B(BLOCCO_OBD_DATA, 0, 1);
  }
  ModelloEcu ecu;
  RecBloccoEcu filtrato;  // the smoothed copy of block 1
};

RecLambda Sonda(int32_t id, int32_t a, int32_t b) {
  RecLambda r;
  r.Id = id;
  r.ScalaA = a;
  r.ScalaB = b;
  return r;
}

}  // namespace

TEST(ValoreBarra, DecimiDiMillisecondoConArrotondamentoPari) {
  struct Caso {
    int32_t us;
    std::optional<int> barra;
  };
  const Caso casi[] = {
      {1250, 12}, {1350, 14}, {0, 0}, {49, 0}, {50, 0}, {150, 2},
      {25000, 250}, {25050, 250},  // 250.5 rounds to the even 250, still on the scale
      {25051, std::nullopt}, {30000, std::nullopt},
      {-50, 0}, {-51, std::nullopt},
  };
  for (const Caso& c : casi) EXPECT_EQ(ValoreBarra(c.us), c.barra) << c.us;
}

TEST_F(LogicaMonitorTest, BarreSoloDeiCilindriConfiguratiEGasSoloAGas) {
  B(BLOCCO_CONFIGURAZIONE, 1, 4);
  for (int i = 0; i < 8; ++i) {
    B(BLOCCO_TEMPO_REALE, 7 - i, 1000 * (i + 1));       // gas of injector i + 1
    B(BLOCCO_TEMPO_REALE, 15 - i, 1000 * (i + 1) + 500);  // petrol
  }
  B(BLOCCO_STATO, 1, 3);
  Barre b = CalcolaBarre(ecu);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.Gas[static_cast<size_t>(i)], 10 * (i + 1));
    EXPECT_EQ(b.Benzina[static_cast<size_t>(i)], 10 * (i + 1) + 5) << "petrol " << i;
  }
  for (size_t i = 4; i < 8; ++i) {
    EXPECT_FALSE(b.Gas[i]);
    EXPECT_FALSE(b.Benzina[i]);
  }

  // Not on gas: the gas bars of the configured cylinders read 0, petrol still follows.
  B(BLOCCO_STATO, 1, 0);
  b = CalcolaBarre(ecu);
  EXPECT_EQ(b.Gas[0], 0);
  EXPECT_EQ(b.Gas[3], 0);
  EXPECT_EQ(b.Benzina[0], 15);

  // Ten cylinders: there are eight bars; a time off the scale leaves its bar alone.
  B(BLOCCO_CONFIGURAZIONE, 1, 10);
  B(BLOCCO_TEMPO_REALE, 15, 26000);
  b = CalcolaBarre(ecu);
  EXPECT_FALSE(b.Benzina[0]);
  EXPECT_EQ(b.Benzina[7], 85);
}

TEST_F(LogicaMonitorTest, QuadrantiAgoETesto) {
  struct Caso {
    int32_t giri, temperatura, pressione;
    double agoGiri;
    const char* testoGiri;
    const char* testoTemperatura;
    double agoPressione;
    const char* testoPressione;
  };
  const Caso casi[] = {
      {3456, 85, 2050, 34.56, "3456", "85", 20, "2,05"},  // 20.5 to the even 20
      {0, -5, 1000, 0, "0", "-5", 10, "1"},
      {750, 120, 2150, 7.5, "750", "120", 22, "2,15"},
      {9000, 0, 2055, 90, "9000", "0", 21, "2,06"},  // 2.055 to the even 2.06
  };
  for (const Caso& c : casi) {
    B(BLOCCO_TEMPO_REALE, PERIOD_GM, c.giri);
    B(BLOCCO_TEMPO_REALE, TEMP, c.temperatura);
    B(BLOCCO_TEMPO_REALE, PRESS_1, c.pressione);
    const Quadranti q = CalcolaQuadranti(ecu, ",");
    EXPECT_DOUBLE_EQ(q.Rpm.Ago, c.agoGiri);
    EXPECT_EQ(q.Rpm.Testo, c.testoGiri);
    EXPECT_DOUBLE_EQ(q.Temperatura.Ago, c.temperatura);
    EXPECT_EQ(q.Temperatura.Testo, c.testoTemperatura);
    EXPECT_DOUBLE_EQ(q.Pressione.Ago, c.agoPressione);
    EXPECT_EQ(q.Pressione.Testo, c.testoPressione);
  }
}

TEST(FormuleObd, TrimTensioneEStato) {
  struct Trim {
    int32_t x;
    const char* testo;
  };
  const Trim trims[] = {{128, "0"}, {115, "-10,2"}, {136, "6,2"}, {152, "18,8"}, {0, "-100"}, {44, "-65,6"},
                        {124, "-3,1"}, {255, "99,2"}};
  for (const Trim& t : trims) EXPECT_EQ(TestoTrim(t.x, ","), t.testo) << t.x;

  EXPECT_DOUBLE_EQ(VoltOssigeno(91), 0.455);
  EXPECT_DOUBLE_EQ(VoltOssigeno(90), 0.45);
  EXPECT_DOUBLE_EQ(VoltOssigeno(255), 1.275);

  struct Stato {
    int32_t bit;
    int stato;
  };
  const Stato stati[] = {{1, 1}, {2, 2}, {4, 3}, {8, 4}, {16, 5}, {0, 6}, {24, 4}, {3, 1}, {32, 6}, {0x22, 2}};
  for (const Stato& s : stati) EXPECT_EQ(StatoSistemaCarburante(s.bit), s.stato) << s.bit;
}

TEST_F(LogicaMonitorTest, LambdaLettaDallaCentralina) {
  B(BLOCCO_EMULA_LAMBDA, 69, 1);
  filtrato.ImpostaValore(LAMBDA_VAL_1, 450);
  Lambda l = CalcolaLambda(0, ecu, filtrato, 0, 0, 5, ",");
  EXPECT_TRUE(l.Visibile);
  EXPECT_EQ(l.Testo, "0,450 V");
  EXPECT_DOUBLE_EQ(l.Valore, 0.45);

  // The reversed probe type mirrors the value inside the scale.
  l = CalcolaLambda(0, ecu, filtrato, POSIZIONE_SONDA_INVERTITA, 0, 5, ",");
  EXPECT_DOUBLE_EQ(l.Valore, 4.55);
  // ... also when the scale does not start at 0.
  l = CalcolaLambda(0, ecu, filtrato, POSIZIONE_SONDA_INVERTITA, 1, 5, ",");
  EXPECT_DOUBLE_EQ(l.Valore, 5.55);

  // Probe 2 is read when the low four bits of element 70 say so.
  filtrato.ImpostaValore(LAMBDA_VAL_2, 1234);
  B(BLOCCO_EMULA_LAMBDA, 70, 0x10);
  EXPECT_FALSE(CalcolaLambda(1, ecu, filtrato, 0, 0, 5, ",").Visibile);
  B(BLOCCO_EMULA_LAMBDA, 70, 0x12);
  l = CalcolaLambda(1, ecu, filtrato, 0, 0, 5, ",");
  EXPECT_TRUE(l.Visibile);
  EXPECT_EQ(l.Testo, "1,234 V");
}

TEST_F(LogicaMonitorTest, LambdaDallaSondaObdOppureNascosta) {
  ObdPresente();
  B(BLOCCO_OBD_DATA, 23, 21);
  B(BLOCCO_OBD_DATA, 46, 91);
  B(BLOCCO_OBD_DATA, 48, 124);
  Lambda l = CalcolaLambda(0, ecu, filtrato, POSIZIONE_SONDA_INVERTITA, 0, 5, ",");
  EXPECT_TRUE(l.Visibile);
  EXPECT_NEAR(l.Valore, 0.455, 1e-6);  // single precision; not reversed
  EXPECT_EQ(l.Testo, "0,455 V (-3,1 %)");

  // Probe 2 has neither source: hidden.
  EXPECT_FALSE(CalcolaLambda(1, ecu, filtrato, 0, 0, 5, ",").Visibile);
  // OBD present but switched off, or no OBD ECU: hidden as well.
  B(BLOCCO_STATO, 2, 0);
  EXPECT_FALSE(CalcolaLambda(0, ecu, filtrato, 0, 0, 5, ",").Visibile);
  B(BLOCCO_STATO, 2, 4);
  B(BLOCCO_OBD_DATA, 0, 0);
  EXPECT_FALSE(CalcolaLambda(0, ecu, filtrato, 0, 0, 5, ",").Visibile);
}

TEST(ScalaSonda, EstremiEMetaDifferenza) {
  TabelleFile t;
  t.TabellaLambda = {Sonda(1, 100, 900), Sonda(2, 0, 901), Sonda(3, 0, 1000), Sonda(4, 5000, 0), Sonda(5, 1000, 0)};
  struct Caso {
    int32_t posizione;
    const char *sinistra, *destra;
    double massimo, minimo, centro;
  };
  const Caso casi[] = {
      {0, "0,1", "0,9", 0.9, 0.1, 0.4},
      {1, "0", "0,9", 0.901, 0, 0.45},  // 450.5 mV to the even 450
      {3, "5", "0", 5, 0, 2.5},         // reversed: the first number is the top
      {2, "0", "1", 1, 0, 0.5},
      {4, "1", "0", 1, 0, 0.5},         // ends the wrong way round: the range is ordered
      {-1, "0", "0", 0, 0, 0},          // probe type not in the table
      {7, "0", "0", 0, 0, 0},
  };
  for (const Caso& c : casi) {
    const ScalaSonda s = CalcolaScalaSonda(t, c.posizione, ",");
    EXPECT_EQ(s.Sinistra, c.sinistra) << c.posizione;
    EXPECT_EQ(s.Destra, c.destra) << c.posizione;
    EXPECT_DOUBLE_EQ(s.Massimo, c.massimo) << c.posizione;
    EXPECT_DOUBLE_EQ(s.Minimo, c.minimo) << c.posizione;
    EXPECT_DOUBLE_EQ(s.Centro, c.centro) << c.posizione;
  }
  EXPECT_EQ(PosizioneTipoSonda(t, 3), 2);
  EXPECT_EQ(PosizioneTipoSonda(t, 9), -1);
  EXPECT_EQ(PosizioneTipoSonda(t, 65536 + 3), -1);  // no id of the table is that large
}

TEST_F(LogicaMonitorTest, BoxObd) {
  EXPECT_FALSE(CalcolaBoxObd(ecu, ",").Attivo);
  ObdPresente();
  B(BLOCCO_OBD_DATA, 18, 0);
  struct Caso {
    int32_t bit;
    int stato;
  };
  for (const Caso c : {Caso{2, 2}, Caso{0, 6}, Caso{24, 4}}) {
    B(BLOCCO_OBD_DATA, 26, c.bit);
    const BoxObd o = CalcolaBoxObd(ecu, ",");
    EXPECT_TRUE(o.Attivo);
    EXPECT_EQ(o.StatoBanca1, c.stato) << c.bit;
    EXPECT_EQ(o.StatoBanca2, 6);
  }
  B(BLOCCO_OBD_DATA, 18, -1);
  EXPECT_EQ(CalcolaBoxObd(ecu, ",").StatoBanca1, 0);

  // Trims: the fast trim of bank 1 takes only the low 8 bits.
  B(BLOCCO_OBD_DATA, 19, 6);
  B(BLOCCO_OBD_DATA, 30, 300);
  B(BLOCCO_OBD_DATA, 20, 7);
  B(BLOCCO_OBD_DATA, 34, 136);
  B(BLOCCO_OBD_DATA, 42, 128);
  const BoxObd o = CalcolaBoxObd(ecu, ",");
  EXPECT_TRUE(o.Fast1.Disponibile);
  EXPECT_EQ(o.Fast1.Testo, "-65,6");
  EXPECT_EQ(o.Slow1.Testo, "6,2");
  EXPECT_FALSE(o.Fast2.Disponibile);
  EXPECT_FALSE(o.Slow2.Disponibile);

  B(BLOCCO_OBD_DATA, 0, 0);
  EXPECT_FALSE(CalcolaBoxObd(ecu, ",").Attivo);
}

TEST_F(LogicaMonitorTest, LampadeDelleCorrezioni) {
  // Nothing in use: every lamp grey.
  Lampade l = CalcolaLampade(ecu);
  for (uint32_t c : {l.TGas, l.TWater, l.PGas, l.SmagAcc, l.Extra, l.MinBenz, l.MaxBenz, l.Contributo, l.OBDAd})
    EXPECT_EQ(c, LAMPADA_GRIGIA);

  // The enable word of a compensation block is the one before its last value.
  const int32_t abilitazione = ecu.TabellaBlocchi[BLOCCO_COMP_SMAGRIMENTO].NumeroVariabili() - 2;
  B(BLOCCO_COMP_SMAGRIMENTO, abilitazione + 1, 1);  // the last value is not the enable word
  EXPECT_EQ(CalcolaLampade(ecu).SmagAcc, LAMPADA_GRIGIA);
  B(BLOCCO_COMP_SMAGRIMENTO, abilitazione, 1);
  EXPECT_EQ(CalcolaLampade(ecu).SmagAcc, LAMPADA_AMBRA);
  B(BLOCCO_TEMPO_REALE, TAB_SMAG, 1);
  EXPECT_EQ(CalcolaLampade(ecu).SmagAcc, LAMPADA_VERDE);
  B(BLOCCO_TEMPO_REALE, TAB_SMAG, 0x40);  // bit 6 is the petrol contribution, not the lean-out
  EXPECT_EQ(CalcolaLampade(ecu).SmagAcc, LAMPADA_AMBRA);

  B(BLOCCO_COMP_RIDUTTORE, ecu.TabellaBlocchi[BLOCCO_COMP_RIDUTTORE].NumeroVariabili() - 2, 1);
  B(BLOCCO_COMP_PRESSIONE, ecu.TabellaBlocchi[BLOCCO_COMP_PRESSIONE].NumeroVariabili() - 2, 1);
  B(BLOCCO_COMP_GAS, ecu.TabellaBlocchi[BLOCCO_COMP_GAS].NumeroVariabili() - 2, 1);
  B(BLOCCO_CONFIGURAZIONE, 48, 1);
  l = CalcolaLampade(ecu);
  EXPECT_EQ(l.TWater, LAMPADA_VERDE);
  EXPECT_EQ(l.PGas, LAMPADA_VERDE);
  EXPECT_EQ(l.TGas, LAMPADA_VERDE);
  EXPECT_EQ(l.Extra, LAMPADA_GRIGIA);  // active above 1 only
  B(BLOCCO_CONFIGURAZIONE, 48, 2);
  EXPECT_EQ(CalcolaLampade(ecu).Extra, LAMPADA_VERDE);

  // Petrol strategies: in use by the configuration byte, active by the live flags.
  struct Caso {
    uint8_t config;
    int32_t flag, smag;
    uint32_t minimo, massimo, contributo;
  };
  const Caso casi[] = {
      {0x10, 0x40, 0, LAMPADA_VERDE, LAMPADA_GRIGIA, LAMPADA_GRIGIA},
      {0x20, 0x00, 0, LAMPADA_AMBRA, LAMPADA_GRIGIA, LAMPADA_GRIGIA},
      {0x40, 0x20, 0, LAMPADA_GRIGIA, LAMPADA_VERDE, LAMPADA_GRIGIA},
      {0x40, 0x40, 0, LAMPADA_GRIGIA, LAMPADA_AMBRA, LAMPADA_GRIGIA},
      {0x80, 0x00, 0x40, LAMPADA_GRIGIA, LAMPADA_GRIGIA, LAMPADA_VERDE},
      {0xF0, 0x00, 0x0F, LAMPADA_AMBRA, LAMPADA_AMBRA, LAMPADA_AMBRA},
  };
  for (const Caso& c : casi) {
    ecu.ByteConfig[15] = c.config;
    B(BLOCCO_TEMPO_REALE, FLAG01_0, c.flag);
    B(BLOCCO_TEMPO_REALE, TAB_SMAG, c.smag);
    l = CalcolaLampade(ecu);
    EXPECT_EQ(l.MinBenz, c.minimo) << int(c.config);
    EXPECT_EQ(l.MaxBenz, c.massimo) << int(c.config);
    EXPECT_EQ(l.Contributo, c.contributo) << int(c.config);
  }

  B(BLOCCO_STATO, 2, 0x04);
  EXPECT_EQ(CalcolaLampade(ecu).OBDAd, LAMPADA_AMBRA);
  B(BLOCCO_OBD_DATA, 0, 2);
  EXPECT_EQ(CalcolaLampade(ecu).OBDAd, LAMPADA_VERDE);
}

TEST(LogicaMonitorSenzaDefinizioni, BlocchiVuotiNonFannoDanni) {
  // A block table without definitions (a settings file that lacks them) reads 0
  // everywhere: nothing shows, nothing is read out of range.
  ModelloEcu vuoto;
  RecBloccoEcu filtrato;
  TabelleFile t;
  EXPECT_FALSE(CalcolaBarre(vuoto).Benzina[0]);
  EXPECT_EQ(CalcolaQuadranti(vuoto, ",").Pressione.Testo, "0");
  EXPECT_FALSE(CalcolaLambda(0, vuoto, filtrato, 0, 0, 5, ",").Visibile);
  EXPECT_FALSE(CalcolaBoxObd(vuoto, ",").Attivo);
  EXPECT_EQ(CalcolaLampade(vuoto).TWater, LAMPADA_GRIGIA);
  EXPECT_EQ(CalcolaScalaSonda(t, 0, ",").Massimo, 0);
}
