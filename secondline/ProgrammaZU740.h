#pragma once
// ZU740 as a program: the application object, the message, dialog and pump services,
// the start-up and the event loop.

#include <memory>
#include <string>

class FrmZU315;
class QSocketNotifier;

namespace ZU740 {

// The session's request to end (SIGTERM, SIGINT, SIGHUP) bound to the window that
// `finestra` holds once the start-up has made it: it closes as its close box closes
// it (FrmZU315::FineDalSistema). No dialog waits for a person from then on: one that
// holds the start-up (the dictionary choice, a message box) is closed with its cancel
// answer, so the program ends in any case. Nothing when the signals cannot be
// listened to (they then keep their default action).
std::unique_ptr<QSocketNotifier> AscoltaFineDalSistema(const std::unique_ptr<FrmZU315>& finestra);

// Runs the tool whose program lies in `cartellaProgramma` (its root is that folder's
// parent); the process exit code. Message boxes are shown on screen unless
// GSK_MESSAGGI_STDERR is set (unattended runs: each box goes to standard error and is
// answered with its first button).
int EseguiProgramma(int argc, char** argv, const std::string& cartellaProgramma);

}  // namespace ZU740
