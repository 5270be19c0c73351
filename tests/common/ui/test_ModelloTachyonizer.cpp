#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ui/ModelloTachyonizer.h"

namespace {

// A fixed text rule, so that label sizes are known: each character 10 twips per
// point wide, a line 20 twips per point high.
Disegno::Dimensione MisuraFissa(std::string_view testo, const Disegno::Carattere& c) {
  return {static_cast<double>(testo.size()) * c.punti * 10, c.punti * 20};
}

// The gauge of the engine speed on the live page: 0 to 60, zones from 40 and 50,
// three distinct zone colours.
ModelloTachyonizer GaugeGiri() {
  ModelloTachyonizer t(&MisuraFissa);
  t.TK_ValMin(0);
  t.TK_ValMax(60);
  t.TK_Val2ND(40);
  t.TK_Val3RD(50);
  t.TK_Colore1(0x00FF00);
  t.TK_Colore2(0x00FFFF);
  t.TK_Colore3(0x0000FF);
  t.Aggiorna_Parametri_Visuali();
  t.RiposizionaScala();
  return t;
}

std::vector<std::string> Testi(const ModelloTachyonizer& t) {
  std::vector<std::string> v;
  for (const auto& e : t.EtichetteScala()) v.push_back(e.testo);
  return v;
}

}  // namespace

TEST(GeometriaTachimetro, AngoloDelValore) {
  struct Caso {
    double valore;
    int32_t minimo, massimo;
    int angolo;
  };
  const Caso casi[] = {
      {1500, 0, 3000, 90},  {0, 0, 3000, -36},  {3000, 0, 3000, 216},
      {35, 0, 60, 111},     {40, 0, 60, 132},   {41, 0, 60, 136},
      {50, 0, 60, 174},     {51, 0, 60, 178},   {10, 10, 70, -36},
      {0.5, 0, 60, -34},    // 2.1 degrees rounds down to 2
      {-1, 0, 60, -41},     // rounds toward minus infinity: -4.2 -> -5
  };
  for (const auto& c : casi) {
    auto a = GeometriaTachimetro::AngoloValore(c.valore, c.minimo, c.massimo);
    ASSERT_TRUE(a.has_value()) << c.valore;
    EXPECT_EQ(*a, c.angolo) << c.valore << " on " << c.minimo << ".." << c.massimo;
  }
  EXPECT_FALSE(GeometriaTachimetro::AngoloValore(5, 7, 7).has_value());
}

TEST(GeometriaTachimetro, PuntiSulCerchio) {
  using GeometriaTachimetro::PuntoAngolo;
  // 90 points up, 0 left, 180 right (screen y grows downwards).
  EXPECT_EQ(PuntoAngolo(2048, 2048, 90, 1228).x, 2048);
  EXPECT_EQ(PuntoAngolo(2048, 2048, 90, 1228).y, 820);
  EXPECT_EQ(PuntoAngolo(3000, 3000, 0, 100).x, 2900);
  EXPECT_EQ(PuntoAngolo(3000, 3000, 0, 100).y, 3000);
  EXPECT_EQ(PuntoAngolo(3000, 3000, 180, 100).x, 3100);
  EXPECT_EQ(PuntoAngolo(3000, 3000, 180, 100).y, 3000);
  // The scale opens at the bottom: both ends lie below the centre, mirrored.
  auto inizio = PuntoAngolo(3000, 3000, -36, 2000);
  auto fine = PuntoAngolo(3000, 3000, 216, 2000);
  EXPECT_LT(inizio.x, 3000);
  EXPECT_GT(inizio.y, 3000);
  EXPECT_EQ(fine.x - 3000, 3000 - inizio.x);
  EXPECT_EQ(fine.y, inizio.y);
  EXPECT_EQ(PuntoAngolo(3000, 3000, 45, 0).x, 3000);  // radius 0: the centre
}

TEST(GeometriaTachimetro, PassoDelleEtichette) {
  struct Caso {
    int32_t minimo, massimo;
    int64_t passo;
  };
  // 45 / 6 = 7.5 goes to the even 8; 5000 / 6 = 833.3.
  const Caso casi[] = {{0, 3000, 500}, {0, 45, 8}, {0, 42, 7}, {0, 5000, 833},
                       {0, 60, 10},    {-10, 35, 8}, {0, 0, 0}, {0, 3, 0}, {0, 9, 2}};
  for (const auto& c : casi) {
    EXPECT_EQ(GeometriaTachimetro::PassoEtichette(c.minimo, c.massimo), c.passo) << c.minimo << ".." << c.massimo;
  }
}

