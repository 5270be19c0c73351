/*
 * Works out three things for the lambda page from plain values: the combo lists in the table
 * file's lines, the grid cell matching the running point, and the grids' sizes and positions.
 */
#include "main/pages/compensation/LogicaPaginaLambda.h"

#include "common/Numeri.h"

namespace LogicaPaginaLambda {

ElenchiTabelle LeggiElenchi(const std::vector<std::string>& righe, const std::string& voceNo) {
  ElenchiTabelle e;
  for (size_t i = 0; i < righe.size(); ++i) {
    const bool ritardo = righe[i] == "[Ritardo attivazione Emulaz s]";
    const bool filtro = righe[i] == "[Filtro lambda]";
    if (!ritardo && !filtro) continue;
    if (i + 1 >= righe.size()) {
      e.Errore = true;
      continue;
    }
    if (ritardo) e.Ritardi = righe[i + 1];
    // The added first item takes position 0, so the file's filters start at 1.
    if (filtro) e.Filtri = voceNo + "|" + righe[i + 1];
  }
  return e;
}

Cella CellaCursore(const std::array<std::optional<double>, 12>& giri, const std::array<std::optional<double>, 4>& map,
                   double rpm, double pressione) {
  // Looks for the first axis point above the value and steps back one, so axes must ascend: with
  // 1000, 2000, 3000, both 2000 and 2500 rpm give column 1. The starting 12 and 4 select the last
  // cell when no point is higher; empty points are skipped.
  int32_t c = 12, r = 4;
  for (int32_t i = 0; i < 12; ++i)
    if (giri[static_cast<size_t>(i)] && *giri[static_cast<size_t>(i)] > rpm) {
      c = i;
      break;
    }
  for (int32_t i = 0; i < 4; ++i)
    if (map[static_cast<size_t>(i)] && *map[static_cast<size_t>(i)] > pressione) {
      r = i;
      break;
    }
  if (c == 0) c = 1;
  if (r == 0) r = 1;
  return {r - 1, c - 1};
}

Geometria DimensionaGriglie(int32_t W, int32_t H, int32_t L, int32_t T, int32_t colonne) {
  Geometria g;
  const auto div = [](int64_t a, int64_t b) { return static_cast<int32_t>(Numeri::DivisioneIntera(a, b)); };
  // Widths are cut to multiples of 15: W 10000 gives 1100, then 1095.
  g.ColonnaAsse = div(div(Numeri::InteroPari32(W * 11.0), 100), 15) * 15;
  g.BarWidth = g.ColonnaAsse + 30;
  g.ColonnaDati = div(div(div(Numeri::InteroPari32(W * 88.0), 100), colonne > 0 ? colonne : 1), 15) * 15;
  g.RpmWidth = g.ColonnaDati * colonne + 30;
  g.EmulWidth = g.RpmWidth;
  g.BarLeft = L + 30;
  g.EmulLeft = g.BarLeft + g.BarWidth;
  g.RpmLeft = g.EmulLeft;
  // The height is split in sixths: one for the rpm row, four for the grid, and two thirds of the
  // last as the gap on top.
  const double h = H / 6.0;
  g.Riga = Numeri::InteroPari32(h);
  g.RpmHeight = g.Riga + 30;
  g.EmulHeight = g.Riga * 4 + 30;
  g.BarHeight = g.EmulHeight;
  g.RpmTop = Numeri::InteroPari32(T + (h / 3.0) * 2.0);
  g.EmulTop = g.RpmTop + g.RpmHeight;
  g.BarTop = g.EmulTop;
  g.TitoloWidth = g.BarWidth;
  g.TitoloHeight = g.RpmHeight;
  g.TitoloTop = g.RpmTop;
  g.TitoloLeft = g.BarLeft;
  return g;
}

}  // namespace LogicaPaginaLambda
