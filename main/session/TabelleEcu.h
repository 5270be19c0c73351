#pragma once
// The read forms of the ECU memories that do not live in the block table, as the
// connect needs them: the gas map with its configuration bytes, the two axis vectors,
// the four 240-byte tables of the adaptive map and the map-lock bits; and the
// conversion of the axis vectors into breakpoints.
//
// Every read follows the transfer pattern of the link layer: the bridge in direct mode
// for the read and given back its previous mode on every path, and each reply counted
// only when it is the ECU's own good answer with exactly the data asked for
// (ModTrasferimento). Nothing is filled unless every exchange of the read succeeded, so
// a failed read never leaves a shifted or partial copy.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/CollegamentoPonte.h"
#include "main/session/DatiConnessione.h"

namespace ModTabelleEcu {

// ECU commands of the reads.
inline constexpr uint8_t CMD_LEGGI_MAPPA = 0x12;
inline constexpr uint8_t CMD_LEGGI_ZONA5 = 0x31;
inline constexpr uint8_t CMD_LEGGI_VETTORE_RPM = 0x4B;
inline constexpr uint8_t CMD_LEGGI_VETTORE_TINJ = 0x4E;
inline constexpr uint8_t CMD_LEGGI_EXT_GAS = 0x64;
inline constexpr uint8_t CMD_LEGGI_EXT_BENZINA = 0x65;
inline constexpr uint8_t CMD_LEGGI_EXT_ISTOGRAMMA = 0x66;
inline constexpr uint8_t CMD_LEGGI_EXT_RISULTATO = 0x67;
inline constexpr uint8_t CMD_LEGGI_BIT_BLOCCA_MAPPA = 0x85;

// 0 for a read that succeeded; otherwise 4 (the code of a failed exchange).
inline constexpr int32_t LETTURA_OK = 0;
inline constexpr int32_t LETTURA_FALLITA = 4;

// The five map chunks (0x12: offset low, offset high, length) and the 16 bytes of
// zone 5 (0x31). On success memoria holds the 552 map bytes in memory order.
int32_t LeggiMappaDaEcu(CollegamentoPonte& ponte, std::array<uint8_t, BYTE_MAPPA_GAS>& memoria,
                        std::array<uint8_t, 16>& configurazione);

// Both vectors in two halves (0x4B: 64 + 64 bytes, 0x4E: 90 + 90 bytes). On success
// they hold 128 and 180 entries.
int32_t LeggiVettoriAssi(CollegamentoPonte& ponte, std::vector<uint8_t>& vettoreRpm,
                         std::vector<uint8_t>& vettoreTempoInj);

// One 240-byte table (0x64, 0x65, 0x66, 0x67) in two halves: request the half index,
// reply one unused byte and the half's 120 bytes.
int32_t LeggiTabellaExt(CollegamentoPonte& ponte, uint8_t comando, std::string& tabella);

// The map-lock bits (0x85): all data bytes of the reply.
int32_t LeggiBitBloccaMappa(CollegamentoPonte& ponte, std::string& bit);

// The line-correction table from the map memory: entry k = byte 2k + 256 x byte
// 2k + 1; a pair whose high byte is 0x80 or more leaves its entry.
void EstraiTabellaRetta(const std::array<uint8_t, BYTE_MAPPA_GAS>& memoria, std::array<float, VOCI_RETTA>& retta);

// Vectors to breakpoints. Each vector is walked up to its second-to-last entry; an
// entry equal to the current row is passed over, one equal to the next row opens it
// (at most 24 rows, 23 columns); anything else is refused. Rows never opened get
// breakpoint 0. Returns 0 and fills both axes, or the dictionary entry of the first
// fault (66 the rpm vector, 67 the time vector) and leaves them unchanged.
int32_t ConvertiVettoriInAssi(const std::vector<uint8_t>& vettoreRpm, const std::vector<uint8_t>& vettoreTempoInj,
                              std::array<uint8_t, RIGHE_MAPPA_GAS>& asseRpm,
                              std::array<uint8_t, COLONNE_MAPPA_GAS>& asseTempoInj);

}  // namespace ModTabelleEcu
