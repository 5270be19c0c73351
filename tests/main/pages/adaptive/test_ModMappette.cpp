// The adaptive map's model: pivots from the samples, the step limit, the
// interpolation, the driver, the grid copy back into the table text (held to the
// signed byte, refused for a cell that is no number) and the lock bits.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "main/pages/adaptive/ModMappette.h"
#include "tests/support/LimitiTempo.h"

namespace {

using namespace ModMappette;

constexpr int32_t V = CELLA_VUOTA;

MatriceAdattativa Vuota() {
  MatriceAdattativa m;
  for (auto& r : m) r.fill(V);
  return m;
}

std::string Testo(uint8_t b) { return std::string(CELLE, static_cast<char>(b)); }

// A grid that keeps every display the smoothing makes (one per write of the last cell).
class GrigliaRegistrata : public GrigliaMappa {
 public:
  GrigliaMemoria g;
  std::vector<std::vector<std::string>> Mostre;
  int Rows() const override { return g.Rows(); }
  int Cols() const override { return g.Cols(); }
  std::string Testo(int r, int c) const override { return g.Testo(r, c); }
  void ImpostaTesto(int r, int c, const std::string& t) override {
    g.ImpostaTesto(r, c, t);
    if (r == RIGHE && c == COLONNE) {
      std::vector<std::string> m;
      for (int i = 1; i <= RIGHE; ++i)
        for (int j = 1; j <= COLONNE; ++j) m.push_back(g.Testo(i, j));
      Mostre.push_back(std::move(m));
    }
  }
  int Row() const override { return g.Row(); }
  int Col() const override { return g.Col(); }
  int RowSel() const override { return g.RowSel(); }
  int ColSel() const override { return g.ColSel(); }
  void ImpostaCella(int r, int c) override { g.ImpostaCella(r, c); }
  void ImpostaFineSelezione(int r, int c) override { g.ImpostaFineSelezione(r, c); }
  bool FocusLeggero() const override { return g.FocusLeggero(); }
  bool Redraw() const override { return g.Redraw(); }
  void ImpostaRedraw(bool v) override { g.ImpostaRedraw(v); }
  void ImmagineBlocco(int r, int c, bool b) override { g.ImmagineBlocco(r, c, b); }
};

TEST(ModMappette, PivotsFromTheSamples) {
  struct Caso {
    uint8_t p, g;
    int8_t r;
    int32_t toll, target, atteso;
  } casi[] = {
      {100, 101, 0, 3, 5, -7},     // u 1: R + 1 - 5 - 3 (the sign of u, not of u - target)
      {100, 105, -20, 8, 0, -20},  // within the band: the stored correction
      {100, 110, 3, 3, 2, 8},      // u 10: R + 10 - 2 - 3
      {100, 80, 0, 5, 0, -15},     // u -20: -20 + 5
      {200, 201, 4, 0, 1, 3},      // u 0.5 rounds to 0 (halves to even): 4 + 0 - 1
      {200, 203, 0, 0, 0, 2},      // u 1.5 rounds to 2
      {0, 50, 9, 0, 0, V},         // no petrol sample: empty
      {50, 0, 9, 0, 0, V},         // no gas sample: empty
  };
  for (const auto& c : casi) {
    std::string p(CELLE, '\0'), g(CELLE, '\0'), r(CELLE, '\0');
    p[37] = static_cast<char>(c.p);
    g[37] = static_cast<char>(c.g);
    r[37] = static_cast<char>(c.r);
    MatriceAdattativa m{};
    ASSERT_EQ(DeterminaPivot(p, g, r, m, c.toll, c.target), 0);
    EXPECT_EQ(m[2][5], c.atteso) << int{c.p} << "/" << int{c.g};
    EXPECT_EQ(m[0][0], V);
  }
  // Short texts are padded: no fault, no pivot.
  MatriceAdattativa m{};
  EXPECT_EQ(DeterminaPivot("", "\x05", "", m, 0, 0), 0);
  EXPECT_EQ(m[0][0], V);
}

TEST(ModMappette, StepLimitMovesBothEndsTowardEachOther) {
  struct Caso {
    std::vector<int32_t> riga;  // the first cells of row 4, the rest empty
    int32_t delta;
    std::vector<int32_t> atteso;
    int32_t esito;
  } casi[] = {
      {{0, 11}, 4, {4, 7}, 1},       // excess 7: E 3 (3, 8), then excess 1: E 1
      {{0, 5}, 4, {1, 4}, 1},        // excess 1: E 0 becomes 1
      {{0, 5, 0, 0}, 4, {1, 4, 0, 0}, 1},  // equal slopes: the leftmost pair first
      {{11, 0}, 4, {7, 4}, 1},       // falling step
      {{0, V, 8}, 4, {0, V, 8}, 0},  // slope 4 over two cells: within the limit
      {{0, V, 9}, 4, {1, V, 8}, 1},
      {{3}, 1, {3}, 0},              // a single pivot: nothing to compare
  };
  for (const auto& c : casi) {
    MatriceAdattativa m = Vuota();
    for (size_t k = 0; k < c.riga.size(); ++k) m[4][k] = c.riga[k];
    EXPECT_EQ(RegolaDeltaRiga(m, 4, c.delta), c.esito);
    for (size_t k = 0; k < c.atteso.size(); ++k) EXPECT_EQ(m[4][k], c.atteso[k]) << k;
    // The same along a column.
    MatriceAdattativa t = Vuota();
    for (size_t k = 0; k < c.riga.size(); ++k) t[k][7] = c.riga[k];
    EXPECT_EQ(RegolaDeltaColonna(t, 7, c.delta), c.esito);
    for (size_t k = 0; k < c.atteso.size(); ++k) EXPECT_EQ(t[k][7], c.atteso[k]) << k;
  }
}

TEST(ModMappette, InterpolationTruncatesAndSkipsTheEdgePairOfARow) {
  MatriceAdattativa m = Vuota();
  m[0][0] = 0;
  m[0][3] = 10;  // x = 3.333: 3, 6
  m[0][6] = 1;   // x = -3: 7, 4
  EXPECT_EQ(InterpolaPivotRiga(m, 0), 0);
  EXPECT_EQ((std::vector<int32_t>{m[0][1], m[0][2], m[0][4], m[0][5]}), (std::vector<int32_t>{3, 6, 7, 4}));
  EXPECT_EQ(m[0][7], V);

  // Only the two edge cells: the row keeps its inside empty, the column pass fills
  // between row 0 and row 14.
  MatriceAdattativa e = Vuota();
  e[2][0] = 5;
  e[2][15] = 20;
  InterpolaPivotRiga(e, 2);
  EXPECT_EQ(e[2][7], V);
  e[0][7] = 0;
  e[14][7] = 14;
  InterpolaPivotColonna(e, 7);
  EXPECT_EQ(e[2][7], 2);
  EXPECT_EQ(e[13][7], 13);
}

TEST(ModMappette, EdgesComeFromTheStoredTable) {
  std::string r(CELLE, '\0');
  for (int c = 0; c < COLONNE; ++c) r[static_cast<size_t>(c)] = static_cast<char>(c);  // row 0
  r[5 * 16 + 15] = static_cast<char>(200);                                               // row 5, column 15: -56
  MatriceAdattativa m = Vuota();
  m[5][0] = 7;  // a row with a single pivot at column 0
  PreparaBordiMatrice(m, 0, RIGHE - 1, r);
  EXPECT_EQ(m[0][9], 9);     // first row wholly empty: all from the table
  EXPECT_EQ(m[14][3], 0);    // last row likewise
  EXPECT_EQ(m[5][0], 7);
  EXPECT_EQ(m[5][15], -56);  // the signed byte
  EXPECT_EQ(m[5][7], V);
  EXPECT_EQ(m[6][0], V);     // a row without pivots stays empty
}

TEST(ModMappette, WithoutSamplesTheProposalBlendsFirstAndLastRow) {
  std::string r(CELLE, '\0');
  for (int c = 0; c < COLONNE; ++c) {
    r[static_cast<size_t>(c)] = static_cast<char>(10);
    r[static_cast<size_t>(14 * 16 + c)] = static_cast<char>(256 - 4);
    r[static_cast<size_t>(7 * 16 + c)] = static_cast<char>(99);  // inner rows are not used
  }
  GrigliaMemoria g;
  const RisultatoAdattamento e = AdattaMappa(g, 4, 3, 0, "", "", r);
  EXPECT_EQ(e.Esito, EsitoAdattamento::Fatto);
  for (int riga = 0; riga < RIGHE; ++riga)
    for (int c = 0; c < COLONNE; ++c) ASSERT_EQ(g.Testo(riga + 1, c + 1), std::to_string(10 - riga)) << riga;
}

TEST(ModMappette, ProposalsAreHeldToTheSignedByte) {
  // A huge deviation gives a cell far beyond 127: the grid shows 127 and the copy
  // writes 127, never a wrapped byte.
  std::string p(CELLE, '\0'), gas(CELLE, '\0');
  for (int c = 0; c < COLONNE; ++c) {
    p[static_cast<size_t>(c)] = p[static_cast<size_t>(14 * 16 + c)] = 10;
    gas[static_cast<size_t>(c)] = gas[static_cast<size_t>(14 * 16 + c)] = static_cast<char>(250);  // u = 2400
  }
  GrigliaMemoria g;
  ASSERT_EQ(AdattaMappa(g, 20, 0, 0, p, gas, Testo(0)).Esito, EsitoAdattamento::Fatto);
  EXPECT_EQ(g.Testo(1, 1), "127");
  const CopiaGriglia copia = CopiaMappaInStringa(g);
  ASSERT_TRUE(copia.Testo);
  ASSERT_EQ(copia.Testo->size(), 240u);
  EXPECT_EQ(static_cast<uint8_t>((*copia.Testo)[0]), 127);
}

TEST(ModMappette, GridCopyEncodesClampsAndRefuses) {
  struct Caso {
    std::string testo;
    int atteso;  // the byte, -1 = refused
  } casi[] = {
      {"-56", 200}, {"0", 0}, {"127", 127}, {"-128", 128}, {" 12 ", 12}, {"200", 127}, {"-300", 128},
      {"", -1},     {"abc", -1}, {"1.5", -1},
  };
  for (const auto& c : casi) {
    GrigliaMemoria g;
    for (int r = 1; r <= RIGHE; ++r)
      for (int k = 1; k <= COLONNE; ++k) g.ImpostaTesto(r, k, "1");
    g.ImpostaTesto(3, 5, c.testo);
    const CopiaGriglia copia = CopiaMappaInStringa(g);
    if (c.atteso < 0) {
      EXPECT_FALSE(copia.Testo) << c.testo;
      EXPECT_EQ(copia.RigaErrata, 3);
      EXPECT_EQ(copia.ColonnaErrata, 5);
    } else {
      ASSERT_TRUE(copia.Testo) << c.testo;
      ASSERT_EQ(copia.Testo->size(), 240u);
      EXPECT_EQ(static_cast<uint8_t>((*copia.Testo)[2 * 16 + 4]), c.atteso) << c.testo;
      EXPECT_EQ((*copia.Testo)[0], '\x01');
    }
  }
  // Shown from the table: byte 200 reads -56 and goes back as 200.
  MatriceAdattativa m = Vuota();
  GrigliaMemoria g;
  MostraMatriceInGriglia(m, g, false, Testo(200));
  EXPECT_EQ(g.Testo(15, 16), "-56");
  EXPECT_EQ(*CopiaMappaInStringa(g).Testo, Testo(200));
  MostraMatriceInGriglia(m, g, true, Testo(200));
  EXPECT_EQ(g.Testo(15, 16), "");
  EXPECT_FALSE(CopiaMappaInStringa(GrigliaMemoria(10, 17)).Testo);  // too few cells: nothing to write
}

TEST(ModMappette, LiveCorrectionAndLockBits) {
  std::string r(CELLE, '\0');
  r[3 * 16 + 4] = static_cast<char>(250);
  EXPECT_EQ(LeggiCorrezioneCorrente(r, 3, 4), -6);
  EXPECT_EQ(LeggiCorrezioneCorrente(r, 0, 0), 0);
  EXPECT_EQ(LeggiCorrezioneCorrente("ab", 3, 4), 0);  // too short

  std::string testo(32, '\0');
  testo[0] = '\x81';
  testo[30] = 'X';
  testo[31] = 'Y';
  BloccoCelle b{};
  b[239] = true;  // beyond nothing: kept by the text-to-flags direction only for a short text
  ConvertiBitBlocco(testo, b, true);
  EXPECT_TRUE(b[0]);
  EXPECT_TRUE(b[7]);
  EXPECT_FALSE(b[1]);
  EXPECT_FALSE(b[239]);
  b[9] = true;
  ConvertiBitBlocco(testo, b, false);
  ASSERT_EQ(testo.size(), 32u);
  EXPECT_EQ(testo[1], '\x02');
  EXPECT_EQ(testo.substr(30), "XY");
  std::string corto("\x01");
  BloccoCelle c{};
  c[100] = true;
  ConvertiBitBlocco(corto, c, true);
  EXPECT_TRUE(c[0]);
  EXPECT_TRUE(c[100]);  // beyond the text: kept
}

TEST(ModMappette, SelectionLocksNudgesAndPictures) {
  GrigliaMemoria g;
  g.ImpostaFocusLeggero(false);
  g.ImpostaCella(3, 4);
  g.ImpostaFineSelezione(2, 2);
  BloccoCelle b{};
  Rettangolo salvata;
  ImpostaBloccoSelezione(g, true, b, salvata);
  EXPECT_EQ(salvata, (Rettangolo{2, 3, 2, 4}));
  int bloccate = 0;
  for (bool x : b) bloccate += x;
  EXPECT_EQ(bloccate, 6);
  EXPECT_TRUE(b[1 * 16 + 1]);
  EXPECT_TRUE(b[2 * 16 + 3]);
  MostraBlocchiInGriglia(b, g, salvata);
  EXPECT_TRUE(g.Bloccata(2, 2));
  EXPECT_FALSE(g.Bloccata(1, 1));
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.RowSel(), 3);
  EXPECT_EQ(g.ColSel(), 4);

