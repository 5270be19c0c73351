#pragma once
// Moving the gas map onto new axes: after the installer changed the breakpoints, every
// cell must still describe the same engine point. The columns are moved (and new ones
// interpolated) along the injection-time axis first; the rows of that intermediate map
// are then moved along the rpm axis. A breakpoint that keeps its value has its column
// (row) copied, even when its index changes; a new one lies on the line between its
// old neighbours (or extends the line at either end). The plain-text dump lets the
// result be inspected outside the program.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "main/link/MemorieEcu.h"

using AsseGiri = std::array<uint8_t, RIGHE_MAPPA>;
using AsseTempi = std::array<uint8_t, COLONNE_MAPPA>;

namespace ModAssiMappa {

// The text of the box shown for a breakpoint that could not be placed.
inline constexpr const char* TESTO_ERRORE_COLLOCAMENTO = "Error: during the row processing!";

// The new cell at breakpoint x on the line through (x0, y0) and (x1, y1): y0 when
// x0 equals x1; otherwise rounded (halves to even) and held to 0..255.
uint8_t InterpolaValore(uint8_t x0, uint8_t x1, uint8_t x, uint8_t y0, uint8_t y1);

// What a re-interpolation could not place: breakpoint indexes of the new axes.
struct EsitoRicalcolo {
  int32_t ColonneNonCollocate = 0;
  int32_t RigheNonCollocate = 0;
};

// Rewrites all 552 cells of mappa from the old axes onto the new ones. A new
// breakpoint that neither matches an old one nor lies strictly between two old ones
// nor outside the old axis (a repeated value that is also an old breakpoint) is
// reported by one box (TESTO_ERRORE_COLLOCAMENTO, OK, the program's title) after the
// pass that failed to place it; that column keeps 0, that row its column-corrected
// content, and the computation finishes.
EsitoRicalcolo RicalcolaMappa(const AsseTempi& tempiPrecedenti, const AsseGiri& giriPrecedenti,
                              const AsseTempi& tempiNuovi, const AsseGiri& giriNuovi, MatriceMappa& mappa);

// The dump text: line 1 a TAB before each rpm byte; then one line per injection-time
// breakpoint: its byte, then TAB and the cell for each rpm row. Fields are 3
// characters right-aligned, lines end with CR LF (2,421 bytes in all).
std::string TestoFileDebug(const AsseTempi& tempi, const AsseGiri& giri, const MatriceMappa& mappa);

// Writes the dump to percorso (atomically: no tail of an older file survives). False
// when it cannot be written.
bool CreaFileDebug(const AsseTempi& tempi, const AsseGiri& giri, const MatriceMappa& mappa, std::string_view percorso);

}  // namespace ModAssiMappa
