#pragma once
// The session asked the program to end (SIGTERM, SIGINT, SIGHUP): from then on no
// dialog waits for a person, or the program would stay up until someone clicks. A
// modal dialog open at that moment, or opened later by the close itself, is closed
// with its cancel answer as soon as it is on screen; message boxes are not shown at
// all: their text goes to standard error and they get their cancel answer (No,
// Cancel, OK), so nothing a box would have confirmed is carried out.
// A modal dialog whose property NON_CHIUDERE is true when it would be closed is
// left open: it runs work that must end first (a firmware update writing the ECU's
// flash) and closes itself after it.

#include "common/ServizioMessaggi.h"

namespace FineDalSistemaQt {

inline constexpr const char* NON_CHIUDERE = "gskNonChiudereAllaFine";

// Starts the end (once; a second call does nothing). Needs the application object.
void Avvia();

// True once Avvia() has been called.
bool InCorso();

// The answer of a box closed with Esc or its close box.
RispostaMessaggio RispostaDiAnnullo(PulsantiMessaggio pulsanti);

}  // namespace FineDalSistemaQt
