#pragma once
// The simulated ECU of the older family that the second-line tool ZU740 speaks to: its
// modes, a memory read by zone, the variable index table, the injector error bytes,
// the identity, the live data, blocks 2, 3 and 7, the commissioning data and the
// flash save. Its own command table, not the main family's blocks (ModelloEcu hands
// every request of a SecondaLinea ECU here); the fields are named in
// common/CampiSecondaLinea.h:
//
//   0x01 CMD_GET_ADR_VAR    the 16 variable indices
//   0x03 CMD_READ_MEM_ZONE  4 address bytes (most significant first), then the
//                           count: the bytes of a zone the ECU has (0x13A the mode
//                           byte, 0 run, 1 slave, 2 programming, 3 flash; 0xFFE000
//                           the identity: 6 BCD bytes of version and date, then from
//                           0xFFE006 the 32-byte project description); 254 for a
//                           range outside them or a malformed request
//   0x04 CMD_SET_ECU_SLAVE, 0x05 CMD_SET_ECU_RUN (both also block 2's mode byte),
//   0x06 CMD_SET_ECU_PRG
//   0x07 CMD_ERASE_FLASH, 0x08 CMD_WRT_FLASH_ZONE   in programming or flash mode
//                           only (else 254); the ECU is in flash mode after them
//   0x0A CMD_WRT_FLASH_END  back to run mode
//   With the program flash switched on (AbilitaFlash) these act on it: 0x07 erases
//   the whole flash and with it the commissioning data and blocks 2, 3 and 7 (all
//   zeros) and the tables (as a new ECU has them), which the update has to bring
//   back; 0x08 (0x00, a 3-byte address most significant first, 128 bytes) writes a
//   block inside the zones onto erased bits (else 254); 0x0A restarts the ECU: its
//   identity becomes the 38 bytes its flash holds at the identity address, and it
//   stays silent for the simulator's restart time (OpzioniSimulatore::RitardoRiavvioUs).
//   0x09 CMD_GET_ECO        the keep-alive: status 0, no data, in every mode (the tool
//                           sends it only after opening its port while the ECU
//                           programs its flash, so that the link comes back after a
//                           failed exchange)
//   0x0C CMD_READ_MEM1      the 91 bytes of live data: from the engine while it runs
//                           (AvviaMotore), else as set
//   0x0D / 0x10             block 2 (14 bytes) read / written. A write keeps the ECU's
//                           own fuel (byte 1) and mode (byte 2); the fuel asked for
//                           (byte 0) is followed, 0 or 3, only in slave mode
//   0x0E / 0x11             block 3 (74 bytes)
//   0x70 / 0x71             block 7 (96 bytes); 254 while the identity is older than
//                           the block-7 threshold (ImpostaSogliaBlocco7)
//   0x15 CMD_SAVE_FLASH     answered after its working time (DurataSalvataggioUs),
//                           counted
//   0x30 / 0x2C             the 16 commissioning bytes read / written
//   a write of another length gets 254 and changes nothing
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
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ecusim/MemoriaTabelleSecondaLinea.h"
#include "tools/ecusim/FlashSecondaLinea.h"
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

  // Run mode, the built-in second-line identity, indices 0..15, no injector errors;
  // an engine of 4 coils and 4 cylinders on petrol, standing (made-up blocks).
  ModelloSecondaLinea();

  // cmd and the request's data (no frame bytes around them).
  RispostaEcu Esegui(uint8_t cmd, std::string_view dati);

  Modo ModoEcu() const { return modo_; }
  void ImpostaModo(Modo m) { modo_ = m; }

  // The 38 identity bytes; false (nothing changed) for another length.
  const std::string& Identita() const { return identita_; }
  bool ImpostaIdentita(std::string_view dati);
  // The identity from its parts: version "0205", day, month, year, description (cut
  // or padded with blanks to 32 characters). False for digits that are not BCD.
  bool ImpostaIdentita(std::string_view versione, int giorno, int mese, int anno, std::string_view descrizione);
  // Blocks 7 answers only while the identity's version, year and month each reach
  // these (0, 0, 0 at start: always).
  void ImpostaSogliaBlocco7(int versione, int anno, int mese) { sogliaBlocco7_ = {versione, anno, mese}; }
  bool HaBlocco7() const;

  // ---- data (the fields by CampiSecondaLinea)
  std::string& TempoReale() { return tempoReale_; }
  std::string& Blocco2() { return blocco2_; }
  std::string& Blocco3() { return blocco3_; }
  std::string& Blocco7() { return blocco7_; }
  std::string& Collaudo() { return collaudo_; }
  // A running engine: every live-data read is worked out from orologio()
  // (microseconds): rpm swinging 800..3000 over 60 s as the period for block 3's coils
  // and cylinders, petrol times 2.5..8 ms, gas times while block 2 says gas, key on,
  // gas pressure, temperatures, supply. Made-up figures.
  void AvviaMotore(std::function<int64_t()> orologio) { orologio_ = std::move(orologio); }
  // The live data at that moment of the running engine.
  std::string TempoRealeMotore(int64_t us) const;
  // An engine a test drives through a guided calibration, in place of the others while
  // set: speed, key and reducer temperature as set, and the petrol time the petrol ECU
  // asks for at that speed (a straight line through the two given). On gas the petrol
  // ECU's time moves off that demand by (the correction the engine truly needs - the
  // correction this ECU's own table gives at that petrol time) x Guadagno, so that a
  // calibration that works settles on CorrezioneVera. Made-up figures.
  struct MotoreTaratura {
    double Giri = 800;
    uint8_t Chiave = 1;
    double TempRiduttore = 60;                         // degrees C
    double BenzinaMinimo = 2.5, BenzinaMassimo = 5.0;  // ms at 800 and at 3000 rpm
    double CorrezioneVera = 1.2;                       // ms
    double Guadagno = 1.0;
  };
  void ImpostaMotoreTaratura(std::optional<MotoreTaratura> m) { motoreTaratura_ = std::move(m); }
  std::optional<MotoreTaratura>& MotoreTaraturaAttivo() { return motoreTaratura_; }
  std::string TempoRealeTaratura() const;
  int64_t DurataSalvataggioUs = 300000;
  int Salvataggi() const { return salvataggi_; }

  // ---- program flash (off at start)
  // Switches the flash on with these zones: erased, the current identity laid at the
  // identity address, so that a restart without a new program keeps it.
  void AbilitaFlash(std::vector<ZonaFlashSecondaLinea> zone, uint32_t indirizzoIdentita = INDIRIZZO_IDENTITA);
  // The flash; nullptr while off.
  FlashSecondaLinea* FlashProgramma() { return flash_ ? &*flash_ : nullptr; }
  const FlashSecondaLinea* FlashProgramma() const { return flash_ ? &*flash_ : nullptr; }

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
  void ModoInBlocco2();
  void CancellaFlash();
  bool ScriviBloccoFlash(std::string_view dati);
  Modo modo_ = Run;
  std::string identita_;
  std::string tempoReale_, blocco2_, blocco3_, blocco7_, collaudo_;
  std::array<int, 3> sogliaBlocco7_{};
  std::function<int64_t()> orologio_;
  std::optional<MotoreTaratura> motoreTaratura_;
  int salvataggi_ = 0;
  std::optional<FlashSecondaLinea> flash_;
  std::array<uint8_t, NUMERO_ERRORI> errori_{};
  std::array<uint8_t, NUMERO_INDICI> indici_{};
  MemoriaTabelleSecondaLinea tabelle_;
  int32_t versioneSmagrimento_ = 200;
};

}  // namespace SimEcu
