#include <gtest/gtest.h>

#include <string>

#include "common/CodePage.h"

namespace {
std::string Utf8(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }
}  // namespace

// A few letters that tell the pages apart, each both ways.
TEST(CodePage, LettereDellePagine) {
  struct Caso {
    int pagina;
    std::string byte;
    std::string utf8;
  };
  const Caso casi[] = {
      {1250, "\x8A\xB9\xE8", Utf8(u8"Šąč")},
      {1251, "\xC0\xFF\x88\xA8", Utf8(u8"Ая€Ё")},
      {1252, "\x80\xE0\x9F", Utf8(u8"€àŸ")},
      {1253, "\xC1\xF9\xA2", Utf8(u8"ΑωΆ")},
      {1254, "\xD0\xFD\xDE", Utf8(u8"ĞıŞ")},
      {1255, "\xE0\xFA", Utf8(u8"את")},
      {1256, "\xC7\xE1", Utf8(u8"ال")},
      {1257, "\xC0\xFE\xEF", Utf8(u8"Ąžļ")},
      {1258, "\xD0\xF5", Utf8(u8"Đơ")},
      {874, "\xA1\xE0", Utf8(u8"กเ")},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.pagina);
    EXPECT_TRUE(CodePage::Supportata(c.pagina));
    EXPECT_EQ(CodePage::AUtf8(c.byte, c.pagina), c.utf8);
    EXPECT_EQ(CodePage::DaUtf8(c.utf8, c.pagina), c.byte);
  }
}

// Every defined byte of every page comes back as it went; undefined ones show as
// the replacement character and a letter the page lacks is written as '?'.
TEST(CodePage, AndataERitorno) {
  for (int pagina : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258}) {
    SCOPED_TRACE(pagina);
    for (int b = 1; b < 256; ++b) {
      std::string byte(1, static_cast<char>(b));
      std::string u = CodePage::AUtf8(byte, pagina);
      if (u == Utf8(u8"\uFFFD")) continue;
      EXPECT_EQ(CodePage::DaUtf8(u, pagina), byte) << b;
    }
  }
  EXPECT_EQ(CodePage::AUtf8("\xAA", 1253), Utf8(u8"\uFFFD"));
  EXPECT_EQ(CodePage::DaUtf8(Utf8(u8"Жx"), 1252), "?x");
  EXPECT_EQ(CodePage::DaUtf8(Utf8(u8"Жx"), 1251), "\xC6x");
  EXPECT_FALSE(CodePage::Supportata(932));
  EXPECT_EQ(CodePage::AUtf8("\xC0", 932), Utf8(u8"À"));  // unconverted page reads as 1252
}

TEST(CodePage, PaginaDelCharsetDelFont) {
  const std::pair<int, int> casi[] = {{0, 1252},   {1, 1252},   {2, 1252},   {238, 1250}, {204, 1251},
                                      {161, 1253}, {162, 1254}, {177, 1255}, {178, 1256}, {186, 1257},
                                      {163, 1258}, {222, 874},  {128, 1252}, {255, 1252}, {-1, 1252}};
  for (auto [charset, pagina] : casi) EXPECT_EQ(CodePage::DaCharset(charset), pagina) << charset;
}
