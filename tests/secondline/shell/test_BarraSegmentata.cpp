// The segmented bar: its layout from the scale and the control's width, what a value
// lights in plain and pointer mode, and what the lit segments read back as.
#include <gtest/gtest.h>

#include "secondline/shell/BarraSegmentata.h"

namespace {
BarraSegmentata Configurata(int16_t max, int16_t min, int16_t step, int16_t modo, int32_t larghezza) {
  BarraSegmentata b;
  b.Configura(max, min, step, modo, larghezza);
  return b;
}
}  // namespace

TEST(BarraSegmentata, SegmentiDallaScalaEDallaLarghezza) {
  struct Caso {
    int16_t max, min, step;
    int32_t larghezza;
    size_t segmenti;
    int32_t larghezzaSegmento;
    int16_t maxCorretto, stepCorretto;
  };
  const std::vector<Caso> casi = {
      {21, 0, 1, 1890, 21, 90, 21, 1},     // the live page's bars fill the width
      {100, 0, 10, 840, 10, 90, 100, 10},  // 840 / 10 / 15 = 5.6 -> 6 units
      {20, 0, 50, 840, 1, 840, 20, 20},    // a step beyond the range: one segment
      {5, 10, 2, 840, 0, 195, 10, 1},      // top below bottom: no segments
      {10, 10, 1, 840, 0, 195, 10, 1},     // top at bottom: no segments
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(testing::Message() << k.max << " " << k.min << " " << k.step);
    int16_t max = k.max;
    int16_t step = k.step;
    BarraSegmentata b;
    b.Configura(max, k.min, step, 0, k.larghezza);
    EXPECT_EQ(b.Segmenti(), k.segmenti);
    if (k.segmenti > 0) EXPECT_EQ(b.LarghezzaSegmento(), k.larghezzaSegmento);
    EXPECT_EQ(max, k.maxCorretto);
    EXPECT_EQ(step, k.stepCorretto);
    for (size_t s = 0; s < b.Segmenti(); ++s) EXPECT_TRUE(b.Acceso(s));
    b.ImpostaValore(5);  // an empty bar takes a value without fault
  }
}

TEST(BarraSegmentata, ValoreModoSempliceEPuntatore) {
  BarraSegmentata b = Configurata(100, 0, 10, BarraSegmentata::MODO_SEMPLICE, 840);
  b.ImpostaValore(35);
  EXPECT_EQ(b.Valore(), 30);
  EXPECT_TRUE(b.Acceso(2));
  EXPECT_FALSE(b.Acceso(3));
  b.ImpostaValore(-4);
  EXPECT_EQ(b.Valore(), 0);
  EXPECT_FALSE(b.Acceso(0));
  b.ImpostaValore(500);
  EXPECT_EQ(b.Valore(), 100);

  BarraSegmentata bar = Configurata(21, 0, 1, BarraSegmentata::MODO_SEMPLICE, 1890);
  bar.ImpostaValore(2.5);  // halves to even: two segments
  EXPECT_EQ(bar.Valore(), 2);
  bar.ImpostaValore(3.5);
  EXPECT_EQ(bar.Valore(), 4);

  BarraSegmentata p = Configurata(100, 0, 10, BarraSegmentata::MODO_PUNTATORE, 840);
  p.ImpostaValore(-3);
  EXPECT_TRUE(p.Acceso(0));
  EXPECT_FALSE(p.Acceso(1));
  EXPECT_EQ(p.Valore(), 10);
  p.ImpostaValore(45);
  EXPECT_TRUE(p.Acceso(4));
  EXPECT_FALSE(p.Acceso(0));
  EXPECT_EQ(p.Valore(), 0);
  p.ImpostaValore(1000);
  EXPECT_TRUE(p.Acceso(9));
  EXPECT_FALSE(p.Acceso(8));
}

// A second layout with fewer segments keeps the ones made before, lit.
TEST(BarraSegmentata, RiconfigurazioneConMenoSegmenti) {
  BarraSegmentata b = Configurata(21, 0, 1, 0, 1890);
  int16_t max = 100;
  int16_t step = 10;
  b.Configura(max, 0, step, 0, 840);
  EXPECT_EQ(b.Segmenti(), 21u);
  EXPECT_TRUE(b.Acceso(20));
  EXPECT_EQ(b.LarghezzaSegmento(), 90);
}
