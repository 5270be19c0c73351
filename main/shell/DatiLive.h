#pragma once
// What the live pages read besides the block table: the smoothed copy of block 1,
// the gas map and the adaptive map's instantaneous correction. Their owners (the
// block decoder, the map editors, the adaptive map) keep them up to date; the pages
// only read them, so one object is created with the ECU model and passed by
// reference.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

inline constexpr int RIGHE_MAPPA_GAS = 24;     // rpm rows
inline constexpr int COLONNE_MAPPA_GAS = 23;   // injection-time columns
inline constexpr int DIMENSIONE_MAPPA_GAS = RIGHE_MAPPA_GAS * COLONNE_MAPPA_GAS;

struct DatiLive {
  DatiLive() { MappaGas.fill(128); }

  // Indexed like block 1; only elements 33, 35, 36, 38, 39 and 48 are kept.
  std::vector<int32_t> Blocco1Filtrato;

  // 24 rows x 23 columns, row-major (row r, column c at c + r x 23); 128 = factor 1.0.
  std::array<uint8_t, DIMENSIONE_MAPPA_GAS> MappaGas{};

  // The signed adaptive correction at the current MAP row and rpm column; empty
  // means the adaptive map is not there, read as 0.
  std::function<int32_t()> LeggiCorrezioneCorrente;

  // Element k of the smoothed copy; 0 when it has no element k.
  int32_t Filtrato(int32_t elemento) const {
    if (elemento < 0 || elemento >= static_cast<int32_t>(Blocco1Filtrato.size())) return 0;
    return Blocco1Filtrato[static_cast<size_t>(elemento)];
  }

  int32_t CorrezioneCorrente() const { return LeggiCorrezioneCorrente ? LeggiCorrezioneCorrente() : 0; }
};
