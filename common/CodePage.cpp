/*
 * Converts texts one character at a time, with a Unicode code point as the middle step between a
 * code-page byte and UTF-8. AUtf8 looks up each byte's code point and encodes it; DaUtf8 decodes a
 * sequence and searches the same table backwards. What cannot be converted becomes a replacement
 * mark and not an error, so such a text does not survive a round trip.
 */
#include "common/CodePage.h"

#include <array>
#include <cstdint>

namespace CodePage {
namespace {

// Windows-1252 0x80..0x9F; 0 marks an undefined byte. Every other byte equals its
// Unicode code point.
constexpr std::array<char16_t, 32> k1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t DaByte(unsigned char b, int codePage) {
  (void)codePage;
  if (b >= 0x80 && b <= 0x9F) {
    char16_t u = k1252[b - 0x80];
    // Byte 0x81 gives U+FFFD here, and AByte finds no byte for that, so the way back ends in '?'.
    return u ? u : 0xFFFD;
  }
  return b;
}

int AByte(char32_t u, int codePage) {
  (void)codePage;
  // 0x80..0x9F stays out of the direct case: those byte values belong to the table's characters,
  // so U+0080 gives -1.
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return static_cast<int>(u);
  for (size_t i = 0; i < k1252.size(); ++i)
    if (k1252[i] != 0 && k1252[i] == u) return static_cast<int>(0x80 + i);
  return -1;
}

void AppendiUtf8(std::string& s, char32_t u) {
  if (u < 0x80) {
    s.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (u >> 6)));
    s.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (u >> 12)));
    s.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (u >> 18)));
    s.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

}  // namespace

bool Supportata(int codePage) { return codePage == WINDOWS_1252; }

std::string AUtf8(std::string_view byte, int codePage) {
  std::string s;
  s.reserve(byte.size());
  for (unsigned char b : byte) AppendiUtf8(s, DaByte(b, codePage));
  return s;
}

std::string DaUtf8(std::string_view utf8, int codePage) {
  std::string s;
  s.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    char32_t u = 0;
    int seguito = 0;
    if (c < 0x80) {
      u = c;
    } else if ((c & 0xE0) == 0xC0) {
      u = c & 0x1F;
      seguito = 1;
    } else if ((c & 0xF0) == 0xE0) {
      u = c & 0x0F;
      seguito = 2;
    } else if ((c & 0xF8) == 0xF0) {
      u = c & 0x07;
      seguito = 3;
    } else {
      s.push_back('?');
      ++i;
      continue;
    }
    bool valido = true;
    for (int k = 1; valido && k <= seguito; ++k) {
      if (i + k >= utf8.size()) {
        valido = false;
        break;
      }
      unsigned char d = static_cast<unsigned char>(utf8[i + k]);
      if ((d & 0xC0) != 0x80) {
        valido = false;
        break;
      }
      // Each following byte adds six bits: E2 82 AC makes u 0x02, 0x82, then 0x20AC, which AByte
      // turns into byte 0x80.
      u = (u << 6) | (d & 0x3F);
    }
    if (!valido) {
      s.push_back('?');
      // Only the lead byte is passed over, so the byte that broke the sequence is read again: E2
      // 41 gives "?A".
      ++i;
      continue;
    }
    i += static_cast<size_t>(seguito) + 1;
    int b = AByte(u, codePage);
    s.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return s;
}

}  // namespace CodePage
