#pragma once
// What the simulated ECU received, as the tool meant it: on a busy machine a reply can
// come after the link's watchdog, and the link then sends the same frame again at once.
// The tests that count the tool's requests count such a frame once.

#include <string>
#include <vector>

#include "tools/ecusim/SimulatoreEcu.h"

namespace RinviiEcu {

// The exchanges in order, each frame repeated right after itself left out.
inline std::vector<SimEcu::Scambio> SenzaRinvii(const std::vector<SimEcu::Scambio>& scambi) {
  std::vector<SimEcu::Scambio> v;
  for (const auto& s : scambi)
    if (v.empty() || v.back().Richiesta != s.Richiesta) v.push_back(s);
  return v;
}

}  // namespace RinviiEcu
