// The threshold map's key steps, value dialog, limits and write lists.
#include <gtest/gtest.h>

#include "common/ElementiBlocchi/Emulazione.h"
#include "common/Numeri.h"
#include "main/pages/compensation/LogicaLambda.h"
#include "main/pages/compensation/LogicaSoglie.h"

using namespace LogicaSoglie;

TEST(LogicaSoglie, PassiDegliAssi) {
  const int32_t giri[3] = {1000, 2000, 2050};
  int32_t su = 0, giu = 0;
  LimitiAsse(Asse::Giri, giri, 3, 1, su, giu);
  EXPECT_EQ(PassoAsse(Asse::Giri, 2000, true, false, su, giu), 2050);  // held at the next column
  LimitiAsse(Asse::Giri, giri, 3, 0, su, giu);
  EXPECT_EQ(PassoAsse(Asse::Giri, 1000, true, false, su, giu), 1100);
  EXPECT_EQ(PassoAsse(Asse::Giri, 1000, true, true, su, giu), 2000);
  EXPECT_EQ(PassoAsse(Asse::Giri, 50, false, false, su, giu), 0);
  LimitiAsse(Asse::Giri, giri, 3, 2, su, giu);
  EXPECT_EQ(su, 6000);
  const int32_t map[4] = {100, 200, 300, 4990};
  LimitiAsse(Asse::Map, map, 4, 3, su, giu);
  EXPECT_EQ(PassoAsse(Asse::Map, 4990, true, false, su, giu), 5000);
  EXPECT_EQ(PassoAsse(Asse::Map, 4990, true, true, su, giu), 5000);
  // Neighbours out of order: the lower one wins.
  EXPECT_EQ(PassoAsse(Asse::Map, 500, true, false, 300, 400), 400);
}

TEST(LogicaSoglie, PassiDelleSoglie) {
  struct Caso {
    double cella;
    bool offset, su, shift;
    int32_t sonda;
    double atteso;
  } casi[] = {
      {0.45, false, true, false, 2, 0.47},  {0.45, false, false, false, 2, 0.43},
      {0.45, false, true, true, 2, 0.54},   {0.80, false, false, false, 4, 0.8},
      {4.97, false, true, false, 2, 4.99},  {4.99, false, true, false, 2, 4.99},
      {1.0, false, true, false, 1, 1.0},    {127, true, true, false, 5, 128},
      {128, true, true, false, 5, 128},     {-120, true, false, true, 5, -127},
  };
  for (const Caso& c : casi)
    EXPECT_DOUBLE_EQ(PassoSoglia(c.cella, c.offset, c.su, c.shift, c.sonda), c.atteso) << c.cella;
  EXPECT_EQ(ConteggioCella(-127, true), 0);
  EXPECT_EQ(ConteggioCella(128, true), 255);
  EXPECT_EQ(ConteggioCella(4.99, false), 255);
}

TEST(LogicaSoglie, PassiDiUnaPressioneDaiSuoiTempi) {
  struct Caso {
    uint64_t pressione, rilascio;
    int32_t periodo, passi;
  } casi[] = {
      {1000, 1000, 150, 1},
      {1000, 1030, 150, 1},
      {1000, 1149, 150, 1},
      {1000, 1150, 150, 2},
      {1000, 1320, 150, 3},
      {1000, 1200, 250, 1},
      {1000, 1260, 250, 2},
      // A time not known, or a release that is not after the press: the one step.
      {0, 500, 150, 1},
      {1000, 0, 150, 1},
      {1000, 900, 150, 1},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(PassiPressione(c.pressione, c.rilascio, c.periodo), c.passi) << c.pressione << " " << c.rilascio;
}

TEST(LogicaSoglie, DialogoValore) {
  EXPECT_DOUBLE_EQ(ApplicaValore(1.0, 2, OPERAZIONE_ASSOLUTA, false, 4), 1.6);
  EXPECT_EQ(ConteggioCella(1.6, false), 82);
  EXPECT_DOUBLE_EQ(ApplicaValore(0.3, -0.5, OPERAZIONE_ASSOLUTA, false, 1), 0.0);
  EXPECT_DOUBLE_EQ(ApplicaValore(0.3, 1, OPERAZIONE_ASSOLUTA, false, 1), 1.0);
  EXPECT_EQ(ConteggioCella(1.0, false), 51);
  EXPECT_DOUBLE_EQ(ApplicaValore(0.45, 10, OPERAZIONE_PERCENTUALE, false, 2), 0.49);
  EXPECT_DOUBLE_EQ(ApplicaValore(20, 0.5, OPERAZIONE_LINEARE, true, 5), 20);
  EXPECT_DOUBLE_EQ(ApplicaValore(20, 300, OPERAZIONE_ASSOLUTA, true, 5), 127);
  EXPECT_DOUBLE_EQ(ApplicaValore(0.45, 3, OPERAZIONE_ANNULLATA, false, 2), 0.45);
}

TEST(LogicaSoglie, ListeDiScrittura) {
  GrigliaSoglie g{};
  g[1][2] = 10;
  const ListaScrittura l = ListaSoglie(g, true);
  ASSERT_EQ(l.size(), 48u);
  EXPECT_EQ(l[9], (RecScrittura{137, ElementiBlocchi::Emulazione::Soglia(2, 1), 0}));
  EXPECT_EQ(l[0], (RecScrittura{127, ElementiBlocchi::Emulazione::Soglia(0, 0), 0}));
  EXPECT_EQ(l[47].Elemento, 63);
  // Every count 0..255 survives being shown and written back.
  for (int32_t n = 0; n <= 255; ++n) {
    const double v = *Numeri::LeggiNumero(LogicaLambda::TestoVolt(n, "."), ".");
    EXPECT_EQ(ConteggioCella(v, false), n) << n;
  }
  std::array<int32_t, 12> giri{};
  giri[11] = 6000;
  EXPECT_EQ(ListaGiri(giri)[11], (RecScrittura{6000, ElementiBlocchi::Emulazione::GIRI + 11, 0}));
  EXPECT_EQ(ListaMap({1, 2, 3, 4})[3], (RecScrittura{4, ElementiBlocchi::Emulazione::PRESSIONI + 3, 0}));
}
