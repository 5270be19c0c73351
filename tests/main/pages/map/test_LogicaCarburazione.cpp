// The small carburation map's grid: rebuild into the whole map, cell edits, gain text,
// flattening, undo and the reset file name.

#include <gtest/gtest.h>

#include "common/Numeri.h"
#include "main/pages/map/LogicaCarburazione.h"

using namespace LogicaCarburazione;

namespace {

GrigliaCarburazione GrigliaUniforme(const std::string& v) {
  GrigliaCarburazione g;  // the texts start empty ("{}" here crashes the parser of clang 14)
  for (int a = 1; a <= 12; ++a)
    for (int b = 1; b <= 12; ++b) g[a][b] = v;
  return g;
}

MatriceMappa MappaPiena(uint8_t v) {
  MatriceMappa m{};
  for (auto& c : m) c.fill(v);
  return m;
}

}  // namespace

TEST(CarburazioneRicostruzione, MidpointsHalvesToEvenAndLastPass) {
  struct Caso {
    std::string sinistra, destra;  // rows 1 and 2 of column 1 (time index 0 and 2)
    int atteso1;                   // time index 1, rpm 0
  };
  for (const Caso& c : {Caso{"100", "100", 100}, Caso{"100", "103", 102}, Caso{"101", "102", 101},
                        Caso{"100", "99", 100}}) {
    GrigliaCarburazione g = GrigliaUniforme("128");
    g[1][1] = c.sinistra;
    g[2][1] = c.destra;
    MatriceMappa m{};
    ASSERT_TRUE(CaricaGrigliaInMatrice(g, m, 1, false, ","));
    EXPECT_EQ(m[1][0], c.atteso1) << c.sinistra << " " << c.destra;
  }
  // Index 21 is filled by the last pass: round(101.5) = 102, while index 1 between the
  // same two values got 101 (101 + round(0.5)).
  GrigliaCarburazione g = GrigliaUniforme("128");
  g[11][1] = "101";
  g[12][1] = "102";
  MatriceMappa m{};
  ASSERT_TRUE(CaricaGrigliaInMatrice(g, m, 1, false, ","));
  EXPECT_EQ(m[21][0], 102);
  // Odd-odd cells and rpm row 23.
  for (int t = 0; t < COLONNE_MAPPA; ++t) EXPECT_EQ(m[t][23], m[t][22]);
}

TEST(CarburazioneRicostruzione, EmptyCellsClampAndErrors) {
  GrigliaCarburazione g = GrigliaUniforme("");
  g[1][1] = "300";
  g[1][2] = "-4";
  g[3][3] = "100,7";  // rounded down
  MatriceMappa m{};
  ASSERT_TRUE(CaricaGrigliaInMatrice(g, m, 1, false, ","));
  EXPECT_EQ(m[0][0], 255);
  EXPECT_EQ(m[0][2], 0);
  EXPECT_EQ(m[0][1], 148);  // 300 + round((-4 - 300) / 2): the unclamped values interpolate
  EXPECT_EQ(m[4][4], 100);
  EXPECT_EQ(m[22][22], 128);  // an empty cell is 128

  // A cell that is not a number, or beyond 16 bits, leaves the map as it was.
  for (const std::string bad : {"abc", "40000", "-40000"}) {
    GrigliaCarburazione g2 = GrigliaUniforme("120");
    g2[5][5] = bad;
    MatriceMappa m2 = MappaPiena(7);
    EXPECT_FALSE(CaricaGrigliaInMatrice(g2, m2, 1, false, ",")) << bad;
    EXPECT_EQ(m2, MappaPiena(7));
  }
}

TEST(CarburazioneRicostruzione, SmoothingCopiesTwoByTwoBlocks) {
  GrigliaCarburazione g;
  for (int a = 1; a <= 12; ++a)
    for (int b = 1; b <= 12; ++b) g[a][b] = std::to_string(10 * a + b);
  MatriceMappa m{};
  ASSERT_TRUE(CaricaGrigliaInMatrice(g, m, 1, true, ","));
  for (int a = 1; a <= 12; ++a) {
    for (int b = 1; b <= 12; ++b) {
      const int t = 2 * a - 2, r = 2 * b - 2, v = 10 * a + b;
      EXPECT_EQ(m[t][r], v);
      EXPECT_EQ(m[t][r + 1], v);
      if (t < 22) {
        EXPECT_EQ(m[t + 1][r], v);
        EXPECT_EQ(m[t + 1][r + 1], v);
      }
    }
  }
}

