// Moving the gas map onto new axes, and its dump file.

#include <gtest/gtest.h>

#include "common/platform/File.h"
#include "main/pages/map/RicalcoloMappa.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

namespace {

AsseTempi TempiStandard() {
  AsseTempi a{};
  for (int c = 0; c < COLONNE_MAPPA; ++c) a[c] = static_cast<uint8_t>(c * 5);
  return a;
}
AsseGiri GiriStandard() {
  AsseGiri a{};
  for (int r = 0; r < RIGHE_MAPPA; ++r) a[r] = static_cast<uint8_t>(r * 5);
  return a;
}
// A map whose every cell tells its place: 10 x column + row (kept under 255).
MatriceMappa MappaNumerata() {
  MatriceMappa m{};
  for (int c = 0; c < COLONNE_MAPPA; ++c)
    for (int r = 0; r < RIGHE_MAPPA; ++r) m[c][r] = static_cast<uint8_t>(10 * (c % 20) + r);
  return m;
}

}  // namespace

TEST(RicalcoloMappa, InterpolaValore) {
  struct Caso {
    uint8_t x0, x1, x, y0, y1, atteso;
  } casi[] = {
      {10, 20, 15, 100, 140, 120},  // between
      {10, 20, 25, 100, 140, 160},  // past the last: the line extended
      {10, 12, 11, 100, 101, 100},  // 100.5: halves to even
      {10, 12, 11, 101, 102, 102},  // 101.5
      {10, 20, 30, 250, 255, 255},  // 260 held
      {10, 20, 30, 10, 4, 0},       // -2 held
      {10, 20, 5, 100, 140, 80},    // below the first: extended downwards
      {7, 7, 30, 33, 99, 33},       // equal breakpoints: y0
  };
  for (const Caso& c : casi)
    EXPECT_EQ(ModAssiMappa::InterpolaValore(c.x0, c.x1, c.x, c.y0, c.y1), c.atteso)
        << int(c.x0) << " " << int(c.x1) << " " << int(c.x);
}

TEST(RicalcoloMappa, AssiUgualiLascianoLaMappa) {
  MessaggiFinti messaggi;
  MatriceMappa m = MappaNumerata();
  const auto esito = ModAssiMappa::RicalcolaMappa(TempiStandard(), GiriStandard(), TempiStandard(), GiriStandard(), m);
  EXPECT_EQ(m, MappaNumerata());
  EXPECT_EQ(esito.ColonneNonCollocate + esito.RigheNonCollocate, 0);
  EXPECT_TRUE(messaggi.Mostrati().empty());
}

TEST(RicalcoloMappa, ColonneSpostateEInterpolate) {
  MessaggiFinti messaggi;
  const AsseTempi vecchi = TempiStandard();  // 0, 5, 10, ..., 110
  MatriceMappa m = MappaNumerata();
  for (int r = 0; r < RIGHE_MAPPA; ++r) {
    m[2][r] = 100;  // at 10
    m[4][r] = 140;  // at 20
    m[21][r] = 250; // at 105
    m[22][r] = 255; // at 110
  }
  // Index 3 keeps 15 (copied); index 4 moves from 20 to 17 (between 15 and 20).
  AsseTempi nuovi = vecchi;
  nuovi[4] = 17;
  // The last breakpoint moves from 110 to 120: extended past old 105..110.
  nuovi[22] = 120;
  const AsseTempi precedenti = vecchi;
  MatriceMappa attesa = m;
  ModAssiMappa::RicalcolaMappa(precedenti, GiriStandard(), nuovi, GiriStandard(), m);
  for (int r = 0; r < RIGHE_MAPPA; ++r) {
    // old 15 (column 3) -> 10 x 3 + r; old 20 -> 140; 17 = 3/5 of the way.
    const double y = attesa[3][r] + (140.0 - attesa[3][r]) * 2 / 5;
    EXPECT_NEAR(m[4][r], y, 0.51) << r;
    EXPECT_EQ(m[3][r], attesa[3][r]);
    EXPECT_EQ(m[22][r], 255) << r;  // 265 held
    EXPECT_EQ(m[0][r], attesa[0][r]);
  }
  EXPECT_TRUE(messaggi.Mostrati().empty());
}

