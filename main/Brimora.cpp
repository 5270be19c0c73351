// The main calibration tool, brand A.
#include "main/Marchi.h"
#include "main/ProgrammaPrincipale.h"

int main(int argc, char** argv) { return ModMain::EseguiProgramma(argc, argv, Marchi::Brimora()); }
