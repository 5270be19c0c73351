#pragma once
// What the live strip reads besides the block table and the smoothed copy of block 1
// (TempoRealeFiltrato): the gas map and the adaptive map's instantaneous correction.
// Their owners (the connect and the map transfers for the map, the adaptive map for
// the correction) keep them up to date; the strip only reads them.

#include <array>
#include <cstdint>
#include <functional>

#include "main/link/MemorieEcu.h"

inline constexpr int RIGHE_MAPPA_GAS = RIGHE_MAPPA;      // rpm rows
inline constexpr int COLONNE_MAPPA_GAS = COLONNE_MAPPA;  // injection-time columns

struct DatiLive {
  // The program's gas map (MemorieEcu::MappaGas); none reads as factor 1.0 (128).
  const MatriceMappa* MappaGas = nullptr;
  uint8_t ByteMappa(int32_t riga, int32_t colonna) const {
    return MappaGas ? (*MappaGas)[static_cast<size_t>(colonna)][static_cast<size_t>(riga)] : 128;
  }
  // The signed adaptive correction at the current MAP row and rpm column; empty
  // means the adaptive map is not there, read as 0.
  std::function<int32_t()> LeggiCorrezioneCorrente;
  int32_t CorrezioneCorrente() const { return LeggiCorrezioneCorrente ? LeggiCorrezioneCorrente() : 0; }
};
