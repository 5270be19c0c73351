// The map pages' fixed-pitch tones: the samples of a tone (length, pitch, rise and
// fall without a click), the sound file they are played from, and the silence the
// tests ask for.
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

TEST(Tono, FileWavDelTono) {
  const std::vector<int16_t> c = Piattaforma::CampioniTono(600, 100);
  const std::string w = Piattaforma::WavTono(c);
  ASSERT_EQ(w.size(), 44 + 2 * c.size());
  auto parola = [&](size_t i, int n) {
    uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k) v = v * 256 + static_cast<uint8_t>(w[i + static_cast<size_t>(k)]);
    return v;
  };
  EXPECT_EQ(w.substr(0, 4), "RIFF");
  EXPECT_EQ(parola(4, 4), w.size() - 8);
  EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(parola(20, 2), 1u);  // PCM
  EXPECT_EQ(parola(22, 2), 1u);  // mono
  EXPECT_EQ(parola(24, 4), static_cast<uint32_t>(Piattaforma::CAMPIONAMENTO_TONO));
  EXPECT_EQ(parola(34, 2), 16u);
  EXPECT_EQ(w.substr(36, 4), "data");
  EXPECT_EQ(parola(40, 4), 2 * c.size());
  EXPECT_EQ(static_cast<int16_t>(parola(44 + 2 * 100, 2)), c[100]);  // little-endian samples
}

TEST(Tono, SilenzioRichiesto) {
  // The test main asks for silence: nothing sounds, and the caller knows it.
  ASSERT_NE(std::getenv("GSK_SILENZIO"), nullptr);
  EXPECT_FALSE(Piattaforma::SuonaTono(600, 100));
}

}  // namespace