TEST(CarburazioneRicostruzione, GridRoundTripAndEasyShift) {
  // A map built from the grid shifts as a whole by the gain, held at 255 (a corner cell at 252 plus 5; even steps
  // between grid points, so no midpoint meets a half whose even neighbour moves).
  GrigliaCarburazione g;
  for (int a = 1; a <= 12; ++a)
    for (int b = 1; b <= 12; ++b) g[a][b] = std::to_string(100 + 4 * a + 4 * b + (a == 12 && b == 12 ? 56 : 0));
  MatriceMappa prima{};
  ASSERT_TRUE(CaricaGrigliaInMatrice(g, prima, 1, false, ","));
  GrigliaCarburazione g2;
  CaricaMatriceInGriglia(g2, prima, 1, ",");
  EXPECT_EQ(g2[3][4], std::to_string(100 + 12 + 16));
  ModificaValoriGrigliaLibera(g2, {1, 1, 12, 12}, 1, 5.0f, 1, ",");
  MatriceMappa dopo{};
  ASSERT_TRUE(CaricaGrigliaInMatrice(g2, dopo, 1, false, ","));
  for (int t = 0; t < COLONNE_MAPPA; ++t)
    for (int r = 0; r < RIGHE_MAPPA; ++r) EXPECT_EQ(dopo[t][r], std::min(prima[t][r] + 5, 255)) << t << "," << r;
}

TEST(CarburazioneModifiche, OperationsOnTheSelectionRectangle) {
  struct Caso {
    int operazione;
    float valore;
    std::string prima, dopo;
  };
  for (const Caso& c : {Caso{1, 2.5f, "100", "102,5"}, Caso{1, -300.0f, "100", "-200"}, Caso{3, 77.0f, "100", "77"},
                        Caso{2, 10.0f, "100", "110"}, Caso{2, 0.4f, "100", "101"}, Caso{2, -0.4f, "100", "99"},
                        Caso{0, 5.0f, "100", "100"}, Caso{9, 5.0f, "100", "100"}}) {
    GrigliaCarburazione g = GrigliaUniforme("100");
    // Corners given in reverse: the rectangle runs from the smaller to the larger.
    ModificaValoriGrigliaLibera(g, {3, 4, 2, 2}, c.operazione, c.valore, 1, ",");
    EXPECT_EQ(g[2][2], c.dopo) << c.operazione << " " << c.valore;
    EXPECT_EQ(g[3][4], c.dopo);
    EXPECT_EQ(g[1][2], "100");
    EXPECT_EQ(g[3][5], "100");
  }
}

TEST(CarburazioneGuadagno, NormalisedToWholeZeroToTen) {
  struct Caso {
    std::string testo, atteso;
  };
  for (const Caso& c : {Caso{"abc", "1"}, Caso{"", "1"}, Caso{"-2", "1"}, Caso{"3,7", "3"}, Caso{"25", "10"},
                        Caso{"0", "0"}, Caso{"10", "10"}})
    EXPECT_EQ(LimitaGuadagno(c.testo, ","), c.atteso) << c.testo;
  EXPECT_EQ(PassoGuadagno("25", false, ","), -10.0f);
  EXPECT_EQ(PassoGuadagno("3", true, ","), 3.0f);
}

TEST(CarburazioneSpianatura, OddRowsAndColumnsCopyTheirEvenNeighbour) {
  MappaLong w{};
  for (int t = 0; t < COLONNE_MAPPA; ++t)
    for (int r = 0; r < RIGHE_MAPPA; ++r) w[t][r] = 100 * t + r;
  const MappaLong prima = w;
  SpianaInterpolazionedellaMappa(w);
  for (int r = 0; r < RIGHE_MAPPA; ++r) EXPECT_EQ(w[1][r], w[0][r]);
  for (int t = 0; t < COLONNE_MAPPA; ++t) EXPECT_EQ(w[t][23], w[t][22]);
  for (int r = 0; r < RIGHE_MAPPA; ++r) EXPECT_EQ(w[22][r], prima[22][r - r % 2]);
  EXPECT_EQ(w[5][7], prima[4][6]);
}

