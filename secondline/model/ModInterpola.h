#pragma once
// ModInterpola: the map page's interpolation, which turns the ECU's learnt samples
// into a smooth correction map. Every cell of the selected band of rows that holds
// both a petrol and a gas sample becomes a pivot (its corrected sample shifted by
// the part of gas minus petrol beyond a dead band around the target); the slope
// between neighbouring pivots is limited to a maximum step per cell, and the empty
// cells are filled by straight lines along the rows and the columns.
//
// The routines keep no state: they work on the caller's matrix of 15 rows by 16
// columns (cell (r, c) belongs to sample byte r x 16 + c; CELLA_VUOTA marks an empty
// cell) and on sample buffers passed as texts of one char per byte (made exactly 240
// bytes long: missing bytes 0, extra ones dropped). Petrol and gas samples are
// unsigned (0 = no sample), corrected samples signed (-128..127).
//
// The routines that can fail (an arithmetic overflow, a row or column outside the
// matrix) show a critical box with their tag, the error number, ": " and its
// description in the dictionary's language, and give -1; the matrix keeps what was
// done before.

#include <array>
#include <cstdint>
#include <string_view>

#include "secondline/link/GrigliaCampioni.h"

struct DizionarioSecondaLinea;

namespace ModInterpola {

inline constexpr int RIGHE = 15;
inline constexpr int COLONNE = 16;
inline constexpr int32_t CELLA_VUOTA = 65535;
// The command's limits: the repetitions of step 3, and the range of the values it
// leaves (the corrected samples are signed bytes).
inline constexpr int MASSIME_RIPETIZIONI = 100;
inline constexpr int32_t VALORE_MINIMO = -128;
inline constexpr int32_t VALORE_MASSIMO = 127;

using MatriceMappa = std::array<std::array<int32_t, COLONNE>, RIGHE>;

// Every cell empty, then the pivots of rows primaRiga..ultimaRiga: with d = gas -
// petrol and e = d - target, the corrected sample + e - sign(d) x the minimum
// difference when |e| is above it, else the corrected sample. 0, or -1 after its box.
int32_t DeterminaPivot(const DizionarioSecondaLinea& dizionario, std::string_view benzina, std::string_view gas,
                       std::string_view corretti, MatriceMappa& m, int32_t primaRiga, int32_t ultimaRiga,
                       int32_t differenzaMinima, int32_t differenzaTarget);

// The band's borders: its first and last row, when they have no pivot, become their
// corrected samples; a row with a pivot gets its corrected samples in columns 0 and 15
// where those are empty. Rows outside 0..14 are passed over.
void PreparaBordiMatrice(MatriceMappa& m, int32_t primaRiga, int32_t ultimaRiga, std::string_view corretti);

// Brings the steepest step between two consecutive filled cells of the row (the
// leftmost of equal ones) toward the maximum delta per cell, moving both ends toward
// each other, until no step is steeper. 1 when a cell changed, 0 when none did, -1
// after its box. RegolaDeltaColonna the same down a column.
int32_t RegolaDeltaRiga(const DizionarioSecondaLinea& dizionario, MatriceMappa& m, int32_t riga, int32_t deltaMassimo);
int32_t RegolaDeltaColonna(const DizionarioSecondaLinea& dizionario, MatriceMappa& m, int32_t colonna,
                           int32_t deltaMassimo);

// Fills the empty cells between two filled ones along the row with the straight line
// between them (truncated toward zero), except between columns 0 and 15 alone. 0, or
// -1 after its box. InterpolaPivotColonna the same down a column, with no exception.
int32_t InterpolaPivotRiga(const DizionarioSecondaLinea& dizionario, MatriceMappa& m, int32_t riga);
int32_t InterpolaPivotColonna(const DizionarioSecondaLinea& dizionario, MatriceMappa& m, int32_t colonna);

// Grid cell (r + 1, c + 1) gets the value of matrix cell (r, c); an empty one the
// empty text (vuoteInBianco) or its corrected sample.
void MostraMatriceInGriglia(const MatriceMappa& m, GrigliaCampioni& griglia, bool vuoteInBianco,
                            std::string_view corretti);

// The map page's interpolation command: the pivots of the band and its borders, then
// rows and columns limited and filled in turn (the grid shown after each change) until
// a whole round changes nothing, at most MASSIME_RIPETIZIONI rounds; the filled cells
// are then held to -128..127 and the grid shows the map with the still empty cells as
// their corrected samples. What the grid shows is always within -128..127, also when
// a routine fails. 0, or -1 when a routine failed (the command ends there).
int32_t InterpolaMappa(const DizionarioSecondaLinea& dizionario, std::string_view benzina, std::string_view gas,
                       std::string_view corretti, MatriceMappa& m, GrigliaCampioni& griglia, int32_t primaRiga,
                       int32_t ultimaRiga, int32_t differenzaMinima, int32_t differenzaTarget, int32_t deltaMassimo);

}  // namespace ModInterpola
