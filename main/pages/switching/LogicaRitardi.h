#pragma once
// The switching delay-by-temperature table without its widgets: block 6 holds eight
// temperature/delay pairs (element 2k the temperature, 2k + 1 the delay in ms); the
// grid shows them as whole degrees and whole seconds, and every edit rebuilds the
// whole block from the grid into a ready block-6 write frame.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct RecBloccoEcu;

namespace LogicaRitardi {

inline constexpr int NUMERO_PAIA = 8;
inline constexpr int RITARDO_MIN = 0;  // seconds
inline constexpr int RITARDO_MAX = 180;
inline constexpr int TEMPERATURA_MIN = -20;
inline constexpr int TEMPERATURA_MAX = 120;
inline constexpr int ZERO_PREDEFINITO = 2;  // the pair that follows the switching temperature

// The texts of the grid's columns 1..8: row 0 temperatures, row 1 delays.
struct Celle {
  std::array<std::string, NUMERO_PAIA> Temperature;
  std::array<std::string, NUMERO_PAIA> Ritardi;
};

// The cells from block 6: temperature as it stands, delay / 1000 rounded (halves to
// even). A pair whose element is missing keeps the text it had. Uniforme is true
// when every delay text equals the one before it (a missing delay makes it false).
bool CelleDaBlocco(const RecBloccoEcu& blocco, Celle& celle);

// The entry of the delay list to show for the uniform delay of column 1: scanning
// from the last entry to the first, the first whose whole number (16-bit, halves to
// even) is not above the delay; an entry that is no number stops the scan on
// itself. nullopt (leave the selection as it was) when every entry is above it or
// the delay is no number.
std::optional<int> VoceRitardoUniforme(const std::vector<std::string>& voci, const std::string& ritardo);

// A cell's text as a whole number; nullopt when it is not one.
std::optional<int32_t> Intero(const std::string& testo);

// One step of the +/- keys on a cell value: 10 for plus with exactly Shift held,
// else 1, minus alike; held to the row's range.
int32_t Passo(int32_t n, bool piu, bool soloShift, bool rigaRitardo);

// Operations of the value dialog.
enum Operazione : int { ANNULLA = 0, AGGIUNGI = 1, PERCENTUALE = 2, ASSOLUTO = 3 };

// The value-dialog result applied to a cell: add, percent, absolute, in single
// precision, held to the row's range, rounded (halves to even). nullopt when
// cancelled.
std::optional<int32_t> ValoreDaDialogo(int operazione, float valore, double cella, bool rigaRitardo);

// The block-6 write frame for the grid: a copy of the block record with every pair
// taken from the cells (temperature whole, delay x 1000), framed as the block's write
// (TrameScrittura::RitardiCommutazione). Empty (nothing to write) when the block
// lacks the sixteen elements, a cell is no number, or the block cannot be encoded: a
// write must never carry a made-up value.
std::string TramaRitardi(const RecBloccoEcu& blocco, const Celle& celle);

// Shifts every temperature (even element) of the record by t - element 2z, so pair z
// takes t and the others keep their distances. False, nothing changed, when the
// record has no element 2z.
bool TraslaTabellaTemperature(int32_t t, RecBloccoEcu& blocco, int z = ZERO_PREDEFINITO);

}  // namespace LogicaRitardi
