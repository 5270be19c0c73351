#pragma once
// The logic of the small carburation map page: the 12 x 12 grid that stands for every
// second breakpoint of the 24 x 23 gas map, its rebuild into the whole map, the cell
// edits, the gain text, the flattening of a working map and the file the map reset
// loads. Plain functions over the grid's texts, so the page's widgets only carry them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/MemorieEcu.h"
#include "main/pages/map/LogicaMatrice.h"

namespace LogicaCarburazione {

inline constexpr int RIGHE_GRIGLIA = 13;   // row 0 = time headings
inline constexpr int COLONNE_GRIGLIA = 13; // column 0 = rpm headings
inline constexpr int PUNTI_GRIGLIA = 12;
inline constexpr int32_t GUADAGNO_MASSIMO = 10;

// Cell texts, [row][column]: data row a stands for injection-time index 2a - 2, data
// column b for rpm index 2b - 2.
using GrigliaCarburazione = std::array<std::array<std::string, COLONNE_GRIGLIA>, RIGHE_GRIGLIA>;

// Current cell (Row, Col) and the other corner of the selection (RowSel, ColSel).
struct SelezioneCarburazione {
  int Row = 1, Col = 1, RowSel = 1, ColSel = 1;
};

// A working map of whole numbers indexed like MappaGas: [t 0..22][r 0..23].
using MappaLong = std::array<std::array<int32_t, RIGHE_MAPPA>, COLONNE_MAPPA>;

// The whole map from the grid: the grid's cells at the even indexes (an empty cell
// counts as 128, a number is multiplied by the factor and rounded down), the cells in
// between as the midpoint of their neighbours (or, with smoothing on, a copy of the
// lower neighbour), rpm row 23 a copy of row 22, every cell held to 0..255. False,
// and the map untouched, when a cell is not a number or lies beyond the 16-bit range.
bool CaricaGrigliaInMatrice(const GrigliaCarburazione& griglia, MatriceMappa& mappa, uint8_t fattore, bool spiana,
                            std::string_view separatore);

// The grid's data cells from the map: cell (a, b) = M(2a - 2, 2b - 2) / factor.
void CaricaMatriceInGriglia(GrigliaCarburazione& griglia, const MatriceMappa& mappa, uint8_t fattore,
                            std::string_view separatore);

// One operation of the cell value dialog over the selection rectangle: 1 adds the
// value, 3 writes it, 2 applies the percentage with a minimum step of one; any other
// does nothing. Texts are not clamped here (the rebuild does it). A cell that is not
// a number is left as it is.
void ModificaValoriGrigliaLibera(GrigliaCarburazione& griglia, const SelezioneCarburazione& selezione,
                                 int32_t operazione, float valore, uint8_t fattore, std::string_view separatore);

// The gain text normalised: not a number -> "1"; else truncated, below 0 -> 1, above
// 10 -> 10. Always a whole number 0..10 as text.
std::string LimitaGuadagno(std::string_view testo, std::string_view separatore);

// Each odd rpm row copies the even row below it (row 23 copies 22), then each odd
// injection-time column 1..21 copies the even column before it; column 22 keeps its
// own values.
void SpianaInterpolazionedellaMappa(MappaLong& mappa);

// The undo copy: MappaGasUndo := MappaGas, ByteConfigUndo := the configuration
// bytes (the map write compares the configuration with it and leaves it alone when
// unchanged); undoDisponibile := 1.
void AggiornaUndo(MemorieEcu& memorie, uint8_t& undoDisponibile, const ByteConfigurazione& byteConfig);
// The undo exchange, its own inverse: MappaGas <-> MappaGasUndo; undoDisponibile := 1.
void ScambiaUndo(MemorieEcu& memorie, uint8_t& undoDisponibile);

// The file the map reset loads from the ECU's default configuration file: every
// "-RETTA" becomes "-MAPPA"; for brand B a name without "-RETTA" trades its last
// characters (as many as the brand's preset extension has) for "xbm".
std::string FileResetMappa(std::string_view fileDefault, bool marcaB, std::string_view estensionePresetB);

// The gain step as the gain buttons apply it: the normalised gain, negative for minus.
float PassoGuadagno(std::string_view testoGuadagno, bool piu, std::string_view separatore);

// The clipboard text pasted with its first cell at (riga, colonna): the full map
// editor's rule (LogicaMatrice::IncollaBlocco) over this grid's data cells; nothing
// changes when it is refused.
LogicaMatrice::RisultatoIncolla IncollaTesto(GrigliaCarburazione& griglia, int riga, int colonna,
                                             std::string_view testo, std::string_view separatore);

// ---- What the page shows -----------------------------------------------------------

// The axis breakpoints that the column and row headings name.
inline constexpr std::array<int, PUNTI_GRIGLIA> PUNTATORI_RPM = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 23};
inline constexpr std::array<int, PUNTI_GRIGLIA> PUNTATORI_TINJ = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22};

// Row 0 (rpm to the nearest 250) and column 0 (ms to the nearest 0.5) from the axes.
void CaricaAssiInGriglia(GrigliaCarburazione& griglia, const std::array<uint8_t, RIGHE_MAPPA>& asseRpm,
                         const std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj, std::string_view separatore);

// The reached area: the last data column (cl) and row (rl) inside, for the highest
// rpm and injection-time indexes seen. Row 12 is never inside.
struct LimitiRaggiunti {
  int Colonna = 12, Riga = 11;
};
LimitiRaggiunti CalcolaLimitiRaggiunti(int32_t tMassimo, int32_t rMassimo);

// The reference window's half-widths: 1000 and 250, or the two lines after
// "[Tolleranze]" when both are whole numbers (a bad pair keeps the defaults).
struct Tolleranze {
  int32_t Pressione = 1000, Giri = 250;
};
Tolleranze PescaTolleranze(const std::vector<std::string>& righe);

// round(old x 0.75 + sample x 0.25), halves to even; -1 (unset) enters like any number.
int32_t Filtra(int32_t vecchio, int32_t campione);

// The live comparison of the petrol time on petrol and on gas.
struct StatoLettura {
  int32_t PressioneFiltrata = -1, GiriFiltrati = -1;
  int32_t TempoBenzinaRiferimento = -1, TempoBenzinaAttuale = -1;
  int32_t PressioneRiferimento = -1, GiriRiferimento = -1;
  bool BeepPrecedente = false;  // CHK_Audio's Tag: "1" after a beep
};
struct IngressiLettura {
  bool MotoreAcceso = false;   // FLAG01_0 bit 0
  bool AGas = false;           // block 2 element 1 not 0, or RIS_INJ_N0 above 0
  int32_t PressMap = 0, PeriodoGiri = 0, TempoBenzina = 0;
  bool AvvisoDisabilitato = false;  // block 15 element 5 bit 3
  bool AudioAttivo = false;         // CHK_Audio checked
};
struct RisultatoLettura {
  int32_t ValoreBenzina = 128, ValoreGas = 128;  // the two bars
  std::string Testo;        // LAB_PLUSMINUS: "---", "+13", "-7"; empty: unchanged
  bool Beep = false;        // 800 Hz, 40 ms
};
RisultatoLettura AggiornaLettura(StatoLettura& stato, const IngressiLettura& in, const Tolleranze& tolleranze);

}  // namespace LogicaCarburazione
