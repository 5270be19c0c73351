#pragma once
// The second-line tool's tables, kept in ContestoSecondaLinea::TabelleEcu for the
// whole run:
// - the gas correction table of the ECU (192 reals) as the tool works on it
//   (TabellaCorrezione) and as it last read it from the ECU (TabellaCorrezioneEcu),
//   with the eight modeling points of the straight correction line (MatricePuntiMod)
//   (ModZU315Correzione.h);
// - the calibration profile that steers the guided calibration (ModZU315Taratura.h);
// - the four sample buffers of 15 x 16 cells and the four compensation tables
//   (ModZU315Campioni.h, ModZU315Compensazioni.h).
// The polling step serves their requests and the 14 ms timer's request slot runs
// their write countdowns (ContestoSecondaLinea::Richieste, ModZU315Tabelle.h).
//
// Layout of a correction table (entries are single-precision reals):
//   0..156    the correction (gas time minus petrol time, ms) at petrol time
//             j x 0.128 ms; 157 at 20.096 ms, the end of the petrol-time axis
//   158..181  beyond the axis: equal to entry 157 after the curve is computed
//   182       Offset of the line (ms)       183  Alfa of the line
//   184..191  the axis step of modeling point 0..7 (up to three decimals)
// On the wire each entry is a signed word, low byte first: 0..181 in counts of the
// injection step, 182 and 183 in thousandths, 184..191 as they stand.

#include <array>
#include <cstdint>
#include <string>

#include "secondline/link/GrigliaCampioni.h"

// The eight modeling points of the straight correction line gas = Alfa x petrol +
// Offset, single-precision reals held as one block: X, Y, XBase, XShift, YShift (nine
// each; element 8 is not a point), then Alfa and Offset (elements 45 and 46).
// After ModZU315::AggiornaPuntiMod, X(i) = XBase(i) + XShift(i) and
// Y(i) = Alfa x X(i) + YShift(i) + Offset for the points 0..7.
struct RecMatricePuntiMod {
  std::array<float, 9> X{};
  std::array<float, 9> Y{};
  std::array<float, 9> XBase{};   // base petrol time of a point, ms
  std::array<float, 9> XShift{};  // horizontal shift from the base, ms
  std::array<float, 9> YShift{};  // vertical distance from the line, ms
  float Alfa = 0;
  float Offset = 0;               // ms
};

// One fuel's profile rows: the shape of the correction curve as a function of Offset.
// For an Offset of o ms (a = o x 1000 rounded) point i's shift is
// (SpostamentoRiferimento(i) - VariazioneSpostamento(i) x (OffsetRiferimento - a) /
// 1000) / 1000 ms.
struct RigheProfilo {
  std::array<int32_t, 8> SpostamentoRiferimento{};  // µs, the shift at the reference Offset
  std::array<int32_t, 8> VariazioneSpostamento{};   // µs per ms below the reference
  int32_t OffsetRiferimento = 0;                    // µs
  bool operator==(const RigheProfilo&) const = default;
};

// The calibration profile. Its general fields come from "[PARAMETRI DI TARATURA]" of
// the table file, one value per fuel, or keep these defaults; the built-in ones are
// always these values. A tick is one step of the guided calibration's 250 ms timer.
struct RecProfiloTaratura {
  // ---- general parameters, in their order in the file (1 to 36)
  int16_t TempMinimaRiduttore = 50;       // the calibration waits for a warmer reducer
  int16_t TickVerificaMinimo = 40;        // ticks of the idle check
  int16_t TickCampioniMinimo = 8;         // ticks of the idle sampling
  int16_t TickAttesaGiriAlti = 30;        // ticks above the high speed before sampling it
  int16_t TickCampioniGiriAlti = 8;       // ticks of the high-speed sampling
  int16_t CampioniCicloMax = 10;          // samples of the third and later max-point cycles
  int16_t AttesaCicloMax = 10;            // ticks of the wait after them
  int16_t CicliMaxSenzaCorrezione = 2;    // cycles without correction that end the max point
  int16_t CicliMaxMassimi = 6;            // cycles that end the max point
  double GiriMinimoMassimi = 1500;        // rpm, the highest speed taken for idle
  double GiriAlti = 3000;                 // rpm of the max point
  double TolleranzaGiriAlti = 0.30;       // fraction (file: percent)
  double TolleranzaMax = 0.20;            // band of the max-point correction (percent)
  double GuadagnoMax = 0.75;              // gain of the max-point correction (percent)
  double CorrezioneMassimaMax = 4;        // ms, cap of the max-point correction
  double TolleranzaGiriMinimo = 0.10;     // fraction of the idle speed (percent)
  int16_t TickRitornoMinimo = 40;         // ticks of the return to idle
  int16_t CampioniCicloMin = 10;
  int16_t AttesaCicloMin = 6;
  int16_t CicliMinSenzaCorrezione = 2;    // also of the load point
  double TolleranzaMin = 0.03;            // band of the min-point correction (percent)
  double GuadagnoMin = 0.75;              // gain of the min and load corrections (percent)
  int16_t CicliMinMassimi = 8;            // also of the load point
  double CorrezioneMassimaMin = 2;        // ms, cap of the min and load corrections
  double OffsetMassimo = 5.0;             // ms, the highest Offset of the line
  double DeltaTempoCarico = 1.0;          // ms above the idle time (file: µs)
  int16_t TickAttesaCarico = 50;
  int16_t TickCampioniCarico = 8;
  int16_t CampioniCicloLoad = 10;
  int16_t AttesaCicloLoad = 6;
  double TolleranzaLoad = 0.03;           // band of the load-point correction (percent)
  double AlfaMassimo = 1.25;              // (percent)
  double AlfaMinimo = 0.75;               // (percent)
  double OffsetMinimo = 0.0;              // ms (file: hundredths)
  int32_t PercentualeAlfa = 0;
  int32_t PercentualeOffset = 0;