TEST(ModelloTachyonizer, DefaultECreazione) {
  ModelloTachyonizer t(&MisuraFissa);
  EXPECT_EQ(Testi(t), (std::vector<std::string>{"0", "500", "1000", "1500", "2000", "2500", "3000"}));
  EXPECT_EQ(t.TK_ValOre(), 1500);
  EXPECT_EQ(t.TK_ValCha(), "1500");
  EXPECT_EQ(t.TK_Dida1(), "RPM (x100)");
  EXPECT_EQ(t.EtichettaValore().testo, "1500");
  EXPECT_EQ(t.Didascalia1().testo, "RPM (x100)");
  EXPECT_TRUE(t.TK_MainFont_Bold());
  EXPECT_TRUE(t.TK_Tachione_Trasparente());
  EXPECT_EQ(t.LarghezzaRiferimento(), 6000);
  // The needle at 1500 points straight up from the centre of the 6000 frame,
  // 1800 long (6000 / 3 - 6000 / 30), in the second zone's colour.
  EXPECT_EQ(t.LunghezzaAgo(), 1800);
  EXPECT_EQ(t.Ago().x1, 3000);
  EXPECT_EQ(t.Ago().y1, 3000);
  EXPECT_EQ(t.Ago().x2, 3000);
  EXPECT_EQ(t.Ago().y2, 1200);
  EXPECT_EQ(t.Ago().colore, 0xFFu);
  EXPECT_EQ(t.Centro().coloreBordo, 0xFFu);
  // The hub is a dot of 10 pixels at the pivot; the rim lies inside the control.
  EXPECT_EQ(t.Centro().posto.width, 0);
  EXPECT_EQ(t.Centro().spessoreBordo, 10);
  EXPECT_EQ(t.Cerchio().posto.left, 15);
  EXPECT_EQ(t.Cerchio().posto.width, 6000 - 45);
}

TEST(ModelloTachyonizer, ColoreDellaZona) {
  ModelloTachyonizer t = GaugeGiri();
  struct Caso {
    double valore;
    uint32_t colore;
  };
  // A value exactly on a zone limit stays in the zone below.
  const Caso casi[] = {{35, 0x00FF00}, {40, 0x00FF00}, {41, 0x00FFFF}, {50, 0x00FFFF},
                       {51, 0x0000FF}, {60, 0x0000FF}, {0, 0x00FF00}};
  for (const auto& c : casi) {
    t.TK_ValOre(c.valore);
    EXPECT_EQ(t.Ago().colore, c.colore) << c.valore;
    EXPECT_EQ(t.Centro().coloreBordo, c.colore) << c.valore;
  }
  // A new colour for the zone the needle is in shows at the next PlottaVal.
  t.TK_ValOre(20);
  t.TK_Colore1(0x123456);
  EXPECT_EQ(t.Ago().colore, 0x00FF00u);
  t.PlottaVal();
  EXPECT_EQ(t.Ago().colore, 0x123456u);
}

TEST(ModelloTachyonizer, ValoriFuoriScalaSonoTenutiAiLimiti) {
  ModelloTachyonizer t = GaugeGiri();
  t.TK_ValOre(-7);
  EXPECT_EQ(t.TK_ValOre(), 0);
  const auto inizio = GeometriaTachimetro::PuntoAngolo(3000, 3000, -36, t.LunghezzaAgo());
  EXPECT_EQ(t.Ago().x2, inizio.x);
  EXPECT_EQ(t.Ago().y2, inizio.y);
  t.TK_ValOre(75.5);
  EXPECT_EQ(t.TK_ValOre(), 60);
  const auto fine = GeometriaTachimetro::PuntoAngolo(3000, 3000, 216, t.LunghezzaAgo());
  EXPECT_EQ(t.Ago().x2, fine.x);
  EXPECT_EQ(t.Ago().y2, fine.y);
  // The value is a single-precision number.
  t.TK_ValOre(12.3);
  EXPECT_EQ(t.TK_ValOre(), static_cast<double>(12.3f));
}

TEST(ModelloTachyonizer, RidimensionamentoA4095) {
  ModelloTachyonizer t = GaugeGiri();
  t.TK_ValOre(30);  // angle 90
  ASSERT_TRUE(t.Ridimensiona(4095, 4095));
  EXPECT_EQ(t.EtichetteScala()[0].carattere.punti, 11);
  EXPECT_EQ(t.Didascalia1().carattere.punti, 10);
  EXPECT_EQ(t.Didascalia2().carattere.punti, 10);
  EXPECT_EQ(t.EtichettaValore().carattere.punti, 22);
  EXPECT_EQ(t.LunghezzaAgo(), 1228);
  EXPECT_EQ(t.Ago().x1, 2048);
  EXPECT_EQ(t.Ago().y1, 2048);
  EXPECT_EQ(t.Ago().x2, 2048);
  EXPECT_EQ(t.Ago().y2, 2048 - 1228);
  // Mark 3 lies at 90 degrees, from radius 1365 to 1502.
  EXPECT_EQ(t.Tacche()[3].x1, 2048);
  EXPECT_EQ(t.Tacche()[3].y1, 2048 - 1365);
  EXPECT_EQ(t.Tacche()[3].y2, 2048 - 1502);
  // The unrounded sizes keep growing and shrinking without drift.
  ASSERT_TRUE(t.Ridimensiona(2295, 2295));
  ASSERT_TRUE(t.Ridimensiona(6000, 6000));
  EXPECT_NEAR(t.DimensioneScala(), 15.75, 1e-4);
  EXPECT_EQ(t.EtichettaValore().carattere.punti, 32);
}

