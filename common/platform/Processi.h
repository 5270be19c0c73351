#pragma once
// The list of running processes.

#include <string>
#include <vector>

#include "common/platform/IdProcesso.h"

namespace Piattaforma {

struct InfoProcesso {
  IdProcesso Pid = 0;
  IdUtente Utente = 0;
  std::string Nome;      // executable file name, without folder
  std::string Percorso;  // absolute path of the executable; empty when not readable
};

// Every process the system lists, in ascending process id. Empty when the list
// cannot be read. Processes of other users carry their name but may lack the path.
std::vector<InfoProcesso> ElencaProcessi();

// True while a process with this id exists (a zombie counts as gone).
bool ProcessoEsiste(IdProcesso pid);

// Ends the process with this id at once (SIGKILL). True when the signal was sent;
// the process may take a moment to be gone (ProcessoEsiste).
bool TerminaProcesso(IdProcesso pid);

// Id and user of the calling process.
IdProcesso IdProcessoCorrente();
IdUtente UtenteCorrente();

// Absolute path of the running executable; empty when it cannot be read.
std::string PercorsoEseguibileCorrente();

}  // namespace Piattaforma
