#pragma once
// The tables of the simulated second-line ECU (ModelloSecondaLinea hands their
// commands here): the gas correction table, the four compensation tables and the four
// sample tables, in this family's own terms (not the main family's map offsets):
//
//   0x12 CMD_READ_TBL_COR   first entry, count: count words from the first entry
//   0x13 CMD_WRT_TBL_COR    first entry, count, count words: stored
//                           (192 words in all, low byte first; a range past entry
//                           191 or data of another length: 254)
//   0x36 / 0x39             reducer-temperature table, 32 bytes, read / written
//   0x37 / 0x3A             gas-temperature table, 32 bytes
//   0x38 / 0x3B             pressure table, 64 bytes
//   0x5D / 0x5E             lean-out table, 64 bytes; 254 on an identity below
//                           the lean-out version
//                           (the reads carry no data; a write of another length: 254)
//   0x64 / 0x65 / 0x66 / 0x67  gas, petrol, history, corrected samples: the request
//                           names the half (0 bytes 0..119, 1 bytes 120..239), the
//                           reply is the half then its 120 bytes (a 127-byte frame)
//   0x68 CMD_WRIT_CAMP_RIS  the half, then its 120 corrected samples
//   0x1D / 0x1E / 0x3F      the petrol, gas or history samples cleared
// Faults: a chosen correction entry is stored changed (its word + 1) by every write
// that carries it; a write from a chosen first entry is answered but not stored.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ecusim/RispostaEcu.h"

namespace SimEcu {

class MemoriaTabelleSecondaLinea {
 public:
  static constexpr size_t VOCI_CORREZIONE = 192;
  static constexpr size_t BYTE_CAMPIONI = 240;
  enum Compensazione : int { TempRid = 0, TempGas = 1, Pressione = 2, Smagrimento = 3 };
  enum Campioni : int { Benzina = 0, Gas = 1, Storico = 2, Corretti = 3 };

  // A straight line (Alfa 1.000, Offset 0, corrections 0, breakpoints 0, 12, 20, 32,
  // 55, 86, 122, 157), empty compensation and sample tables.
  MemoriaTabelleSecondaLinea();

  // The answer to one of the commands above; nothing for any other command.
  // conSmagrimento: the ECU's firmware has the lean-out table.
  std::optional<RispostaEcu> Esegui(uint8_t cmd, std::string_view dati, bool conSmagrimento);

  int16_t Correzione(size_t voce) const { return voce < VOCI_CORREZIONE ? correzione_[voce] : 0; }
  void ImpostaCorrezione(size_t voce, int16_t parola) {
    if (voce < VOCI_CORREZIONE) correzione_[voce] = parola;
  }
  // The table's bytes as a read answers them (32 or 64).
  const std::string& DatiCompensazione(Compensazione t) const { return compensazioni_[t]; }
  // False (nothing changed) for another length.
  bool ImpostaDatiCompensazione(Compensazione t, std::string_view dati);
  const std::string& DatiCampioni(Campioni t) const { return campioni_[t]; }
  bool ImpostaDatiCampioni(Campioni t, std::string_view dati);

  // Every table as a new ECU has them (the constructor's), as after an erase of the
  // flash that keeps them; the faults stay.
  void Cancella();

  // The fault: entry `voce` stored as its word + 1 by the writes that carry it; none
  // with nullopt.
  void ImpostaVoceAlterata(std::optional<size_t> voce) { voceAlterata_ = voce; }
  // The fault: a correction write whose first entry is `primaVoce` answered as done,
  // the table left as it was; none with nullopt.
  void ImpostaParteIgnorata(std::optional<size_t> primaVoce) { parteIgnorata_ = primaVoce; }

 private:
  std::array<int16_t, VOCI_CORREZIONE> correzione_{};
  std::array<std::string, 4> compensazioni_;
  std::array<std::string, 4> campioni_;
  std::optional<size_t> voceAlterata_;
  std::optional<size_t> parteIgnorata_;
};

}  // namespace SimEcu
