// The diagnosis page's table-file sections, sound and damaged, and its small rules.
#include "main/pages/diagnosis/LogicaDiagnosi.h"

#include <gtest/gtest.h>

using namespace LogicaDiagnosi;

namespace {

// Puts the section header in front of the given rows. No end line is added, so the section's
// extent rests on its row count, 14 in both callers.
std::vector<std::string> Immagini(const std::vector<std::string>& righe) {
  std::vector<std::string> v{"[Immagini Diagnosi]"};
  v.insert(v.end(), righe.begin(), righe.end());
  return v;
}

}  // namespace

TEST(LogicaDiagnosi, SezioniSane) {
  std::vector<std::string> righe = {"; comment", "[Diagnosi soglie]", "110|150", "-10|110", "20|70", "70|95",
                                    "[Diagnosi pressione START]", "2|90|260", "6|90|160", "[Diagnosi pressione END]"};
  const std::vector<std::string> img = Immagini(std::vector<std::string>(14, "1|3|6"));
  righe.insert(righe.end(), img.begin(), img.end());
  LimitiDiagnosi l;
  EXPECT_TRUE(LeggiSezioni(righe, l).empty());
  EXPECT_EQ(l.Soglie[0], (CoppiaSoglie{110, 150}));
  EXPECT_EQ(l.Soglie[1], (CoppiaSoglie{-10, 110}));
  EXPECT_EQ(l.Soglie[3], (CoppiaSoglie{70, 95}));
  EXPECT_EQ(l.Pressione, (std::vector<RigaPressione>{{2, 90, 260}, {6, 90, 160}}));
  // The lookup goes by the row's first field, not its position: 6 finds the second row, and 10
  // matches no row and gives an empty result.
  EXPECT_EQ(RigaDiPressione(l, 6)->Massimo, 160);
  EXPECT_FALSE(RigaDiPressione(l, 10));
  for (const auto& r : l.Immagini) EXPECT_EQ(r, (std::array<int, 3>{1, 3, 6}));
  // A START straight followed by its END leaves the rows as they were.
  EXPECT_TRUE(LeggiSezioni({"[Diagnosi pressione START]", "[Diagnosi pressione END]"}, l).empty());
  EXPECT_EQ(l.Pressione.size(), 2u);
}

TEST(LogicaDiagnosi, SezioniDanneggiateNonToccanoIValoriBuoni) {
  LimitiDiagnosi l;
  // These values differ from the ones in the rows below, so an overwrite by a damaged row or
  // section would show.
  l.Soglie[1] = {1, 2};
  l.Pressione = {{6, 90, 160}};
  std::vector<std::string> img(14, "0|2|4");
  img[3] = "1|3";      // too few fields
  img[4] = "1|x|5";    // no number
  img[5] = "1|3|7";    // outside 0..6
  const std::vector<std::string> righe = [&] {
    std::vector<std::string> r = Immagini(img);
    // The second threshold row is unreadable. The pressure row is well formed, but its section
    // never reaches an END line.
    for (const char* s : {"[Diagnosi soglie]", "110|150", "a|b", "20|70", "70|95", "[Diagnosi pressione START]",
                          "6|1|2"})
      r.push_back(s);
    return r;
  }();
  const std::vector<std::string> danni = LeggiSezioni(righe, l);
  // Three image rows, one threshold row and the unclosed pressure section, in file order.
  ASSERT_EQ(danni.size(), 5u);
  EXPECT_NE(danni[0].find("[Immagini Diagnosi] line 5"), std::string::npos) << danni[0];
  EXPECT_NE(danni[4].find("no end line"), std::string::npos);
  EXPECT_FALSE(l.Immagini[3]);
  EXPECT_FALSE(l.Immagini[5]);
  // Damage is confined to its row: the rows after the bad ones are still read.
  EXPECT_EQ(l.Immagini[6], (std::array<int, 3>{0, 2, 4}));
  EXPECT_EQ(l.Soglie[0], (CoppiaSoglie{110, 150}));
  EXPECT_EQ(l.Soglie[1], (CoppiaSoglie{1, 2}));
  // The pressure table is replaced only as a whole: 6|1|2 was readable, yet without the END line
  // the old row stays.
  EXPECT_EQ(l.Pressione, (std::vector<RigaPressione>{{6, 90, 160}}));
  // A section cut short by the end of the file.
  EXPECT_EQ(LeggiSezioni({"[Diagnosi soglie]", "1|2"}, l).size(), 1u);
  // Threshold rows count one by one, so the row read before the cut is kept even though the
  // section is reported.
  EXPECT_EQ(l.Soglie[0], (CoppiaSoglie{1, 2}));
}

TEST(LogicaDiagnosi, RegolePiccole) {
  EXPECT_FLOAT_EQ(MillivoltBatteria(400), 13125.0f);
  EXPECT_EQ(TestoMillesimi(MillivoltBatteria(400), "."), "13.12");  // halves to even
  EXPECT_EQ(TestoMillesimi(1230, ","), "1,23");
  EXPECT_EQ(TitoloWizard("Diagnosi", 0, "Batteria"), "Diagnosi #1: Batteria");
  EXPECT_EQ(TitoloWizard("Diagnosi", 5, "Iniettori"), "Diagnosi #6: Iniettori");
  EXPECT_EQ(AzioneIniettore(0), 3);
  // Only state 0 asks for 3; each other state tested, 1 and 2 included, asks for 0.
  for (int s : {1, 2, 3, 4}) EXPECT_EQ(AzioneIniettore(s), 0);
  EXPECT_EQ(RiferimentoStatoIniettore(0), RIF_BENZINA);
  EXPECT_EQ(RiferimentoStatoIniettore(1), RIF_BENZINA);
  EXPECT_EQ(RiferimentoStatoIniettore(3), RIF_GAS);
  EXPECT_FALSE(RiferimentoStatoIniettore(2));
  EXPECT_FALSE(RiferimentoStatoIniettore(4));
  EXPECT_EQ(LeggiIntero(" -12 "), -12);
  EXPECT_FALSE(LeggiIntero("12a"));
  // Too large for 32 bits: the result is empty, not a wrapped number.
  EXPECT_FALSE(LeggiIntero("99999999999"));
}
