#pragma once
// The rules of the line-correction editor (FrmRetta), kept apart from its widgets:
// reading the pivots back from the line table, the default and on-the-line layouts,
// the normalisation that keeps every pivot inside its range and under the plot's
// ceiling, the press-and-hold steps of the eight buttons with their auto-repeat, the
// switch from the line to the small map, the plot geometry and the read-out texts.
//
// All times are milliseconds. A gas time is computed in double precision, rounded to
// single precision and compared with the ceiling (31 ms), itself in single precision;
// it is over the limit when strictly greater.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/link/ComandiPendenti.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModRetta.h"
#include "main/link/ModelloEcu.h"

namespace LogicaRetta {

// Selection colours (BGR, as the rest of the program keeps them).
inline constexpr uint32_t COLORE_SELEZIONE = 0x0080FF;   // orange
inline constexpr uint32_t COLORE_PUNTO = 0x80FF80;       // light green, an unselected pivot
inline constexpr uint32_t COLORE_SFONDO = 0xFAD5C7;      // the page's background
inline constexpr uint32_t COLORE_MARCATORE = 0xC00000;   // live marker, no compensation on
inline constexpr uint32_t COLORE_MARCATORE_COMP = 0x0080FF;  // at least one compensation table on

inline constexpr int32_t ALFA_MINIMO = 5;
inline constexpr int32_t ALFA_MASSIMO = 250;
inline constexpr int32_t VALORE_MINIMO = 5;
inline constexpr int32_t VALORE_MASSIMO = 250;
inline constexpr int32_t PASSO_OFFSET = 32;
inline constexpr int32_t ULTIMA_POSIZIONE = 156;
inline constexpr int32_t POSIZIONE_FITTIZIA = 165;  // entry 9 of the positions, never used
inline constexpr int32_t PUNTI_PLOT = 157;           // table dots 0..156

// The step and the end of the petrol axis, single-precision constants widened.
inline constexpr float PASSO_MS = 0.128f;
inline constexpr float FINE_ASSE_MS = 19.968f;

// ---- Line arithmetic ------------------------------------------------------------

// The ceiling of every edit: the plot's gas range, 465 fifteenths of a ms.
float Soffitto();
// Gas time at pivot n for the limit checks: x * v / 128 + 1 + offset / 1000.
float TempoGasPivot(const ParametriRetta& r, int n);
// The reference line's gas time at the end of the axis, plus the fixed 1 ms.
float TempoGasFineRetta(const ParametriRetta& r);
inline bool OltreSoffitto(float tempoGas) { return tempoGas > Soffitto(); }

// ---- Layouts ----------------------------------------------------------------------

// The pivots from the table: first at 0, last at 156, the middle ones held between
// them and in order (one forward pass), the slope held to 5..250 (also in entry
// 165), the offset from block 15 element 73 held to 0..5120. A position outside the
// table keeps its pivot's previous value. No normalisation.
void CalcolaPuntiDaTabellaCorrezioni(TabellaCorrezioni& tabella, ParametriRetta& r, const ModelloEcu& modello);
// Slope 1.0, positions 0, 19, 38, ... 133, 156 (entry 9: 165), every value 128; the
// offset stays.
void DisponiMatriceModDefault(ParametriRetta& r);
// The default positions with every value equal to the slope (the pivots on the
// reference line); the offset from block 15 element 73, as the ECU holds it.
void DisponiPuntiSuLineaMod(ParametriRetta& r, const ModelloEcu& modello);
// Passes until one makes no counted change (at most 101): pivots 1..7 at least 2
// steps from their neighbours, values 5..250, and a value whose gas time is over the
// ceiling lowered to the largest that fits.
void ControllaScavalcamentoPunti(ParametriRetta& r);
// A slope over the ceiling is lowered by 1: false (the step refused).
bool LimitaAlfaMod(ParametriRetta& r);
// An offset that puts the reference line over the ceiling is lowered by 32.
void LimitaOffsetMod(ParametriRetta& r);

// ---- Press-and-hold steps ---------------------------------------------------------

enum class Tasto { Up, Down, Left, Right, AlfaUp, AlfaDown, OffsetUp, OffsetDown };

// The four pivot buttons (the others edit slope and offset).
bool TastoPunto(Tasto t);
// Whether a pivot button acts on pivot sel: Up and Down on 1..8, Left and Right on 1..7.
bool PuntoAmmesso(Tasto t, int sel);
// Tested before every step: the slope and offset buttons stop at their range ends.
bool PuoRipetere(Tasto t, const ParametriRetta& r);
// One step with its follow-up (normalisation, or the offset limit).
void EseguiPasso(Tasto t, ParametriRetta& r, int sel);
// The repeat delay after a wait of `ritardo` seconds: divided once by 1.2 while
// above 1/80 s.
double ProssimoRitardo(double ritardo);
inline constexpr double RITARDO_INIZIALE = 0.2;
// The write follows a release by this much.
inline constexpr double ATTESA_SCRITTURA_US = 250000.0;

// ---- Commands -------------------------------------------------------------------

// The line file beside the default calibration: brand A replaces the preset
// extension's characters by "xtz" and every "-MAPPA" by "-RETTA"; brand B keeps the
// name.
std::string NomeFileRetta(std::string_view predefinito, std::string_view estensionePreset, bool marcaB);

// Whether the reset may load the file as a line: false when its configuration bytes
// ("[BLK_5]") say a map ECU (byte 15 bit 2 clear), are damaged, doubled or without a
// value, or the file cannot be read; a file without them is taken. A map default
// loaded as a line would send its cells to the ECU as the line's slope and pivots.
bool FileRettaAmmesso(std::string_view percorso);

// The switch to the small map: the map from the line (block 15 element 73 as
// offset), ByteConfigModificati = ByteConfig with byte 15 bit 2 cleared and bit 3
// set, and the block-15 list clearing the offset. The caller posts the code.
void PreparaPassaggioMappa(MemorieEcu& memorie, ModelloEcu& modello, ListaScrittura& lista15);

// The line editor's steps that the switch to the line runs (the program binds
// them to FrmRetta): its default points before the table is rebuilt, and its points
// from the table after (kept in order, plotted, read-outs refreshed, selection
// cleared). A step left empty runs its model part alone (DisponiMatriceModDefault;
// CalcolaPuntiDaTabellaCorrezioni and ControllaScavalcamentoPunti), so that the
// line record follows the map even without the editor.
struct PassiEditorRetta {
  std::function<void()> DisponiDefault;
  std::function<void()> DaTabella;
};

// The switch to the line correction as both map editors prepare it (code 51, Part
// 8.102 steps 1 to 5): the default points; the table from them, then from the map
// on screen (a factor per breakpoint); the nine points from that table; then
// ByteConfigModificati = ByteConfig with byte 15 bit 2 set, and the block-15 list
// that starts the offset at 0 (the line's offset 0 too). The executor's code 51
// rebuilds the table from these points, so the ECU's table is the one taken from the
// map. The caller posts.
void PreparaPassaggioRetta(MemorieEcu& memorie, ParametriRetta& retta, ModelloEcu& modello, ListaScrittura& lista15,
                           const PassiEditorRetta& passi);

// Any of the four compensation tables (blocks 7, 8, 9, 13) enabled: its
// next-to-last element is 1.
bool CompensazioniAttive(const ModelloEcu& modello);

// ---- Plot geometry ------------------------------------------------------------------

struct GeometriaGraficoRetta {
  int32_t OrigineX = 330;
  int32_t OrigineY = 0;
  float MassimoXms = 20;
  float MassimoYms = 31;
  float MassimoX15 = 300;
  float MassimoY15 = 465;
  float PassoGrigliaX15 = 30;
  float PassoGrigliaY15 = 30;
  float TwipPerMsX = 0;
  float TwipPerMsY = 0;

