#include "main/pages/compensation/LogicaCompensazioni.h"

#include <gtest/gtest.h>

#include "main/link/BloccoEcu.h"

using namespace Compensazioni;

namespace {

// Blocks 7 and 8 of 32 signed bytes, blocks 9, 13 and 16 of 32 signed words.
void PreparaBlocchi(ModelloEcu& m) {
  for (int32_t b : {BLOCCO_COMP_GAS, BLOCCO_COMP_RIDUTTORE, BLOCCO_COMP_PRESSIONE, BLOCCO_COMP_SMAGRIMENTO,
                    BLOCCO_COMP_MULTIAIR}) {
    auto& r = m.TabellaBlocchi[static_cast<size_t>(b)];
    const bool byte = b == BLOCCO_COMP_GAS || b == BLOCCO_COMP_RIDUTTORE;
    for (int k = 0; k < 32; ++k) r.AggiungiVariabile(byte ? "SB" : "SW", 5 + k * (byte ? 1 : 2), 1);
    for (int k = 0; k < 15; ++k) {
      r.ImpostaValore(2 * k, byte ? -20 + 10 * k : 250 + 250 * k);
      r.ImpostaValore(2 * k + 1, k - 7);
    }
  }
}

GrigliaCompensazione AsseDa(std::initializer_list<const char*> valori, int riga = 0) {
  GrigliaCompensazione g;
  int c = 1;
  for (const char* v : valori) g.Celle[static_cast<size_t>(riga)][static_cast<size_t>(c++)] = v;
  return g;
}

}  // namespace

TEST(LogicaCompensazioni, RiempiEMostraLeScale) {
  ModelloEcu m;
  PreparaBlocchi(m);
  m.ImpostaValore(BLOCCO_COMP_PRESSIONE, 0, 1234);
  m.ImpostaValore(BLOCCO_COMP_PRESSIONE, 2, 1000);
  m.ImpostaValore(BLOCCO_COMP_GAS, 30, 5);
  m.ImpostaValore(BLOCCO_COMP_SMAGRIMENTO, 31, 7);
  StatoCompensazioni s;
  RiempiDaBlocchi(m, ",", s);
  EXPECT_EQ(s.Griglie[2].Celle[0][1], "1,23");
  EXPECT_EQ(s.Griglie[2].Celle[0][2], "1");
  EXPECT_EQ(s.Griglie[3].Celle[0][1], "0,25");
  EXPECT_EQ(s.Griglie[0].Celle[0][1], "-20");
  EXPECT_EQ(s.Griglie[0].Celle[1][1], "-7");
  EXPECT_TRUE(s.Abilitata[0]);
  EXPECT_FALSE(s.Abilitata[1]);
  EXPECT_EQ(s.SogliaSmagrimento, 7);
  m.ImpostaValore(BLOCCO_COMP_SMAGRIMENTO, 31, 40);
  RiempiDaBlocchi(m, ",", s);
  EXPECT_FALSE(s.SogliaSmagrimento.has_value());
}

TEST(LogicaCompensazioni, TrameDalleGriglieSenzaToccareIBlocchi) {
  ModelloEcu m;
  PreparaBlocchi(m);
  m.ImpostaValore(BLOCCO_COMP_PRESSIONE, 0, 1234);
  m.ImpostaValore(BLOCCO_COMP_PRESSIONE, 31, 77);
  m.ImpostaValore(BLOCCO_COMP_GAS, 30, 5);
  m.ImpostaValore(BLOCCO_COMP_SMAGRIMENTO, 31, 40);
  StatoCompensazioni s;
  RiempimentoCompensazioni r;
  ComandiPendenti cp;
  // Nothing is built from a page never filled.
  EXPECT_FALSE(CostruisciTrame(m, s, r, ",", true, cp));
  EXPECT_TRUE(cp.TramaScritturaBlocco8.empty());
  RiempiDaBlocchi(m, ",", s, &r);
  EXPECT_TRUE(BlocchiAttuali(m, r, false));
  ASSERT_TRUE(CostruisciTrame(m, s, r, ",", false, cp));
  EXPECT_TRUE(cp.TramaScritturaBlocco16.empty());  // no MultiAir without the new firmware
  // Gas temperature: 32 data bytes, command 0x3A; flag 5 written back as 1 in 30 and 31.
  const std::string& gas = cp.TramaScritturaBlocco8;
  ASSERT_EQ(gas.size(), 4u + 32u + 1u);
  EXPECT_EQ(static_cast<uint8_t>(gas[0]), 0x41);
  EXPECT_EQ(static_cast<uint8_t>(gas[2]), 35);
  EXPECT_EQ(static_cast<uint8_t>(gas[3]), 0x3A);
  EXPECT_EQ(static_cast<int8_t>(gas[4]), -20);
  EXPECT_EQ(gas[4 + 30], 1);
  EXPECT_EQ(gas[4 + 31], 1);
  auto parola = [](const std::string& t, int k) {
    return static_cast<int16_t>(static_cast<uint8_t>(t[static_cast<size_t>(4 + 2 * k)]) |
                                (static_cast<uint8_t>(t[static_cast<size_t>(5 + 2 * k)]) << 8));
  };
  // Pressure: 1234 is shown as 1,23 and, untouched, written back as 1234; element 31
  // as the block holds it.
  const std::string& pr = cp.TramaScritturaBlocco9;
  ASSERT_EQ(pr.size(), 4u + 64u + 1u);
  EXPECT_EQ(static_cast<uint8_t>(pr[3]), 0x3B);
  EXPECT_EQ(s.Griglie[2].Celle[0][1], "1,23");
  EXPECT_EQ(parola(pr, 0), 1234);
  EXPECT_EQ(parola(pr, 2), 500);
  EXPECT_EQ(parola(pr, 31), 77);
  EXPECT_EQ(parola(cp.TramaScritturaBlocco13, 31), 40);  // no combo selection: kept
  EXPECT_EQ(m.Valore(BLOCCO_COMP_PRESSIONE, 0), 1234);   // the block table stays
  // A changed cell is converted from its text; element 31 of block 9 follows the block.
  s.Griglie[2].Celle[0][1] = "1,24";
  s.SogliaSmagrimento = 9;
  s.Abilitata[4] = true;
  m.ImpostaValore(BLOCCO_COMP_PRESSIONE, 31, 78);
  ASSERT_TRUE(CostruisciTrame(m, s, r, ",", true, cp));
  EXPECT_EQ(parola(cp.TramaScritturaBlocco9, 0), 1240);
  EXPECT_EQ(parola(cp.TramaScritturaBlocco9, 31), 78);
  EXPECT_EQ(parola(cp.TramaScritturaBlocco13, 31), 9);
  ASSERT_FALSE(cp.TramaScritturaBlocco16.empty());
  EXPECT_EQ(parola(cp.TramaScritturaBlocco16, 30), 1);
  EXPECT_EQ(parola(cp.TramaScritturaBlocco16, 31), 1);
}

