#pragma once
// The Map page's rules without widgets: what each cell of the two grids shows (the
// samples, the corrected map, the differences gas minus petrol with their colours),
// the cell edits and their bounds, the selection, the working-point pointers, the
// petrol-samples status, the correction picture, the edits the page's controls make
// to blocks 2 and 3, the checks before the interpolation and the sample-read rotation.
//
// Grid coordinates: row 0 and column 0 are headings, map cell (r, c) is grid cell
// (r + 1, c + 1); a sample buffer holds map cell (r, c) at byte r x 16 + c.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/link/DatiZU315.h"
#include "secondline/link/RichiesteEcu.h"
#include "secondline/link/TabelleSecondaLinea.h"

namespace LogicaMappa {

// ---- colours (&HBBGGRR)
inline constexpr uint32_t GIALLO = 0x0000FFFF;        // petrol sample / box being edited
inline constexpr uint32_t CIANO_CHIARO = 0x00FFFF80;  // gas sample
inline constexpr uint32_t GRIGIO_SCURO = 0x00404040;  // the samples grid's current cell
inline constexpr uint32_t BIANCO = 0x00FFFFFF;
inline constexpr uint32_t NERO = 0x00000000;
inline constexpr uint32_t NERO_SENZA_GAS = 0x00000002;  // "#": petrol sampled, gas not
inline constexpr uint32_t VERDE = 0x00008000;           // gas richer than the dead band
inline constexpr uint32_t ROSSO_SCURO = 0x000000C0;     // gas leaner than the dead band
inline constexpr uint32_t STATO_VERDE = 0x0000FF00;
inline constexpr uint32_t STATO_ROSSO = 0x000000FF;
inline constexpr uint32_t ARANCIO = 0x000080FF;  // the line point with a compensation on
inline constexpr uint32_t BLU_SCURO = 0x00C00000;

// The corrected map holds signed bytes: an edit never leaves the grid outside them.
inline constexpr int32_t VALORE_MINIMO = -128;
inline constexpr int32_t VALORE_MASSIMO = 127;

// ---- selection

struct SelezioneMappa {
  int32_t Row = 1, Col = 1, RowSel = 1, ColSel = 1;
  bool operator==(const SelezioneMappa&) const = default;
};
// The corners put in order (Row <= RowSel, Col <= ColSel).
SelezioneMappa InOrdine(SelezioneMappa s);
// True when grid cell (riga, colonna) lies in the selection (its corners in any order).
bool Selezionata(const SelezioneMappa& s, int riga, int colonna);

// ---- cells

// The 240 bytes of a buffer (shorter ones padded with 0, longer ones cut).
std::array<uint8_t, TabelleSecondaLinea::BYTE_CAMPIONI> Byte(std::string_view buffer);

// Samples view: the number when the grid shows numbers, and the background (yellow
// petrol, light cyan gas, the window's colour for no sample).
std::string TestoCampione(uint8_t b, bool numeri);
uint32_t SfondoCampione(uint8_t b, bool gas);
// Corrected map: the signed value of the byte.
std::string TestoCorretto(uint8_t b);

struct CellaDifferenza {
  std::string Testo;
  uint32_t Colore = NERO;
  bool operator==(const CellaDifferenza&) const = default;
};
// Differences view: gas - petrol when both were sampled, "#" when only petrol was,
// empty when petrol was not; green beyond +minDiff, dark red beyond -minDiff.
CellaDifferenza Differenza(uint8_t benzina, uint8_t gas, int32_t minDiff);

// A cell edit of the corrected map: replace puts the value, else the value is added to
// the cell's whole number; the result is held to -128..127. Nothing (the cell keeps its
// text) when adding to a cell that holds no whole number (a blank one).
std::optional<std::string> ModificaCella(const std::string& testo, int32_t valore, bool sostituisci);

// ---- working point

// The map column of an engine speed (0..15) and the map row of a manifold pressure
// (0..14) with rows of passoRiga mbar.
int32_t PuntatoreMappettaRpm(double rpm);
int32_t PuntatoreMappettaVcm(double pressione, int32_t passoRiga);

// ---- indicators

// Enough petrol samples: at least d + 1 rows (d the rows between the thresholds, at
// most 7) hold campioniRiga samples or more. Nothing (the shape keeps its colour) with
// both thresholds on one row or a threshold that is no whole number.
std::optional<bool> CampioniBenzinaSufficienti(std::string_view benzina, std::string_view tagSoglia,
                                               std::string_view tagSogliaH, std::string_view campioniRiga);

// The correction picture: for each step 0..156 of the table its mark at (X, Y) in the
// picture's twips (Y the gas time's height from the bottom): a red square for the
// breakpoints of points 0..5, else a black stroke. A and K are twips per step and per ms.
struct SegnoCorrezione {
  double X = 0, Y = 0;
  bool Quadrato = false;
};
struct DisegnoCorrezione {
  double A = 0, K = 0;
  std::vector<SegnoCorrezione> Segni;
};
inline constexpr int DIVISIONI_X_MOD = 20;
inline constexpr int DIVISIONI_Y_MOD = 31;
DisegnoCorrezione DisegnaTabellaCorrezione(const TabelleSecondaLinea::TabellaCorrezione_t& t, double larghezza,
                                           double altezza);

// The live point on the correction picture (its top-left corner): petrol time across,
// gas time up; higher when the engine runs on gas.
struct PuntoRetta {
  double Left = 0, Top = 0;
};
PuntoRetta PosizioneShpRetta(double tempoBenzina, double tempoGas, uint8_t carburanteAttuale, double larghezza,
                             double altezza);
// Any of the four compensation tables enabled (element 30).
bool CompensazioneAttiva(const TabelleSecondaLinea& t);

// The dynamic map's box blinks: RGB(255,255,192) -> (255,255,128) -> (255,255,0) -> ...
uint32_t LampeggioMappaDinamica(uint32_t attuale);

// ---- edits of blocks 2 and 3

// The dynamic map counts as on with adaptivity (bit 0) and the dynamic map (bit 4) set.
bool MappaDinamicaAccesa(uint8_t opzioniBlocco2);
// An edit of adaptivity's bits or of block 3's option byte is waiting to be written.
bool AdattivitaInSospeso(const DatiZU315& d);
// The block-2 toggle mask that turns the dynamic map on or off, combined with the
// mask already pending (exclusive or), so a pending toggle is not lost.
uint8_t MascheraMappaDinamica(uint8_t opzioniBlocco2, uint8_t mascheraPendente, bool attiva);
// Block 3's option byte with the petrol lock (bit 3) set or cleared.
uint8_t OpzioniBloccoBenzina(uint8_t opzioniBlocco3, bool bloccata);
// The time byte one step down or up from the time shown (held to 1..10), the low
// threshold row in the high nibble kept.
int32_t ByteTempo(std::string_view tempoMostrato, int delta, int32_t tempoAttesaBlocco3);
// The target step (0..20) under x (twips from the bar's left) for a mark that wide;
// nothing without a step width.
std::optional<int32_t> PassoTarget(double x, double larghezzaMarca, double passo);

// Min_Diff and Max_Val boxes: the keys they take (Backspace, digits, Enter; any other
// is swallowed) and the value Enter stores (empty: the text it had when it got the
// focus; 0 becomes 1, above 40 becomes 40), with the text rewritten to it.
bool TastoCasella(int codice);
struct ValoreCasella {
  std::string Testo;
  int32_t Valore = 1;
};
ValoreCasella ConfermaCasella(std::string_view testo, std::string_view testoIniziale);

// ---- interpolation

// "Max Variaz.": not a number 4, below 1 1, above 10 10.
int32_t MaxVariazione(std::string_view testo);
struct ParametriInterpolazione {
  int32_t PrimaRiga = 0, UltimaRiga = 14, DifferenzaMinima = 0, DifferenzaTarget = 0, DeltaMassimo = 4;
};
// The rows between the threshold markers (the high one held to the map's last row),
// Min_Diff from its box (block 3's value when the box is empty), block 3's target.
ParametriInterpolazione Interpolazione(std::string_view tagSoglia, std::string_view tagSogliaH,
                                       std::string_view minDiff, std::string_view maxVariazione,
                                       const RecBlocco3& blocco3);

// ---- sample reads

// One refresh of the rotation: while no read is pending it counts down, then asks for
// the next table (petrol, gas, history, corrected). True when it asked.
bool RuotaLetturaCampioni(RichiesteEcu& r, double& attesa);

// A whole number at the start of the text (blanks first, a sign), as the boxes and Tags
// hold them; nothing when it starts with no digit.
std::optional<int32_t> Intero(std::string_view testo);

}  // namespace LogicaMappa
