// The OBD page's proposals from the petrol samples, its correction charts and its
// fault status panel, without widgets.
#include <gtest/gtest.h>

#include <memory>

#include "main/link/BloccoEcu.h"
#include "main/pages/obd/LogicaObd.h"
#include "main/pages/obd/ProposteObd.h"
#include "tests/support/BancoFinestra.h"

namespace {

using namespace ProposteObd;

// A petrol-sample frame: 6 header bytes, then the given cells, padded to 127 bytes.
std::string Campioni(const std::vector<int>& celle, size_t lunghezza = 127) {
  std::string s(lunghezza, '\0');
  // Cells start at byte 6, and those that don't fit the frame's length are dropped. The mask
  // stores a negative cell as its two's complement byte, so -3 becomes 0xFD.
  for (size_t k = 0; k < celle.size() && 6 + k < s.size(); ++k) s[6 + k] = static_cast<char>(celle[k] & 0xFF);
  return s;
}

// Cells are signed bytes and zeros are left out of all three statistics: {-3, 6, 0, 1} counts 3.
// The minimum difference is half the spread plus 1, and the target is the minimum plus half the
// spread. Halves round to the even number, which is why 5.5 gives 6 but 4.5 gives 4.
TEST(ProposteObd, StatisticsAndProposals) {
  struct Caso {
    std::vector<int> celle;
    // In order: count, maximum, minimum.
    StatisticaCampioni atteso;
    int32_t differenza, target;
  } casi[] = {
      {{-3, 6, 0, 1}, {3, 6, -3}, 6, 1},  // 5.5 -> 6; -3 + 4.5 -> 4 = 1
      {{-2, 5}, {2, 5, -2}, 4, 2},        // 4.5 -> 4; -2 + 3.5 -> 4 = 2
      {{4, 4, 4}, {3, 4, 4}, 1, 4},
      {{1, 4}, {2, 4, 1}, 2, 3},          // 2.5 -> 2; 1 + 1.5 -> 2 = 3
      {{0x80, 0xFF, 0x7F}, {3, 127, -128}, 128, 0},
  };
  for (const auto& c : casi) {
    const auto s = ContaCampioni(Campioni(c.celle));
    EXPECT_EQ(s, c.atteso);
    EXPECT_EQ(ProponiDifferenzaMinima(s), c.differenza);
    EXPECT_EQ(ProponiTarget(s), c.target);
  }
}

TEST(ProposteObd, OnlyTheCellBytesCount) {
  std::string s(140, '\x05');  // header bytes and bytes past the cells are all non-zero
  // Clears the 120 cells, bytes 6 to 125; the two values set next sit on the first and the last of
  // them, so an error of one at either end changes the result.
  for (size_t i = 6; i < 126; ++i) s[i] = 0;
  s[6] = 1;
  s[125] = 2;
  EXPECT_EQ(ContaCampioni(s), (StatisticaCampioni{2, 2, 1}));
  // Without any cell to count, maximum and minimum come back crossed, so they mean something only
  // when the count is above 0.
  EXPECT_EQ(ContaCampioni(""), (StatisticaCampioni{0, -127, 127}));
  EXPECT_EQ(ContaCampioni(Campioni({1, 2, 3}, 8)).Conteggio, 2);  // a short frame: the rest is 0

  std::vector<int> dieci(10, 3), undici(11, 3);
  // Ten non-zero cells are still too few; the eleventh is enough.
  EXPECT_FALSE(CampioniSufficienti(ContaCampioni(Campioni(dieci))));
  EXPECT_TRUE(CampioniSufficienti(ContaCampioni(Campioni(undici))));
}

TEST(ProposteObd, Texts) {
  EXPECT_EQ(TestoProposta("Min diff", "Proposed: ", -3), "Min diff\r\n\r\nProposed: -3");
  // Both placeholders are replaced, not just the first.
  EXPECT_EQ(TestoCampioniInsufficienti("at least {0} of {0}"), "at least 10 of 10");
  EXPECT_EQ(TestoCampioniInsufficienti(""), "");
}

// A gas-sample result frame whose row r holds the given cells in bands 0..
std::string Risultato(int riga, const std::vector<int>& celle, size_t lunghezza = 127) {
  std::string s(lunghezza, '\0');
  for (size_t b = 0; b < celle.size(); ++b) {
    // Rows are 8 bands wide, so row 4 starts at byte 6 + 4 * 8 = 38.
    const size_t i = 6 + static_cast<size_t>(riga) * 8 + b;
    if (i < s.size()) s[i] = static_cast<char>(celle[b] & 0xFF);
  }
  return s;
}

// The average is rounded to one decimal before the bar is sized: 1/3 becomes 0.3, and 0.3 / 10 of
// the 577.5 half width is 17.325, not 19.25. Negative bars end at the zero line and positive ones
// start there. The colour leaves yellow by the same fraction of 255, in the low byte for positive
// averages and in the high byte for negative ones. An average beyond the maximum correction, like
// -128 against 10, fills its half and no more.
TEST(ProposteObd, ChartRowAveragesBarsAndColours) {
  struct Caso {
    std::vector<int> celle;
    // The band range includes prima and excludes fine: 3 to 5 averages cells 3 and 4, (2 + 3) / 2
    // = 2.5.
    int32_t prima, fine;
    std::string testo;
    double sinistra, larghezza;
    uint32_t colore;
  } casi[] = {
      {{5, 0xFE, 3}, 0, 3, "+2", 1238, 115.5, 0xFFFF - 51},
      {{0x80, 0x80, 0x80}, 0, 3, "-128", 660.5, 577.5, 0x00FF},
      {{0, 0, 0, 2, 3}, 3, 5, "+2,5", 1238, 144.375, 0xFFFF - 64},
      {{1, 0, 0}, 0, 3, "+0,3", 1238, 17.325, 0xFFFF - 8},
      {{0, 0, 0, 0, 0, -1, -1, 0}, 5, 8, "-0,7", 1238 - 40.425, 40.425, 0xFFFF - 18 * 256},
      {{}, 0, 3, "+0", 1238, 0, 0xFFFF},
  };
  for (const auto& c : casi) {
    const auto g = CalcolaGrafico(Risultato(4, c.celle), c.prima, c.fine, 10, 660, 1155, ",");
    // The middle is 660 + 1155 / 2 = 1237.5, rounded to 1238.
    EXPECT_EQ(g.Zero, 1238);
    const auto& b = g.Barre[4];
    EXPECT_EQ(b.Testo, c.testo);
    EXPECT_NEAR(b.Sinistra, c.sinistra, 1e-3) << c.testo;
    EXPECT_NEAR(b.Larghezza, c.larghezza, 1e-3) << c.testo;
    EXPECT_EQ(b.Colore, c.colore) << c.testo;
    // The row next to the filled one must stay at zero, which would catch a wrong row offset.
    EXPECT_EQ(g.Barre[3].Testo, "+0");
  }
  // No maximum correction: zero-wide yellow bars, the labels still the averages.
  const auto g = CalcolaGrafico(Risultato(0, {9, 9, 9}), 0, 3, 0, 660, 1155, ",");
  EXPECT_EQ(g.Barre[0].Testo, "+9");
  EXPECT_EQ(g.Barre[0].Larghezza, 0);
  EXPECT_EQ(g.Barre[0].Colore, 0xFFFFu);
}

TEST(ProposteObd, ChartOfAShortTableAndTheMarks) {
  // 50 characters: cells 0..43 present, the rest 0.
  std::string s(50, '\x02');
  EXPECT_EQ(CellaCorrezione(s, 43), 2);
  EXPECT_EQ(CellaCorrezione(s, 44), 0);
  EXPECT_EQ(CellaCorrezione("", 0), 0);
  // Row 5 reads cells 40 to 42, still inside the table; row 6 starts at cell 48, past its end.
  EXPECT_EQ(CalcolaGrafico(s, 0, 3, 10, 660, 1155, ",").Barre[5].Testo, "+2");
  EXPECT_EQ(CalcolaGrafico(s, 0, 3, 10, 660, 1155, ",").Barre[6].Testo, "+0");

  EXPECT_TRUE(BandaNelGrafico(2, 0, 3));
  EXPECT_FALSE(BandaNelGrafico(3, 0, 3));
  EXPECT_TRUE(BandaNelGrafico(7, 5, 8));
  const std::vector<std::string> elenco{"10", "20"};
  EXPECT_EQ(TestoCarico(1, elenco), "20%");
  EXPECT_EQ(TestoCarico(14, elenco), "---");
  EXPECT_EQ(TestoCarico(0, {}), "---");
  EXPECT_EQ(ColoreCorniceLampeggio(0), GIALLO);
  // Any colour other than 0 goes to 0, so the frame alternates whatever it started from.
  EXPECT_EQ(ColoreCorniceLampeggio(GIALLO), 0u);
  EXPECT_EQ(ColoreCorniceLampeggio(0x123456), 0u);
}

class StatoPannello : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.ConForme = false;
    banco = std::make_unique<BancoFinestra>(o);
  }
  ModelloEcu& Mo() { return banco->c->Modello; }
  // A failed ASSERT_TRUE returns from this helper only; the calling test is marked failed but runs
  // on.
  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(Mo().ImpostaValore(b, e, v)) << b << "/" << e; }
  // Stands in for the text table, so an expected "T47" shows which entry number was asked for.
  static std::string Voce(int n) { return "T" + std::to_string(n); }
  StatoErrori Stato(bool supportata = true) { return CalcolaStatoErrori(Mo(), supportata, Voce); }
  // Every prerequisite met, no codes.
  void Pronto() {
    B(BLOCCO_STATO, 2, 4);
    B(BLOCCO_STATO, 1, 3);
    B(BLOCCO_OBD_DATA, 0, 1);
    B(BLOCCO_OBD_ERR, 0, 1);
    B(BLOCCO_OBD_INFO_ERR, 0, 1);
    B(BLOCCO_OBD_INFO_ERR, 1, 0);
  }
  std::unique_ptr<BancoFinestra> banco;
};