TEST(CarburazioneUndo, ExchangeIsItsOwnInverse) {
  MemorieEcu memorie{};
  uint8_t undo = 0;
  memorie.MappaGas = MappaPiena(128);
  const ByteConfigurazione config{1, 2, 3, 4, 5};
  AggiornaUndo(memorie, undo, config);
  EXPECT_EQ(undo, 1);
  EXPECT_EQ(memorie.ByteConfigUndo, config);  // the map write then leaves the bytes alone
  memorie.MappaGas[3][4] = 200;
  const MatriceMappa modificata = memorie.MappaGas;
  ScambiaUndo(memorie, undo);
  EXPECT_EQ(memorie.MappaGas, MappaPiena(128));
  ScambiaUndo(memorie, undo);
  EXPECT_EQ(memorie.MappaGas, modificata);
}

TEST(CarburazioneReset, DefaultFileName) {
  EXPECT_EQ(FileResetMappa("C:\\P\\A-RETTA-RETTA.xbm", false, "xtz"), "C:\\P\\A-MAPPA-MAPPA.xbm");
  EXPECT_EQ(FileResetMappa("C:\\P\\A-retta.xbm", false, "xtz"), "C:\\P\\A-retta.xbm");
  EXPECT_EQ(FileResetMappa("C:\\P\\A.xtz", true, "xtz"), "C:\\P\\A.xbm");
  EXPECT_EQ(FileResetMappa("C:\\P\\A-RETTA.xtz", true, "xtz"), "C:\\P\\A-MAPPA.xtz");
}

TEST(CarburazioneIncolla, FieldsFromTheCurrentCellOn) {
  GrigliaCarburazione g = GrigliaUniforme("128");
  IncollaTesto(g, 1, 1, "130\t140\r\n150\r\nx\t-5\t300\t\t2,5", ",");
  EXPECT_EQ(g[1][1], "130");
  EXPECT_EQ(g[1][2], "140");
  EXPECT_EQ(g[2][1], "150");
  EXPECT_EQ(g[3][1], "128");  // not a number: skipped
  EXPECT_EQ(g[3][2], "0");
  EXPECT_EQ(g[3][3], "255");
  EXPECT_EQ(g[3][4], "128");  // empty field
  EXPECT_EQ(g[3][5], "2");    // halves to even
  // A block that reaches past the last row or column changes nothing.
  GrigliaCarburazione h = GrigliaUniforme("128");
  EXPECT_EQ(IncollaTesto(h, 12, 12, "1\t2\r\n3", ",").Esito, LogicaMatrice::EsitoIncolla::FuoriGriglia);
  EXPECT_EQ(h, GrigliaUniforme("128"));
  // The copy's headings are no cells: one copied cell changes one cell.
  EXPECT_EQ(IncollaTesto(h, 12, 12, "\t6000\r\n11\t140\t", ",").Esito, LogicaMatrice::EsitoIncolla::Incollato);
  GrigliaCarburazione atteso = GrigliaUniforme("128");
  atteso[12][12] = "140";
  EXPECT_EQ(h, atteso);
}

