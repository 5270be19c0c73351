// Corvane: the suite launcher.
#include "common/ModGlobFunct.h"
#include "common/platform/Processi.h"
#include "launcher/ProgrammaLauncher.h"

// Takes the program's folder from the executable's own path, not the current directory;
// EseguiProgramma's result is the exit code.
int main(int argc, char** argv) {
  const std::string cartella = ModGlobFunct::EstraiCartellaPadre(Piattaforma::PercorsoEseguibileCorrente());
  return Corvane::EseguiProgramma(argc, argv, cartella);
}