  // ---- built-in
  double TickAlSecondo = 4.0;
  int16_t CampioniCicloMax1 = 4;
  int16_t CampioniCicloMax2 = 6;
  int16_t AttesaCicloMax1 = 8;
  int16_t CampioniCicloMin1 = 6;
  int16_t CampioniCicloMin2 = 4;
  int16_t AttesaCicloMin1 = 4;
  int16_t CampioniCicloLoad1 = 8;
  int16_t CampioniCicloLoad2 = 6;
  int16_t AttesaCicloLoad1 = 4;
  double OffsetMinimoVerifica = 0.1;      // ms: an Offset at or below it is too low
  double OffsetMassimoVerifica = 3.0;     // ms: an Offset at or above it is too high

  // ---- the current injector type's curve limits (ms), copied in by the pages;
  // a load leaves them alone
  double LimiteCurvaInferiore = 0;
  double LimiteCurvaSuperiore = 0;

  // ---- the profile rows, 0 until the first load; a load replaces a fuel's rows
  // only when the file has that fuel's section
  RigheProfilo RigheGpl;
  RigheProfilo RigheCng;
  bool operator==(const RecProfiloTaratura&) const = default;
};

// Which sample buffer (TipoCampioni); -1 all four.
enum TipoCampioni : int32_t {
  CAMPIONI_TUTTI = -1,
  CAMPIONI_BENZINA = 0,
  CAMPIONI_GAS = 1,
  CAMPIONI_STORICO = 2,
  CAMPIONI_CORRETTI = 3,
};

struct TabelleSecondaLinea {
  static constexpr size_t VOCI_CORREZIONE = 192;
  static constexpr size_t BYTE_CAMPIONI = 240;  // 15 rows x 16 columns, cell (r, c) = byte r x 16 + c
  static constexpr size_t VOCI_COMPENSAZIONE = 32;
  using TabellaCorrezione_t = std::array<float, VOCI_CORREZIONE>;
  using TabellaCompensazione = std::array<int32_t, VOCI_COMPENSAZIONE>;

  // ---- correction table and modeling line; the write's countdown is
  // Richieste.RitardoScritturaCorrezione
  TabellaCorrezione_t TabellaCorrezione{};     // the working table, what the tool writes
  TabellaCorrezione_t TabellaCorrezioneEcu{};  // the ECU's table as last read
  // Reads of the ECU's table that came in whole (ModZU315::LeggiTabellaCorrezione): a
  // page that asked for a fresh read knows by it when TabellaCorrezioneEcu holds one.
  uint32_t LettureCorrezioneEcu = 0;
  RecMatricePuntiMod MatricePuntiMod;

  // ---- calibration profile
  RecProfiloTaratura ProfiloTaratura;
  // The limit the last line computation applied: 1 Offset below OffsetMinimo, 2 above
  // OffsetMassimo, 3 Alfa below AlfaMinimo, 4 Alfa at or above AlfaMassimo.
  uint8_t CodiceRisultatoTaratura = 0;

  // ---- samples, by TipoCampioni 0..3: exactly 240 bytes each (one char per byte)
  std::array<std::string, 4> CampioniEcu{std::string(BYTE_CAMPIONI, '\0'), std::string(BYTE_CAMPIONI, '\0'),
                                         std::string(BYTE_CAMPIONI, '\0'), std::string(BYTE_CAMPIONI, '\0')};
  // Reads of each table that came in whole (both halves) since the link last
  // restarted: a page knows by them that a buffer holds the connected ECU's table and
  // not the start-up zeros or an earlier ECU's.
  std::array<uint32_t, 4> LettureCampioni{};

  // ---- compensation tables: 16 pairs of (axis value, correction)
  TabellaCompensazione CompTempGas{};  // by gas temperature (1)
  TabellaCompensazione CompTempRid{};  // by reducer temperature (2)
  TabellaCompensazione CompPress{};    // by reducer pressure (3)
  TabellaCompensazione CompSmag{};     // lean-out in acceleration (4)
  // Their write's countdown and the table it writes are
  // Richieste.RitardoScritturaCompensazioni and CompensazioniDaScrivere.

  // The map page's grid of corrected samples, which RICH_SCRIVI_CAMPIONI_CORRETTI
  // writes; the page that raises the request gives it. Without a grid the request is
  // dropped, and so is a write the grid's cells refuse, with the reason in
  // RifiutoCampioniCorretti for the page to show.
  GrigliaCampioni* GrigliaMappetta = nullptr;
  std::string RifiutoCampioniCorretti;
};
