#pragma once
// What the live strip reads besides the block table and the smoothed copy of block 1
// (TempoRealeFiltrato): the gas map and the adaptive map's instantaneous correction.
// Their owners (the map editors, the adaptive map) keep them up to date; the strip
// only reads them, so one object is created with the ECU model and passed by
// reference.

#include <array>
#include <cstdint>
#include <functional>

inline constexpr int RIGHE_MAPPA_GAS = 24;     // rpm rows
inline constexpr int COLONNE_MAPPA_GAS = 23;   // injection-time columns
inline constexpr int DIMENSIONE_MAPPA_GAS = RIGHE_MAPPA_GAS * COLONNE_MAPPA_GAS;

struct DatiLive {
  DatiLive() { MappaGas.fill(128); }

  // 24 rows x 23 columns, row-major (row r, column c at c + r x 23); 128 = factor 1.0.
  std::array<uint8_t, DIMENSIONE_MAPPA_GAS> MappaGas{};

  // The signed adaptive correction at the current MAP row and rpm column; empty
  // means the adaptive map is not there, read as 0.
  std::function<int32_t()> LeggiCorrezioneCorrente;

  int32_t CorrezioneCorrente() const { return LeggiCorrezioneCorrente ? LeggiCorrezioneCorrente() : 0; }
};
