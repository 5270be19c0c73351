#pragma once
// The gas map model the map pages share, and the arithmetic between its three views
// of one gas correction: the map (one factor per rpm x injection-time cell, 128 =
// 1.0), the line table (one factor per 0.128 ms step of petrol time, packed into the
// same 552 map bytes on line-kind ECUs) and the line parameters (nine pivots, the
// reference slope and the time offset) that the line editor edits. It also gives the
// cell of the 16 x 15 load maps under the engine's working point.
//
// The map, its undo copies, the axes, the line table and the line record
// (ModelloMappaGas) live in MemorieEcu. Table entries:
//   0..156   factor at n x 0.128 ms, whole numbers
//   157..164 carried through the packing as signed 16-bit values
//   165      AlfaRetta (5..250)
//   166..174 the nine pivot positions (0..156, ascending)
//   175      carried through the packing

#include <array>
#include <cstdint>

#include "common/ElementiBlocchi/ServizioRetta.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/TabellaRetta.h"

// Which kind of gas map the ECU has (ByteConfig byte 15).
enum class TipoMappa {
  Matrice,  // full 24 x 23 matrix, editor page 12
  Piccola,  // small map (bit 3), editor page 19
  Retta,    // line correction (bit 2), editor page 2
};

namespace ModRetta {

inline constexpr int32_t VOCE_ALFA = 165;
inline constexpr int32_t VOCE_PIVOT = 166;
inline constexpr int32_t NUMERO_PIVOT = 9;
inline constexpr int32_t ELEMENTO_OFFSET = ElementiBlocchi::Servizio::OFFSET_RETTA;
inline constexpr int32_t OFFSET_MASSIMO = 5120;

// Bit 2 of byte 15: line; else bit 3: small map; else the full matrix.
TipoMappa TipoMappaEcu(const ByteConfigurazione& byteConfig);
// The editor page of each kind: 2, 19 or 12.
int32_t SchedaEditor(TipoMappa tipo);

// The record from the table (slope, pivot positions, the factor at each pivot) and
// the offset from block 15 element 73. Stops at the first pivot position outside the
// table, keeping what it filled so far; false then.
bool LeggiRettaDaTabella(const TabellaCorrezioni& tabella, ParametriRetta& retta, const ModelloEcu& modello);

// The line editor's default layout: slope 1.0, positions 0, 19, 38, ... 133, 156
// (entry 9: 165), every value 128, offset 0.
ParametriRetta RettaPredefinita();

// Rebuilds the table's steps from the record: the first pivot takes the second's
// value, each segment follows the corrected time from pivot to pivot, the pivots get
// their values exactly; the slope (held to 5..250) goes to entry 165 and the
// positions to 166..174; the offset is held to 0..5120 and lista15 becomes the one
// record that writes it {offset, 73, 0} (the caller posts the command). Entries
// below the first and above the last pivot keep their values. Two pivots at one
// position (or a position outside the table) stop the rebuild at that segment:
// the later entries, the slope, the positions and the list keep their contents,
// and the result is false.
bool CalcolaTabellaDaRetta(TabellaCorrezioni& tabella, ParametriRetta& retta, ListaScrittura& lista15);

// (The table's packing into the map bytes and back: main/link/TabellaRetta.h.)

// Every cell of the map from the line, column by column: factor = (corrected time +
// offset) / breakpoint time, rounded and held to 1..255, the same in every row. A
// breakpoint of 0 takes the next column's time (the table index stays 0; the last
// column takes one step, 128 us); a breakpoint beyond the steps (above 156) uses the
// last step's factor.
void CalcolaMappaDaRetta(const std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj, MatriceMappa& mappa,
                         const TabellaCorrezioni& tabella, int32_t offset);

// The table's steps from a map whose rows are all equal: from each column's
// breakpoint up to entry 163 the column's factor (at least 1), later columns
// overwriting; a breakpoint of 164 or more writes its own entry alone. False, the
// table unchanged, when a breakpoint lies beyond the table (above 175).
bool CalcolaRettaDaMappa(const std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj, const MatriceMappa& mappa,
                         TabellaCorrezioni& tabella);

// The rpm column 0..15 of the load maps: rpm \ 256 - 2 below 2816 rpm, rpm \ 512 + 3
// from there (block 1 element 32).
int32_t CalcolaColonnaRpm(const ModelloEcu& modello);

// The load row 0..14: block 1 element 48 \ passoRigaMap - 1 (a step of 0 or less
// gives row 0).
int32_t CalcolaRigaMap(const ModelloEcu& modello, int32_t passoRigaMap);

}  // namespace ModRetta

// The four line services the connect, the offline load, the session and the
// executor call, bound to the program's state: the table in MemorieEcu, the line
// record, the block-15 write list, block 15 for the offset.
struct ServiziRetta {
  MemorieEcu& Memorie;
  ModelloMappaGas& Mappa;
  ComandiPendenti& Comandi;
  const ModelloEcu& Modello;

  void CalcolaTabellaDaRetta() {
    ModRetta::CalcolaTabellaDaRetta(Memorie.TabellaRetta, Mappa.Retta, Comandi.ListaScritturaBlocco15);
  }
  void CompattaTabellaInMatrice() { ModRetta::CompattaTabellaInMatrice(Memorie.MappaGas, Memorie.TabellaRetta); }
  void EstraiTabellaDaMatrice() { ModRetta::EstraiTabellaDaMatrice(Memorie.MappaGas, Memorie.TabellaRetta); }
  // The record from the table on an ECU whose map bytes hold the line (byte 15 bit 2).
  // A map ECU's bytes are map cells, which read as a line give a slope and pivots far
  // outside their ranges (0x80 0x80: -32640): its record takes the default layout.
  void LeggiRettaDaTabella() {
    if (ModRetta::TipoMappaEcu(Modello.ByteConfig) == TipoMappa::Retta)
      ModRetta::LeggiRettaDaTabella(Memorie.TabellaRetta, Mappa.Retta, Modello);
    else
      Mappa.Retta = ModRetta::RettaPredefinita();
  }
};
