#include "secondline/link/OrologioSecondaLinea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/Orologio.h"

double OrologioSistema::Microsecondi() { return ModGlobFunct::LeggiTempoMicrosecondi(); }

void OrologioSistema::Attendi(double us) { ModGlobFunct::AttendiMicrosecondi(us); }

void OrologioSistema::ElaboraMessaggi(double massimoUs) {
  const auto us = static_cast<int64_t>(std::ceil(std::max(0.0, massimoUs)));
  if (PompaMessaggi* p = Pompa::Attuale()) {
    p->ElaboraMessaggi(us);
  } else if (us > 0) {
    Piattaforma::Dormi(us);
  }
}
