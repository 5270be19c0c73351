#pragma once
// The main tool as a program: the application object, the message service and pump,
// the start sequence, the main window and the event loop, for the brand given.

#include <memory>

#include "main/startup/NomiMarchio.h"

class QSocketNotifier;
class ContestoPrincipale;

namespace ModMain {

// Runs the main tool; the process exit code. Message boxes are shown on screen unless
// the environment variable GSK_MESSAGGI_STDERR is set (unattended runs: each box is
// written to standard error and answered with its first button).
int EseguiProgramma(int argc, char** argv, const DatiMarchio& marchio);

// The desktop's request to end (SIGTERM, SIGINT, SIGHUP), bound as the program binds
// it: the session's exit request, served by the main window's next tick (or by its
// first one, during start-up), whatever the session does (a calibration is cancelled
// first); no dialog waits for a person from then on. Null when the request cannot be
// listened to.
std::unique_ptr<QSocketNotifier> AscoltaFineDalSistema(ContestoPrincipale& c);

}  // namespace ModMain
