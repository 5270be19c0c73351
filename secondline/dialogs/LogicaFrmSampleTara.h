#pragma once
// The petrol and gas time comparison window's rules without a window: the filtered
// petrol time, the box of the fuel the engine runs on, the held sample taken every
// sampling period, the difference, the reset and the period entry. The window
// (FrmSampleTara) shows the texts; the state that outlives the window (the filtered
// time, the last fuel seen) is kept by the program, so a reopened window goes on.

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct StatoSampleTara {
  double TempoFiltrato = 0;      // ms; kept while the window is closed
  int UltimoCarburante = 0;      // 0 petrol seen last, 1 gas
  double RitardoCampione = 500;  // ms, 0..5000
  double Campione = 0;           // the held sample (the Tag of TxtTimePet(0))
  double TempoCampione = 0;      // the live reply's time the sample was taken at (ms)
  // The four boxes: 0 the held sample, 1 on petrol, 2 on gas, 3 gas minus petrol.
  std::array<std::string, 4> Testi{"00,00", "00,00", "00,00", "00,00"};
};

// The live values a refresh reads.
struct LiveSampleTara {
  double TempoGas0 = 0;           // injector 1's gas time (> 0: the engine runs on gas)
  double TempoBenzinaMedio0 = 0;  // the live page's smoothed petrol time of injector 1
  double Tempo = 0;               // the clock time of the last live reply (ms)
};

namespace LogicaFrmSampleTara {

inline constexpr double RITARDO_MASSIMO = 5000;

// The window loads: the sample starts now, the fuel from the live data, period 500.
void Carica(StatoSampleTara& s, const LiveSampleTara& live);
// One refresh (every fourth tick of the 14 ms timer while the comparison is on);
// filtro is the slider's position 0..10.
void Aggiorna(StatoSampleTara& s, const LiveSampleTara& live, int filtro, std::string_view separatore);
// RESET: the held sample and the boxes' values start again (the texts stay).
void Reimposta(StatoSampleTara& s, const LiveSampleTara& live);
// Enter in the period box: a number 0..5000 is taken (halves to even); anything else
// keeps the period. The text the box then shows.
std::string ConfermaRitardo(StatoSampleTara& s, std::string_view testo, std::string_view separatore);
// The period as its box shows it.
std::string TestoRitardo(const StatoSampleTara& s);

}  // namespace LogicaFrmSampleTara
