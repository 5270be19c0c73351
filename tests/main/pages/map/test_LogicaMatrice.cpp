// The full map editor's rules without widgets: grid <-> map, the edit operations,
// the paste, the undo swap, the headings, the cursor cell, the correction bar and
// the layout numbers.
#include <gtest/gtest.h>

#include "main/pages/map/LogicaMatrice.h"

using namespace LogicaMatrice;

namespace {

TestiGriglia GrigliaCon(const std::string& testo) {
  TestiGriglia g;
  for (auto& riga : g) riga.fill(testo);
  return g;
}

TEST(LogicaMatrice, GrigliaEMappaVannoEVengonoConArrotondamentiEFasce) {
  MatriceMappa mappa{};
  mappa[0][0] = 128;   // grid (1, 1)
  mappa[22][23] = 7;   // grid (23, 24)
  mappa[4][9] = 255;   // grid (5, 10)
  TestiGriglia g;
  CaricaMatriceInGriglia(g, mappa, 1);
  EXPECT_EQ(g[1][1], "128");
  EXPECT_EQ(g[23][24], "7");
  EXPECT_EQ(g[5][10], "255");
  EXPECT_EQ(g[0][0], "");  // headings untouched
  CaricaMatriceInGriglia(g, mappa, 0);  // a factor of 0 is taken as 1
  EXPECT_EQ(g[1][1], "128");

  struct Caso {
    const char* testo;
    int atteso;
  } casi[] = {{"130,5", 130}, {"256", 255}, {"-1", 0}, {"", 0}, {"12.9", 12}, {"0,99", 0}};
  for (const Caso& c : casi) {
    TestiGriglia t = g;
    t[3][4] = c.testo;
    MatriceMappa m = mappa;
    EXPECT_TRUE(CaricaGrigliaInMatrice(t, m, 1, ","));
    EXPECT_EQ(m[2][3], c.atteso) << c.testo;
    EXPECT_EQ(m[0][0], 128);
  }
  // A cell that is no number keeps its map cell; the others are still copied.
  TestiGriglia t = g;
  t[3][4] = "abc";
  t[1][1] = "99";
  MatriceMappa m = mappa;
  m[2][3] = 77;
  EXPECT_FALSE(CaricaGrigliaInMatrice(t, m, 1, ","));
  EXPECT_EQ(m[2][3], 77);
  EXPECT_EQ(m[0][0], 99);
}

TEST(LogicaMatrice, OperazioniSullaSelezione) {
  struct Caso {
    const char* cella;
    int32_t operazione;
    float valore;
    const char* testo;  // shown
    int mappa;          // stored
  } casi[] = {
      {"255", OPERAZIONE_LINEARE, 1.0f, "256", 255},        {"0", OPERAZIONE_LINEARE, -1.0f, "-1", 0},
      {"128", OPERAZIONE_LINEARE, 2.5f, "130,5", 130},      {"128", OPERAZIONE_LINEARE, 0.1f, "128,1", 128},
      {"100", OPERAZIONE_PERCENTUALE, 0.0f, "101", 101},    {"50", OPERAZIONE_PERCENTUALE, -1.0f, "49", 49},
      {"100", OPERAZIONE_PERCENTUALE, 10.0f, "110", 110},   {"128", OPERAZIONE_ASSOLUTA, 77.0f, "77", 77},
      {"128", OPERAZIONE_ANNULLATA, 5.0f, "128", 128},      {"128", 9, 5.0f, "128", 128},
  };
  for (const Caso& c : casi) {
    TestiGriglia g = GrigliaCon(c.cella);
    EXPECT_TRUE(ModificaValoriGrigliaLibera(g, SelezioneCelle{2, 3, 2, 3}, c.operazione, c.valore, 1, ","));
    EXPECT_EQ(g[2][3], c.testo) << c.cella << " op " << c.operazione << " " << c.valore;
    EXPECT_EQ(g[2][4], c.cella);  // outside the selection
    MatriceMappa m{};
    CaricaGrigliaInMatrice(g, m, 1, ",");
    EXPECT_EQ(m[1][2], c.mappa) << c.cella << " op " << c.operazione;
  }
}

TEST(LogicaMatrice, ILatiDellaSelezioneInQualsiasiOrdineDannoLoStessoRettangolo) {
  TestiGriglia a = GrigliaCon("10"), b = a, h = a;
  ModificaValoriGrigliaLibera(a, SelezioneCelle{2, 3, 5, 7}, OPERAZIONE_LINEARE, 1.0f, 1, ",");
  ModificaValoriGrigliaLibera(b, SelezioneCelle{5, 7, 2, 3}, OPERAZIONE_LINEARE, 1.0f, 1, ",");
  EXPECT_EQ(a, b);
  int cambiate = 0;
  for (int r = 0; r < RIGHE_GRIGLIA; ++r)
    for (int k = 0; k < COLONNE_GRIGLIA; ++k) cambiate += a[r][k] == "11";
  EXPECT_EQ(cambiate, 4 * 5);
  // A selection reaching the headings never edits them.
  ModificaValoriGrigliaLibera(h, SelezioneCelle{0, 0, 1, 1}, OPERAZIONE_ASSOLUTA, 5.0f, 1, ",");
  EXPECT_EQ(h[0][0], "10");
  EXPECT_EQ(h[0][1], "10");
  EXPECT_EQ(h[1][1], "5");
}

TEST(LogicaMatrice, IncollaDalPuntoCorrenteDentroLaGriglia) {
  // A block that reaches past the last row or column changes nothing.
  TestiGriglia g = GrigliaCon("1");
  RisultatoIncolla r = IncollaDaAppunti(g, 23, 24, "10\t20\r\n30", ",");
  EXPECT_EQ(r.Esito, EsitoIncolla::FuoriGriglia);
  EXPECT_EQ(r.Righe, 2);
  EXPECT_EQ(r.Colonne, 2);
  EXPECT_EQ(g, GrigliaCon("1"));
  // Clamps, rounding to even, non-numeric and empty fields passed over.
  r = IncollaDaAppunti(g, 2, 2, "300\t-5\tx\t\t2,5\r\n3.5\t", ",");
  EXPECT_EQ(r.Esito, EsitoIncolla::Incollato);
  EXPECT_EQ(r.Scritte, 4);
  EXPECT_EQ(g[2][2], "255");
  EXPECT_EQ(g[2][3], "0");
  EXPECT_EQ(g[2][4], "1");
  EXPECT_EQ(g[2][5], "1");
  EXPECT_EQ(g[2][6], "2");
  EXPECT_EQ(g[3][2], "4");
  // A copy of the editor's own cells: the headings are no cells, so the block lands
  // from the selected cell on, up to the last row and column.
  g = GrigliaCon("1");
  r = IncollaDaAppunti(g, 22, 23, "\t32\t38\r\n2,0\t5\t6\r\n2,5\t7\t8\t", ",");
  EXPECT_EQ(r.Esito, EsitoIncolla::Incollato);
  TestiGriglia atteso = GrigliaCon("1");
  atteso[22][23] = "5";
  atteso[22][24] = "6";
  atteso[23][23] = "7";
  atteso[23][24] = "8";
  EXPECT_EQ(g, atteso);
  // Nothing to paste: no number at all, or no cells.
  for (const char* testo : {"", "\r\n", "x\ty", "\t32\r\n2,0\t\t"}) {
    g = GrigliaCon("1");
    EXPECT_EQ(IncollaDaAppunti(g, 1, 1, testo, ",").Esito, EsitoIncolla::Vuoto) << testo;
    EXPECT_EQ(g, GrigliaCon("1"));
  }
}

TEST(LogicaMatrice, DueUndoDiSeguitoRipristinanoMappaEByteConfig) {
  MemorieEcu memorie;
  ModelloMappaGas modello;
  ByteConfigurazione config{1, 2, 3, 4, 5};
  memorie.MappaGas[3][4] = 100;
  AggiornaUndo(memorie, modello, config);
  EXPECT_EQ(modello.UndoDisponibile, 1);
  EXPECT_EQ(memorie.ByteConfigUndo, config);
  memorie.MappaGas[3][4] = 101;  // the edit
  memorie.ByteConfigUndo = {9, 8, 7, 6, 55};
  const MatriceMappa modificata = memorie.MappaGas;
  EXPECT_TRUE(ReplaceUndo(memorie, modello, config));
  EXPECT_EQ(memorie.MappaGas[3][4], 100);
  EXPECT_EQ(memorie.MappaGasUndo[3][4], 101);
  EXPECT_EQ(config, (ByteConfigurazione{9, 8, 7, 6, 5}));  // bytes 0..3 only
  EXPECT_TRUE(ReplaceUndo(memorie, modello, config));
  EXPECT_EQ(memorie.MappaGas, modificata);
  EXPECT_EQ(config, (ByteConfigurazione{1, 2, 3, 4, 5}));
}

TEST(LogicaMatrice, LaCopiaDiUndoPrendeIByteDiConfigurazioneConLaMappa) {
  // Before the mend the copy took the map only: the first undo exchanged bytes 0..3
  // (band end, petrol dead time, band rows) with the zeros of a copy never taken.
  MemorieEcu memorie;
  ModelloMappaGas modello;
  ByteConfigurazione config{90, 31, 10, 17, 5};
  memorie.MappaGas[0][0] = 128;
  AggiornaUndo(memorie, modello, config);
  memorie.MappaGas[0][0] = 129;  // the edit
  EXPECT_TRUE(ReplaceUndo(memorie, modello, config));
  EXPECT_EQ(config, (ByteConfigurazione{90, 31, 10, 17, 5}));
  EXPECT_EQ(memorie.MappaGas[0][0], 128);
}

TEST(LogicaMatrice, UnUndoSenzaNullaDaAnnullareNonScambiaNulla) {
  MemorieEcu memorie;
  ModelloMappaGas modello;
  ByteConfigurazione config{90, 31, 10, 17, 5};
  memorie.MappaGas[2][2] = 140;
  AggiornaUndo(memorie, modello, config);
  EXPECT_FALSE(UndoDaFare(memorie, config));
  EXPECT_FALSE(ReplaceUndo(memorie, modello, config));
  EXPECT_EQ(memorie.MappaGas[2][2], 140);
  EXPECT_EQ(config, (ByteConfigurazione{90, 31, 10, 17, 5}));
  // A difference in bytes 0..3 alone is something to undo; beyond them it is not.
  memorie.ByteConfigUndo[3] = 18;
  EXPECT_TRUE(UndoDaFare(memorie, config));
  memorie.ByteConfigUndo[3] = 17;
  memorie.ByteConfigUndo[4] = 6;
  EXPECT_FALSE(UndoDaFare(memorie, config));
}

TEST(LogicaMatrice, IntestazioniDegliAssi) {
  EXPECT_EQ(TestoAsseTempo(0, ","), "0");
  EXPECT_EQ(TestoAsseTempo(8, ","), "1");        // 1.024 ms
  EXPECT_EQ(TestoAsseTempo(20, ","), "2,6");     // 2.56
  EXPECT_EQ(TestoAsseTempo(100, ","), "12,8");
  EXPECT_EQ(TestoAsseTempo(2, "."), "0.3");      // 0.256
  EXPECT_EQ(TestoAsseRpm(12), "77");             // 76.8
  EXPECT_EQ(TestoAsseRpm(10), "64");
  EXPECT_EQ(TestoAsseRpm(127), "813");           // 812.8
  TestiGriglia g;
  std::array<uint8_t, RIGHE_MAPPA> rpm{};
  std::array<uint8_t, COLONNE_MAPPA> tempi{};
  rpm[23] = 120;
  tempi[22] = 150;
  CaricaAssiInMatrice(g, rpm, tempi, ",");
  EXPECT_EQ(g[0][24], "768");
  EXPECT_EQ(g[23][0], "19,2");
  EXPECT_EQ(g[0][0], "");
}

TEST(LogicaMatrice, CursoreLimitatoEFermoSeIlPuntoNonCambia) {
  struct Caso {
    int32_t y, x, riga, colonna;
  } casi[] = {{30, 30, 22, 23}, {-4, 0, 0, 0}, {1, 1, 1, 1}, {22, 23, 22, 23}, {5, 7, 5, 7}};
  for (const Caso& c : casi) {
    CursoreMappa k;
    k.Riga = 3;
    k.Colonna = 3;
    int32_t rv = -1, cv = -1;
    EXPECT_TRUE(k.Aggiorna(c.y, c.x, rv, cv));
    EXPECT_EQ(k.Riga, c.riga);
    EXPECT_EQ(k.Colonna, c.colonna);
    EXPECT_EQ(rv, 3);
    EXPECT_EQ(cv, 3);
    EXPECT_FALSE(k.Aggiorna(c.y, c.x, rv, cv));  // the same reading: nothing moves
  }
  // A new reading clamped onto the same cell moves nothing either.
  CursoreMappa k;
  int32_t rv, cv;
  k.Aggiorna(30, 30, rv, cv);
  EXPECT_FALSE(k.Aggiorna(40, 31, rv, cv));
}

TEST(LogicaMatrice, BarraDiCorrezione) {
  BarraCorrezione b;
  EXPECT_EQ(b.Passo(true, true, 1000), 0);  // no value without gas yet
  EXPECT_EQ(b.MediaTempoConGas, 249);  // -1 x 0.75 + 250
  b.MediaTempoConGas = 1100;
  b.MediaTempoSenzaGas = 1000;
  EXPECT_EQ(b.Passo(true, true, 1100), 13);  // 100 / 1000 x 128 = 12.8
  EXPECT_EQ(b.Passo(true, false, 1000), 12);  // 100 / 1100 x 128 = 11.6
  b.MediaTempoConGas = 0;
  b.MediaTempoSenzaGas = 40;
  EXPECT_EQ(b.Passo(true, false, 40), -40);  // divisor 0: the plain difference
  b.Passo(false, true, 500);
  EXPECT_EQ(b.MediaTempoConGas, -1);
  EXPECT_EQ(b.MediaTempoSenzaGas, -1);
  EXPECT_EQ(b.Passo(false, false, 500), 0);

  // Geometry: down from the zero line for d >= 0, up in 15-twip steps for d < 0.
  EXPECT_EQ(PosizioneBarra(0, 4000, 2000).Height, 0);
  EXPECT_EQ(PosizioneBarra(0, 4000, 2000).Top, 2000);
  EXPECT_EQ(PosizioneBarra(13, 4000, 2000).Height, 1300);
  EXPECT_EQ(PosizioneBarra(13, 4000, 2000).Top, 2000);
  EXPECT_EQ(PosizioneBarra(-13, 4000, 2000).Height, 1305);  // 1300 / 15 = 86.7 -> 87 x 15
  EXPECT_EQ(PosizioneBarra(-13, 4000, 2000).Top, 2000 - 1305 + 15);
}

TEST(LogicaMatrice, MisureDelLayout) {
  EXPECT_EQ(LarghezzaColonna(9360), 360);
  EXPECT_EQ(FontGriglia(LarghezzaColonna(9360)), 8);
  EXPECT_EQ(LarghezzaColonna(14635), 571);
  EXPECT_EQ(FontGriglia(571), 14);
  EXPECT_EQ(LarghezzaColonna(5000), 360);
  EXPECT_EQ(FontGriglia(570), 12);
  EXPECT_EQ(FontGriglia(451), 12);
  EXPECT_EQ(FontGriglia(450), 10);
  EXPECT_EQ(FontGriglia(406), 10);
  EXPECT_EQ(FontGriglia(405), 8);
  EXPECT_EQ(AltezzaRiga(7545), 300);

  const ScalaCorrezione s = DisponiScala(4000, 810, 200, 300);
  EXPECT_EQ(s.TopEtichetta[0], -100);
  EXPECT_EQ(s.TopEtichetta[2], 1900);
  // Lines at -15 .. +15 in steps of 5 (10 units per quarter of 1000 twips).
  EXPECT_EQ(s.Y[1], 1000);
  EXPECT_EQ(s.Y[2], 2000);
  EXPECT_EQ(s.Y[3], 3000);
  EXPECT_EQ(s.Y[0], 500);
  EXPECT_EQ(s.Y[5], 1500);
  EXPECT_EQ(s.Y[4], 2500);
  EXPECT_EQ(s.Y[6], 3500);
  EXPECT_EQ(s.X1[5], 300);
  EXPECT_EQ(s.X2[6], 810);
  EXPECT_EQ(TestoScala(0), "-20");
  EXPECT_EQ(TestoScala(2), "0");
  EXPECT_EQ(TestoScala(3), "+10");
}

}  // namespace
