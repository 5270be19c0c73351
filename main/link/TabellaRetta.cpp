/*
 * Packs the correction table into the bytes of a gas map and rebuilds it from them, going through
 * the flat map memory of ModBlck both ways, so the two functions must keep the same byte layout.
 */
#include "main/link/TabellaRetta.h"

#include <cmath>
#include <string>

#include "common/Numeri.h"
#include "main/link/ModBlck.h"

namespace {

// A table entry as the whole number the packing stores; nothing when it is none.
bool InteroVoce(float voce, int64_t& intero) {
  if (!std::isfinite(voce)) return false;
  const double a = Numeri::ArrotondaPari(voce);
  if (a < -2147483648.0 || a > 2147483647.0) return false;
  intero = static_cast<int64_t>(a);
  return true;
}

}  // namespace

namespace ModRetta {

void CompattaTabellaInMatrice(MatriceMappa& mappa, const TabellaCorrezioni& tabella) {
  std::string memoria = ModBlck::MappaInMemoria(mappa);
  for (int32_t b = 0; b < BYTE_MAPPA; ++b) {
    const int32_t e = b / 2;
    if (e >= VOCI_TABELLA_RETTA) {
      memoria[static_cast<size_t>(b)] = 0;
      continue;
    }
    int64_t a = 0;
    if (!InteroVoce(tabella[static_cast<size_t>(e)], a)) continue;  // keeps the bytes it had
    // An entry 160 of -2 is 0xFFFE in 16 bits: byte 320 gets 0xFE and byte 321 gets 0xFF.
    if (b % 2 == 0)
      memoria[static_cast<size_t>(b)] = static_cast<char>(a & 0xFF);
    else
      memoria[static_cast<size_t>(b)] = e <= ULTIMO_PASSO_RETTA ? 0 : static_cast<char>((a & 0xFF00) >> 8);
  }
  ModBlck::MemoriaInMappa(memoria, mappa);
}

void EstraiTabellaDaMatrice(const MatriceMappa& mappa, TabellaCorrezioni& tabella) {
  const std::string m = ModBlck::MappaInMemoria(mappa);
  for (int32_t e = 0; e < VOCI_TABELLA_RETTA; ++e) {
    int32_t v = static_cast<uint8_t>(m[static_cast<size_t>(2 * e)]);
    if (e > ULTIMO_PASSO_RETTA) {
      v += 256 * static_cast<uint8_t>(m[static_cast<size_t>(2 * e + 1)]);
      // Bytes 0xFE and 0xFF give 254 + 65280 = 65534, which becomes -2 here; the steps skip this
      // and come back as 0 to 255.
      if (v > 32767) v -= 65536;
    }
    tabella[static_cast<size_t>(e)] = static_cast<float>(v);
  }
}

}  // namespace ModRetta