// Values are switched off one after another and never restored, so each new expectation also
// proves that its condition outranks the ones already failing.
TEST_F(StatoPannello, RowsOfTheStatusTable) {
  Pronto();
  EXPECT_EQ(Stato(false), (StatoErrori{GRIGIO, "", GRIGIO}));
  EXPECT_EQ(Stato(), (StatoErrori{VERDE, "T47", GRIGIO}));
  B(BLOCCO_OBD_INFO_ERR, 0, 0);
  EXPECT_EQ(Stato().Colore, VIOLA);
  EXPECT_EQ(Stato().Testo, "T35");
  B(BLOCCO_STATO, 1, 2);
  EXPECT_EQ(Stato(), (StatoErrori{ROSSO, "T34", GRIGIO}));
  B(BLOCCO_OBD_ERR, 0, 0);
  EXPECT_EQ(Stato(), (StatoErrori{GRIGIO, "T35", GRIGIO}));  // the same text as violet, in gray
  B(BLOCCO_OBD_DATA, 0, 0);
  EXPECT_EQ(Stato(), (StatoErrori{GRIGIO, "", GRIGIO}));
}

TEST_F(StatoPannello, CodeListAndLamp) {
  Pronto();
  // The count says 20, but the list holds only the 14 codes of elements 2 to 15.
  B(BLOCCO_OBD_INFO_ERR, 1, 20);
  // The high byte is 0x01 and the low byte is i, the same pair given to the decoder for the
  // expected text.
  for (int i = 2; i <= 15; ++i) B(BLOCCO_OBD_INFO_ERR, i, 0x0100 + i);
  auto st = Stato();
  EXPECT_EQ(st.Colore, GIALLO);
  std::string atteso = "T36:\r\n";
  for (int i = 2; i <= 15; ++i) atteso += LogicaObd::DecodificaCodiceDtc(0x01, static_cast<uint8_t>(i)) + "\r\n";
  EXPECT_EQ(st.Testo, atteso);

  for (int i = 2; i <= 15; ++i) B(BLOCCO_OBD_INFO_ERR, i, i % 2 ? 0 : -5);
  EXPECT_EQ(Stato().Testo, "T36:\r\n");  // codes not above 0 are skipped

  // Adding 4 to element 0 turns the panel cyan and changes the heading from T36 to T37.
  B(BLOCCO_OBD_INFO_ERR, 0, 1 | 2 | 4);
  EXPECT_EQ(Stato().Colore, CIANO);
  EXPECT_EQ(Stato().Testo, "T37:\r\n");
  EXPECT_EQ(Stato().ColoreSpia, GRIGIO);  // the lamp also needs block 20 bit 4
  // Bit 0 stays set, because a 0 in this element would turn the panel gray before the codes are
  // looked at.
  B(BLOCCO_OBD_ERR, 0, 1 | 0x10);
  EXPECT_EQ(Stato().ColoreSpia, CIANO);
  B(BLOCCO_OBD_INFO_ERR, 0, 1 | 2);
  EXPECT_EQ(Stato().ColoreSpia, GIALLO);
  EXPECT_EQ(Stato().Colore, GIALLO);
  // The lamp's flags are still set here; the unsupported case alone puts it out.
  EXPECT_EQ(Stato(false).ColoreSpia, GRIGIO);
}

}  // namespace
