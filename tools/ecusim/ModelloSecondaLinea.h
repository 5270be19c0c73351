#pragma once
// The simulated ECU of the older family that the second-line tool ZU740 speaks to, as
// far as that tool's link goes: its modes, a memory read by zone, the variable index
// table, the injector error bytes and the identity. Its own command table, not the
// main family's blocks (ModelloEcu hands every request of a SecondaLinea ECU here):
//
//   0x01 CMD_GET_ADR_VAR    the 16 variable indices
//   0x03 CMD_READ_MEM_ZONE  4 address bytes (most significant first), then the
//                           count: the bytes of a zone the ECU has (0x13A the mode
//                           byte, 0 run, 1 slave, 2 programming, 3 flash; 0xFFE000
//                           the identity: 6 BCD bytes of version and date, then from
//                           0xFFE006 the 32-byte project description); 254 for a
//                           range outside them or a malformed request
//   0x04 CMD_SET_ECU_SLAVE, 0x05 CMD_SET_ECU_RUN, 0x06 CMD_SET_ECU_PRG
//   0x07 CMD_ERASE_FLASH, 0x08 CMD_WRT_FLASH_ZONE   in programming or flash mode
//                           only (else 254); the ECU is in flash mode after them
//   0x0A CMD_WRT_FLASH_END  back to run mode
//   0x09 CMD_GET_ECO        the keep-alive: status 0, no data, in run and slave mode
//                           only (254 while programming or writing the flash)
//   0x14 CMD_CANC_ERR       the injector error bytes all 0
//   0x1A CMD_READ_ERR       the 64 injector error bytes
//   0x21 CMD_READ_FIRMWARE  the 38 identity bytes (whatever the request's data)
//   the tables' commands    the correction, compensation and sample tables
//                           (MemoriaTabelleSecondaLinea.h); the lean-out table only
//                           on an identity whose version (its first two BCD bytes,
//                           02.05 = 205) is at least VersioneSmagrimento
//   anything else           254
// A request with a bad checksum gets status 255 (the simulator's receiver sees to
// that, and to the "stuck receiver" fault, Guasto::RicevitoreBloccato).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tools/ecusim/MemoriaTabelleSecondaLinea.h"
#include "tools/ecusim/RispostaEcu.h"

namespace SimEcu {

class ModelloSecondaLinea {
 public:
  enum Modo : uint8_t { Run = 0, Slave = 1, Programmazione = 2, Flash = 3 };

  static constexpr uint32_t INDIRIZZO_MODO = 0x13A;
  static constexpr uint32_t INDIRIZZO_IDENTITA = 0xFFE000;
  static constexpr uint32_t INDIRIZZO_DESCRIZIONE = 0xFFE006;
  static constexpr size_t NUMERO_ERRORI = 64;
  static constexpr size_t NUMERO_INDICI = 16;

  // Run mode, the built-in second-line identity, indices 0..15, no injector errors.
  ModelloSecondaLinea();

  // cmd and the request's data (no frame bytes around them).
  RispostaEcu Esegui(uint8_t cmd, std::string_view dati);

  Modo ModoEcu() const { return modo_; }
  void ImpostaModo(Modo m) { modo_ = m; }

  // The 38 identity bytes; false (nothing changed) for another length.
  const std::string& Identita() const { return identita_; }
  bool ImpostaIdentita(std::string_view dati);

  // n bytes of memory from the address; nothing when the range is not all inside the
  // mode byte or the identity.
  std::optional<std::string> LeggiMemoria(uint32_t indirizzo, size_t n) const;

  uint8_t ErroreIniettore(size_t i) const { return i < NUMERO_ERRORI ? errori_[i] : 0; }
  void ImpostaErroreIniettore(size_t i, uint8_t v) {
    if (i < NUMERO_ERRORI) errori_[i] = v;
  }
  // The identity's version as a number: its first two BCD bytes read as four
  // decimal digits (02.05 is 205); 0 when they are no BCD digits.
  int32_t VersioneIdentita() const;
  // The lowest version whose firmware has the lean-out table (200 unless set).
  int32_t VersioneSmagrimento() const { return versioneSmagrimento_; }
  void ImpostaVersioneSmagrimento(int32_t v) { versioneSmagrimento_ = v; }
  MemoriaTabelleSecondaLinea& Tabelle() { return tabelle_; }
  const MemoriaTabelleSecondaLinea& Tabelle() const { return tabelle_; }

  std::string IndiciVariabili() const;
  void ImpostaIndiceVariabile(size_t i, uint8_t v) {
    if (i < NUMERO_INDICI) indici_[i] = v;
  }

 private:
  Modo modo_ = Run;
  std::string identita_;
  std::array<uint8_t, NUMERO_ERRORI> errori_{};
  std::array<uint8_t, NUMERO_INDICI> indici_{};
  MemoriaTabelleSecondaLinea tabelle_;
  int32_t versioneSmagrimento_ = 200;
};

}  // namespace SimEcu
