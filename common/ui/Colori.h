#pragma once
// Colours as the programs write them, &HBBGGRR (red in the low byte), and their
// widget form. A value with the high bit set names a system colour by its index in
// the low byte (&H8000000F the button face, &H80000005 the window, ...); those
// follow the application's palette.

#include <QColor>
#include <cstdint>

namespace Colori {

inline constexpr uint32_t COLORE_SISTEMA = 0x80000000u;
inline constexpr uint32_t FINESTRA = 0x80000005u;         // window background
inline constexpr uint32_t TESTO_FINESTRA = 0x80000008u;   // window text
inline constexpr uint32_t FACCIA_PULSANTE = 0x8000000Fu;  // button face
inline constexpr uint32_t TESTO_PULSANTE = 0x80000012u;   // button text

// The widget colour of a &HBBGGRR value or of a system colour.
QColor ColoreQt(uint32_t bbggrr);

// The &HBBGGRR value of a widget colour (alpha dropped).
uint32_t ColoreBgr(const QColor& colore);

}  // namespace Colori