  double X(double petrolMs) const { return OrigineX + petrolMs * TwipPerMsX; }
  double Y(double gasMs) const { return OrigineY - gasMs * TwipPerMsY; }
};

// The geometry of a plot frame of larghezza x altezza twips.
GeometriaGraficoRetta InizVarMod(double larghezza, double altezza);
// The vertical and horizontal grid line counts (10 and 15).
int LineeGrigliaX(const GeometriaGraficoRetta& g);
int LineeGrigliaY(const GeometriaGraficoRetta& g);

// ---- Read-outs ----------------------------------------------------------------------

struct LettureRetta {
  std::array<std::string, 8> XPos;  // petrol time of points 1..8
  std::array<std::string, 8> YPos;  // deviation from the reference line, "+" when >= 0
  std::string Alfa;
  std::string Offset;               // offset plus the gas dead time
  std::string MinOn;                // the tag followed by the minimum opening time
  std::string MinOnToolTip;         // dead-time tag followed by the dead time
};

LettureRetta Letture(const ParametriRetta& r, const ModelloEcu& modello, std::string_view tagMinOn,
                     std::string_view tagTDead, std::string_view separatore);

// ---- Live marker --------------------------------------------------------------------

struct StoricoMarcatore {
  std::array<float, 17> TempiBenzinaRecenti{};
  std::array<float, 17> TempiGasRecenti{};
  std::array<int32_t, 3> StoricoRiferimentoTB{};
};

// Shifts the trail by one and takes the newest petrol and gas times (gas 0 unless the
// engine runs on gas: block 1 element 37 bit 0 and block 2 element 1 = 3).
void AggiornaTempiRecenti(StoricoMarcatore& s, const ModelloEcu& modello);

}  // namespace LogicaRetta
