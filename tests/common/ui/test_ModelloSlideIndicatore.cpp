#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/ui/ModelloSlideIndicatore.h"

namespace {

using M = ModelloSlideIndicatore;

// The lamps as a text: "x" lit, "." dark, lamp 0 first.
std::string Lampade(const M& m) {
  std::string s;
  for (int k = 0; k < M::NUMERO_LAMPADE; ++k) s += m.LampadaAccesa(k) ? 'x' : '.';
  return s;
}

// The lamp the cursor is centred on, or -1.
int LampadaDelCursore(const M& m) {
  const auto& c = m.Cursore().posto;
  for (int k = 0; k < M::NUMERO_LAMPADE; ++k) {
    const auto& l = m.Lampade()[k].posto;
    if (std::abs((c.left + c.width / 2) - (l.left + l.width / 2)) < 1) return k;
  }
  return -1;
}

}  // namespace

TEST(ModelloSlideIndicatore, LampadeECursore) {
  struct Caso {
    int32_t minimo, massimo;
    double valore;
    const char* lampade;
    int cursore;
    M::Coppia colori;  // the cursor's, from the lamp under it
  };
  const Caso casi[] = {
      {0, 5, 2.5, ".......x.......", 7, M::GIALLA_ACCESA},
      {0, 5, 0, "xxxxxxxx.......", 0, M::VERDE_ACCESA},
      {0, 5, 5, ".......xxxxxxxx", 14, M::ROSSA_ACCESA},
      {0, 5, 9, ".......xxxxxxxx", 14, M::ROSSA_ACCESA},  // clamped to 5
      {0, 15, 3, "...xxxxx.......", 2, M::VERDE_SPENTA},  // on a boundary: the lower lamp, dark
      {0, 15, 3.5, "...xxxxx.......", 3, M::VERDE_ACCESA},
      {0, 15, 11, ".......xxxxx...", 10, M::ROSSA_ACCESA},
      {-2500, 2500, 0, ".......x.......", 7, M::GIALLA_ACCESA},
      {0, 0, 3, ".......xxxxxxxx", 0, M::VERDE_SPENTA},  // the defaults' empty scale
  };
  for (const auto& c : casi) {
    M m;
    m.SL_ValMax(c.massimo);
    m.SL_ValMin(c.minimo);
    m.SL_ValOre(c.valore);
    SCOPED_TRACE(std::to_string(c.minimo) + ".." + std::to_string(c.massimo) + " at " + std::to_string(c.valore));
    EXPECT_EQ(Lampade(m), c.lampade);
    EXPECT_EQ(LampadaDelCursore(m), c.cursore);
    EXPECT_EQ(m.Cursore().coloreBordo, c.colori.bordo);
    EXPECT_EQ(m.Cursore().coloreRiempimento, c.colori.riempimento);
  }
}

TEST(ModelloSlideIndicatore, CreazioneEPrimoValore) {
  M m;
  // Before the first value every lamp is dark and the cursor has its layout look.
  EXPECT_EQ(Lampade(m), "...............");
  EXPECT_EQ(m.Lampade()[7].coloreRiempimento, M::GIALLA_SPENTA.riempimento);
  EXPECT_EQ(m.Cursore().posto.left, 3600);
  EXPECT_EQ(m.Cursore().coloreRiempimento, 0xFF0000u);
  EXPECT_EQ(m.Titolo().testo, "TITOLO");
  EXPECT_EQ(m.EtichettaSinistra().testo, "DX");
  EXPECT_EQ(m.EtichettaDestra().testo, "SX");
  EXPECT_EQ(m.EtichettaCentro().testo, "CENTER");
  EXPECT_TRUE(m.Titolo().carattere.grassetto);
  EXPECT_FALSE(m.EtichettaCentro().carattere.grassetto);
  EXPECT_TRUE(m.Lampade()[0].visibile);
  EXPECT_FALSE(m.Barre()[0].visibile);

  // The cursor (150 x 495) is centred on the lamp (375 x 375): dx = round(-112.5)
  // goes to the even -112, dy = 60.
  m.SL_ValMax(5);
  m.SL_ValOre(2.5);
  EXPECT_EQ(m.Cursore().posto.left, 120 + 480 * 7 + 112);
  EXPECT_EQ(m.Cursore().posto.top, 480 - 60);
  EXPECT_EQ(m.Cursore().posto.width, 150);
  // Defaults: the scale is 0 to 0, every value is stored as 0.
  M d;
  d.SL_ValOre(-4);
  EXPECT_EQ(d.SL_ValOre(), 0);
}