TEST(LogicaCompensazioni, BlocchiRilettiConAltriValori) {
  ModelloEcu m;
  PreparaBlocchi(m);
  StatoCompensazioni s;
  RiempimentoCompensazioni r;
  RiempiDaBlocchi(m, ",", s, &r);
  ComandiPendenti cp;
  // The ECU took the page's frame and the block was re-read: still the page's blocks.
  s.Griglie[0].Celle[1][3] = "4";
  ASSERT_TRUE(CostruisciTrame(m, s, r, ",", true, cp));
  m.ImpostaValore(BLOCCO_COMP_GAS, 5, 4);
  m.ImpostaValore(BLOCCO_COMP_GAS, 30, 0);
  m.ImpostaValore(BLOCCO_COMP_GAS, 31, 0);
  EXPECT_TRUE(BlocchiAttuali(m, r, true));
  // Another writer's element 31 of the pressure table does not count.
  m.ImpostaValore(BLOCCO_COMP_PRESSIONE, 31, 12);
  EXPECT_TRUE(BlocchiAttuali(m, r, true));
  // A reconnect read other tables: the page must be filled again.
  m.ImpostaValore(BLOCCO_COMP_SMAGRIMENTO, 4, 999);
  EXPECT_FALSE(BlocchiAttuali(m, r, true));
  // The MultiAir block counts only with the new firmware.
  RiempiDaBlocchi(m, ",", s, &r);
  m.ImpostaValore(BLOCCO_COMP_MULTIAIR, 0, 3);
  EXPECT_FALSE(BlocchiAttuali(m, r, true));
  EXPECT_TRUE(BlocchiAttuali(m, r, false));
}

TEST(LogicaCompensazioni, BloccoIncompletoNonVieneInquadrato) {
  ModelloEcu m;
  PreparaBlocchi(m);
  m.TabellaBlocchi[BLOCCO_COMP_RIDUTTORE] = RecBloccoEcu{};
  StatoCompensazioni s;
  RiempimentoCompensazioni r;
  RiempiDaBlocchi(m, ".", s, &r);
  ComandiPendenti cp;
  cp.TramaScritturaBlocco7 = "old";
  EXPECT_FALSE(CostruisciTrame(m, s, r, ".", true, cp));
  EXPECT_TRUE(cp.TramaScritturaBlocco7.empty());
  EXPECT_FALSE(cp.TramaScritturaBlocco8.empty());
}

TEST(LogicaCompensazioni, RichiestaScritturaSoloConSlotLibero) {
  ComandiPendenti cp;
  EXPECT_TRUE(RichiediScritturaTabella(cp, TABELLA_PRESSIONE));
  EXPECT_EQ(cp.SlotComandoPendente, CP_SCRIVI_COMPENSAZIONI);
  EXPECT_EQ(cp.CompensazioneDaScrivere, TABELLA_PRESSIONE);
  EXPECT_FALSE(RichiediScritturaTabella(cp, TABELLA_SMAGRIMENTO));
  EXPECT_EQ(cp.CompensazioneDaScrivere, TABELLA_PRESSIONE);
}

