#pragma once
// The second-line tool's start-up, run once by the program before the main window's
// timers run: the decimal separator, the dictionary files' paths and the dictionary,
// the table file's constants, the nozzle table, the communication settings, block 3's
// cylinders until it is read, the LPG calibration profile, the first flag of the run,
// then the main window.

#include <functional>

#include "secondline/link/ContestoSecondaLinea.h"

namespace ModGlobFunct {

// The start-up in its order; mostraFinestra shows the main window without waiting for
// it and enables its 1 ms and 14 ms timers, last. False, with nothing shown, when no
// dictionary could be loaded (the load said why): the program then ends.
bool InizializzaProgramma(ContestoSecondaLinea& c, const std::function<void()>& mostraFinestra);

}  // namespace ModGlobFunct
