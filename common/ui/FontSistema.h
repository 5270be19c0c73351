#pragma once
// The desktop's own font, in place of the system metrics a Windows program reads:
// the face the desktop uses for message texts and a character set chosen from the
// user's language (the desktop has no character sets; texts are Unicode there).

#include <cstdint>
#include <string>

namespace FontSistema {

// Face name (bytes, Windows-1252) of the desktop's general font and the character
// set byte of the user's language: 238 Central European, 204 Cyrillic, 161 Greek,
// 162 Turkish, 177 Hebrew, 178 Arabic, 186 Baltic, 163 Vietnamese, 222 Thai, else
// 0 (ANSI). False, outputs unchanged, when no application object exists or the
// desktop names no face.
bool LeggiFontMessaggi(std::string& nome, uint8_t& charset);

// The character set byte for a language of QLocale (the rule above).
uint8_t CharsetDaLingua(int linguaQLocale);

// Stand-ins for the Windows faces the windows are laid out in that the font
// configuration knows no alias for ("MS Sans Serif", "Microsoft Sans Serif", "Small
// Fonts"): Arial's face, or a free face made to Arial's metrics (Liberation Sans,
// Arimo), where the machine lacks the face itself. "Arial", "Arial Narrow", "Times New
// Roman" and "Courier New" already reach their metric twins through the font
// configuration's own aliases. Call once, after the application object exists.
void SostituisciFacceWindows();

}  // namespace FontSistema
