#pragma once
// The ECU memories that do not live in the block table: the gas map with its two axes
// (and the vector form in which the ECU keeps them), the line-correction table drawn
// from the map memory, and the sample texts. One object, created at start beside the
// ECU model and passed by reference; the map editors, the line editor and the
// configuration files fill and read it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int COLONNE_MAPPA = 23;  // injection-time columns
inline constexpr int RIGHE_MAPPA = 24;    // rpm rows
inline constexpr int BYTE_MAPPA = COLONNE_MAPPA * RIGHE_MAPPA;  // 552
inline constexpr int VOCI_VETTORE_RPM = 128;
inline constexpr int VOCI_VETTORE_TEMPO_INJ = 180;
inline constexpr int VOCI_TABELLA_RETTA = 176;

// The gas map: first index the column 0..22, second the row 0..23; the editors read a
// cell as a correction factor with 128 standing for 1.0. In the ECU's map memory (and
// in a configuration file) cell (column c, row r) lies at 23 x r + c.
using MatriceMappa = std::array<std::array<uint8_t, RIGHE_MAPPA>, COLONNE_MAPPA>;

// The 16 configuration bytes of ECU memory zone 5.
using ByteConfigurazione = std::array<uint8_t, 16>;

// The 176 single-precision entries of the line correction: 0..156 corrections, 165
// the point count, 166..174 the pivot positions.
using TabellaCorrezioni = std::array<float, VOCI_TABELLA_RETTA>;

// The line as the line editor holds it. Entries 0..8 of the two arrays are used.
struct ParametriRetta {
  std::array<int32_t, 10> PosizioniPivot{};  // pivot positions in 0.128 ms steps
  std::array<int32_t, 10> ValoriPivot{};     // factor at each pivot (128 = 1.0)
  int32_t AlfaRetta = 128;                   // reference slope, 1/128 units, 5..250
  int32_t OffsetRetta = 0;                   // us added to every gas injection (block 15 element 73)
};

// What the map editors keep of the line correction beside the map itself.
struct ModelloMappaGas {
  // 1 once an undo copy (MemorieEcu::MappaGasUndo, ByteConfigUndo) has been taken.
  uint8_t UndoDisponibile = 0;
  ParametriRetta Retta;
};

namespace ModBlck {

// The map in map-memory order (552 bytes, row after row) and back. A text shorter
// than 552 bytes fills only the cells it reaches.
std::string MappaInMemoria(const MatriceMappa& mappa);
void MemoriaInMappa(std::string_view memoria, MatriceMappa& mappa);

// Copies all 552 cells of one map into another.
inline void CopiaMappa(const MatriceMappa& sorgente, MatriceMappa& destinazione) { destinazione = sorgente; }

}  // namespace ModBlck

struct MemorieEcu {
  MatriceMappa MappaGas{};
  // The map editors' undo copies: the reference map and configuration the executor
  // passes to ModBlck::ScriviMappaInEcu, so that only what differs is written (the
  // map editor fills and swaps them).
  MatriceMappa MappaGasUndo{};
  ByteConfigurazione ByteConfigUndo{};

  // Refilled from the map memory by every map read (ModBlck::LeggiMappaDaEcu).
  TabellaCorrezioni TabellaRetta{};
  // The line record drawn from the table (at the connect) or edited by the line
  // editor, and the undo flag of the map editors.
  ModelloMappaGas ModelloMappa;

  // The axes as the editors show them: one breakpoint per row (x 64 rpm) and per
  // column (x 0.128 ms). Valid: first 0, strictly ascending, at most 127 / 179.
  std::array<uint8_t, RIGHE_MAPPA> AsseRpm{};
  std::array<uint8_t, COLONNE_MAPPA> AsseTempoInj{};
  // The ECU's form of the axes: entry i holds the row that applies from i x 64 rpm
  // up, and the column that applies from i x 0.128 ms up.
  std::vector<uint8_t> VettoreRpm = std::vector<uint8_t>(VOCI_VETTORE_RPM, 0);
  std::vector<uint8_t> VettoreTempoInj = std::vector<uint8_t>(VOCI_VETTORE_TEMPO_INJ, 0);

  // The whole ECU reply frames of the four sample reads (0x1B, 0x1C, 0x20, 0x1F);
  // empty when never read or cleared.
  std::string CampioniBenzina;
  std::string CampioniGas;
  std::string CampioniRisultato;
  std::string CampioniIstogramma;

  // The ECU reply frame of the last long-wait command (empty after a failed one).
  std::string RispostaComandoLungo;
};
