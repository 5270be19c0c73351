#pragma once
// The launcher program around its run: the application object, the message pump and
// the message boxes, the desktop's request to end. The Corvane executable is this
// and nothing more; tests start the launcher the same way.

#include <string>

namespace Corvane {

// Runs the launcher from the folder it is installed in (where "Launcher.ini" lies)
// and returns the program's exit code. With the environment variable
// GSK_MESSAGGI_STDERR set, message boxes go to standard error and are answered with
// their first button (for runs without a person).
int EseguiProgramma(int argc, char** argv, const std::string& cartella);

}  // namespace Corvane
