#pragma once
// The configuration files of the second-line tool (FileConfigurazioneZU740.h holds
// their text) as the data model meets them: the fitting of a fuel default to the
// engine the ECU was built for.

#include <string>

#include "secondline/link/ContestoSecondaLinea.h"

namespace ModZU315 {

// For the two fuel defaults only (CartellaRadice + "\LNG\Default.Xar" or
// "\LNG\DefaultCng.Xar", exactly): Blocco3 gets the cylinder count of the
// commissioning data (ModZU315::CilindriDaCollaudo) as its coils and cylinders; when
// the cylinders change, the first that many injectors are set to 1 and the others to
// 0, and CostanteGiri follows. The switch-over speed stays what the file says in rpm.
void AdattaCilindriDefault(ContestoSecondaLinea& c, const std::string& percorso);

}  // namespace ModZU315
