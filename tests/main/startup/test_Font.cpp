#include <gtest/gtest.h>

#include "main/startup/ModLingue.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

ModLingue::LettoreFontSistema Sistema(bool riesce, std::string nome = "Sistema", uint8_t charset = 238) {
  return [=](std::string& n, uint8_t& c) {
    if (!riesce) return false;
    n = nome;
    c = charset;
    return true;
  };
}

}  // namespace

TEST(Font, SenzaFontConPrendeIlFontDiSistema) {
  CartellaTemporanea c;
  FontProgramma f;
  f.PercorsoFontCon = c.File("font.con");
  ModLingue::CaricaFont(f, f.PercorsoFontCon, Sistema(true));
  EXPECT_EQ(f.Nome, "Sistema");
  EXPECT_EQ(f.Charset, 238);
  EXPECT_EQ(f.CodePage(), 1250);
  EXPECT_EQ(LeggiTutto(f.PercorsoFontCon), "Sistema\r\n238\r\n");

  // The system call failing: the file holds an empty name and 0, and the next
  // start reads an empty name.
  CartellaTemporanea c2;
  FontProgramma g;
  g.PercorsoFontCon = c2.File("font.con");
  ModLingue::CaricaFont(g, g.PercorsoFontCon, Sistema(false));
  EXPECT_EQ(LeggiTutto(g.PercorsoFontCon), "\r\n0\r\n");
  FontProgramma h;
  h.PercorsoFontCon = g.PercorsoFontCon;
  ModLingue::CaricaFont(h, h.PercorsoFontCon, Sistema(true));
  EXPECT_EQ(h.Nome, "");

  // A face already held: nothing is read and nothing written.
  CartellaTemporanea c3;
  FontProgramma k;
  k.Nome = "Tenuto";
  k.PercorsoFontCon = c3.File("font.con");
  ModLingue::CaricaFont(k, k.PercorsoFontCon, Sistema(true));
  EXPECT_EQ(k.Nome, "Tenuto");
  EXPECT_EQ(LeggiTutto(k.PercorsoFontCon), "");
}

TEST(Font, RigheDiFontCon) {
  struct Caso {
    std::string file;
    std::string nome;
    int charset;
  };
  // Held before reading: "Prima", 7.
  const Caso casi[] = {
      {"  Arial  \r\n 161 \r\n", "Arial", 161},
      {"Tahoma\r\n256\r\n", "Tahoma", 7},
      {"Tahoma\r\n-1\r\n", "Tahoma", 7},
      {"Tahoma\r\nparola\r\n", "Tahoma", 7},
      {"Tahoma\r\n", "Tahoma", 7},
      {"\r\n204\r\n", "Prima", 204},
      {"Verdana, Bold\r\n0, 1\r\n", "Verdana", 0},
      {"\"Segoe UI\"\r\n1\r\n", "Segoe UI", 1},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.file);
    CartellaTemporanea c;
    FontProgramma f;
    f.Nome = "Prima";
    f.Charset = 7;
    f.PercorsoFontCon = c.Scrivi("font.con", k.file);
    ModLingue::CaricaFont(f, f.PercorsoFontCon, Sistema(true));
    EXPECT_EQ(f.Nome, k.nome);
    EXPECT_EQ(f.Charset, k.charset);
  }
}

TEST(Font, SalvaFont) {
  CartellaTemporanea c;
  FontProgramma f;
  f.PercorsoFontCon = c.Scrivi("font.con", "Arial\r\n0\r\n");
  EXPECT_FALSE(ModLingue::SalvaFont(f, "", 204));
  EXPECT_EQ(LeggiTutto(f.PercorsoFontCon), "Arial\r\n0\r\n");
  EXPECT_TRUE(ModLingue::SalvaFont(f, "Tahoma", 204));
  EXPECT_EQ(f.Nome, "");  // the held font changes only at the reload
  ModLingue::CaricaFont(f, f.PercorsoFontCon);
  EXPECT_EQ(f.Nome, "Tahoma");
  EXPECT_EQ(f.Charset, 204);
  EXPECT_EQ(f.CodePage(), 1251);
  // A name read from a quoted field keeps its blanks and commas when saved again.
  for (const char* n : {"\tTab", "Sans ", "Sans, Bold", " x "}) {
    EXPECT_TRUE(ModLingue::SalvaFont(f, n, 1));
    ModLingue::CaricaFont(f, f.PercorsoFontCon);
    EXPECT_EQ(f.Nome, n);
  }
}
