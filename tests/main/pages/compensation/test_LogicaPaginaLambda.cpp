// The lambda page frame's lists, cursor cell and grid geometry.
#include <gtest/gtest.h>

#include "main/pages/compensation/LogicaPaginaLambda.h"

using namespace LogicaPaginaLambda;

TEST(LogicaPaginaLambda, ElenchiDalFileTabelle) {
  ElenchiTabelle e = LeggiElenchi({"x", "[Filtro lambda]", "a|b", "[Ritardo attivazione Emulaz s]", "0|1|2|5"}, "No");
  EXPECT_EQ(e.Filtri, "No|a|b");
  EXPECT_EQ(e.Ritardi, "0|1|2|5");
  EXPECT_FALSE(e.Errore);
  e = LeggiElenchi({"[filtro lambda]", "a"}, "No");  // exact comparison, case included
  EXPECT_FALSE(e.Filtri);
  e = LeggiElenchi({"[Ritardo attivazione Emulaz s]", "1|2", "[Ritardo attivazione Emulaz s]"}, "No");
  EXPECT_TRUE(e.Errore);
  EXPECT_EQ(e.Ritardi, "1|2");
}

TEST(LogicaPaginaLambda, CellaDelCursore) {
  std::array<std::optional<double>, 12> giri;
  for (int i = 0; i < 12; ++i) giri[static_cast<size_t>(i)] = 1000.0 + 500 * i;
  const std::array<std::optional<double>, 4> map{200.0, 400.0, 600.0, 800.0};
  struct Caso {
    double rpm, pressione;
    int32_t riga, colonna;
  } casi[] = {{500, 100, 0, 0}, {9000, 900, 3, 11}, {1700, 400, 1, 1}, {1500, 399, 0, 1}};
  for (const Caso& c : casi) {
    const Cella k = CellaCursore(giri, map, c.rpm, c.pressione);
    EXPECT_EQ(k.Riga, c.riga) << c.rpm;
    EXPECT_EQ(k.Colonna, c.colonna) << c.rpm;
  }
}

TEST(LogicaPaginaLambda, GeometriaDelleGriglie) {
  const Geometria g = DimensionaGriglie(10000, 3000, 500, 1000);
  EXPECT_EQ(g.ColonnaAsse, 1095);  // 1100 cut to a multiple of 15
  EXPECT_EQ(g.BarWidth, 1125);
  EXPECT_EQ(g.ColonnaDati, 720);   // 8800 / 12 = 733 -> 720
  EXPECT_EQ(g.RpmWidth, 720 * 12 + 30);
  EXPECT_EQ(g.EmulLeft, 530 + 1125);
  EXPECT_EQ(g.Riga, 500);
  EXPECT_EQ(g.RpmTop, 1000 + 333);
  EXPECT_EQ(g.EmulTop, g.RpmTop + 530);
  EXPECT_EQ(g.EmulHeight, 2030);
  EXPECT_EQ(g.TitoloLeft, g.BarLeft);
}
