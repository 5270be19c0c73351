#pragma once
// The axis editor's logic, without widgets: the two-column grid of breakpoint texts
// (column 0 injection time in ms, column 1 rpm; row r holds axis index r - 1; row 0
// the headings; cell (24, 0) is a spare without text), the rounding and limits of one
// breakpoint, the twelve key breakpoints per axis with their lists, the derived
// breakpoints between them, the order check and the even spacing.
//
// Texts are bytes; numbers are read and written with the user's decimal separator.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/pages/map/RicalcoloMappa.h"

inline constexpr int RIGHE_GRIGLIA_ASSI = 25;  // heading + 24
inline constexpr int COLONNA_TEMPI = 0;
inline constexpr int COLONNA_GIRI = 1;
inline constexpr int NUMERO_COMBO_ASSI = 12;
// The last rpm breakpoint's byte that marks the marker mode (8,064 rpm, one step
// above what the grid allows).
inline constexpr uint8_t GIRI_MARCATORE = 126;

using GrigliaAssi = std::array<std::array<std::string, 2>, RIGHE_GRIGLIA_ASSI>;

namespace ModAssi {

// The axis index each key combo edits.
inline constexpr std::array<uint8_t, NUMERO_COMBO_ASSI> PuntatoriRpm{1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 23};
inline constexpr std::array<uint8_t, NUMERO_COMBO_ASSI> PuntatoriTinj{1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22};

// The key combos' lists: rpm 500, 750, ..., 7500; time 0.5, 1, ..., 22.5 ms.
std::vector<std::string> ElencoRpm();
std::vector<std::string> ElencoTinj(std::string_view separatore);

// A cell text as a number (a text that is none counts as 0).
double Valore(std::string_view testo, std::string_view separatore);
// A time in ms as the grid writes it (3 decimals at most) and an rpm value.
std::string TestoTempo(double ms, std::string_view separatore);
std::string TestoGiri(double rpm);
// The text of the value of column colonna.
std::string TestoColonna(double valore, int colonna, std::string_view separatore);

// One breakpoint rounded to its step and held to its limits: column 0 in ms (step
// 0.128, 0..22.784), any other column in rpm (step 64, 0..8000). An empty text
// becomes "0" in testo. 3000 -> 3008, 8100 -> 8000, 2.1 -> 2.048, 25 -> 22.784.
float ControllaValore(std::string& testo, int colonna, std::string_view separatore);
float ControllaNumero(double valore, int colonna);

// The list position a breakpoint byte selects: an exact match, or the entry at most
// one step above, else the entry below; -1 below the first entry or past the last.
int TrovaValoreRpm(uint8_t giri, const std::vector<std::string>& elenco);
int TrovaValoreTnj(uint8_t tempo, const std::vector<std::string>& elenco, std::string_view separatore);
// The first position whose entry reads as the value; -1 when none.
int TrovaValore(double valore, const std::vector<std::string>& elenco, std::string_view separatore);

// The grid's texts from the axes (headings stay); true when the last rpm breakpoint
// marks the marker mode.
bool InizializzaDati(const AsseGiri& giri, const AsseTempi& tempi, GrigliaAssi& griglia, std::string_view separatore);

// The grid into the axes: index 0 of both is 0 whatever row 1 shows.
void LeggiAssiDaGriglia(const GrigliaAssi& griglia, AsseGiri& giri, AsseTempi& tempi, std::string_view separatore);

// The breakpoints between the key ones into the grid (midpoints; rpm 21 and 22 at
// thirds between 20 and 23; index 0 "0"), then the grid into the axes.
void SpianaAssi(GrigliaAssi& griglia, AsseGiri& giri, AsseTempi& tempi, std::string_view separatore);

// The order check: one line per pair of rows that does not rise by a full step
// ("heading: text/text" CR LF), the rpm column first. Empty when all rise.
std::string ControllaPassiAssi(const GrigliaAssi& griglia, std::string_view separatore);

// Spaces rows 2 .. ultimaRiga - 1 of a column evenly between row 1 and ultimaRiga.
void AdattaScala(GrigliaAssi& griglia, int ultimaRiga, int colonna, std::string_view separatore);

// A key combo's choice is accepted when it has a selection and lies strictly between
// its neighbours' positions (a blank neighbour is -1; the ends have one neighbour).
bool SceltaAccettata(const std::array<int, NUMERO_COMBO_ASSI>& posizioni, int k);
// The cell text of an accepted choice: rpm on the 64 rpm step (500 -> 512), time on
// the 0.128 ms step (0.5 -> 0.512).
std::string TestoSceltaRpm(std::string_view voce, std::string_view separatore);
std::string TestoSceltaTinj(std::string_view voce, std::string_view separatore);

// The preset list after the key line (exact), split at "|", each a whole number; a
// later key replaces an earlier one. Nothing when the key is missing or a value is
// no whole number.
std::optional<std::vector<int>> LeggiListaPreset(const std::vector<std::string>& righe, std::string_view chiave);
// A preset is usable when it holds 12 positions within the time list.
bool PresetValido(const std::vector<int>& lista, size_t voci);

// A key typed into a cell: digits are appended; the decimal key (',' or '.') only in
// the time column and only once, as the user's separator; Backspace (8) drops the
// last character ("0" when fewer than 2 remain). Other keys change nothing. False
// when the key was dropped.
bool TastoCella(std::string& testo, int carattere, int colonna, std::string_view separatore);

}  // namespace ModAssi
