// The map interpolation: pivots from the samples, the band's borders, the slope
// limiters, the straight lines along rows and columns, the display on the grid, the
// error boxes of the routines, and the whole command with its bounded repetitions and
// the range of what it leaves on the grid.
#include <gtest/gtest.h>

#include <climits>

#include "secondline/link/DizionarioSecondaLinea.h"
#include "secondline/model/ModInterpola.h"
#include "tests/secondline/model/BancoTabelle.h"
#include "tests/secondline/support/DizionariInstallati.h"
#include "tests/support/MessaggiFinti.h"

using ModInterpola::CELLA_VUOTA;
using ModInterpola::MatriceMappa;

namespace {

// No dictionary: the boxes in the built-in English.
const DizionarioSecondaLinea SENZA_DIZIONARIO;

MatriceMappa Vuota() {
  MatriceMappa m;
  for (auto& r : m) r.fill(CELLA_VUOTA);
  return m;
}

// 240 sample bytes, all `v`, with the given cells (row, column, byte) set.
std::string Campioni(uint8_t v, std::initializer_list<std::array<int, 3>> celle = {}) {
  std::string s(240, static_cast<char>(v));
  for (const auto& c : celle) s[static_cast<size_t>(c[0] * 16 + c[1])] = static_cast<char>(c[2]);
  return s;
}

}  // namespace

TEST(Interpola, PivotDaiCampioni) {
  const struct {
    int Benzina, Gas, Corretto, Target, Minima;
    int32_t Pivot;
  } casi[] = {
      {100, 120, 5, 0, 1, 24},   // 5 + 20 - 1
      {100, 101, 5, 0, 1, 5},    // |e| = 1 is not above 1
      {100, 102, 5, 5, 1, 1},    // e = -3, the dead band with the sign of +2
      {120, 100, 5, 0, 2, -13},  // 5 - 20 + 2
      {100, 120, 200, 0, 1, -37},  // the corrected sample is signed: -56 + 19
      {0, 120, 5, 0, 1, CELLA_VUOTA},  // no petrol sample
      {100, 0, 5, 0, 1, CELLA_VUOTA},  // no gas sample
  };
  for (const auto& k : casi) {
    MatriceMappa m{};
    const std::string b = Campioni(0, {{3, 4, k.Benzina}, {9, 4, 50}});
    const std::string g = Campioni(0, {{3, 4, k.Gas}, {9, 4, 60}});
    const std::string c = Campioni(7, {{3, 4, k.Corretto}});
    EXPECT_EQ(ModInterpola::DeterminaPivot(SENZA_DIZIONARIO, b, g, c, m, 2, 5, k.Minima, k.Target), 0);
    EXPECT_EQ(m[3][4], k.Pivot) << k.Benzina << " " << k.Gas << " " << k.Target;
    EXPECT_EQ(m[9][4], CELLA_VUOTA);  // outside the band
    EXPECT_EQ(m[3][5], CELLA_VUOTA);
  }
  // Short texts are filled with zeros.
  MatriceMappa m{};
  EXPECT_EQ(ModInterpola::DeterminaPivot(SENZA_DIZIONARIO, "", "", "", m, 0, 14, 1, 0), 0);
  EXPECT_EQ(m, Vuota());
}

TEST(Interpola, BordiDellaBanda) {
  MatriceMappa m = Vuota();
  m[3][5] = 40;
  const std::string c = Campioni(0, {{2, 0, 11}, {2, 15, 12}, {3, 0, 200}, {3, 15, 14}, {4, 0, 15}, {5, 7, 16}});
  ModInterpola::PreparaBordiMatrice(m, 2, 5, c);
  // The band's first and last rows have no pivot: their corrected samples, whole.
  EXPECT_EQ(m[2][0], 11);
  EXPECT_EQ(m[2][15], 12);
  EXPECT_EQ(m[2][7], 0);
  EXPECT_EQ(m[5][7], 16);
  // A row with a pivot gets its ends.
  EXPECT_EQ(m[3][0], -56);
  EXPECT_EQ(m[3][15], 14);
  EXPECT_EQ(m[3][5], 40);
  EXPECT_EQ(m[3][6], CELLA_VUOTA);
  // An inner row without a pivot stays empty; rows outside the band too.
  EXPECT_EQ(m[4][0], CELLA_VUOTA);
  EXPECT_EQ(m[1][0], CELLA_VUOTA);
  // A band past the last row: only rows 0 to 14.
  ModInterpola::PreparaBordiMatrice(m, 13, 20, c);
  EXPECT_EQ(m[13][0], 0);
  EXPECT_EQ(m[14][0], CELLA_VUOTA);
}

