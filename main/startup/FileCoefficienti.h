#pragma once
// Coefficient files (lng\*.coe): each turns a gas map into another, a slope and an
// offset per map cell over a common divisor, tagged with the system-configuration
// id it belongs to. All of them are read at start into TabellaCoefficienti; the
// auto-calibration picks the record of the connected ECU's configuration and
// applies it with ApplicaCoefficientiMappa.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/MemorieEcu.h"  // RIGHE_MAPPA, COLONNE_MAPPA

inline constexpr int CELLE_MAPPA = RIGHE_MAPPA * COLONNE_MAPPA;

struct RecCoefficienti {
  std::string note;     // free text
  int32_t id = 0;       // system-configuration id
  int32_t div_fact = 0; // common divisor of the map transform
  std::array<int32_t, CELLE_MAPPA> m_mappa{};  // slope per cell, index row x 23 + column
  std::array<int32_t, CELLE_MAPPA> q_mappa{};  // offset per cell, same indexing
  std::array<int32_t, 9> m_retta{};
  std::array<int32_t, 9> q_retta{};
  int32_t x_max_retta = 0;
  int32_t x_min_retta = 0;
  bool operator==(const RecCoefficienti&) const = default;
};

namespace ModMain {

// Fills the table with every ordinary file of the folder whose name ends in ".coe"
// (any case) and reads completely, in name order; hidden files and folders are
// passed over. A file that fails is left out; the files left out are named in one
// message. With none accepted the table holds one empty record. True when at least
// one file was accepted.
bool CercaFileCoefficienti(std::string_view cartella, std::vector<RecCoefficienti>& tabella);

// Reads one coefficient file. True only when it was read completely and held
// exactly nine key lines; the record is changed only then. A map line, or a
// "[m_retta]"/"[q_retta]" line, with too few items, a missing value line or an
// item that is not a whole number fails the file.
bool LeggiFileCoefficienti(std::string_view percorso, RecCoefficienti& record);

// The record of a system configuration: the first one with the id; nullptr when
// none, or when the only record is the empty one that stands for no file.
const RecCoefficienti* TrovaCoefficienti(const std::vector<RecCoefficienti>& tabella, int32_t id);

// Applies the record to a 24 x 23 map of whole numbers (index row x 23 + column):
// cell = nearest whole number (halves to even) to cell x m / div + q / div, held to
// 0..255. A record whose divisor is 0 (the empty record among them) is not applied:
// the map stays as it is and the result is False. The map resolution is the
// caller's (it sets it from block 3 element 50 first).
bool ApplicaCoefficientiMappa(std::span<int32_t, CELLE_MAPPA> mappa, const RecCoefficienti& record);

}  // namespace ModMain
