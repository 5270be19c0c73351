#pragma once
// The compensation tables window's rules without a window: the four tables of the
// layer (TabelleSecondaLinea::CompTempGas .. CompSmag) as the texts, check boxes,
// lists and sliders the window shows and back, the key edits, the spreading buttons,
// the live markers and the slider settle. The window (FrmCompensaTbl) copies a
// VistaCompensazioni into its controls and its controls' changes into one.
//
// A table is 32 entries: 2k the axis value and 2k + 1 the correction of point k + 1
// (k 0..14), 30 the enable flag, 31 a value of its own (a copy of the flag for the two
// temperature tables, the enabling temperature for the pressure table, the return
// speed for the lean-out table). A grid is 2 rows (axis, correction) by 16 columns,
// column 0 the headings, column c point c. The lean-out axis is stored in units of
// 8 µs and shown in milliseconds.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/link/RichiesteEcu.h"
#include "secondline/link/TabelleSecondaLinea.h"

namespace LogicaCompensazioni {

// The grids by the number of their table (the write's selection).
enum class Griglia : int { Temp = 1, TempRid = 2, Pres = 3, Smag = 4 };
inline constexpr std::array<Griglia, 4> GRIGLIE = {Griglia::Temp, Griglia::TempRid, Griglia::Pres, Griglia::Smag};
inline constexpr int COLONNE = 16;
inline constexpr int PUNTI = 15;

// The window's geometry the markers rely on (twips).
inline constexpr int LARGHEZZA_INTESTAZIONE = 840;
inline constexpr int LARGHEZZA_COLONNA = 585;
inline constexpr int ALTEZZA_RIGA = 435;

TabelleSecondaLinea::TabellaCompensazione& Tabella(TabelleSecondaLinea& t, Griglia g);
const TabelleSecondaLinea::TabellaCompensazione& Tabella(const TabelleSecondaLinea& t, Griglia g);

// Column 0's two heading texts ("°C" as bytes of the Windows code page).
std::string IntestazioneAsse(Griglia g);
inline constexpr const char* INTESTAZIONE_CORREZIONE = "%";

// ---- lists

// CmbTempAttiva: "20", "25" .. "80".
std::vector<std::string> VociTempAttiva();
// CmbSmagAcc: "1" .. "32".
std::vector<std::string> VociSmagAcc();
// The entry of CmbTempAttiva a stored enabling temperature selects: "20" for 20
// itself, else the first entry from "25" on not below it (so 10 selects "25"); -1 (no
// selection) above the last.
int IndiceTempAttiva(int32_t temperatura);
// The entry of CmbSmagAcc a stored return speed selects; -1 outside 1..32.
int IndiceSmagAcc(int32_t velocita);

// ---- what the window shows

struct VistaCompensazioni {
  // [grid 0..3 in GRIGLIE order][row][column]; column 0 holds the headings.
  std::array<std::array<std::array<std::string, COLONNE>, 2>, 4> Celle{};
  std::array<bool, 4> Abilita{};
  int TempAttiva = -1;  // the selected entry of CmbTempAttiva, -1 none
  int SmagAcc = -1;     // of CmbSmagAcc
  int Correzione = 0;   // HSC_Correzione, -30..30
  int Permanenza = 5;   // HSC_Permanenza, 1..32
  std::string TxtCorrezione = "0";
  std::string TxtPermanenza = "15";