TEST(RicalcoloMappa, BreakpointMantenutoConIndiceCambiatoECopiato) {
  MessaggiFinti messaggi;
  AsseGiri vecchi = GiriStandard();
  AsseGiri nuovi{};
  // Every breakpoint moves up one index: 0, 2, 5, 10, ...; old 5 x r lands at r + 1.
  nuovi[0] = 0;
  nuovi[1] = 2;
  for (int r = 2; r < RIGHE_MAPPA; ++r) nuovi[r] = static_cast<uint8_t>((r - 1) * 5);
  MatriceMappa m = MappaNumerata();
  const MatriceMappa prima = m;
  ModAssiMappa::RicalcolaMappa(TempiStandard(), vecchi, TempiStandard(), nuovi, m);
  for (int c = 0; c < COLONNE_MAPPA; ++c) {
    for (int r = 2; r < RIGHE_MAPPA; ++r) EXPECT_EQ(m[c][r], prima[c][r - 1]) << c << "/" << r;
    EXPECT_EQ(m[c][0], prima[c][0]);
    // 2 lies 2/5 of the way from 0 to 5, whose cells differ by 1: + 0.4 rounds away.
    EXPECT_EQ(m[c][1], prima[c][0]);
  }
  EXPECT_TRUE(messaggi.Mostrati().empty());
}

TEST(RicalcoloMappa, ValoreRipetutoSegnalatoENonCollocato) {
  MessaggiFinti messaggi;
  const AsseTempi vecchi = TempiStandard();
  AsseTempi nuovi = vecchi;
  nuovi[6] = 25;  // repeats index 5's 25, an old breakpoint
  MatriceMappa m = MappaNumerata();
  const auto esito = ModAssiMappa::RicalcolaMappa(vecchi, GiriStandard(), nuovi, GiriStandard(), m);
  EXPECT_EQ(esito.ColonneNonCollocate, 1);
  EXPECT_EQ(esito.RigheNonCollocate, 0);
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(messaggi.Mostrati()[0].Testo, "Error: during the row processing!");
  EXPECT_EQ(messaggi.Mostrati()[0].Pulsanti, PulsantiMessaggio::Ok);
  EXPECT_EQ(m[5], MappaNumerata()[5]);
  for (uint8_t v : m[6]) EXPECT_EQ(v, 0);

  // The same along the rpm axis: the row keeps its column-corrected content.
  messaggi.Svuota();
  AsseGiri giri = GiriStandard();
  giri[8] = 35;
  m = MappaNumerata();
  const auto e2 = ModAssiMappa::RicalcolaMappa(vecchi, GiriStandard(), vecchi, giri, m);
  EXPECT_EQ(e2.RigheNonCollocate, 1);
  EXPECT_EQ(messaggi.Mostrati().size(), 1u);
  for (int c = 0; c < COLONNE_MAPPA; ++c) EXPECT_EQ(m[c][8], MappaNumerata()[c][8]);
}

TEST(RicalcoloMappa, EstrapolazioneConBreakpointUguali) {
  // The two old breakpoints at the top are equal: the new cell copies the lower one.
  MessaggiFinti messaggi;
  AsseTempi vecchi = TempiStandard();
  vecchi[22] = vecchi[21];
  AsseTempi nuovi = vecchi;
  nuovi[22] = 200;
  MatriceMappa m = MappaNumerata();
  ModAssiMappa::RicalcolaMappa(vecchi, GiriStandard(), nuovi, GiriStandard(), m);
  for (int r = 0; r < RIGHE_MAPPA; ++r) EXPECT_EQ(m[22][r], MappaNumerata()[21][r]);
}

TEST(RicalcoloMappa, FileDiDebug) {
  CartellaTemporanea cartella;
  const MatriceMappa m = MappaNumerata();
  const std::string percorso = cartella.Percorso() + "/dopo.txt";
  // An older, longer file leaves no tail behind.
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(percorso, std::string(5000, 'x')));
  ASSERT_TRUE(ModAssiMappa::CreaFileDebug(TempiStandard(), GiriStandard(), m, percorso));
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(percorso, testo));
  EXPECT_EQ(testo.size(), 2421u);
  EXPECT_EQ(testo.substr(0, 9), "\t  0\t  5\t");
  const size_t fine1 = testo.find("\r\n");
  EXPECT_EQ(fine1 + 2, 98u);
  // Line 3: injection-time breakpoint 1 (byte 5), then the cells of column 1 by row.
  const std::string riga3 = testo.substr(98 + 101, 101);
  EXPECT_EQ(riga3.substr(0, 12), "  5\t 10\t 11\t");
  EXPECT_EQ(riga3.substr(99), "\r\n");

  EXPECT_FALSE(ModAssiMappa::CreaFileDebug(TempiStandard(), GiriStandard(), m,
                                           cartella.Percorso() + "/manca/dopo.txt"));
}