TEST(ModelloTachyonizer, EtichetteControLeTacche) {
  ModelloTachyonizer t = GaugeGiri();
  ASSERT_TRUE(t.Ridimensiona(4095, 4095));
  const auto& tacche = t.Tacche();
  const auto& et = t.EtichetteScala();
  // Sizes from the fixed rule at 11 points: "0" is 110 x 220, "30" 220 x 220.
  EXPECT_EQ(et[0].posto.width, 110);
  EXPECT_EQ(et[0].posto.left, tacche[0].x2 - 110 - 15);
  EXPECT_EQ(et[0].posto.top, tacche[0].y2 + 15);
  EXPECT_EQ(et[1].posto.top, tacche[1].y2 - 110);
  EXPECT_EQ(et[3].posto.left, tacche[3].x2 - 110);
  EXPECT_EQ(et[3].posto.top, tacche[3].y2 - 220 - 15);
  EXPECT_EQ(et[4].posto.left, tacche[4].x2 + 15);
  EXPECT_EQ(et[6].posto.left, tacche[6].x2 + 15);
  EXPECT_EQ(et[6].posto.top, tacche[6].y2 + 15);
}

TEST(ModelloTachyonizer, ProprietaMemorizzateEImmediate) {
  ModelloTachyonizer t(&MisuraFissa);
  // Stored: the marks keep their colour until Aggiorna_Parametri_Visuali.
  t.TK_Colore_Scala(0xB5B5B5);
  t.TK_Bordo_Scala(2);
  EXPECT_EQ(t.Tacche()[0].colore, 0u);
  t.Aggiorna_Parametri_Visuali();
  EXPECT_EQ(t.Tacche()[0].colore, 0xB5B5B5u);
  EXPECT_EQ(t.Tacche()[0].spessore, 2);
  // ... or a resize, which also reads them.
  t.TK_Colore_Scala(0x111111);
  t.Ridimensiona(3000, 3000);
  EXPECT_EQ(t.Tacche()[6].colore, 0x111111u);
  // A new scale relabels only at Aggiorna_Parametri_Visuali, from 0 whatever the start.
  t.TK_ValMin(10);
  t.TK_ValMax(70);
  EXPECT_EQ(t.EtichetteScala()[1].testo, "500");
  t.Aggiorna_Parametri_Visuali();
  EXPECT_EQ(Testi(t), (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60"}));
  // Texts show at once, the value label keeping its centre.
  const double centro = t.EtichettaValore().posto.left + t.EtichettaValore().posto.width / 2;
  t.TK_Dida2("Gas Press.");
  EXPECT_EQ(t.Didascalia2().testo, "Gas Press.");
  t.TK_ValCha("12345");
  EXPECT_EQ(t.EtichettaValore().testo, "12345");
  EXPECT_NEAR(t.EtichettaValore().posto.left + t.EtichettaValore().posto.width / 2, centro, 1e-6);
  // A fractional scale end is rounded as a whole-number property takes it.
  t.TK_ValMax(42.5);
  EXPECT_EQ(t.TK_ValMax(), 42);
}

// An empty scale or a control squeezed to nothing must not break the gauge: the
// last needle and geometry stay, and the next good size works as usual.
TEST(ModelloTachyonizer, ScalaVuotaEDimensioneNulla) {
  ModelloTachyonizer t = GaugeGiri();
  t.TK_ValOre(45);
  const Disegno::Linea ago = t.Ago();
  t.TK_ValMin(20);
  t.TK_ValMax(20);
  t.TK_ValOre(33);
  EXPECT_EQ(t.TK_ValOre(), 20);
  t.PlottaVal();
  EXPECT_EQ(t.Ago().x2, ago.x2);
  EXPECT_EQ(t.Ago().y2, ago.y2);
  EXPECT_EQ(t.Ago().colore, ago.colore);
  t.Aggiorna_Parametri_Visuali();
  EXPECT_EQ(t.EtichetteScala()[6].testo, "0");
  EXPECT_TRUE(t.Ridimensiona(3000, 3000));  // no angle to draw, the rest still resizes
  EXPECT_EQ(t.Tacche()[3].y1, 1500 - 1000);

  ModelloTachyonizer u = GaugeGiri();
  u.TK_ValOre(30);
  const double scala = u.DimensioneScala();
  EXPECT_FALSE(u.Ridimensiona(0, 4095));
  EXPECT_FALSE(u.Ridimensiona(4095, -15));
  EXPECT_EQ(u.LarghezzaRiferimento(), 6000);
  EXPECT_EQ(u.DimensioneScala(), scala);
  EXPECT_EQ(u.Ago().y2, 1200);
  ASSERT_TRUE(u.Ridimensiona(4095, 4095));
  EXPECT_EQ(u.EtichetteScala()[0].carattere.punti, 11);
  EXPECT_EQ(u.LunghezzaAgo(), 1228);
}
