#include <gtest/gtest.h>

#include "common/BloccoCelle.h"
#include "common/CodePage.h"
#include "common/ModGlobFunct.h"

using namespace ModGlobFunct;

TEST(Esadecimale, DaTesto) {
  struct Caso {
    std::string hex;
    std::string atteso;
  } casi[] = {
      {"123", std::string("\x01\x23", 2)},
      {"4102032161", std::string("\x41\x02\x03\x21\x61", 5)},
      {"ff0a", std::string("\xFF\x0A", 2)},
      {"00", std::string(1, '\0')},
      {"4G", ""},
      {"", ""},
      {"12 4", ""},
      {"0x12", ""},
  };
  for (const auto& c : casi) EXPECT_EQ(ConvertiEsadecimaleInTesto(c.hex), c.atteso) << c.hex;
}

TEST(Esadecimale, InTestoERitorno) {
  EXPECT_EQ(ConvertiTestoInEsadecimale(std::string(1, '\x0A')), "0A");
  EXPECT_EQ(ConvertiTestoInEsadecimale(std::string("A\x01", 2)), "4101");
  EXPECT_EQ(ConvertiTestoInEsadecimale(""), "");
  std::string tutti;
  for (int i = 0; i < 256; ++i) tutti.push_back(static_cast<char>(i));
  EXPECT_EQ(ConvertiEsadecimaleInTesto(ConvertiTestoInEsadecimale(tutti)), tutti);
}

TEST(ByteTesto, Conversioni) {
  EXPECT_EQ(ConvertiTestoInByte(""), std::vector<uint8_t>{0});
  EXPECT_EQ(ConvertiTestoInByte("\x01\xFF"), (std::vector<uint8_t>{1, 255}));

  std::vector<uint8_t> v{9, 9};
  EXPECT_FALSE(CopiaTestoInVettoreByte("", v));
  EXPECT_EQ(v, (std::vector<uint8_t>{9, 9}));
  EXPECT_TRUE(CopiaTestoInVettoreByte("AB", v));
  EXPECT_EQ(v, (std::vector<uint8_t>{'A', 'B'}));

  std::string t = "old";
  EXPECT_FALSE(ConvertiByteInTesto(std::vector<uint8_t>{}, t));
  EXPECT_EQ(t, "");
  EXPECT_TRUE(ConvertiByteInTesto(std::vector<uint8_t>{0, 'x', 200}, t));
  EXPECT_EQ(t, std::string("\0x\xC8", 3));

  const uint8_t nome[] = {'A', 'r', 'i', 'a', 'l', 0, 'z', 'z'};
  EXPECT_EQ(ModLingue::ConvertiStringaTerminata(nome), "Arial");
}

TEST(Percorsi, CartellaPadre) {
  struct Caso {
    const char* percorso;
    const char* padre;
  } casi[] = {
      {"C:\\A\\B\\bin", "C:\\A\\B"}, {"C:\\Prog\\bin", "C:\\Prog"}, {"C:\\bin", ""}, {"bin", ""},
      {"/opt/gsk/bin", "/opt/gsk"},   {"/bin", ""},                {"", ""},
  };
  for (const auto& c : casi) EXPECT_EQ(EstraiCartellaPadre(c.percorso), c.padre) << c.percorso;
}

TEST(Griglia, CopiaSelezione) {
  SelezioneGriglia g;
  g.Cella = [](int r, int c) { return "r" + std::to_string(r) + "c" + std::to_string(c); };
  // Selection made upward: the corners are put in order.
  g.Row = 3;
  g.RowSel = 2;
  g.Col = 1;
  g.ColSel = 1;
  EXPECT_EQ(CopiaSelezioneGriglia(g), "\tr0c1\r\nr2c0\tr2c1\r\nr3c0\tr3c1\t");
  g.Row = 1;
  g.RowSel = 1;
  g.Col = 2;
  g.ColSel = 1;
  EXPECT_EQ(CopiaSelezioneGriglia(g), "\tr0c1\tr0c2\r\nr1c0\tr1c1\tr1c2\t");
}

