#pragma once
// Texts inside the programs are bytes in a Windows code page; they are converted
// only where they meet the screen (UTF-8 for the widgets) and back.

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

}  // namespace CodePage
