/*
 * Smooths the petrol time, writes it to the box of the current fuel and holds a sample once per
 * period. All state lives in the structure passed in, and Carica leaves the filtered time and the
 * texts alone.
 */
#include "secondline/dialogs/LogicaFrmSampleTara.h"

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"

namespace LogicaFrmSampleTara {
namespace {

std::string Testo(double v, std::string_view separatore) { return ModGlobFunct::FormattaNumero(v, 2, 1, separatore); }

}  // namespace

void Carica(StatoSampleTara& s, const LiveSampleTara& live) {
  s.Campione = 0;
  s.TempoCampione = live.Tempo;
  s.UltimoCarburante = live.TempoGas0 > 0 ? 1 : 0;
  s.RitardoCampione = 500;
}

void Aggiorna(StatoSampleTara& s, const LiveSampleTara& live, int filtro, std::string_view separatore) {
  const double k = filtro / 10.0;
  // The slider is the weight of the new value: at 2, a filtered 4.0 and a live 5.0 give 4.2. At 0
  // the filtered time stands still, at 10 it follows the live one.
  s.TempoFiltrato = k * live.TempoBenzinaMedio0 + (1 - k) * s.TempoFiltrato;
  const bool gas = live.TempoGas0 > 0;
  s.Testi[gas ? 2 : 1] = Testo(s.TempoFiltrato, separatore);
  // On the refresh that sees a fuel change, the held sample's text replaces the filtered time just
  // written to the new fuel's box.
  if (gas && s.UltimoCarburante == 0) {
    s.Testi[2] = s.Testi[0];
    s.UltimoCarburante = 1;
  } else if (!gas && s.UltimoCarburante == 1) {
    s.Testi[1] = s.Testi[0];
    s.UltimoCarburante = 0;
  }
  // The difference is taken from the shown texts, and box 3 keeps its old text until both are
  // above 0.
  const auto tGas = Numeri::LeggiNumero(s.Testi[2], separatore);
  const auto tBenzina = Numeri::LeggiNumero(s.Testi[1], separatore);
  if (tGas && tBenzina && *tGas > 0 && *tBenzina > 0) s.Testi[3] = Testo(*tGas - *tBenzina, separatore);
  if (s.TempoCampione + s.RitardoCampione < live.Tempo) {
    s.Campione = s.TempoFiltrato;
    s.Testi[0] = Testo(s.Campione, separatore);
    s.TempoCampione = live.Tempo;
  }
}

void Reimposta(StatoSampleTara& s, const LiveSampleTara& live) {
  s.Campione = 0;
  s.TempoCampione = live.Tempo;
  s.UltimoCarburante = 0;
}

std::string ConfermaRitardo(StatoSampleTara& s, std::string_view testo, std::string_view separatore) {
  const auto n = Numeri::LeggiNumero(testo, separatore);
  if (n && *n >= 0 && *n <= RITARDO_MASSIMO) s.RitardoCampione = Numeri::ArrotondaPari(*n);
  return TestoRitardo(s);
}

std::string TestoRitardo(const StatoSampleTara& s) { return std::to_string(static_cast<long long>(s.RitardoCampione)); }

}  // namespace LogicaFrmSampleTara
