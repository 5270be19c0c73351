#pragma once
// A widget's background in a colour as the programs write it (&HBBGGRR or a system
// colour, see Colori.h).

#include <cstdint>

class QWidget;

namespace Sfondo {

// Fills the widget's background with the colour: its window role, and with
// ancheBase also the base role that edit fields and lists paint their inside with.
void Imposta(QWidget& w, uint32_t bbggrr, bool ancheBase = false);

}  // namespace Sfondo
