// The map pages' fixed-pitch tones: the samples of a tone (length, pitch, rise and
// fall without a click) and the silence the tests ask for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "common/platform/Tono.h"

namespace {

TEST(Tono, CampioniDiUnTonoBreve) {
  const std::vector<int16_t> c = Piattaforma::CampioniTono(800, 40);
  ASSERT_EQ(c.size(), static_cast<size_t>(Piattaforma::CAMPIONAMENTO_TONO * 40 / 1000));
  // It starts and ends at rest.
  EXPECT_EQ(c.front(), 0);
  EXPECT_LE(std::abs(c.back()), 200);
  // 800 Hz for 40 ms: 32 periods, so 64 sign changes give or take the ends.
  int cambi = 0;
  for (size_t i = 1; i < c.size(); ++i)
    if ((c[i - 1] < 0) != (c[i] < 0)) ++cambi;
  EXPECT_NEAR(cambi, 64, 2);
  int16_t picco = 0;
  for (int16_t v : c) picco = std::max<int16_t>(picco, static_cast<int16_t>(std::abs(v)));
  EXPECT_GT(picco, 10000);
  EXPECT_EQ(Piattaforma::CampioniTono(600, 100).size(), static_cast<size_t>(Piattaforma::CAMPIONAMENTO_TONO / 10));
  EXPECT_TRUE(Piattaforma::CampioniTono(0, 100).empty());
  EXPECT_TRUE(Piattaforma::CampioniTono(600, 0).empty());
}

TEST(Tono, SilenzioRichiesto) {
  // The test main asks for silence: nothing sounds, and the caller knows it.
  ASSERT_NE(std::getenv("GSK_SILENZIO"), nullptr);
  EXPECT_FALSE(Piattaforma::SuonaTono(600, 100));
}

}  // namespace
