// The emulation level boxes' check, limits, pair rule and written word.
#include <gtest/gtest.h>

#include "main/pages/compensation/LogicaLivelli.h"

using namespace LogicaLivelli;

TEST(LogicaLivelli, Separatore) {
  EXPECT_EQ(CorreggiSeparatore("1.2", ","), "1,2");
  EXPECT_EQ(CorreggiSeparatore("1,2", "."), "1.2");
  EXPECT_EQ(CorreggiSeparatore("1,2", "'"), "1,2");
}

TEST(LogicaLivelli, Validazione) {
  struct Caso {
    const char* testo;
    int32_t posizione;
    std::optional<std::string> atteso;
  } casi[] = {
      {"", 1, std::nullopt},
      {"abc", 1, std::nullopt},
      {"-1", 2, "0"},
      {"12345678901", 1, "1"},
      {"12345678901", 0, "5"},
      {"2", 1, "1"},
      {"2", 4, "1,6"},
      {"300", 5, "255"},
      {"7", 3, "5"},
      {"0,456", 2, "0,46"},
      {"0.10", 2, "0,1"},
      {"0,45", 1, "0,45"},
  };
  for (const Caso& c : casi) EXPECT_EQ(ValidaLivello(c.testo, c.posizione, ","), c.atteso) << c.testo;
}

TEST(LogicaLivelli, CommitECoppia) {
  struct Caso {
    const char* testo;
    const char* partner;
    bool alto;
    const char* dopo;
    int32_t parola;
    const char* mostrato;
  } casi[] = {
      {"0,45", "0,3", true, "0,45", 23, "0,45"},
      {"1", "0", true, "1", 51, "1"},
      {"1,6", "0", true, "1,6", 82, "1,6"},
      {"5", "0", true, "5", 255, "4,99"},
      {"0,46", "0", true, "0,46", 23, "0,45"},
      {"0,1", "0", true, "0,1", 5, "0,09"},
      {"0,2", "0,3", true, "0,3", 15, "0,29"},
      {"0,4", "0,3", false, "0,3", 15, "0,29"},
      {"0,3", "0,3", false, "0,3", 15, "0,29"},
  };
  for (const Caso& c : casi) {
    const Commit r = CommitLivello(c.testo, c.partner, c.alto, ",");
    EXPECT_EQ(r.TestoDopoCoppia, c.dopo) << c.testo;
    EXPECT_EQ(r.Parola, c.parola) << c.testo;
    EXPECT_EQ(r.TestoMostrato, c.mostrato) << c.testo;
  }
}
