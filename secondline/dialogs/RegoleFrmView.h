#pragma once
// RegoleFrmView: the viewer window's rules that need neither a widget nor the sample
// store: the time base and its two buttons, the texts of the scale labels and of the
// cursor time, the dotted grid, the progress band over the plot, the level of a value,
// the limits of the vertical scale buttons, the height of the channel rows and the
// cylinder and coil lists. Lengths are twips of the plot (origin top-left, y down).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace RegoleFrmView {

// ---- plot geometry
inline constexpr double LARGHEZZA_PLOT = 9120;
inline constexpr double ALTEZZA_PLOT = 7170;
inline constexpr double DIVISIONE_X = 1500;  // one time division
inline constexpr double DIVISIONE_Y = 585;   // one vertical division
inline constexpr double ALTEZZA_ZERO = 240;  // the zero marker ">"

// ---- time base: 1, 2, 5, 7.5, 10 or 20 seconds per division
inline constexpr double SECONDI_MIN = 1;
inline constexpr double SECONDI_MAX = 20;

// What one press of a time-base button leaves.
struct PassoSecDiv {
  double Secondi = 5;
  bool Cambiato = false;  // false: the press only set the buttons' enabling
  bool AbilitatoPiu = true;
  bool AbilitatoMeno = true;
  // The button the focus moves to: +1 CmdSecDivP, -1 CmdSecDivM, 0 it stays.
  int Fuoco = 0;
};
// CmdSecDivP (piu) or CmdSecDivM from s seconds per division with the buttons as
// they are enabled now. A press at the limit (20 for P, 1 for M) changes nothing
// but disables the pressed button and enables the other.
PassoSecDiv PremiSecDiv(double s, bool piu, bool abilitatoPiu, bool abilitatoMeno);
// Milliseconds per twip, and twips per millisecond.
inline double MsPerTwip(double s) { return s * 6 / 9; }
inline double TwipPerMs(double s) { return 9 / (6 * s); }

// ---- scale labels and the cursor time (sep: the user's decimal separator)
// "1.00 s", "7.50 s", "20.00 s".
std::string TestoSecDiv(double s, const std::string& sep);
// The gain: at least 1 as a whole number ("64", "2048"), below it three decimals
// ("0.500", "0.125").
std::string TestoZoom(double zoom, const std::string& sep);
// The offset as a whole number.
std::string TestoOffset(double offset);
// The cursor time T (ms from the file's start) as " m: ss. mmm min ". Fractions of a
// millisecond are dropped.
std::string TestoTempoCursore(double t);

// ---- grid: dots every 187.5 twips across and 73.125 down, kept on the division lines
// (every eighth column and row), each dot's top 15 twips below its row; 30 by 30.
struct Punto {
  double X = 0, Y = 0;
};
std::vector<Punto> PuntiGriglia(double larghezza = LARGHEZZA_PLOT, double altezza = ALTEZZA_PLOT);
inline constexpr double LATO_PUNTO = 30;

// ---- the level of a value: offset + 120 - v x zoom, a whole twip (halves to even)
double Livello(double offset, double zoom, double valore);

// ---- the progress band inside the plot (the label 4155 wide at (2265, 3090), the
// band at (2340, 3135), 300 high)
struct BarraCaricamento {
  bool Visibile = false;
  std::string Testo;         // the label's caption
  double Larghezza = 4050;   // the band's width as placed on the form
  double ProssimoPasso = 0;  // µs: no step before this clock time
  static constexpr double LARGHEZZA_ETICHETTA = 4155;
  static constexpr double PASSO = 120;
  static constexpr double INTERVALLO_US = 250'000;
  // mostra: shows or advances the band with the text (a new text applies only when
  // the label was hidden), at most once every quarter second of `oraUs`; else hides
  // it with width 0. True when something changed.
  bool Mostra(bool mostra, const std::string& testo, double oraUs);
};

// ---- vertical scale of the selected channel
inline constexpr double PASSO_OFFSET = 73.125;  // an eighth of a vertical division
inline constexpr double OFFSET_MIN = -105;
inline constexpr double OFFSET_MAX = ALTEZZA_PLOT - ALTEZZA_ZERO - 15;
inline constexpr double ZOOM_MIN = 0.125;
inline constexpr double ZOOM_MAX = 2048;
double OffsetSu(double offset);   // CmdUp
double OffsetGiu(double offset);  // CmdDw
double ZoomPiu(double zoom);      // CmdZoomIn
double ZoomMeno(double zoom);     // CmdZoomOut

// ---- channel rows: the label height for n visible rows (n >= 1), a multiple of 15
// filling 585..6870 with 90 between rows.
inline constexpr double PRIMA_RIGA = 585;
inline constexpr double FINE_RIGHE = 6870;
inline constexpr double SPAZIO_RIGHE = 90;
double AltezzaEtichetta(int visibili);

// ---- cylinder and coil lists: "1".."6", "8"
inline constexpr std::array<int, 7> VOCI_CILINDRI{1, 2, 3, 4, 5, 6, 8};
// The first entry at least n; -1 when none (a count above 8).
int VocePerNumero(int n);

}  // namespace RegoleFrmView