  std::string& Cella(Griglia g, int riga, int colonna) {
    return Celle[static_cast<size_t>(static_cast<int>(g) - 1)][static_cast<size_t>(riga)][static_cast<size_t>(colonna)];
  }
  const std::string& Cella(Griglia g, int riga, int colonna) const {
    return Celle[static_cast<size_t>(static_cast<int>(g) - 1)][static_cast<size_t>(riga)][static_cast<size_t>(colonna)];
  }
  bool& Abilitata(Griglia g) { return Abilita[static_cast<size_t>(static_cast<int>(g) - 1)]; }
};

// The grids as the window loads them: the headings, every point "0".
VistaCompensazioni VistaIniziale();

// The tables into the view: every point, the enable boxes, both lists and both
// sliders with their boxes. The correction slider holds a stored value outside its
// range at its nearest end (its box shows the value itself); the return-speed slider
// keeps its position for a value outside 1..32.
void DaTabelle(const TabelleSecondaLinea& t, VistaCompensazioni& v, std::string_view separatore);
// The view into the tables: every point, the enable flags (and the temperature tables'
// copies), the return speed when CmbSmagAcc has a selection. The enabling temperature
// is not touched (only its list's click sets it).
void InTabelle(const VistaCompensazioni& v, TabelleSecondaLinea& t, std::string_view separatore);

// ---- cell texts

// An axis value as its cell shows it (the lean-out axis in ms, two decimals).
std::string TestoAsse(Griglia g, int32_t valore, std::string_view separatore);
// A cell's text back as the table's value (lean-out axis: ms x 1000 / 8); a text that
// is no number gives 0. Halves to even.
int32_t ValoreAsse(Griglia g, std::string_view testo, std::string_view separatore);
int32_t ValoreIntero(std::string_view testo, std::string_view separatore);

// ---- key edits

enum class Regola { Correzione, AsseTemperatura, AssePressione, AsseTempi };
struct PassiRegola {
  int32_t Piccolo, Grande, Minimo, Massimo;  // lean-out axis in µs
};
PassiRegola Passi(Regola r);
// The rule of a cell: row 1 the correction, row 0 the grid's axis.
Regola RegolaCella(Griglia g, int riga);
// The key codes that edit: F9, the main keyboard's and the keypad's plus raise (+1),
// F8 and both minus keys lower (-1); 0 for any other key.
int DirezioneTasto(int codiceTasto);
// A cell's text as the start value of an edit (lean-out axis in whole µs); 0 when it
// is no number.
int32_t ValoreInizialeTasto(Regola r, std::string_view testo, std::string_view separatore);
// One step: the large one for Shift alone (shift state 1), else the small one; held
// to the rule's range.
int32_t Passo(Regola r, int32_t valore, int direzione, int statoShift);
// The text a key edit writes (lean-out axis in ms, one decimal).
std::string TestoTasto(Regola r, int32_t valore, std::string_view separatore);

// ---- the pending write

// Schedules a write of table 1..4 (countdown 6). The tool has one slot: when another
// table is already waiting, every table is written instead, so no edit is lost.
void ProgrammaScrittura(RichiesteEcu& r, Griglia g);

// ---- spreading the lean-out grid (columns 2..14 from columns 1 and 15)

// Corrections: first + (c - 1) x (last - first) / 14, truncated toward zero.
void SpargiCorrezioni(VistaCompensazioni& v, std::string_view separatore);
// Axis (ms): first + round((last - first) / 14 x 1000) / 1000 x (c - 1), one decimal.
void SpargiAsse(VistaCompensazioni& v, std::string_view separatore);

// ---- live markers

// The column (1..15) of the first axis value not below the live value; 15 when none.
int ColonnaMarcatore(const VistaCompensazioni& v, Griglia g, double valore, std::string_view separatore);
// A marker's left edge over column c of a grid whose left edge is sinistraGriglia.
int SinistraMarcatore(int sinistraGriglia, int colonna);
// The lean-out marker's column from the ECU's lean-out state (its low four bits),
// held to the grid's last column.
int ColonnaSmagrimento(int32_t statoSmagrimento);
// The monitor bar's fill: one step of the outline's fifteenth per lean-out step.
int LarghezzaMonitor(int larghezzaContorno, int32_t statoSmagrimento);

// ---- the sliders' settle

struct AssestamentoSlider {
  int Contatore = 0;  // Timer1 ticks left, 0 idle
  bool CorrezionePendente = false;
  bool PermanenzaPendente = false;
};
inline constexpr int TICK_ASSESTAMENTO = 5;
// A slider moved: its value waits for five still ticks.
void SliderMosso(AssestamentoSlider& a, bool correzione);
// What a tick applies when the countdown runs out.
struct Applica {
  bool Correzione = false;
  bool Permanenza = false;
};
Applica TickAssestamento(AssestamentoSlider& a);

// ---- the window's texts

inline constexpr const char* RILASCIO = "Release  ver 02.02.00 - 14/12/2010 ";
struct TestiCompensazioni {
  std::array<std::string, 10> Voci = {
      "Compensazione Tempertura Gas",
      "Compensazione Tempertura Riduttore",
      "Compensazione Pressione Riduttore",
      "Selezionare una cella e utilizzare i tasti - o + per cambiare i valori. Premere shift per le cambiare le decine",
      "Abilita",
      "*** temperatura di abilitazione",
      "Smagrimento in Accelerazione",
      "### Velocit\xE0 di rientro",
      "### Correzione",
      "### Monitor"};
};
// The ten entries after "[FrmCompensaTbl]"; without the marker, or with fewer than ten
// entries after it, the design texts stay.
TestiCompensazioni CaricaTestiDizionario(const std::vector<std::string>& testiDizionario);

}  // namespace LogicaCompensazioni
