/*
 * Converts one gas correction between line parameters, step table and map, rounding intermediate
 * results to single precision on the way. The table is the meeting point: parameters are expanded
 * into it and the map is computed from it, while the way back fills it from the map and then reads
 * the parameters out. Nothing is kept between calls; the callers own every record. The last two
 * functions turn engine speed and pressure into a load map cell.
 */
#include "main/link/ModRetta.h"

#include <algorithm>
#include <cmath>

#include "common/ElementiBlocchi/TempoReale.h"
#include "common/Numeri.h"

using namespace ElementiBlocchi;

namespace {

// The step of the line table: 0.128 ms held in single precision, as the ECU's tools
// have always used it.
const double PASSO_MS = static_cast<double>(0.128f);

double Arrotonda(double v) { return Numeri::ArrotondaPari(v); }

bool InTabella(int32_t indice) { return indice >= 0 && indice < VOCI_TABELLA_RETTA; }

}  // namespace

namespace ModRetta {

TipoMappa TipoMappaEcu(const ByteConfigurazione& byteConfig) {
  if (byteConfig[15] & 0x04) return TipoMappa::Retta;
  if (byteConfig[15] & 0x08) return TipoMappa::Piccola;
  return TipoMappa::Matrice;
}

int32_t SchedaEditor(TipoMappa tipo) {
  switch (tipo) {
    case TipoMappa::Retta: return 2;
    case TipoMappa::Piccola: return 19;
    case TipoMappa::Matrice: break;
  }
  return 12;
}

bool LeggiRettaDaTabella(const TabellaCorrezioni& tabella, ParametriRetta& retta, const ModelloEcu& modello) {
  retta.AlfaRetta = static_cast<int32_t>(Arrotonda(tabella[VOCE_ALFA]));
  retta.OffsetRetta = modello.Valore(BLOCCO_SERVIZIO, ELEMENTO_OFFSET);
  // Positions are all copied before any value is looked up, so a bad one cuts short only the
  // values; slope, offset and positions are already replaced by then.
  for (int32_t k = 0; k < NUMERO_PIVOT; ++k)
    retta.PosizioniPivot[k] = static_cast<int32_t>(Arrotonda(tabella[VOCE_PIVOT + k]));
  for (int32_t k = 0; k < NUMERO_PIVOT; ++k) {
    const int32_t p = retta.PosizioniPivot[k];
    if (!InTabella(p)) return false;
    retta.ValoriPivot[k] = static_cast<int32_t>(Arrotonda(tabella[p]));
  }
  return true;
}

ParametriRetta RettaPredefinita() {
  ParametriRetta r;
  r.PosizioniPivot = {0, 19, 38, 57, 76, 95, 114, 133, 156, 165};
  r.ValoriPivot.fill(128);
  r.AlfaRetta = 128;
  r.OffsetRetta = 0;
  return r;
}

bool CalcolaTabellaDaRetta(TabellaCorrezioni& tabella, ParametriRetta& retta, ListaScrittura& lista15) {
  auto& P = retta.PosizioniPivot;
  auto& V = retta.ValoriPivot;
  const double k = PASSO_MS;
  V[0] = V[1];
  for (int32_t i = 1; i < NUMERO_PIVOT; ++i) {
    const int32_t pL = P[i - 1], pR = P[i];
    const double vL = V[i - 1], vR = V[i];
    // Both terms of the slope take the right-hand position.
    const double differenza = Numeri::Singolo(pR * k * vR / 128.0 - pR * k * vL / 128.0);
    // Must precede the division by pR - pL. Segments further left are already written at this
    // point.
    if (pR == pL || !InTabella(pL) || !InTabella(pR)) return false;
    const double g = Numeri::Singolo(differenza / (pR - pL));
    tabella[pL] = static_cast<float>(vL);
    // Corrected time grows linearly from the left pivot and is turned back into a factor at each
    // step. With pivots 19 (128) and 38 (256), g is 4.864 / 19 = 0.256; step 20 gives y = 2.56 +
    // 0.256 = 2.816, factor 140.8, stored as 141. j is at least 1, so the divisor is never zero.
    for (int32_t j = pL + 1; j <= pR - 1; ++j) {
      const int32_t n = j - pL;
      const double y = Numeri::Singolo(j * k * vL / 128.0 + g * n);
      tabella[j] = static_cast<float>(Arrotonda(y * 128.0 / (j * k)));
    }
  }
  // The loop stores only the left pivot of each segment, so the last one is written here.
  tabella[P[8]] = static_cast<float>(V[8]);
  retta.AlfaRetta = std::clamp(retta.AlfaRetta, 5, 250);
  tabella[VOCE_ALFA] = static_cast<float>(retta.AlfaRetta);
  for (int32_t i = 0; i < NUMERO_PIVOT; ++i) tabella[VOCE_PIVOT + i] = static_cast<float>(P[i]);
  retta.OffsetRetta = std::clamp(retta.OffsetRetta, 0, OFFSET_MASSIMO);
  lista15.assign(1, RecScrittura{retta.OffsetRetta, ELEMENTO_OFFSET, 0});
  return true;
}

void CalcolaMappaDaRetta(const std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj, MatriceMappa& mappa,
                         const TabellaCorrezioni& tabella, int32_t offset) {
  for (int32_t c = 0; c < COLONNE_MAPPA; ++c) {
    const int32_t b = asseTempoInj[c];
    double t = Numeri::Singolo(b * 128.0);
    if (t == 0.0) t = c + 1 < COLONNE_MAPPA ? Numeri::Singolo(asseTempoInj[c + 1] * 128.0) : 128.0;
    if (t == 0.0) t = 128.0;  // two breakpoints of 0: one step
    const double fattore = tabella[std::min(b, ULTIMO_PASSO_RETTA)];
    // Breakpoint 20, factor 141, offset 256: 2560 * 141 / 128 + 256 = 3076 us, and 3076 * 128 /
    // 2560 = 153.8 gives cell value 154.
    double x = Numeri::Singolo(t * fattore / 128.0 + offset);
    x = Numeri::Singolo(x * 128.0 / t);
    const double f = std::clamp(Arrotonda(x), 1.0, 255.0);
    for (int32_t r = 0; r < RIGHE_MAPPA; ++r) mappa[c][r] = static_cast<uint8_t>(f);
  }
}

bool CalcolaRettaDaMappa(const std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj, const MatriceMappa& mappa,
                         TabellaCorrezioni& tabella) {
  // All breakpoints are checked before the first write, which is what leaves the table untouched
  // on failure.
  for (uint8_t b : asseTempoInj)
    if (!InTabella(b)) return false;
  for (int32_t c = 0; c < COLONNE_MAPPA; ++c) {
    // Any row would do: the rows of a line map are equal.
    const uint8_t f = std::max<uint8_t>(mappa[c][c], 1);
    int32_t j = asseTempoInj[c];
    tabella[j] = f;
    while (j + 1 < 164) tabella[++j] = f;
  }
  return true;
}

// The two formulas meet without a jump: 2815 gives 10 - 2 = 8 and 2816 gives 5 + 3 = 8. Below 768
// rpm the column is 0, from 6144 it is 15.
int32_t CalcolaColonnaRpm(const ModelloEcu& modello) {
  const int32_t v = modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::PERIOD_GM);
  const int32_t colonna = v >= 2816 ? v / 512 + 3 : v / 256 - 2;
  return std::clamp(colonna, 0, 15);
}

int32_t CalcolaRigaMap(const ModelloEcu& modello, int32_t passoRigaMap) {
  if (passoRigaMap <= 0) return 0;
  return std::clamp(modello.Valore(BLOCCO_TEMPO_REALE, TempoReale::PRESS_MAP) / passoRigaMap - 1, 0, 14);
}

}  // namespace ModRetta
