#pragma once
// One ECU data block as the main tool sees it: the request that reads it, the typed
// variables found in its reply frame, and their current values.
//
// A block value is "element k of block b": k is the 0-based index of the variable in
// the block's variable list, in the order of the settings file's "[MSG]" entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/NumeroBlocco.h"

// ---- Variable types --------------------------------------------------------------
//
// P = the variable's offset, B(k) = the reply byte at 1-based position k (1 = the
// frame's first byte 0x42, 6 = the first data byte).
//   "UB" B(P), 0..255                 "SB" B(P) as two's complement, -128..127
//   "UW" B(P) low, B(P+1) high        "SW" the same as two's complement
//   "SL" four bytes after P: B(P+2) least significant, then B(P+1), B(P+4), and B(P+3)
//        most significant (two high-byte-first words, the less significant word
//        first); the encoder writes the four bytes least significant first, so the
//        two layouts are not mirrors of each other.
// value = raw number x multiplier.
namespace TipoVariabile {

inline constexpr std::string_view UB = "UB";
inline constexpr std::string_view SB = "SB";
inline constexpr std::string_view UW = "UW";
inline constexpr std::string_view SW = "SW";
inline constexpr std::string_view SL = "SL";

// Bytes a variable of this type occupies in a reply and in a block write: 1, 2 or 4;
// 0 for a code that is none of the five (codes are upper case, compared exactly).
int Larghezza(std::string_view tipo);

inline bool Valido(std::string_view tipo) { return Larghezza(tipo) != 0; }

}  // namespace TipoVariabile

// ---- Block names (the numbers: common/NumeroBlocco.h) ------------------------------

// "BLOCCO_IDENTITA" ... "BLOCCO_OBD_INFO_ERR"; "" outside 0..21.
std::string_view NomeBlocco(int32_t blocco);

// The configuration-file section that stores the block's reply: "[FW]", "[BLK_1]",
// ... "[OBD_INFO_ERR]"; "" outside 0..21.
std::string_view SezioneBlocco(int32_t blocco);

// ---- The block record ------------------------------------------------------------

struct RecBloccoEcu {
  int32_t Id = 0;                        // block number from the "[MSG]" entry; the decode step chooses by it
  std::string Nome;                      // block name from the "[MSG]" entry
  int32_t TempoMs = 0;                   // time stamp in ms: 0 in the table, set in the logger's sample copies
  std::vector<std::string> Tipi;         // one TipoVariabile code per variable
  std::vector<int32_t> Offset;           // byte position of each variable in the reply frame (from 1)
  std::vector<int32_t> Moltiplicatori;   // value = raw number x multiplier
  std::vector<int32_t> Valori;           // current decoded (or edited) values; 0 until the first decode
  std::string Richiesta;                 // read request frame as hexadecimal text
  std::string UltimaRisposta;            // last reply frame stored for the block, one char per byte
  bool Interrogato = false;              // polled: the bridge polls the block cyclically

  // The four lists always have the same length.
  int32_t NumeroVariabili() const { return static_cast<int32_t>(Valori.size()); }

  // Element k's value; 0 when the block has no element k.
  int32_t Valore(int32_t elemento) const;

  // Sets element k; false (nothing changed) when the block has no element k.
  bool ImpostaValore(int32_t elemento, int32_t valore);

  // Appends one variable with value 0.
  void AggiungiVariabile(std::string tipo, int32_t offset, int32_t moltiplicatore);

  bool operator==(const RecBloccoEcu&) const = default;
};

// What one decode found.
struct EsitoDecodifica {
  // Elements the decode left at their previous value: their bytes do not all lie
  // before the reply's checksum, or their definition is unusable (unknown type, offset below 1,
  // multiplier 0). A block-specific step that converts raw readings must leave these
  // alone: they already hold converted values from an earlier decode.
  std::vector<int32_t> NonDecodificati;
  // True when at least one well-defined variable found the reply too short.
  bool RispostaCorta = false;

  bool Completa() const { return NonDecodificati.empty(); }
};

// What one encode found.
struct EsitoCodifica {
  // False when a variable's type is unknown: its width is unknown, the variables after
  // it cannot be placed, and the block must not be written (the data are then empty).
  bool Codificabile = true;
  // Elements that kept the ECU's current bytes (taken from the last reply at the
  // element's offset, zeros when the reply lacks them) because their value cannot be
  // converted: multiplier 0, or a quotient outside the 32-bit range.
  std::vector<int32_t> NonConvertiti;
};
