#include "common/CadenzaByte.h"

#include <algorithm>

#include "common/platform/Orologio.h"

namespace {

constexpr int64_t PASSO_ANTICIPO_NS = 2000;
constexpr int64_t MASSIMO_ANTICIPO_NS = 100000;

}  // namespace

bool CadenzaByte::AttendiFinoA(int64_t istanteNs, int64_t intervalloNs, int64_t& ora,
                               const std::function<bool(int64_t)>& dorme) {
  const int64_t risveglio = istanteNs - AnticipoNs;
  bool arrivati = false;
  if (dorme) {
    arrivati = dorme(risveglio);
  } else {
    Piattaforma::DormiFinoA(risveglio);
  }
  if (arrivati) {
    // Bytes came: the byte is still not sent before its time, then the queue decides.
    Piattaforma::DormiFinoA(istanteNs);
    ora = std::max(istanteNs, Piattaforma::NanosecondiMonotoni());
    return true;
  }
  ora = Piattaforma::NanosecondiMonotoni();
  // The lateness is followed as its 90th percentile: a step up when the wake-up came
  // after the byte's time, a step a ninth of it down when it came before; so nine bytes
  // in ten wait on the clock for a few microseconds and the gaps stay within a few per
  // cent of their time on a loaded machine, the tenth goes out a little late.
  const int64_t ritardo = ora - risveglio;
  if (ritardo > AnticipoNs)
    AnticipoNs += PASSO_ANTICIPO_NS * 9 / 10;
  else
    AnticipoNs -= PASSO_ANTICIPO_NS * 1 / 10;
  AnticipoNs = std::clamp<int64_t>(AnticipoNs, 0, std::min<int64_t>(MASSIMO_ANTICIPO_NS, intervalloNs / 2));
  while (ora < istanteNs) ora = Piattaforma::NanosecondiMonotoni();
  return false;
}
