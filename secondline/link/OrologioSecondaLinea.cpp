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

void OrologioSecondaLinea::AttendiTickLinea() {
  ++attesaLinea_;
  try {
    AttendiSoloTickLinea();
  } catch (...) {
    --attesaLinea_;
    throw;
  }
  --attesaLinea_;
}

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

void OrologioSistema::AttendiSoloTickLinea() {
  if (!TickLinea) {
    Attendi(PERIODO_TICK_US);
    return;
  }
  // Asleep to the next tick, which runs before the wait ends: never a wait with no tick.
  RiprogrammaTick();
  for (;;) {
    const double ora = Microsecondi();
    if (ora >= prossimoTick_) {
      EseguiTickLinea(ora);
      return;
    }
    Piattaforma::DormiFinoA(static_cast<int64_t>(std::ceil(prossimoTick_ * 1000.0)));
  }
}

void OrologioSistema::RiprogrammaTick() {
  if (!ProssimoTickLineaMs || ultimoTick_ <= 0) return;
  prossimoTick_ = std::min(prossimoTick_, ultimoTick_ + PERIODO_TICK_US * std::max(1, ProssimoTickLineaMs()));
}

void OrologioSistema::EseguiTickLinea(double ora) {
  // A late tick is not made up for: the next one comes a period after this one, or as
  // many as the link has nothing to do in.
  ultimoTick_ = ora;
  TickLinea();
  const int periodi = ProssimoTickLineaMs ? std::max(1, ProssimoTickLineaMs()) : 1;
  prossimoTick_ = ora + PERIODO_TICK_US * periodi;
  ora = Microsecondi();
  if (ora >= prossimoRidisegno_) {
    prossimoRidisegno_ = ora + PERIODO_RIDISEGNO_US;
    if (PompaMessaggi* p = Pompa::Attuale()) p->Ridisegna();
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
  RiprogrammaTick();
  for (;;) {
    double ora = Microsecondi();
    if (ora >= prossimoTick_) {
      EseguiTickLinea(ora);
      ora = Microsecondi();
    }
    if (ora >= istante) return;
    // Asleep to the next tick or the end: a tick needs no precision of the clock (its
    // lateness is the timer's), so the clock is not watched for it.
    const double fino = std::min(istante, prossimoTick_);
    Piattaforma::DormiFinoA(static_cast<int64_t>(std::ceil(fino * 1000.0)));
  }
}
