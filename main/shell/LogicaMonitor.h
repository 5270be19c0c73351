#pragma once
// What the live monitor page shows, computed from the block table without widgets:
// injection bars, dial values, lambda indicators and their scales, the OBD box and
// the correction lamps. The page (FRM_GSKMain) only copies these results onto its
// controls. Every rounding is halves to even; numbers become text with the given
// decimal separator and without trailing zeros.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ElementiBlocchi/TempoReale.h"
#include "main/link/BloccoEcu.h"

class ModelloEcu;
struct TabelleFile;

namespace LogicaMonitor {

// Block 1 words the page reads.
using ElementiBlocchi::TempoReale::FLAG01_0;
using ElementiBlocchi::TempoReale::LAMBDA_VAL_1;
using ElementiBlocchi::TempoReale::LAMBDA_VAL_2;
using ElementiBlocchi::TempoReale::PERIOD_GM;
using ElementiBlocchi::TempoReale::PRESS_1;
using ElementiBlocchi::TempoReale::TAB_SMAG;
using ElementiBlocchi::TempoReale::TEMP;

inline constexpr int NUMERO_BARRE = 8;
inline constexpr int BARRA_MASSIMO = 250;  // tenths of a millisecond: 25.0 ms full scale

// The lambda probe type whose scale runs the other way: the fourth record of the
// table file's lambda table.
inline constexpr int32_t POSIZIONE_SONDA_INVERTITA = 3;

// Lamp fills.
inline constexpr uint32_t LAMPADA_INIZIALE = 0xE0E0E0;  // until the first refresh
inline constexpr uint32_t LAMPADA_GRIGIA = 0xC0C0C0;    // correction not in use
inline constexpr uint32_t LAMPADA_VERDE = 0x80FF80;     // in use and active
inline constexpr uint32_t LAMPADA_AMBRA = 0x80E0FF;     // in use, not active now

inline constexpr std::string_view NON_DISPONIBILE = " - - ";

// ---- Injection bars ------------------------------------------------------------

// An injection time (us) as a bar value in tenths of a millisecond, round(us / 100);
// empty when that lies outside the bar's range 0..250 (the bar keeps its value).
std::optional<int> ValoreBarra(int32_t microsecondi);

// Per cylinder 1..8 (index 0..7) the new value of each bar; empty = the bar keeps
// its value (a cylinder beyond block 3 element 1, or a value off the scale). The gas
// bars read 0 while block 2 element 1 is 0 (the engine is not on gas).
struct Barre {
  std::array<std::optional<int>, NUMERO_BARRE> Gas;
  std::array<std::optional<int>, NUMERO_BARRE> Benzina;
};
Barre CalcolaBarre(const ModelloEcu& ecu);

// ---- Dial gauges ----------------------------------------------------------------

struct Quadrante {
  double Ago = 0;     // TK_ValOre: the dial clamps it to its scale
  std::string Testo;  // TK_ValCha: never clamped
};
struct Quadranti {
  Quadrante Rpm;          // needle rpm / 100, text the rpm
  Quadrante Temperatura;  // water temperature, C
  Quadrante Pressione;    // needle tenths of a bar, text bar with at most 2 decimals
};
Quadranti CalcolaQuadranti(const ModelloEcu& ecu, std::string_view separatore);

// ---- OBD formulas shared with the live strip ------------------------------------

// An OBD fuel-trim byte in per cent: round(x / 128 x 100 - 100, 1 decimal), single
// precision (128 -> "0", 115 -> "-10,2", 136 -> "6,2").
double PercentoTrim(int32_t x);
std::string TestoTrim(int32_t x, std::string_view separatore);

// An OBD oxygen-sensor byte in volts: round(x x 0.005, 3 decimals), single precision.
double VoltOssigeno(int32_t x);

// The OBD-II fuel-system status (1..6) of a status byte: the lowest set bit of bits
// 0..4 gives 1..5; none of them set gives 6.
int StatoSistemaCarburante(int32_t bit);

// ---- Lambda indicators ----------------------------------------------------------

// Position of a probe type id in the table file's lambda table; -1 when it is not
// there (also for an id that no table entry can hold).
int32_t PosizioneTipoSonda(const TabelleFile& tabelle, int32_t idTipo);

struct Lambda {
  bool Visibile = false;  // false: the indicator is hidden and nothing else changes
  double Valore = 0;      // SL_ValOre
  std::string Testo;      // SL_STRVal
};
// Probe 0 or 1. What the ECU reads comes first (the voltage in the smoothed copy of
// block 1, filtrato); else the car's OBD oxygen sensor when OBD is on and present.
// scalaMinimo / scalaMassimo are the ends the indicator holds: a reversed probe type
// reads maximum + minimum - v.
Lambda CalcolaLambda(int sonda, const ModelloEcu& ecu, const RecBloccoEcu& filtrato, int32_t posizioneTipo,
                     int32_t scalaMinimo, int32_t scalaMassimo, std::string_view separatore);

struct ScalaSonda {
  std::string Sinistra;  // SL_STRLef: the left end in V, 1 decimal
  std::string Destra;    // SL_STRRig
  double Massimo = 0;    // SL_ValMax, V (the indicator keeps it as a whole number)
  double Minimo = 0;     // SL_ValMin
  double Centro = 0;     // SL_ValOre: half the difference, rounded to a whole mV
};
// The scale of the probe type at that table position; a position without a record
// gives the ends 0 and 0. The maximum is never below the minimum: a record with its
// ends the other way round is ordered (its captions stay as written).
ScalaSonda CalcolaScalaSonda(const TabelleFile& tabelle, int32_t posizioneTipo, std::string_view separatore);

// ---- OBD box --------------------------------------------------------------------

struct TrimObd {
  bool Disponibile = false;  // false: " - - " with an empty tooltip
  std::string Testo;
};
struct BoxObd {
  // False: OBD off or no OBD ECU; the six value labels read " - - " and their
  // tooltips keep what they had.
  bool Attivo = false;
  // 0: not available (" - - ", empty tooltip); else the fuel-system status 1..6.
  int StatoBanca1 = 0;
  int StatoBanca2 = 0;
  TrimObd Fast1, Slow1, Fast2, Slow2;
};
BoxObd CalcolaBoxObd(const ModelloEcu& ecu, std::string_view separatore);

// ---- Correction lamps -----------------------------------------------------------

// The enable word of a compensation table block: the value at (upper bound - 1).
int32_t ParolaAbilitazione(const ModelloEcu& ecu, int32_t blocco);

struct Lampade {
  uint32_t TGas = LAMPADA_INIZIALE;
  uint32_t TWater = LAMPADA_INIZIALE;
  uint32_t PGas = LAMPADA_INIZIALE;
  uint32_t SmagAcc = LAMPADA_INIZIALE;
  uint32_t Extra = LAMPADA_INIZIALE;
  uint32_t MinBenz = LAMPADA_INIZIALE;
  uint32_t MaxBenz = LAMPADA_INIZIALE;
  uint32_t Contributo = LAMPADA_INIZIALE;
  uint32_t OBDAd = LAMPADA_INIZIALE;
};
Lampade CalcolaLampade(const ModelloEcu& ecu);

}  // namespace LogicaMonitor