TEST(Griglia, UnBloccoCopiatoSenzaLeIntestazioni) {
  using Celle = std::vector<std::vector<std::string>>;
  struct Caso {
    const char* testo;
    Celle celle;
    int colonne;
    bool intestazioni;
  };
  const Caso casi[] = {
      // A copy of one cell and of a block: the headings dropped.
      {"\t32\r\n2,0\t129\t", {{"129"}}, 1, true},
      {"\t32\t38\r\n2,0\t1\t2\r\n2,5\t3\t4\t", {{"1", "2"}, {"3", "4"}}, 2, true},
      // Another program's block: lines ending in CR LF or LF, no headings.
      {"1\t2\r\n3\t4\r\n", {{"1", "2"}, {"3", "4"}}, 2, false},
      {"1\t2\n3\n\n", {{"1", "2"}, {"3"}}, 2, false},
      {"7", {{"7"}}, 1, false},
      // An empty first field with a line whose first field is empty too: no headings.
      {"\t5\r\n\t6", {{"", "5"}, {"", "6"}}, 2, false},
      // A heading row alone is not the copy's shape.
      {"\t5\t6", {{"", "5", "6"}}, 3, false},
      {"", {}, 0, false},
      {"\r\n", {}, 0, false},
  };
  for (const Caso& c : casi) {
    const BloccoCelle b = BloccoCelle::DaTesto(c.testo);
    EXPECT_EQ(b.Celle, c.celle) << c.testo;
    EXPECT_EQ(b.Colonne, c.colonne) << c.testo;
    EXPECT_EQ(b.Intestazioni, c.intestazioni) << c.testo;
  }
  // What the copy writes reads back as the cells copied.
  SelezioneGriglia g;
  g.Cella = [](int r, int c) { return r == 0 || c == 0 ? "h" : std::to_string(10 * r + c); };
  g.Row = 2;
  g.RowSel = 4;
  g.Col = 3;
  g.ColSel = 1;
  EXPECT_EQ(BloccoCelle::DaTesto(CopiaSelezioneGriglia(g)).Celle,
            (Celle{{"21", "22", "23"}, {"31", "32", "33"}, {"41", "42", "43"}}));
}

TEST(Combo, ElementiDaElenco) {
  ImpostaSeparatoreDecimale(",");
  EXPECT_TRUE(ElementiComboDaElenco("", 10).empty());
  EXPECT_EQ(ElementiComboDaElenco("a|b|c", 0), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ElementiComboDaElenco("5|20|off|2,5", 10), (std::vector<std::string>{"0,5", "2", "off", "0,25"}));
  EXPECT_EQ(ElementiComboDaElenco("1.5", 1), (std::vector<std::string>{"1,5"}));
}

TEST(CodePage, Windows1252) {
  // Euro sign, e with grave, German sharp s: bytes of the western code page.
  std::string byte = "\x80 \xE8 \xDF";
  std::string utf8 = CodePage::AUtf8(byte);
  EXPECT_EQ(utf8, "\xE2\x82\xAC \xC3\xA8 \xC3\x9F");
  EXPECT_EQ(CodePage::DaUtf8(utf8), byte);
  // Characters the page cannot hold, and broken UTF-8.
  EXPECT_EQ(CodePage::DaUtf8("\xE2\x98\x83"), "?");
  EXPECT_EQ(CodePage::DaUtf8("a\xC3"), "a?");
  std::string tutti;
  for (int i = 0; i < 256; ++i)
    if (i < 0x80 || i > 0x9F || (i != 0x81 && i != 0x8D && i != 0x8F && i != 0x90 && i != 0x9D))
      tutti.push_back(static_cast<char>(i));
  EXPECT_EQ(CodePage::DaUtf8(CodePage::AUtf8(tutti)), tutti);
}
