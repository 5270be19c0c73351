#include "secondline/link/OrologioSecondaLinea.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/CadenzaByte.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/Orologio.h"

namespace {

constexpr double PERIODO_TICK_US = 1000;
// Repaints inside a wait for the line, at most this often.
constexpr double PERIODO_RIDISEGNO_US = 20000;

}  // namespace

void OrologioSecondaLinea::AttendiLineaFinoA(double istante) {
  ++attesaLinea_;
  try {
    AttendiSoloLinea(istante);
  } catch (...) {
    --attesaLinea_;
    throw;
  }
  --attesaLinea_;
}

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

void OrologioSistema::AttendiSoloLinea(double istante) {
  if (!TickLinea) {
    Attendi(istante - Microsecondi());
    return;
  }
  // A wait shorter than a tick (a request byte's gap) is waited whole on the clock: a
  // tick due meanwhile runs at the next wait, at most that gap late, and never holds a
  // byte back.
  if (istante - Microsecondi() < PERIODO_TICK_US) {
    const double ora = Microsecondi();
    if (ora >= istante) return;
    int64_t fineNs = 0;
    cadenza_.AttendiFinoA(static_cast<int64_t>(std::ceil(istante * 1000.0)),
                          static_cast<int64_t>((istante - ora) * 1000.0), fineNs);
    return;
  }
  for (;;) {
    double ora = Microsecondi();
    if (ora >= prossimoTick_) {
      // A late tick is not made up for: the next one comes a period after this one.
      prossimoTick_ = ora + PERIODO_TICK_US;
      TickLinea();
      ora = Microsecondi();
      if (ora >= prossimoRidisegno_) {
        prossimoRidisegno_ = ora + PERIODO_RIDISEGNO_US;
        if (PompaMessaggi* p = Pompa::Attuale()) p->Ridisegna();
        ora = Microsecondi();
      }
    }
    if (ora >= istante) return;
    // To the instant on the clock, within a few microseconds and never before it (a
    // request byte's gap is waited here).
    const double fino = std::min(istante, prossimoTick_);
    int64_t fineNs = 0;
    cadenza_.AttendiFinoA(static_cast<int64_t>(std::ceil(fino * 1000.0)), static_cast<int64_t>((fino - ora) * 1000.0),
                          fineNs);
  }
}
