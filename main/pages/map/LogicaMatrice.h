#pragma once
// The rules of the full gas map editor (page 12), apart from its widgets: what the
// grid shows for the map and the axes, what an edit (step, value dialog, paste)
// does to the grid texts and how the texts go back into the map, the undo that
// swaps the map with its copy, the live cursor's cell, the correction bar and the
// page's layout by size.
//
// The grid has 24 rows and 25 columns; row 0 and column 0 are headings. Grid row a
// (1..23) is injection-time column a - 1 of the map, grid column b (1..24) is rpm
// row b - 1, so grid cell (a, b) shows MappaGas[a - 1][b - 1].

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/link/MemorieEcu.h"
#include "main/link/ModRetta.h"
#include "main/pages/shared/ValoreCella.h"

class ClsLingue;

namespace LogicaMatrice {

inline constexpr int RIGHE_GRIGLIA = 24;
inline constexpr int COLONNE_GRIGLIA = 25;

// The grid's texts, [row][column].
using TestiGriglia = std::array<std::array<std::string, COLONNE_GRIGLIA>, RIGHE_GRIGLIA>;

// A selection: the current cell and the other corner, in either order.
struct SelezioneCelle {
  int Riga = 1, Colonna = 1, RigaSel = 1, ColonnaSel = 1;
};

// ---- Grid and map --------------------------------------------------------------

// Data cells from the map: byte / factor rounded (halves to even) as whole-number
// text. A factor of 0 is taken as 1.
void CaricaMatriceInGriglia(TestiGriglia& griglia, const MatriceMappa& mappa, uint8_t fattore);

// The map from the data cells: empty gives 0, else the number (user's separator or
// ".") times the factor rounded down, held to 0..255. A cell that is no number
// leaves its map cell as it was; false then (the other cells are still copied).
bool CaricaGrigliaInMatrice(const TestiGriglia& griglia, MatriceMappa& mappa, uint8_t fattore,
                            const std::string& separatore);

// The operation on every data cell of the selected rectangle (heading cells are
// never touched): 1 adds the value, 3 writes it, 2 applies the percentage and moves
// the cell one step when the rounded result equals the old value (+1 for a value
// >= 0, -1 below); 0 and others change nothing. Texts are not clamped here. A cell
// that is no number is skipped; false then.
bool ModificaValoriGrigliaLibera(TestiGriglia& griglia, const SelezioneCelle& selezione, int32_t operazione,
                                 float valore, uint8_t fattore, const std::string& separatore);

// ---- Clipboard paste -----------------------------------------------------------

// What a paste did: the block written, or refused with nothing changed because the
// text holds no cells with a number (Vuoto) or because its block, placed at the
// selected cell, reaches past the grid's last row or column (FuoriGriglia).
enum class EsitoIncolla { Incollato, Vuoto, FuoriGriglia };
struct RisultatoIncolla {
  EsitoIncolla Esito = EsitoIncolla::Vuoto;
  int Righe = 0, Colonne = 0;  // the block's size, headings left out
  int Scritte = 0;             // cells written
};

// A clipboard block (BloccoCelle::DaTesto: the headings a copy carries are no
// cells) on a map grid whose data cells are rows 1..ultimaRiga and columns
// 1..ultimaColonna, its first cell at (riga, colonna): field j of line i goes to
// (riga + i, colonna + j) when it is a number, rounded (halves to even), held to
// 0..255 and handed to scrivi as whole-number text; empty and non-numeric fields
// leave their cells alone. The whole block must fit: otherwise, or without a single
// number in it, scrivi is never called.
RisultatoIncolla IncollaBlocco(std::string_view testo, int riga, int colonna, int ultimaRiga, int ultimaColonna,
                               std::string_view separatore,
                               const std::function<void(int riga, int colonna, std::string testo)>& scrivi);

// The paste on this grid (IncollaBlocco over its data cells).
RisultatoIncolla IncollaDaAppunti(TestiGriglia& griglia, int riga, int colonna, const std::string& testo,
                                  const std::string& separatore);

// The installer's word on a refused paste: entry VOCE_INCOLLA_VUOTO or
// VOCE_INCOLLA_FUORI after the editors' section MARCATORE_MATRICE in the current
// language ("%1" and "%2" the block's rows and columns), the built-in English when
// the dictionary lacks it. Empty for a paste that was not refused.
inline constexpr const char* MARCATORE_MATRICE = "[Frm_Matrix]";
inline constexpr int VOCE_INCOLLA_VUOTO = 19;
inline constexpr int VOCE_INCOLLA_FUORI = 20;
std::string TestoIncollaRifiutato(const ClsLingue& dizionario, const RisultatoIncolla& risultato);

// ---- Undo ----------------------------------------------------------------------

// The copy taken when the editor opens and before an edit: UndoDisponibile 1,
// MappaGasUndo := MappaGas and ByteConfigUndo := the configuration bytes, so that an
// undo exchanges the map and bytes 0..3 only with what they held at that moment
// (never with a copy nobody took), and the map write that follows an edit finds the
// configuration unchanged and leaves it alone.
void AggiornaUndo(MemorieEcu& memorie, ModelloMappaGas& mappa, const ByteConfigurazione& byteConfig);

// True when an undo would change something: the map differs from its copy, or
// bytes 0..3 of the configuration from those of ByteConfigUndo.
bool UndoDaFare(const MemorieEcu& memorie, const ByteConfigurazione& byteConfig);

// The undo: the map exchanged cell by cell with its copy and bytes 0..3 of the
// configuration with those of ByteConfigUndo (a second undo restores the edit).
// False, and nothing exchanged, when there is nothing to undo (UndoDaFare).
bool ReplaceUndo(MemorieEcu& memorie, ModelloMappaGas& mappa, ByteConfigurazione& byteConfig);

// ---- Headings ------------------------------------------------------------------

// Row heading: breakpoint x 0.128 ms to one decimal (halves to even).
std::string TestoAsseTempo(uint8_t punto, const std::string& separatore);
// Column heading: breakpoint x 64 rpm / 10, a whole number (halves to even).
std::string TestoAsseRpm(uint8_t punto);
// Row 0 and column 0 from the axes; the corner stays as it was.
void CaricaAssiInMatrice(TestiGriglia& griglia, const std::array<uint8_t, RIGHE_MAPPA>& asseRpm,
                         const std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj, const std::string& separatore);

// ---- Live cursor ---------------------------------------------------------------

// A working-point index held to 0..massimo (below 1 gives 0).
int32_t LimitaIndice(int32_t valore, int32_t massimo);

// The cell of the cursor picture (map indexes, both from 0), and the working point
// last read.
struct CursoreMappa {
  int32_t UltimaRiga = -1, UltimaColonna = -1;  // TAB_Y, TAB_X as last read
  int32_t Riga = 0, Colonna = 0;                // where the picture is
  // A new reading: true when the picture moves (from the old Riga/Colonna, given
  // back in precedente, to the new one).
  bool Aggiorna(int32_t tabY, int32_t tabX, int32_t& rigaPrecedente, int32_t& colonnaPrecedente);
};

// ---- Correction bar ------------------------------------------------------------

struct BarraCorrezione {
  int32_t MediaTempoConGas = -1;
  int32_t MediaTempoSenzaGas = -1;
  // One refresh: engine running (bit 0 of block 1 element 37), on gas (block 2
  // element 1 not 0 or block 1 element 7 above 0), petrol time (block 1 element
  // 15). The bar value d: the relative difference of the averages x 128; the plain
  // difference when the divisor average is 0; 0 with the engine stopped or while
  // one average has no value.
  int32_t Passo(bool motoreAcceso, bool aGas, int32_t tempoBenzina);
};

// The bar's top and height (twips) for d in a picture of the given height with the
// zero line at zero: it grows down for d >= 0 and up (in 15-twip steps) for d < 0.
struct GeometriaBarra {
  int32_t Top = 0, Height = 0;
};
GeometriaBarra PosizioneBarra(int32_t d, int32_t altezzaPicture, int32_t lineaZero);

// ---- Layout (twips) ------------------------------------------------------------

int32_t LarghezzaColonna(int32_t larghezzaGriglia);  // at least 360
int32_t AltezzaRiga(int32_t altezzaGriglia);
int32_t FontGriglia(int32_t larghezzaColonna);        // 14, 12, 10 or 8

// The correction bar's scale inside its picture: label tops (0 and 4 hidden), and
// the seven lines (y, x1, x2): lines every 5 units from -15 to +15.
struct ScalaCorrezione {
  std::array<int32_t, 5> TopEtichetta{};
  std::array<int32_t, 7> Y{}, X1{}, X2{};
};
ScalaCorrezione DisponiScala(int32_t altezzaPicture, int32_t larghezzaPicture, int32_t altezzaEtichetta,
                             int32_t larghezzaEtichetta);

// The scale texts -20, -10, 0, +10, +20.
std::string TestoScala(int indice);

}  // namespace LogicaMatrice
