#pragma once
// The simulated ECU's memory and what it does with one good request frame. No timing
// and no line here: ModelloEcu::Esegui takes a whole, checked request and says what
// the ECU answers (status, data, how long it works on it). Not thread-safe; the
// simulator guards it with its lock.
//
// Memory: the data blocks laid out by the settings file's "[MSG]" definitions, the
// gas map (552 bytes), configuration zone 5 (16), the rpm and injection-time axis
// vectors (128, 180), the four sample strings (1 + 120 each), the four 240-byte
// tables of the adaptive map, the map-lock bits, the flash (sparse; unwritten bytes
// read 0xFF) and the identity. Everything starts at 0, except the gas map at 128
// (factor 1.0), the lock bits at 30 bytes of 0, and the flash erased.
//
// Commands (main family; unknown ones answer status 254, the "could not execute"):
//   0x21 identity (38 bytes; the short 6-byte reply in the boot loader); the request
//        data (none, 11 or 54 zero bytes) is ignored
//   block read codes from the definitions; block writes 0x10 (2), 0x11 (3), 0x2C (5),
//        0x3D (6), 0x39 (7), 0x3A (8), 0x3B (9), 0x42 (11), 0x45 (12), 0x5E (13),
//        0x63 (14), 0x6F (15), 0x77 (16), 0x52 (17), 0x93 (19), 0x9C (20): the data
//        stored as written, which must be exactly the block's length (else 254);
//        block 12 elements 18-25 and block 19 elements 0-7 are one memory;
//        after a block-2 write, by whichever handler, a written 65535 in element 3
//        (gas hours) or 4 (petrol hours) sets that counter to 0, and an element 9
//        written with bit 15 keeps the interval without the bit and sets element 7
//        (hours since the service) to 0
//   0x12/0x13 map, 0x4B/0x4C rpm vector, 0x4E/0x4F injection-time vector: offset low,
//        offset high, length (+ the bytes when writing); outside the memory -> 254
//   0x31/0x32 zone 5 (16 bytes)
//   0x1B petrol, 0x1C gas, 0x1F history, 0x20 result samples: one byte 0, 120 cells;
//        clears 0x1D, 0x1E, 0x3F; 0x40 writes the 120 result cells
//   0x64 gas, 0x65 petrol, 0x66 history, 0x67 result halves (request: the half 0/1;
//        reply: the half, 120 bytes); writes 0x68 result, 0x89 petrol (half + 120);
//        clears 0x86 gas, 0x87 petrol, 0x88 history
//   0x84 lock bits write (as many bytes as sent), 0x85 read
//   0x14 clears block 4 (the fault states), 0x15 saves to flash (counted)
//   0x5C diagnosis: sub-codes 1-3 answer as set by ImpostaRispostaDiagnosi (default
//        status 0 with 8 zero bytes); 4 writes block 15 element 77 (sequence type)
//        and 78.. (the firing order) as set by ImpostaSequenzaIniezione
//   0x0B OBD pass-through: no car attached, data [first request byte, 0xFF, 0xFF]
//   0x06 programming mode, 0x07 erase (in programming mode), 0x08 flash write (4
//        address bytes MSB first + 128 bytes, in programming mode), 0x0A end: the ECU
//        restarts and answers with the identity the flash holds at the firmware
//        address, or as a boot loader when that is erased
// A SecondaLinea ECU answers by its own command table instead (ModelloSecondaLinea.h);
// the handlers and working times below apply to it too.
// In the boot loader only 0x21, the block-5 read, 0x2C and 0x06/0x07/0x08/0x0A work.
// Every command is answered at once unless ImpostaDurata gives it a working time
// (long commands such as 0x15, 0x07 or 0x5C take none by default, to keep tests fast).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ecusim/DefinizioniBlocchi.h"
#include "tools/ecusim/ModelloSecondaLinea.h"
#include "tools/ecusim/RispostaEcu.h"

namespace SimEcu {

enum class FamigliaEcu : int { Hw3 = 0, Hw5 = 1, P48 = 2, SecondaLinea = 3 };

enum class StatoEcu { Applicazione, BootLoader, Programmazione, Flash };

enum class Zona {
  MappaGas,           // 552
  Zona5,              // 16
  VettoreRpm,         // 128
  VettoreTempoInj,    // 180
  CampioniBenzina,    // 121 (the unused first byte, then 120 cells)
  CampioniGas,
  CampioniStorico,
  CampioniRisultato,
  ExtGas,             // 240
  ExtBenzina,
  ExtStorico,
  ExtRisultato,
  BitBloccaMappa,     // as long as last written (30 at start)
};

// The built-in identities, reply frames as hexadecimal text (38 data bytes; the boot
// reply of 6 bytes).
std::string IdentitaPredefinita(FamigliaEcu f);
std::string RispostaBootPredefinita(FamigliaEcu f);

class ModelloEcu {
 public:
  static constexpr uint32_t INDIRIZZO_FIRMWARE = 0xFFE000;
  static constexpr int LUNGHEZZA_IDENTITA = 38;

  explicit ModelloEcu(FamigliaEcu famiglia = FamigliaEcu::Hw3);

  // Lays the blocks out (all data 0) and takes the family's identity and boot reply
  // from the first "[FIRMWARE]" / "[VersioneEcuFault]" entry of that family, when
  // the file has one; otherwise the built-in ones stay.
  void ImpostaDefinizioni(const Definizioni& d);
  const Definizioni& DefinizioniCaricate() const { return definizioni_; }
  FamigliaEcu Famiglia() const { return famiglia_; }

