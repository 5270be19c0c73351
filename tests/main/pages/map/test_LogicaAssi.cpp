// The axis editor's logic: rounding and limits, the key combos' positions and
// choices, the derived breakpoints, the order check, typing, the preset lists.

#include <gtest/gtest.h>

#include "main/pages/map/LogicaAssi.h"

// Checks the axis editor's rules on comma-decimal texts and on grids each test fills for itself,
// so the tests share no state. Column 0 holds times in steps of 0.128 and column 1 holds rpm in
// steps of 64; the axis arrays store the number of steps, so a byte of 5 is 320 rpm. Grid row 0 is
// for headings, hence row r shows array index r - 1. Where a grid is used, InizializzaDati fills
// it from the arrays first, then texts are edited and passed to the function under test.
TEST(LogicaAssi, ControllaValore) {
  struct Caso {
    const char* testo;
    int colonna;
    // Halves go to the even step: 96 / 64 = 1.5 and 160 / 64 = 2.5 both give 2, so 128. The caps
    // are 8000 rpm (125 steps) and 22.784 (178 steps).
    float atteso;
  } casi[] = {
      {"3000", 1, 3008.0f}, {"8100", 1, 8000.0f}, {"96", 1, 128.0f}, {"160", 1, 128.0f}, {"-50", 1, 0.0f},
      {"2,1", 0, 2.048f},   {"25", 0, 22.784f},  {"0,5", 0, 0.512f}, {",", 0, 0.0f},
  };
  for (const Caso& c : casi) {
    std::string t = c.testo;
    EXPECT_FLOAT_EQ(ModAssi::ControllaValore(t, c.colonna, ","), c.atteso) << c.testo;
  }
  // The text is taken by reference and corrected in place: an empty one becomes "0".
  std::string vuoto;
  EXPECT_EQ(ModAssi::ControllaValore(vuoto, 1, ","), 0.0f);
  EXPECT_EQ(vuoto, "0");
  EXPECT_EQ(ModAssi::TestoColonna(2.048f, 0, ","), "2,048");
  EXPECT_EQ(ModAssi::TestoColonna(3008.0f, 1, ","), "3008");
}

TEST(LogicaAssi, PosizioneNeiCombo) {
  const auto rpm = ModAssi::ElencoRpm();
  const auto tinj = ModAssi::ElencoTinj(",");
  ASSERT_EQ(rpm.size(), 29u);
  ASSERT_EQ(tinj.size(), 45u);
  EXPECT_EQ(tinj[0], "0,5");
  EXPECT_EQ(tinj[44], "22,5");
  // The match is not simply the nearest entry: 10 is 640 rpm and still gives position 0, while 116
  // is 7424 rpm and gives -1, no entry.
  struct {
    uint8_t giri;
    int posizione;
  } giri[] = {{11, 1}, {10, 0}, {115, 27}, {116, -1}, {125, -1}, {117, 28}, {6, -1}, {8, 0}, {47, 10}};
  for (auto c : giri) EXPECT_EQ(ModAssi::TrovaValoreRpm(c.giri, rpm), c.posizione) << int(c.giri);
  // The tolerance differs along the list: 3 (0.384) matches 0.5 from 0.116 away, but 175 (22.4) is
  // refused 0.1 away from 22.5.
  struct {
    uint8_t tempo;
    int posizione;
  } tempi[] = {{2, -1}, {3, 0}, {4, 0}, {8, 1}, {176, 44}, {175, -1}, {178, -1}, {16, 3}};
  for (auto c : tempi) EXPECT_EQ(ModAssi::TrovaValoreTnj(c.tempo, tinj, ","), c.posizione) << int(c.tempo);
  EXPECT_EQ(ModAssi::TrovaValore(1.5, tinj, ","), 2);
  EXPECT_EQ(ModAssi::TrovaValore(1.6, tinj, ","), -1);
}

TEST(LogicaAssi, SceltaNeiCombo) {
  EXPECT_EQ(ModAssi::TestoSceltaRpm("500", ","), "512");
  // 1500 / 64 = 23.4, so 23 steps: the cell gets 1472, not the round number chosen.
  EXPECT_EQ(ModAssi::TestoSceltaRpm("1500", ","), "1472");
  EXPECT_EQ(ModAssi::TestoSceltaTinj("0,5", ","), "0,512");
  EXPECT_EQ(ModAssi::TestoSceltaTinj("22,5", ","), "22,528");
  std::array<int, NUMERO_COMBO_ASSI> p{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 28};
  EXPECT_TRUE(ModAssi::SceltaAccettata(p, 3));
  p[3] = 4;  // not above its left neighbour
  EXPECT_FALSE(ModAssi::SceltaAccettata(p, 3));
  p[3] = 6;
  p[11] = -1;  // a blank right neighbour refuses its left one
  EXPECT_FALSE(ModAssi::SceltaAccettata(p, 10));
  EXPECT_FALSE(ModAssi::SceltaAccettata(p, 11));  // nothing selected
  p[11] = 28;
  // The end combos have a neighbour on one side only and must still be accepted.
  EXPECT_TRUE(ModAssi::SceltaAccettata(p, 0));
  EXPECT_TRUE(ModAssi::SceltaAccettata(p, 11));
}

