// The nozzle table file.
#include <gtest/gtest.h>

#include "secondline/model/ModZU315TabNoz.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

// The name is compared exactly, so a row matches only if the blanks that pad its column have been
// dropped.
bool Uguale(const RecTabNoz& a, const RecTabNoz& b) {
  return a.NomeInj == b.NomeInj && a.NumCilindri == b.NumCilindri && a.PotenzaMin == b.PotenzaMin &&
         a.PotenzaMax == b.PotenzaMax && a.TipoSeq == b.TipoSeq && a.Nozzle == b.Nozzle && a.NozzleCng == b.NozzleCng;
}

}  // namespace

TEST(TabNoz, RigheAColonneFisse) {
  CartellaTemporanea t;
  //                 1-12        13-15 16-21 22-27 28-33 34-39 40-45
  const std::string testo =
      "INJECTOR    CYL MINKW MAXKW KIND  LPG   CNG\r\n"
      "INJ-A1        4     0    75 half    175   190\r\n"
      "\r\n"
      "INJ-B2        6    76   120 FULL    220   240\r\n"
      "X            x4   7,5 99999 other   abc   -10";
  const std::string f = t.Scrivi("LNG/TabNoz.txt", testo);
  // The table starts with four rows and must end with three: loading replaces what was there and
  // does not append. The empty line adds no row, and the last line counts although no line end
  // follows it.
  std::vector<RecTabNoz> tab = {RecTabNoz{}, RecTabNoz{}, RecTabNoz{}, RecTabNoz{}};
  // The last argument is the decimal separator, which lets 7,5 be read as 7.5 and rounded to 8.
  ModZU315::CaricaTabNoz(tab, f, ",");
  ASSERT_EQ(tab.size(), 3u);
  // The kind becomes a number: half in small letters gives 1, FULL in capitals gives 2, and the
  // unknown word in the third row gives 0.
  EXPECT_TRUE(Uguale(tab[0], {"INJ-A1", 4, 0, 75, 1, 175, 190}));
  EXPECT_TRUE(Uguale(tab[1], {"INJ-B2", 6, 76, 120, 2, 220, 240}));
  // Fields that are no number of their type stay 0; 7,5 rounds to even.
  EXPECT_TRUE(Uguale(tab[2], {"X", 0, 8, 99999, 0, 0, -10}));
}

TEST(TabNoz, SenzaRigheIlDefault) {
  CartellaTemporanea t;
  const RecTabNoz def = ModZU315::RigaTabNozDefault();
  EXPECT_TRUE(Uguale(def, {"- - -", 4, 0, 75, 0, 175, 175}));
  const struct {
    const char* Caso;
    const char* Testo;  // nullptr: no file
  } casi[] = {
      {"missing", nullptr},
      {"a data line first is the heading", "INJ-A1        4     0    75 HALF    175   190"},
      {"LF alone: one heading line", "HEAD\nINJ-A1        4     0    75 HALF    175   190\n"},
      {"heading and empty lines", "HEAD\r\n\r\n\r\n"},
  };
  for (const auto& k : casi) {
    // With no text, the path names a file that is never created, which exercises the failed open.
    const std::string f = k.Testo ? t.Scrivi("TabNoz.txt", k.Testo) : t.File("manca.txt");
    // Five rows beforehand, so a single row afterwards shows that the old ones are discarded even
    // when the file gives none.
    std::vector<RecTabNoz> tab(5);
    ModZU315::CaricaTabNoz(tab, f, ",");
    ASSERT_EQ(tab.size(), 1u) << k.Caso;
    EXPECT_TRUE(Uguale(tab[0], def)) << k.Caso;
  }
}

// The table the installation ships.
TEST(TabNoz, TabellaInstallata) {
  std::vector<RecTabNoz> tab;
  ModZU315::CaricaTabNoz(tab, std::string(GSK_SOURCE_DIR) + "/data/ZU740/LNG/TabNoz.txt", ",");
  // Must hold before the last row is indexed; checking the first and last rows also fixes the
  // order as that of the file.
  ASSERT_EQ(tab.size(), 8u);
  EXPECT_TRUE(Uguale(tab[0], {"INJ-A1", 4, 0, 75, 1, 175, 190}));
  EXPECT_TRUE(Uguale(tab[7], {"INJ-C3", 5, 61, 110, 2, 185, 205}));
}