TEST(LogicaCompensazioni, PassiDeiTasti) {
  struct Caso {
    int tabella, riga, colonna;
    int32_t v;
    int tasto, shift;
    int32_t atteso;
  };
  GrigliaCompensazione temp = AsseDa({"0", "10", "20", "21"});
  GrigliaCompensazione pres = AsseDa({"0", "1", "2", "2,5", "3", "3,1", "3,2", "3,3", "3,4", "3,5", "3,6", "3,7",
                                      "3,8", "3,9", "3,95"});
  const Caso casi[] = {
      {1, 1, 1, 98, 187, 1, 100},      // Shift: big step, clamped
      {1, 1, 1, -95, 189, 1, -100},
      {1, 1, 1, 5, 107, 0, 6},
      {1, 0, 3, 20, 187, 0, 20},       // right neighbour 21 holds it at 20
      {1, 0, 2, 10, 109, 1, 1},        // left neighbour 0 holds it at 1
      {3, 0, 15, 3990, 187, 1, 4000},  // column 15 climbs to the limit
      {3, 0, 3, 2495, 187, 0, 2490},   // 0.01 bar below column 4
  };
  for (const auto& c : casi) {
    const auto& g = c.tabella == 1 ? temp : pres;
    EXPECT_EQ(PassoCella(Tabella(c.tabella), g, c.riga, c.colonna, c.v, c.tasto, c.shift, ","), c.atteso)
        << c.tabella << "/" << c.riga << "/" << c.colonna;
  }
  EXPECT_FALSE(TastoPasso(13));
  EXPECT_TRUE(TastoPasso(109));
}

TEST(LogicaCompensazioni, VicinieSmagrimento) {
  // Lean-out: column 15 never held against column 14; column 1 only by the keys.
  GrigliaCompensazione g = AsseDa({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"});
  const auto& smag = Tabella(TABELLA_SMAGRIMENTO);
  EXPECT_EQ(RegolaVicini(smag, g, 15, 500, false, ","), 500);
  EXPECT_EQ(RegolaVicini(smag, g, 1, 5000, false, ","), 1900);
  EXPECT_EQ(RegolaVicini(smag, g, 1, 5000, true, ","), 5000);
  // Two neighbours 0.01 bar apart: the left rule decides, equal to the right neighbour.
  GrigliaCompensazione q = AsseDa({"1", "1,5", "1,505", "1,51"});
  EXPECT_EQ(RegolaVicini(Tabella(TABELLA_PRESSIONE), q, 3, 1600, false, ","), 1510);
}

TEST(LogicaCompensazioni, ValoreDalDialogo) {
  struct Caso {
    int tabella, riga, colonna, operazione;
    const char* cella;
    float valore;
    std::optional<std::string> atteso;
  };
  const Caso casi[] = {
      {3, 1, 1, 2, "7", 10.0f, "8"},     // pressure correction: the whole number written
      {1, 1, 1, 2, "7", 10.0f, "8"},     // temperature: whole number
      {1, 1, 1, 3, "0", -120.0f, "-100"},
      {1, 1, 1, 3, "0", 110.0f, "100"},
      {1, 1, 1, 1, "95", 10.0f, "100"},
      {3, 0, 15, 3, "1", 5.0f, "4"},     // pressure axis held to 4 bar
      {1, 1, 1, 0, "5", 3.0f, std::nullopt},
  };
  for (const auto& c : casi) {
    GrigliaCompensazione g;
    g.Celle[static_cast<size_t>(c.riga)][static_cast<size_t>(c.colonna)] = c.cella;
    g.Celle[0][14] = "1";
    EXPECT_EQ(ValoreDialogo(Tabella(c.tabella), g, c.riga, c.colonna, c.operazione, c.valore, ","), c.atteso)
        << c.cella << " op " << c.operazione;
  }
}

TEST(LogicaCompensazioni, PulsantiDiDistribuzione) {
  GrigliaCompensazione g;
  g.Celle[0][1] = "1";
  g.Celle[0][15] = "8";
  DistribuisciAsseSmagrimento(g, ",");
  EXPECT_EQ(g.Celle[0][2], "1,5");
  EXPECT_EQ(g.Celle[0][3], "2");
  EXPECT_EQ(g.Celle[0][14], "7,5");
  g.Celle[1][1] = "0";
  g.Celle[1][15] = "10";
  DistribuisciCorrezioneSmagrimento(g, ",");
  const char* attesi[] = {"0", "1", "2", "2", "3", "4", "5", "5", "6", "7", "7", "8", "9"};
  for (int k = 2; k <= 14; ++k) EXPECT_EQ(g.Celle[1][static_cast<size_t>(k)], attesi[k - 2]) << k;
  g.Celle[1][1] = "-10";
  g.Celle[1][15] = "0";
  DistribuisciCorrezioneSmagrimento(g, ",");
  const char* negativi[] = {"-9", "-8", "-7", "-7", "-6", "-5", "-5", "-4", "-3", "-2", "-2", "-1", "0"};
  for (int k = 2; k <= 14; ++k) EXPECT_EQ(g.Celle[1][static_cast<size_t>(k)], negativi[k - 2]) << k;
}
