// ZU740: the second-line calibration tool.
#include "common/ModGlobFunct.h"
#include "common/platform/Processi.h"
#include "secondline/ProgrammaZU740.h"

// Passes on the folder that holds the executable; EseguiProgramma takes that folder's parent as
// the root.
int main(int argc, char** argv) {
  const std::string cartella = ModGlobFunct::EstraiCartellaPadre(Piattaforma::PercorsoEseguibileCorrente());
  return ZU740::EseguiProgramma(argc, argv, cartella);
}
