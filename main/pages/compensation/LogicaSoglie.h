#pragma once
// The lambda page's threshold map without widgets: the axis breakpoints stepped by the
// keys, the 48 thresholds stepped by the keys or set by the value dialog, and the
// write lists of the three grids. A cell is held as the number it shows: rpm or MAP for
// the axes, volts (voltage mode) or the count minus 127 (offset mode) for a threshold.

#include <array>
#include <cstdint>

#include "main/link/ComandiPendenti.h"
#include "main/pages/shared/ValoreCella.h"

namespace LogicaSoglie {

using GrigliaSoglie = std::array<std::array<double, 12>, 4>;  // [row][column]

enum class Asse { Map, Giri };

// One step of a breakpoint: +/- 10 (MAP) or 100 (rpm), with Shift alone 100 or 1000;
// held at the next cell (or 5000 / 6000 for the last), then at the previous one (or 0
// for the first), so the lower bound wins when the neighbours are out of order.
int32_t PassoAsse(Asse asse, int32_t valore, bool su, bool soloShift, int32_t superiore, int32_t inferiore);
// The bounds of cell i of an axis of n cells, from its neighbours.
void LimitiAsse(Asse asse, const int32_t* valori, int32_t n, int32_t i, int32_t& superiore, int32_t& inferiore);

// The limits of a threshold in voltage mode by the probe type's position, in mV.
void LimitiVolt(int32_t posizioneSonda, int32_t& minimoMv, int32_t& massimoMv);

// One key step of a threshold cell.
double PassoSoglia(double cella, bool offset, bool su, bool soloShift, int32_t posizioneSonda);
// The value dialog's result on a threshold cell.
double ApplicaValore(double cella, double valore, OperazioneValore operazione, bool offset, int32_t posizioneSonda);

// The steps a key press makes that was let go: one at the press and one more for
// each whole step period (ms) it was held, from the press's and the release's own
// times; one when either time is unknown (0) or the release is not after the press.
int32_t PassiPressione(uint64_t pressioneMs, uint64_t rilascioMs, int32_t periodoMs);

// The count a threshold cell writes.
int32_t ConteggioCella(double cella, bool offset);

// The write lists (every entry mask 0): 48 thresholds, 12 rpm or 4 MAP breakpoints.
ListaScrittura ListaSoglie(const GrigliaSoglie& celle, bool offset);
ListaScrittura ListaGiri(const std::array<int32_t, 12>& giri);
ListaScrittura ListaMap(const std::array<int32_t, 4>& map);

}  // namespace LogicaSoglie
