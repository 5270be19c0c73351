#pragma once
// The compensation page's logic without widgets: the five two-row grids as texts,
// the fill from the compensation blocks, the write frames rebuilt from the grids,
// the table write request, and the cell arithmetic of the key steps, the value
// dialog and the lean-out spreading buttons.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/ComandiPendenti.h"
#include "main/link/ModelloEcu.h"

namespace Compensazioni {

// The table numbers the compensation write understands (0 all five).
enum NumeroTabellaCompensazione : int32_t {
  TABELLA_TUTTE = 0,
  TABELLA_TEMP_GAS = 1,
  TABELLA_TEMP_RIDUTTORE = 2,
  TABELLA_PRESSIONE = 3,
  TABELLA_SMAGRIMENTO = 4,
  TABELLA_MULTIAIR = 5,
};

inline constexpr int COLONNE_GRIGLIA = 16;  // column 0 = row headers, 1..15 the points
inline constexpr int PUNTI_TABELLA = 15;

// How one table is shown and edited.
struct DefinizioneTabella {
  int32_t Numero;           // TABELLA_*
  int32_t Blocco;           // BLOCCO_COMP_*
  bool AsseInMillesimi;     // axis held in thousandths, shown divided by 1000
  int DecimaliAsse;         // decimals the edits leave on the axis (0, 1 or 2)
  int32_t MinAsse, MaxAsse; // in the block's units (thousandths where so)
  int32_t PassoAsse, PassoAsseGrosso, Margine;
};

// Index 0..4 = tables 1..5 in the page's order (gas, reducer, pressure, lean-out, MultiAir).
const DefinizioneTabella& Tabella(int32_t numero);

// One grid: Celle[riga][colonna], riga 0 the axis, riga 1 the correction. (The texts
// start empty by themselves; a "{}" initialiser here, nested in StatoCompensazioni's,
// crashes the parser of Debian's clang 14.)
struct GrigliaCompensazione {
  std::array<std::array<std::string, COLONNE_GRIGLIA>, 2> Celle;
};

// What the page holds of the five tables.
struct StatoCompensazioni {
  std::array<GrigliaCompensazione, 5> Griglie;  // index = table number - 1
  std::array<bool, 5> Abilitata{};                // enable boxes
  // The lean-out acceleration threshold chosen in the combo; empty = no selection.
  std::optional<int32_t> SogliaSmagrimento;
};

// Items of the lean-out threshold combo: 1..32.
std::vector<int32_t> VociSogliaSmagrimento();

// Items of the MultiAir threshold combos as the page fills them from the table file:
// the "|" list on the line after "[Vacuum Compensazione]" (each value / 1000, in bar)
// or "[Rpm Compensazione]" (rpm), the last such key with a line after it winning;
// texts with the user's decimal separator. None without the key.
std::vector<std::string> VociSogliaMultiAir(const std::vector<std::string>& righeTabelle, bool vuoto);

// What the page was last filled with: the values of the five blocks then, and the
// texts, boxes and selection the fill showed. A cell whose text is still the one the
// fill wrote goes back to the ECU with the block value it was filled from (the grid
// shows a thousandths axis to 0.01 only); only the cells the installer changed are
// converted from their text. Inquadrati holds the values of the frames built since
// the fill (the newest last, at most MAX_INQUADRATI), which is what a block holds once
// the ECU has taken one of them and the block was re-read.
struct RiempimentoCompensazioni {
  bool Riempita = false;
  std::array<std::vector<int32_t>, 5> Valori{};
  StatoCompensazioni Mostrato;
  std::array<std::vector<std::vector<int32_t>>, 5> Inquadrati{};
  static constexpr size_t MAX_INQUADRATI = 32;
};

// Blocks to page: grid texts, enable boxes and the threshold combo's selection
// (the first item equal to element 31 of block 13, none when no item is). With
// riempimento, what was filled is remembered there.
void RiempiDaBlocchi(const ModelloEcu& modello, std::string_view separatore, StatoCompensazioni& stato,
                     RiempimentoCompensazioni* riempimento = nullptr);

// True when the page was filled and every compensation block (the MultiAir one only
// with fwNuovoHw3) still holds what the page was filled from or what it last framed:
// frames built now would carry only the installer's changes. False after a re-read
// brought other values (a reconnect, a configuration load): the page must be filled
// again before anything is built from it.
bool BlocchiAttuali(const ModelloEcu& modello, const RiempimentoCompensazioni& riempimento, bool fwNuovoHw3);

// Page to frames: copies of the five blocks take the page's values (the unchanged
// cells their filled values, the changed ones their text) and are framed as writes
// (TrameScrittura::Compensazione) into the pending frames; the block table is not
// changed. The MultiAir frame only with fwNuovoHw3. Nothing is built, and false
// returned, when the page was never filled; a block that cannot be encoded leaves its
// frame empty (false too) so that nothing corrupt is ever sent.
bool CostruisciTrame(const ModelloEcu& modello, const StatoCompensazioni& stato,
                     RiempimentoCompensazioni& riempimento, std::string_view separatore, bool fwNuovoHw3,
                     ComandiPendenti& comandi);

// The table write request: with the slot free the table to write is set and code
// 15 posted with the notice; with a command pending nothing changes.
bool RichiediScritturaTabella(ComandiPendenti& comandi, int32_t numero);

// A cell read as the edits read it: whole number (temperature axes, corrections)
// or thousandths (the other axes); text that is not a number gives 0.
int32_t LeggiCella(const std::string& testo, bool millesimi, std::string_view separatore);

// A value written back into a cell: whole number, or thousandths divided by 1000
// with the table's axis decimals (0 decimals: the whole number of the thousandths).
std::string TestoCella(double valore, bool millesimi, int decimali, std::string_view separatore);

// Keys that step a cell: 187/107 raise, 189/109 lower.
bool TastoPasso(int codice);

// One key step of cell (riga, colonna) of a table's grid, value v (as read by
// LeggiCella): stepped, clamped and, on the axis row, held between its neighbours.
int32_t PassoCella(const DefinizioneTabella& t, const GrigliaCompensazione& g, int riga, int colonna, int32_t v,
                   int codiceTasto, int shift, std::string_view separatore);

// The axis neighbour rule; dialogo selects the value dialog's column coverage of the lean-out table.
int32_t RegolaVicini(const DefinizioneTabella& t, const GrigliaCompensazione& g, int colonna, int32_t v,
                     bool dialogo, std::string_view separatore);

// The value dialog's result for cell (riga, colonna): the new cell text, or empty
// for a cancelled operation (0). operazione: 1 add, 2 per cent, 3 absolute.
std::optional<std::string> ValoreDialogo(const DefinizioneTabella& t, const GrigliaCompensazione& g, int riga,
                                         int colonna, int operazione, float valore, std::string_view separatore);

// The two lean-out spreading buttons (axis row, correction row).
void DistribuisciAsseSmagrimento(GrigliaCompensazione& g, std::string_view separatore);
void DistribuisciCorrezioneSmagrimento(GrigliaCompensazione& g, std::string_view separatore);

}  // namespace Compensazioni
