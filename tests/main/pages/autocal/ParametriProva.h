#pragma once
// A calibration parameter file that holds every key a run needs, each at 0 where its
// range takes 0, else at the least it takes (one sample, one cycle, 1 ms), so that a
// test states only the values it is about in lines of its own after it (the last
// line of a key wins).

#include <algorithm>
#include <cmath>
#include <string>

#include "main/pages/autocal/ModTaratura.h"

namespace ParametriProva {

inline std::string Completi() {
  std::string testo;
  for (const ModTaratura::ParametroTaratura& k : ModTaratura::Chiavi()) {
    if (k.PuoMancare) continue;
    const double v = (k.ZeroAmmesso || (k.Minimo <= 0 && k.Massimo >= 0)) ? 0 : k.Minimo;
    const std::string n = std::to_string(static_cast<long long>(std::llround(v)));
    testo += std::string(k.Chiave) + "=" + n + "=" + n + "\r\n";
  }
  return testo;
}

}  // namespace ParametriProva