TEST(Interpola, LimitatoriDellaPendenza) {
  const struct {
    std::vector<std::pair<int, int32_t>> Prima, Dopo;
    int32_t Esito;
  } casi[] = {
      {{{0, 0}, {2, 20}}, {{0, 6}, {2, 14}}, 1},    // slope 10, excess 12, E = 6
      {{{0, 0}, {2, 9}}, {{0, 1}, {2, 8}}, 1},      // excess 1, E = 1
      {{{0, 0}, {2, -20}}, {{0, -6}, {2, -14}}, 1},
      {{{0, 0}, {1, 12}, {2, 0}}, {{0, 4}, {1, 6}, {2, 2}}, 1},  // equal slopes: the left pair first
      {{{0, 0}, {3, 12}}, {{0, 0}, {3, 12}}, 0},    // slope 4: nothing to do
      {{{5, 100}}, {{5, 100}}, 0},                  // one cell
  };
  for (const auto& k : casi) {
    MatriceMappa r = Vuota(), c = Vuota();
    for (const auto& [i, v] : k.Prima) {
      r[6][i] = v;
      c[i][9] = v;
    }
    EXPECT_EQ(ModInterpola::RegolaDeltaRiga(SENZA_DIZIONARIO, r, 6, 4), k.Esito);
    EXPECT_EQ(ModInterpola::RegolaDeltaColonna(SENZA_DIZIONARIO, c, 9, 4), k.Esito);
    for (const auto& [i, v] : k.Dopo) {
      EXPECT_EQ(r[6][i], v) << i;
      EXPECT_EQ(c[i][9], v) << i;
    }
  }
}

TEST(Interpola, RetteTraIPivot) {
  MatriceMappa m = Vuota();
  m[0][0] = 0;
  m[0][3] = 10;
  m[1][0] = 0;
  m[1][3] = -10;
  m[1][4] = -10;
  m[2][0] = 5;
  m[2][15] = 20;  // only the two ends: the row pass leaves it
  EXPECT_EQ(ModInterpola::InterpolaPivotRiga(SENZA_DIZIONARIO, m, 0), 0);
  EXPECT_EQ(ModInterpola::InterpolaPivotRiga(SENZA_DIZIONARIO, m, 1), 0);
  EXPECT_EQ(ModInterpola::InterpolaPivotRiga(SENZA_DIZIONARIO, m, 2), 0);
  EXPECT_EQ(m[0][1], 3);
  EXPECT_EQ(m[0][2], 6);
  EXPECT_EQ(m[0][4], CELLA_VUOTA);
  EXPECT_EQ(m[1][1], -3);
  EXPECT_EQ(m[1][2], -6);
  EXPECT_EQ(m[2][7], CELLA_VUOTA);
  // Down a column, from row 0 to row 14 too.
  MatriceMappa c = Vuota();
  c[0][4] = 0;
  c[14][4] = 14;
  EXPECT_EQ(ModInterpola::InterpolaPivotColonna(SENZA_DIZIONARIO, c, 4), 0);
  for (int r = 0; r < 15; ++r) EXPECT_EQ(c[r][4], r);
}

TEST(Interpola, GrigliaConLeCelleVuote) {
  MatriceMappa m = Vuota();
  m[0][0] = -7;
  const std::string c = Campioni(3, {{1, 2, 200}});
  GrigliaCampioniMemoria g;
  ModInterpola::MostraMatriceInGriglia(m, g, true, c);
  EXPECT_EQ(g.Testo(1, 1), "-7");
  EXPECT_EQ(g.Testo(2, 3), "");
  EXPECT_EQ(g.Testo(0, 0), "");
  ModInterpola::MostraMatriceInGriglia(m, g, false, c);
  EXPECT_EQ(g.Testo(2, 3), "-56");
  EXPECT_EQ(g.Testo(15, 16), "3");
}

