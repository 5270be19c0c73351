#pragma once
// Starting another program that lives on by itself (the main tool's older release,
// started as the tool closes).
//
// The program is started by absolute path with an argument vector, never through a
// shell, so a path with blanks or quotes is one argument and nothing is interpreted.
// It reads nothing (standard input is /dev/null), shares the caller's standard output
// and error, keeps only those three descriptors, and runs in a session of its own, so
// it goes on when the caller ends and is not hit by signals sent to the caller's group.

#include <string>
#include <vector>

#include "common/platform/IdProcesso.h"

namespace Piattaforma {

enum class EsitoAvvioProgramma {
  Ok,             // the program runs
  FileAssente,    // nothing at that path (nothing was started)
  NonEseguibile,  // the file is there but is no program the caller may run
  ErroreAvvio,    // the system refused to start it
};

// Starts the program at the absolute native path `percorso`; argomenti[0] is the name
// it sees as its own (its file name when argomenti is empty). pid receives the
// child's id on success; the caller may reap it (waitpid) or leave that to the
// system when the caller ends. The reason of a failure goes to errore.
EsitoAvvioProgramma AvviaProgramma(const std::string& percorso, const std::vector<std::string>& argomenti = {},
                                   IdProcesso* pid = nullptr, std::string* errore = nullptr);

}  // namespace Piattaforma
