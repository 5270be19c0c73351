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
      {"300", 5, "5"},
      {"5", 5, "5"},
      {"4,99", 5, "4,99"},
      {"5,5", 0, "5"},
      {"7", 3, "5"},
      {"0,456", 2, "0,46"},
      {"0.10", 2, "0,1"},
      {"0,45", 1, "0,45"},
  };
  for (const Caso& c : casi) EXPECT_EQ(ValidaLivello(c.testo, c.posizione, ","), c.atteso) << c.testo;
}

// Whatever a box accepts at any probe position commits to one byte: the word 13010 a
// level of 255 V would give makes the whole block unencodable.
TEST(LogicaLivelli, OgniLivelloAccettatoStaInUnByte) {
  for (int32_t posizione : {-1, 0, 1, 2, 3, 4, 5, 6}) {
    for (const char* testo : {"300", "255", "5,1", "5", "4,99", "0"}) {
      const auto v = ValidaLivello(testo, posizione, ",");
      ASSERT_TRUE(v.has_value());
      const Commit r = CommitLivello(*v, "0", true, ",");
      EXPECT_GE(r.Parola, 0);
      EXPECT_LE(r.Parola, 255) << testo << " at position " << posizione;
    }
  }
  EXPECT_EQ(CommitLivello("300", "0", true, ",").Parola, 255);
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

// A commit refused because another code waits must not leave the box claiming a level
// the ECU does not hold.
TEST(LogicaLivelli, CommitRifiutatoRestaGialloERimetteIlBlocco) {
  const Commit c = CommitLivello("0,45", "0,3", true, ",");
  const DopoCommit rifiutato = ConcludiCommit(c, "0,45", true, "0,29");
  EXPECT_FALSE(rifiutato.Posta);
  EXPECT_TRUE(rifiutato.Evidenziata);
  EXPECT_EQ(rifiutato.Salvato, "0,29");

  const DopoCommit postato = ConcludiCommit(c, "0,45", false, "0,29");
  EXPECT_TRUE(postato.Posta);
  EXPECT_FALSE(postato.Evidenziata);
  EXPECT_EQ(postato.Salvato, "0,45");

  // The pair rule copied the partner: posted, yellow until focus loss.
  const Commit coppia = CommitLivello("0,2", "0,3", true, ",");
  const DopoCommit copiato = ConcludiCommit(coppia, "0,2", false, "0,1");
  EXPECT_TRUE(copiato.Posta);
  EXPECT_TRUE(copiato.Evidenziata);
  EXPECT_EQ(copiato.Salvato, "0,29");
}
