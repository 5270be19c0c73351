#pragma once
// The main tool as a program: the application object, the message service and pump,
// the start sequence, the main window and the event loop, for the brand given.

#include "main/startup/NomiMarchio.h"

namespace ModMain {

// Runs the main tool; the process exit code. Message boxes are shown on screen unless
// the environment variable GSK_MESSAGGI_STDERR is set (unattended runs: each box is
// written to standard error and answered with its first button).
int EseguiProgramma(int argc, char** argv, const DatiMarchio& marchio);

}  // namespace ModMain