// A fault inside a routine: its box, -1, the matrix as it was.
TEST(Interpola, ErroriConLaLoroEtichetta) {
  MessaggiFinti messaggi;
  MatriceMappa grande = Vuota();
  grande[6][0] = 2'000'000'000;
  grande[6][1] = -2'000'000'000;
  grande[0][6] = 2'000'000'000;
  grande[1][6] = -2'000'000'000;
  grande[6][3] = INT32_MAX;
  grande[6][5] = -2;
  const struct {
    std::function<int32_t(MatriceMappa&)> Chiamata;
    const char* Testo;
  } casi[] = {
      {[](MatriceMappa& m) { return ModInterpola::RegolaDeltaRiga(SENZA_DIZIONARIO, m, 6, 4); },
       "*** RegolaDeltaRiga_Err #6: Overflow"},
      {[](MatriceMappa& m) { return ModInterpola::RegolaDeltaColonna(SENZA_DIZIONARIO, m, 6, 4); },
       "*** RegolaDeltaColonna #6: Overflow"},
      {[](MatriceMappa& m) { return ModInterpola::RegolaDeltaRiga(SENZA_DIZIONARIO, m, 15, 4); },
       "*** RegolaDeltaRiga_Err #9: Subscript out of range"},
      {[](MatriceMappa& m) { return ModInterpola::InterpolaPivotRiga(SENZA_DIZIONARIO, m, 6); },
       "*** InterpolaPivotRiga #6: Overflow"},
      {[](MatriceMappa& m) { return ModInterpola::InterpolaPivotColonna(SENZA_DIZIONARIO, m, 16); },
       "*** InterpolaPivotColonna #9: Subscript out of range"},
      {[](MatriceMappa& m) {
         return ModInterpola::DeterminaPivot(SENZA_DIZIONARIO, Campioni(1), Campioni(2), Campioni(0), m, 0, 14, 0,
                                             INT32_MIN);
       },
       "*** DeterminaPivot_Err #6: Overflow"},
  };
  for (const auto& k : casi) {
    messaggi.Svuota();
    MatriceMappa m = grande;
    EXPECT_EQ(k.Chiamata(m), -1) << k.Testo;
    ASSERT_EQ(messaggi.Mostrati().size(), 1u) << k.Testo;
    EXPECT_EQ(messaggi.Mostrati()[0].Testo, k.Testo);
    EXPECT_EQ(messaggi.Mostrati()[0].Icona, IconaMessaggio::Critico);
  }
  // In Italian the description is the dictionary's, after the same tag and number.
  DizionarioSecondaLinea italiano;
  italiano.TestiDizionario = DizionariInstallati::Voci("Italiano.diz");
  messaggi.Svuota();
  MatriceMappa m = grande;
  EXPECT_EQ(ModInterpola::RegolaDeltaRiga(italiano, m, 6, 4), -1);
  EXPECT_EQ(ModInterpola::InterpolaPivotColonna(italiano, m, 16), -1);
  ASSERT_EQ(messaggi.Mostrati().size(), 2u);
  EXPECT_EQ(messaggi.Mostrati()[0].Testo, "*** RegolaDeltaRiga_Err #6: Valore fuori dalla capacit\xE0");
  EXPECT_EQ(messaggi.Mostrati()[1].Testo, "*** InterpolaPivotColonna #9: Indice fuori dall'intervallo");
}

// The whole command on a small map: the band filled smoothly, the rows outside it as
// their corrected samples, every value within what a corrected sample holds.
TEST(Interpola, ComandoCompleto) {
  const std::string benzina = Campioni(0, {{3, 2, 100}, {3, 12, 100}, {5, 7, 100}, {10, 4, 100}});
  const std::string gas = Campioni(0, {{3, 2, 130}, {3, 12, 100}, {5, 7, 180}, {10, 4, 150}});
  const std::string corretti = Campioni(0, {{3, 2, 10}, {5, 7, 120}, {8, 8, 250}, {12, 1, 5}});
  MatriceMappa m{};
  GrigliaCampioniMemoria g;
  ASSERT_EQ(ModInterpola::InterpolaMappa(SENZA_DIZIONARIO, benzina, gas, corretti, m, g, 2, 6, 1, 0, 4), 0);
  const auto V = [&](int r, int c) { return std::stoi(g.Testo(r + 1, c + 1)); };
  // Outside the band: the corrected samples (the sample at row 10 is no pivot).
  EXPECT_EQ(V(12, 1), 5);
  EXPECT_EQ(V(8, 8), -6);
  EXPECT_EQ(V(10, 4), 0);
  for (int r = 0; r < 15; ++r) {
    for (int c = 0; c < 16; ++c) {
      EXPECT_GE(V(r, c), -128);
      EXPECT_LE(V(r, c), 127);
      if (r < 2 || r > 6) continue;
      EXPECT_NE(m[r][c], CELLA_VUOTA) << r << " " << c;
    }
  }
  // Inside the band, away from the held pivot, no step between neighbours is above 4.
  for (int r = 2; r <= 6; ++r)
    for (int c = 0; c < 15; ++c) EXPECT_LE(std::abs(m[r][c + 1] - m[r][c]), 4) << r << " " << c;

  // A band of one row of pivots of 120 + 80 - 1: the map holds them at 127.
  std::string b1(240, '\0'), g1(240, '\0'), c1(240, '\0');
  for (int c = 0; c < 16; ++c) {
    b1[64 + c] = 100;
    g1[64 + c] = static_cast<char>(180);
    c1[64 + c] = 120;
  }
  ASSERT_EQ(ModInterpola::InterpolaMappa(SENZA_DIZIONARIO, b1, g1, c1, m, g, 4, 4, 1, 0, 4), 0);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(m[4][c], 127);
    EXPECT_EQ(V(4, c), 127);
  }

  // A delta of 0 would have the limiters swap two cells for ever: the command ends.
  const std::string b2 = Campioni(0, {{4, 2, 100}, {4, 3, 100}});
  const std::string g2 = Campioni(0, {{4, 2, 101}, {4, 3, 103}});
  EXPECT_EQ(ModInterpola::InterpolaMappa(SENZA_DIZIONARIO, b2, g2, Campioni(0), m, g, 4, 4, 1, 0, 0), 0);
  for (int c = 0; c < 16; ++c) EXPECT_LE(std::abs(V(4, c)), 2);
}