TEST(LogicaAssi, SpianaAssiDerivaIPuntiIntermedi) {
  AsseGiri giri{};
  AsseTempi tempi{};
  for (int i = 0; i < RIGHE_MAPPA; ++i) giri[i] = static_cast<uint8_t>(5 * i);
  for (int i = 0; i < COLONNE_MAPPA; ++i) tempi[i] = static_cast<uint8_t>(6 * i);
  giri[2] = 16;
  giri[4] = 21;
  giri[20] = 100;
  giri[23] = 125;
  tempi[20] = 120;
  tempi[22] = 131;
  GrigliaAssi g;
  ModAssi::InizializzaDati(giri, tempi, g, ",");
  g[2][1] = "320";  // index 1
  ModAssi::SpianaAssi(g, giri, tempi, ",");
  EXPECT_EQ(giri[3], 18);   // 16 + round(2.5)
  EXPECT_EQ(giri[21], 108);  // 100 + round(25 / 3)
  // The rounded step of 8 is added twice, 100 + 8 + 8; rounding 2 x 25 / 3 on its own would give
  // 117.
  EXPECT_EQ(giri[22], 116);
  EXPECT_EQ(giri[1], 5);     // 320 rpm
  EXPECT_EQ(tempi[21], 126);  // 120 + round(5.5): halves to even
  EXPECT_EQ(g[1][1], "0");
  // The derived points are written back to the grid as well: 108 x 64 = 6912.
  EXPECT_EQ(g[22][1], "6912");
  EXPECT_EQ(giri[0], 0);

  g[1][1] = "320";  // row 1 shows 320: index 0 still stores 0
  ModAssi::LeggiAssiDaGriglia(g, giri, tempi, ",");
  EXPECT_EQ(giri[0], 0);
}

TEST(LogicaAssi, ControlloOrdine) {
  AsseGiri giri{};
  AsseTempi tempi{};
  for (int i = 0; i < RIGHE_MAPPA; ++i) giri[i] = static_cast<uint8_t>(5 * i);
  for (int i = 0; i < COLONNE_MAPPA; ++i) tempi[i] = static_cast<uint8_t>(6 * i);
  GrigliaAssi g;
  // The headings become the prefixes of the messages expected below.
  g[0] = {"Tinj", "Rpm"};
  ModAssi::InizializzaDati(giri, tempi, g, ",");
  EXPECT_EQ(ModAssi::ControllaPassiAssi(g, ","), "");
  g[5][1] = "1280";
  // Rising is not enough: 1312 is only 32 above 1280, less than one 64 rpm step, so the pair is
  // reported.
  g[6][1] = "1312";
  g[3][0] = "0,896";  // after 0,768: one step, accepted
  g[4][0] = "0,9";
  EXPECT_EQ(ModAssi::ControllaPassiAssi(g, ","), "Rpm: 1280/1312\r\nTinj: 0,896/0,9\r\n");
  g[1][1] = "320";  // row 1 takes part in the check
  EXPECT_NE(ModAssi::ControllaPassiAssi(g, ",").find("Rpm: 320/320"), std::string::npos);
}

TEST(LogicaAssi, ScalaUniforme) {
  GrigliaAssi g;
  AsseGiri giri{};
  AsseTempi tempi{};
  ModAssi::InizializzaDati(giri, tempi, g, ",");
  g[1][1] = "0";
  g[24][1] = "7360";
  // Rows 1 to 24 span 23 intervals, 7360 / 23 = 320 each, so row 13 gets 12 x 320 = 3840.
  ModAssi::AdattaScala(g, 24, 1, ",");
  EXPECT_EQ(g[2][1], "320");
  EXPECT_EQ(g[13][1], "3840");
  EXPECT_EQ(g[24][1], "7360");
  g[1][0] = "0";
  g[23][0] = "22,528";
  ModAssi::AdattaScala(g, 23, 0, ",");
  EXPECT_EQ(g[2][0], "1,024");
  EXPECT_EQ(g[22][0], "21,504");
}

TEST(LogicaAssi, TastiNellaCella) {
  // Key 8 is backspace, which leaves "0" rather than an empty cell. A point is turned into the
  // separator, which only column 0 takes, and only once.
  struct Caso {
    const char* prima;
    int tasto, colonna;
    const char* dopo;
    bool preso;
  } casi[] = {
      {"12", '5', 1, "125", true},  {"5", 8, 1, "0", true},       {"", 8, 0, "0", true},
      {"125", 8, 1, "12", true},    {"2", ',', 1, "2", false},    {"2", ',', 0, "2,", true},
      {"2,1", ',', 0, "2,1", false}, {"2", '.', 0, "2,", true},   {"2", 'a', 0, "2", false},
      {"2", '-', 1, "2", false},
  };
  for (const Caso& c : casi) {
    std::string t = c.prima;
    EXPECT_EQ(ModAssi::TastoCella(t, c.tasto, c.colonna, ","), c.preso) << c.prima << " " << c.tasto;
    EXPECT_EQ(t, c.dopo) << c.prima << " " << c.tasto;
  }
}

TEST(LogicaAssi, ListePreset) {
  // The header appears twice with different lists; the later one, with 12 entries, is expected
  // back.
  const std::vector<std::string> righe = {"[TInjStandard]", "0|1|2", "x", "[TInjStandard]",
                                          "0|1|2|3|5|7|9|11|15|19|27|44", "[TInjRestricted]", "0|1|a"};
  const auto s = ModAssi::LeggiListaPreset(righe, "[TInjStandard]");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->size(), 12u);
  EXPECT_TRUE(ModAssi::PresetValido(*s, 45));
  EXPECT_FALSE(ModAssi::LeggiListaPreset(righe, "[TInjRestricted]"));
  EXPECT_FALSE(ModAssi::LeggiListaPreset(righe, "[Manca]"));
  EXPECT_FALSE(ModAssi::PresetValido({0, 1, 2}, 45));
  // Positions count from 0, so 45 is one past the end of a 45-entry list.
  EXPECT_FALSE(ModAssi::PresetValido({0, 1, 2, 3, 5, 7, 9, 11, 15, 19, 27, 45}, 45));
}
