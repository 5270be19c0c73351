#pragma once
// Opening a document with the program the desktop associates with it.
//
// The opener (xdg-open on Linux) is started with an argument vector, never through a
// shell, so a path with blanks, quotes or semicolons reaches it as one argument. The
// call does not wait for the document's program: it gives the opener a short while
// to report that it could not open the file, and reaps it later when it takes longer.

#include <string>
#include <string_view>

namespace Piattaforma {

enum class EsitoApertura {
  Ok,              // the opener took the file (or is still busy starting its program)
  FileAssente,     // no file or folder at that path: nothing was started
  ErroreAvvio,     // the opener could not be started
  ErroreApertura,  // the opener ended with a failure (no program for the file, ...)
};

// Opens the file or folder (a path in the suite's form, see File.h) with the
// desktop's program for it.
EsitoApertura ApriDocumento(std::string_view percorso, std::string* errore = nullptr);

// The same with a given opener program (a path, or a name looked up in PATH), which
// is started as: programma <native path>.
EsitoApertura ApriConProgramma(const std::string& programma, std::string_view percorso,
                               std::string* errore = nullptr);

}  // namespace Piattaforma
