#pragma once
// The line-correction table packed in the gas map's bytes: entry e at bytes 2e, 2e + 1
// of the map memory. Every reader of a map (the connect, the file loads, the offline
// load, the map editors) rebuilds the table with the same rule, so they never
// disagree on a value.

#include <cstdint>

#include "main/link/MemorieEcu.h"

namespace ModRetta {

inline constexpr int32_t ULTIMO_PASSO_RETTA = 156;  // last correction entry of the table

// Packs the 176 entries into the map bytes: the low byte of the entry rounded; the
// high byte 0 for the steps 0..156, the 16-bit two's complement high byte for
// 157..175; bytes 352..551 become 0. An entry that is no finite 32-bit number leaves
// its two bytes as they were.
void CompattaTabellaInMatrice(MatriceMappa& mappa, const TabellaCorrezioni& tabella);

// The 176 entries from the packed map bytes: the steps take their low byte alone,
// entries 157..175 the signed 16-bit value of their two bytes.
void EstraiTabellaDaMatrice(const MatriceMappa& mappa, TabellaCorrezioni& tabella);

}  // namespace ModRetta
