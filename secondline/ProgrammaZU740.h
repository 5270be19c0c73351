#pragma once
// ZU740 as a program: the application object, the message, dialog and pump services,
// the start-up and the event loop.

#include <string>

namespace ZU740 {

// Runs the tool whose program lies in `cartellaProgramma` (its root is that folder's
// parent); the process exit code. Message boxes are shown on screen unless
// GSK_MESSAGGI_STDERR is set (unattended runs: each box goes to standard error and is
// answered with its first button).
int EseguiProgramma(int argc, char** argv, const std::string& cartellaProgramma);

}  // namespace ZU740