  g.ImpostaTesto(2, 2, "127");
  g.ImpostaTesto(3, 4, "-5");
  SommaASelezione(g, +1, -128, 127);
  EXPECT_EQ(g.Testo(2, 2), "127");
  EXPECT_EQ(g.Testo(3, 4), "-4");
  EXPECT_EQ(g.Testo(2, 3), "1");  // empty counts as 0
  EXPECT_EQ(g.Testo(4, 4), "");   // outside the selection

  // Outside edit mode the grid selects the top left cell only.
  GrigliaMemoria h;
  Rettangolo r{2, 5, 3, 6};
  SelezioneGriglia(h, r, false);
  EXPECT_EQ(h.Row(), 2);
  EXPECT_EQ(h.RowSel(), 2);

  std::array<uint8_t, 16> config{}, modificati{};
  config[3] = 9;
  ImpostaByteConfig(config, modificati, 12, 4);
  EXPECT_EQ(modificati[3], 9);
  EXPECT_EQ(modificati[12], 4);
}

// Random maps: the smoothing settles, the last display before the final one has no
// step above the delta maximum between filled neighbours, and the proposal is the
// last display held to the signed byte.
TEST(ModMappette, RandomMapsSettleWithinTheStepLimit) {
  std::mt19937 caso(12345);
  for (int prova = 0; prova < 60; ++prova) {
    std::string p(CELLE, '\0'), gas(CELLE, '\0'), r(CELLE, '\0');
    const int densita = 1 + prova % 6;
    for (int i = 0; i < CELLE; ++i) {
      r[static_cast<size_t>(i)] = static_cast<char>(caso() % 256);
      if (static_cast<int>(caso() % 6) < densita) {
        p[static_cast<size_t>(i)] = static_cast<char>(1 + caso() % 255);
        gas[static_cast<size_t>(i)] = static_cast<char>(1 + caso() % 255);
      }
    }
    const int32_t delta = 1 + static_cast<int32_t>(caso() % 20);
    GrigliaRegistrata g;
    const RisultatoAdattamento e =
        AdattaMappa(g, delta, static_cast<int32_t>(caso() % 10), static_cast<int32_t>(caso() % 21) - 10, p, gas, r);
    ASSERT_EQ(e.Esito, EsitoAdattamento::Fatto) << prova;
    ASSERT_GE(g.Mostre.size(), 2u);
    const auto& ultima = g.Mostre[g.Mostre.size() - 2];
    auto valore = [&](int riga, int c) -> std::optional<int> {
      const std::string& t = ultima[static_cast<size_t>(riga * COLONNE + c)];
      return t.empty() ? std::nullopt : std::optional<int>(std::stoi(t));
    };
    for (int riga = 0; riga < RIGHE; ++riga)
      for (int c = 0; c < COLONNE; ++c) {
        const auto v = valore(riga, c);
        if (!v) continue;
        if (c + 1 < COLONNE && valore(riga, c + 1)) {
          ASSERT_LE(std::abs(*valore(riga, c + 1) - *v), delta) << prova;
        }
        if (riga + 1 < RIGHE && valore(riga + 1, c)) {
          ASSERT_LE(std::abs(*valore(riga + 1, c) - *v), delta) << prova;
        }
        ASSERT_EQ(g.Testo(riga + 1, c + 1), std::to_string(std::clamp(*v, -128, 127)));
      }
  }
}

TEST(ModMappette, SmoothingARoughMapFitsInOneCycle) {
  std::mt19937 caso(7);
  std::string p(CELLE, '\0'), gas(CELLE, '\0'), r(CELLE, '\0');
  for (int i = 0; i < CELLE; ++i) {
    r[static_cast<size_t>(i)] = static_cast<char>(caso() % 256);
    p[static_cast<size_t>(i)] = static_cast<char>(1 + caso() % 255);
    gas[static_cast<size_t>(i)] = static_cast<char>(1 + caso() % 255);
  }
  GrigliaMemoria g;
  const auto inizio = std::chrono::steady_clock::now();
  const RisultatoAdattamento e = AdattaMappa(g, 1, 0, 0, p, gas, r);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inizio);
  EXPECT_EQ(e.Esito, EsitoAdattamento::Fatto);
  EXPECT_LT(ms.count(), 100 * LimitiTempo::LENTEZZA) << e.Passate << " passes";
}

}  // namespace
