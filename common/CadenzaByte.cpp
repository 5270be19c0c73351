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
  // The lateness is followed as its 40th percentile: a step up when the wake-up came
  // after the byte's time, a smaller step down when it came before; so most bytes
  // wait on the clock for a few microseconds, the others go out a few late.
  const int64_t ritardo = ora - risveglio;
  if (ritardo > AnticipoNs)
    AnticipoNs += PASSO_ANTICIPO_NS * 2 / 5;
  else
    AnticipoNs -= PASSO_ANTICIPO_NS * 3 / 5;
  AnticipoNs = std::clamp<int64_t>(AnticipoNs, 0, std::min<int64_t>(MASSIMO_ANTICIPO_NS, intervalloNs / 2));
  while (ora < istanteNs) ora = Piattaforma::NanosecondiMonotoni();
  return false;
}