TEST(CarburazioneLettura, PetrolReferenceAndGasComparison) {
  Tolleranze tol;
  StatoLettura s;
  IngressiLettura in;
  // Engine stopped: "---", both bars at rest.
  RisultatoLettura r = AggiornaLettura(s, in, tol);
  EXPECT_EQ(r.Testo, "---");
  EXPECT_EQ(r.ValoreBenzina, 128);
  EXPECT_EQ(r.ValoreGas, 128);
  // Started directly on gas: no reference yet, nothing shown.
  in.MotoreAcceso = true;
  in.AGas = true;
  in.TempoBenzina = 1000;
  r = AggiornaLettura(s, in, tol);
  EXPECT_EQ(r.Testo, "");
  EXPECT_EQ(r.ValoreGas, 128);
  // First petrol refresh takes the reference filter from -1.
  in.AGas = false;
  r = AggiornaLettura(s, in, tol);
  EXPECT_EQ(s.TempoBenzinaRiferimento, Numeri::InteroPari32(-0.75 + 0.25 * 1000));
  // Steady on petrol: the petrol bar stays at 128, "+0".
  s.TempoBenzinaRiferimento = 1000;
  r = AggiornaLettura(s, in, tol);
  EXPECT_EQ(s.TempoBenzinaRiferimento, 1000);
  EXPECT_EQ(r.ValoreBenzina, 128);
  EXPECT_EQ(r.Testo, "+0");
  // On gas, 10 % above / below the reference: +13 / -13 (the rounding of -12.8).
  struct Caso {
    int32_t tempo;
    int32_t barra;
    std::string testo;
  };
  for (const Caso& c : {Caso{1100, 141, "+13"}, Caso{900, 115, "-13"}}) {
    StatoLettura g = s;
    g.TempoBenzinaAttuale = c.tempo;  // the gas filter settled on the new time
    in.AGas = true;
    in.TempoBenzina = c.tempo;
    r = AggiornaLettura(g, in, tol);
    EXPECT_EQ(r.ValoreGas, c.barra);
    EXPECT_EQ(r.ValoreBenzina, 128);
    EXPECT_EQ(r.Testo, c.testo);
  }
}

TEST(CarburazioneLettura, BeepsOutsideTheReferenceWindow) {
  Tolleranze tol;
  StatoLettura s;
  IngressiLettura in;
  in.MotoreAcceso = true;
  in.TempoBenzina = 1000;
  in.PressMap = 5000;
  in.PeriodoGiri = 2000;
  for (int i = 0; i < 80; ++i) AggiornaLettura(s, in, tol);
  in.AGas = true;
  in.AudioAttivo = true;
  in.PressMap = 6001;  // 1001 away once the filter settles
  for (int i = 0; i < 80; ++i) AggiornaLettura(s, in, tol);
  int beep = 0;
  for (int i = 0; i < 10; ++i) beep += AggiornaLettura(s, in, tol).Beep;
  EXPECT_EQ(beep, 5);  // every second refresh
  in.AvvisoDisabilitato = true;
  beep = 0;
  for (int i = 0; i < 10; ++i) beep += AggiornaLettura(s, in, tol).Beep;
  EXPECT_EQ(beep, 0);
}

TEST(CarburazioneVista, HeadingsReachedAreaAndTolerances) {
  std::array<uint8_t, RIGHE_MAPPA> rpm{};
  std::array<uint8_t, COLONNE_MAPPA> tinj{};
  for (int i = 0; i < RIGHE_MAPPA; ++i) rpm[i] = static_cast<uint8_t>(10 * i);
  for (int i = 0; i < COLONNE_MAPPA; ++i) tinj[i] = static_cast<uint8_t>(10 * i);
  GrigliaCarburazione g;
  CaricaAssiInGriglia(g, rpm, tinj, ",");
  EXPECT_EQ(g[0][1], "750");    // 640 rpm to the nearest 250 (2.56 -> 3)
  EXPECT_EQ(g[0][12], "14750");  // breakpoint 23: 230 x 64 = 14720 rpm
  EXPECT_EQ(g[1][0], "1,5");    // 1.28 ms to the nearest 0.5
  EXPECT_EQ(g[12][0], "28");    // 28.16 ms

  const LimitiRaggiunti l = CalcolaLimitiRaggiunti(9, 5);
  EXPECT_EQ(l.Colonna, 3);
  EXPECT_EQ(l.Riga, 5);
  EXPECT_EQ(CalcolaLimitiRaggiunti(22, 23).Riga, 11);
  EXPECT_EQ(CalcolaLimitiRaggiunti(22, 23).Colonna, 12);

  EXPECT_EQ(PescaTolleranze({"a", "[Tolleranze]", "800", "300"}).Pressione, 800);
  EXPECT_EQ(PescaTolleranze({"a", "[Tolleranze]", "800", "300"}).Giri, 300);
  EXPECT_EQ(PescaTolleranze({"[Tolleranze]", "x", "300"}).Pressione, 1000);
  EXPECT_EQ(PescaTolleranze({"[Tolleranze]", "800"}).Giri, 250);
}
