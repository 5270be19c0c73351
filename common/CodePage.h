#pragma once
// Texts inside the programs are bytes in a Windows code page; they are converted
// only where they meet the screen (UTF-8 for the widgets) and back.
//
// The single-byte Windows pages are converted here: 874 (Thai), 1250 (Central
// European), 1251 (Cyrillic), 1252 (Western), 1253 (Greek), 1254 (Turkish), 1255
// (Hebrew), 1256 (Arabic), 1257 (Baltic) and 1258 (Vietnamese). A page that is not
// one of them is converted as 1252.

#include <string>
#include <string_view>

namespace CodePage {

inline constexpr int WINDOWS_1252 = 1252;

// True when the code page is one this module converts.
bool Supportata(int codePage);

// Bytes of the code page to UTF-8. Bytes the page leaves undefined become U+FFFD.
std::string AUtf8(std::string_view byte, int codePage = WINDOWS_1252);

// UTF-8 to bytes of the code page; a character the page cannot hold becomes '?'.
// Invalid UTF-8 sequences also become '?'.
std::string DaUtf8(std::string_view utf8, int codePage = WINDOWS_1252);

// The code page a font character set (the GDI charset byte a font is asked for)
// writes its texts in: 0 (ANSI), 1 (default) and 2 (symbol) -> 1252, 238 -> 1250,
// 204 -> 1251, 161 -> 1253, 162 -> 1254, 177 -> 1255, 178 -> 1256, 186 -> 1257,
// 163 -> 1258, 222 -> 874. The East Asian sets (128, 129, 130, 134, 136) name
// double-byte pages that this module does not convert; they, and every other
// value, give 1252.
int DaCharset(int charset);

}  // namespace CodePage
