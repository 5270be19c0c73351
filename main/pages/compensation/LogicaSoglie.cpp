/*
 * Steps and sets the cells of the threshold grid and of its rpm and MAP axes, and turns the grids
 * into write lists. Voltage thresholds pass through a count of 19.6 mV: PassoSoglia and
 * ApplicaValore round to a count before giving back a voltage, and ConteggioCella finds that count
 * again when the list is built. The functions hold no state, so the caller passes the cell with
 * its bounds or probe position and stores the result.
 */
#include "main/pages/compensation/LogicaSoglie.h"

#include <algorithm>

#include "common/ElementiBlocchi/Emulazione.h"
#include "common/Numeri.h"

using namespace ElementiBlocchi;

namespace LogicaSoglie {

namespace {

double Pari(double v) { return Numeri::ArrotondaPari(v); }
int32_t Intero(double v) { return Numeri::InteroPari32(v); }

// A count's voltage cut down to 10 mV, as the grid shows it.
double VoltDaConteggio(double n) {
  // Count 24 is 470.4 mV, rounded to 470, cut to 47 and shown as 0.47. Rounding and cut lose less
  // than half a count (9.8 mV), so ConteggioCella turns 0.47 back into 24.
  return static_cast<double>(Numeri::DivisioneIntera(static_cast<int64_t>(Pari(n * 19.6)), 10)) / 100.0;
}

}  // namespace

int32_t PassoAsse(Asse asse, int32_t valore, bool su, bool soloShift, int32_t superiore, int32_t inferiore) {
  const int32_t passo = asse == Asse::Map ? (soloShift ? 100 : 10) : (soloShift ? 1000 : 100);
  int32_t v = su ? valore + passo : valore - passo;
  if (v > superiore) v = superiore;
  if (v < inferiore) v = inferiore;
  return v;
}

void LimitiAsse(Asse asse, const int32_t* valori, int32_t n, int32_t i, int32_t& superiore, int32_t& inferiore) {
  superiore = i + 1 < n ? valori[i + 1] : (asse == Asse::Map ? 5000 : 6000);
  inferiore = i > 0 ? valori[i - 1] : 0;
}

void LimitiVolt(int32_t posizione, int32_t& minimo, int32_t& massimo) {
  if (posizione == 1) {
    minimo = 0;
    massimo = 1000;
  } else if (posizione == 4) {
    minimo = 800;
    massimo = 1600;
  } else {
    minimo = 0;
    massimo = 4990;
  }
}

int32_t PassiPressione(uint64_t pressioneMs, uint64_t rilascioMs, int32_t periodoMs) {
  if (pressioneMs == 0 || rilascioMs <= pressioneMs || periodoMs <= 0) return 1;
  const uint64_t tenuto = (rilascioMs - pressioneMs) / static_cast<uint64_t>(periodoMs);
  // Held 350 ms with a period of 100: 3 whole periods, 4 steps. The cap leaves room for the + 1
  // within int32_t.
  return static_cast<int32_t>(std::min<uint64_t>(tenuto, INT32_MAX - 1)) + 1;
}

double PassoSoglia(double cella, bool offset, bool su, bool soloShift, int32_t posizione) {
  if (offset) {
    const double d = soloShift ? 10 : 1;
    double v = su ? cella + d : cella - d;
    if (v > 127) v = 128;
    if (v < -127) v = -127;
    return v;
  }
  double m = Pari(cella * 1000.0);
  const double d = soloShift ? 98.0 : 19.6;
  // From 0.47 one step up: 470 + 19.6 rounds to 490, count 25, shown as 0.49.
  m = Pari(su ? m + d : m - d);
  double v = VoltDaConteggio(Pari(m / 19.6));
  int32_t minimo = 0, massimo = 0;
  LimitiVolt(posizione, minimo, massimo);
  if (v > massimo / 1000.0) v = massimo / 1000.0;
  if (v < minimo / 1000.0) v = minimo / 1000.0;
  return v;
}

double ApplicaValore(double cella, double valore, OperazioneValore operazione, bool offset, int32_t posizione) {
  // Thousandths serve both modes, as mV or as thousandths of an offset unit. Adding 10 percent to
  // 0.50 V gives 550, count 28, shown as 0.54.
  double m = Pari(cella * 1000.0);
  switch (operazione) {
    case OPERAZIONE_LINEARE: m = Pari(m + valore * 1000.0); break;
    case OPERAZIONE_ASSOLUTA: m = Pari(valore * 1000.0); break;
    case OPERAZIONE_PERCENTUALE: m = Pari((valore / 100.0 + 1.0) * m); break;
    default: return cella;
  }
  if (offset) return Pari(std::clamp(m, -127000.0, 127000.0) / 1000.0);
  int32_t minimo = 0, massimo = 0;
  LimitiVolt(posizione, minimo, massimo);
  m = std::clamp(m, static_cast<double>(minimo), static_cast<double>(massimo));
  return VoltDaConteggio(Pari(m / 19.6));
}

int32_t ConteggioCella(double cella, bool offset) {
  return offset ? Intero(cella + 127.0) : Intero(cella * 1000.0 / 19.6);
}

ListaScrittura ListaSoglie(const GrigliaSoglie& celle, bool offset) {
  ListaScrittura l;
  // Entries run column by column, although the grid is indexed by row first.
  for (int32_t c = 0; c < Emulazione::COLONNE; ++c)
    for (int32_t r = 0; r < Emulazione::RIGHE; ++r)
      l.push_back({ConteggioCella(celle[static_cast<size_t>(r)][static_cast<size_t>(c)], offset),
                   Emulazione::Soglia(c, r), 0});
  return l;
}

ListaScrittura ListaGiri(const std::array<int32_t, 12>& giri) {
  ListaScrittura l;
  for (int32_t i = 0; i < 12; ++i) l.push_back({giri[static_cast<size_t>(i)], Emulazione::GIRI + i, 0});
  return l;
}

ListaScrittura ListaMap(const std::array<int32_t, 4>& map) {
  ListaScrittura l;
  for (int32_t i = 0; i < 4; ++i) l.push_back({map[static_cast<size_t>(i)], Emulazione::PRESSIONI + i, 0});
  return l;
}

}  // namespace LogicaSoglie