TEST(ModelloSlideIndicatore, BarreInveceDelleLampade) {
  M m;
  m.SL_ValMax(5);
  m.SL_ValOre(1);
  const M::Coppia lampada{m.Cursore().coloreBordo, m.Cursore().coloreRiempimento};
  m.SL_LambTy(false);
  for (const auto& l : m.Lampade()) EXPECT_FALSE(l.visibile);
  for (const auto& b : m.Barre()) EXPECT_TRUE(b.visibile);
  EXPECT_EQ(m.Barre()[2].coloreRiempimento, 0xC000u);
  EXPECT_EQ(m.Barre()[0].coloreRiempimento, 0xC0u);
  // The cursor changes its look only with the next value, and still moves over
  // the lamps' places.
  EXPECT_EQ(m.Cursore().coloreBordo, lampada.bordo);
  m.SL_ValOre(4.9);
  EXPECT_EQ(m.Cursore().coloreBordo, 0xC0C0C0u);
  EXPECT_EQ(m.Cursore().coloreRiempimento, 0xFFFFFFu);
  EXPECT_EQ(LampadaDelCursore(m), 14);
  EXPECT_EQ(m.Barre()[2].coloreRiempimento, 0xC000u);  // the value never recolours the bars
}

TEST(ModelloSlideIndicatore, ScalaEDidascalie) {
  M m;
  m.SL_ValMax(5);
  m.SL_ValOre(2.5);
  // New scale ends change nothing until the next value.
  m.SL_ValMax(15);
  EXPECT_EQ(Lampade(m), ".......x.......");
  m.SL_ValOre(3);
  EXPECT_EQ(Lampade(m), "...xxxxx.......");
  // The ends are whole numbers: a fraction is rounded halves to even.
  m.SL_ValMax(4.5);
  EXPECT_EQ(m.SL_ValMax(), 4);
  m.SL_ValMin(0.5);
  EXPECT_EQ(m.SL_ValMin(), 0);
  m.SL_ValMax(5.5);
  EXPECT_EQ(m.SL_ValMax(), 6);

  m.SL_STRVal("0,450 V");
  EXPECT_EQ(m.EtichettaCentro().testo, "0,450 V");
  EXPECT_EQ(m.SL_STRVal(), "0,450 V");
  m.SL_STRTit("Sensore Lambda #1");
  m.SL_STRLef("0");
  m.SL_STRRig("5");
  EXPECT_EQ(m.Titolo().testo, "Sensore Lambda #1");
  EXPECT_EQ(m.EtichettaSinistra().testo, "0");
  EXPECT_EQ(m.EtichettaDestra().testo, "5");

  m.SL_OTHERFont_Nome("Comic Sans MS");
  m.SL_BACK_Color(0xB5B5B5);
  m.SL_BORDER_Color(0x999999);
  m.SL_ShpBkVis(false);
  EXPECT_EQ(m.EtichettaDestra().carattere.nome, "Comic Sans MS");
  EXPECT_EQ(m.Titolo().carattere.nome, "Arial");
  EXPECT_EQ(m.Fascia().coloreRiempimento, 0xB5B5B5u);
  EXPECT_EQ(m.Cornice().coloreBordo, 0x999999u);
  EXPECT_FALSE(m.Fascia().visibile);
}

TEST(ModelloSlideIndicatore, Ridimensionamento) {
  M m;
  m.SL_ValMax(5);
  m.SL_ValOre(0);
  ASSERT_TRUE(m.Ridimensiona(4215, 1215));
  const double rl = static_cast<double>(4215.0f / 7380.0f);
  const double ra = static_cast<double>(1215.0f / 1380.0f);
  EXPECT_NEAR(rl, 0.5711, 1e-4);
  EXPECT_EQ(m.Titolo().carattere.punti, 8);
  EXPECT_EQ(m.EtichettaCentro().carattere.punti, 8);
  EXPECT_EQ(m.EtichettaSinistra().carattere.punti, 8);
  EXPECT_DOUBLE_EQ(m.Lampade()[14].posto.left, (120 + 480 * 14) * rl);
  EXPECT_DOUBLE_EQ(m.Lampade()[14].posto.top, 480 * ra);
  EXPECT_DOUBLE_EQ(m.Cornice().posto.width, 7335 * rl);
  // Lamps are not relit; the cursor moved with the rest, still on lamp 0.
  EXPECT_EQ(Lampade(m), "xxxxxxxx.......");
  EXPECT_EQ(LampadaDelCursore(m), 0);
  // A size of nothing keeps the geometry; the next good size scales from it.
  EXPECT_FALSE(m.Ridimensiona(0, 1215));
  EXPECT_EQ(m.LarghezzaRiferimento(), 4215);
  ASSERT_TRUE(m.Ridimensiona(7380, 1380));
  EXPECT_NEAR(m.Lampade()[14].posto.left, 120 + 480 * 14, 0.01);
  EXPECT_NEAR(m.DimensioneTitolo(), 13.5, 1e-4);
}