  // The second-line family's own model (used only by a SecondaLinea ECU).
  ModelloSecondaLinea& SecondaLinea() { return secondaLinea_; }
  const ModelloSecondaLinea& SecondaLinea() const { return secondaLinea_; }

  // ---- identity and state
  const std::string& Identita() const {
    return famiglia_ == FamigliaEcu::SecondaLinea ? secondaLinea_.Identita() : identita_;
  }
  // 38 bytes: 6 version and date bytes, 32 text bytes. False for another length.
  bool ImpostaIdentita(std::string_view dati);
  // The status byte of the boot loader's short identity reply.
  uint8_t EsitoBoot() const { return esitoBoot_; }
  void ImpostaEsitoBoot(uint8_t esito) { esitoBoot_ = esito; }
  StatoEcu Stato() const { return stato_; }
  void ImpostaStato(StatoEcu s) { stato_ = s; }

  // ---- data blocks
  int NumeroBlocchi() const { return static_cast<int>(definizioni_.Blocchi.size()); }
  const DefinizioneBlocco* Blocco(int numero) const;
  // The block's data bytes (what a read answers); empty for an unknown block.
  std::string DatiBlocco(int numero) const;
  // Replaces the data; false unless the block exists and the length is its own.
  bool ImpostaDatiBlocco(int numero, std::string_view dati);
  // Element k of block b by its type and offset (raw, before any multiplier).
  std::optional<int64_t> Elemento(int blocco, int k) const;
  bool ImpostaElemento(int blocco, int k, int64_t valore);
  // The write command of a block, and which block a write command writes.
  std::optional<uint8_t> ComandoScrittura(int blocco) const;
  void ImpostaComandoScrittura(uint8_t comando, int blocco);

  // ---- other memories
  std::string DatiZona(Zona z) const;
  // Writes bytes at an offset; false when they do not fit (nothing written then).
  // BitBloccaMappa takes any length from offset 0.
  bool ImpostaDatiZona(Zona z, size_t offset, std::string_view dati);

  // ---- flash
  uint32_t IndirizzoFirmware() const { return indirizzoFirmware_; }
  void ImpostaIndirizzoFirmware(uint32_t a) { indirizzoFirmware_ = a; }
  std::string LeggiFlash(uint32_t indirizzo, size_t n) const;
  void ScriviFlash(uint32_t indirizzo, std::string_view dati);
  void CancellaFlash();
  // Restarts as after 0x0A: identity from the flash, or the boot loader.
  void Riavvia();

  // ---- behaviour settings
  void ImpostaRispostaDiagnosi(uint8_t sottocodice, uint8_t esito, std::string dati);
  void ImpostaSequenzaIniezione(uint8_t tipo, std::string ordine);
  // Time the ECU takes for a command before it answers (0 by default for all).
  void ImpostaDurata(uint8_t comando, int64_t us);
  // What an unknown command gets: a status (254 by default), or silence (nullopt).
  void ImpostaRispostaSconosciuto(std::optional<uint8_t> esito) { esitoSconosciuto_ = esito; }
  // A handler of one's own for a command, asked before the built-in one; when it
  // answers nothing the built-in handler runs.
  using Gestore = std::function<std::optional<RispostaEcu>(ModelloEcu&, std::string_view richiesta)>;
  void ImpostaGestore(uint8_t comando, Gestore g);
  // The handler set for the command (empty for none), for one that goes before it.
  Gestore GestoreDi(uint8_t comando) const;

  // ---- execution
  // richiesta: a whole request frame (0x41 0x02 len cmd data xor) with a good checksum.
  RispostaEcu Esegui(std::string_view richiesta);

  int Esecuzioni(uint8_t comando) const;
  int SalvataggiFlash() const { return salvataggi_; }

 private:
  RispostaEcu EseguiIncorporato(uint8_t cmd, std::string_view dati);
  RispostaEcu Rifiuta() const;
  RispostaEcu Memoria(std::string& memoria, std::string_view dati, bool scrittura) const;
  void AllineaAlias(int bloccoScritto);
  void DopoScritturaStato(std::string_view dati);
  const std::string* Riferimento(Zona z) const;

  FamigliaEcu famiglia_;
  Definizioni definizioni_;
  std::vector<std::string> blocchi_;
  std::map<uint8_t, int> scritture_;  // write command -> block
  std::string identita_;
  uint8_t esitoBoot_ = 0;
  StatoEcu stato_ = StatoEcu::Applicazione;
  std::string mappa_, zona5_, vetRpm_, vetTinj_;
  std::array<std::string, 4> campioni_;  // petrol, gas, history, result
  std::array<std::string, 4> ext_;       // gas, petrol, history, result
  std::string bitBlocca_;
  std::map<uint32_t, std::array<uint8_t, 256>> flash_;  // pages of 256 bytes
  uint32_t indirizzoFirmware_ = INDIRIZZO_FIRMWARE;
  std::map<uint8_t, std::pair<uint8_t, std::string>> diagnosi_;
  uint8_t tipoSequenza_ = 0;
  std::string ordineIniezione_;
  std::map<uint8_t, int64_t> durate_;
  std::optional<uint8_t> esitoSconosciuto_ = 254;
  std::map<uint8_t, Gestore> gestori_;
  std::map<uint8_t, int> esecuzioni_;
  int salvataggi_ = 0;
  ModelloSecondaLinea secondaLinea_;
};

}  // namespace SimEcu
