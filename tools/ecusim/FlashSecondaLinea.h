#pragma once
// The simulated second-line ECU's program flash, as the firmware update meets it: the
// zones it has (a sector file's rows), the bytes they hold (erased flash reads 0xFF),
// the address its identity lies at, what the update did to it, and the one fault the
// command rules of the simulator cannot express: a block address whose writes are
// always refused.
//
// Flash bits only go from 1 to 0: a write onto bytes that are not erased is refused
// unless it leaves every 0 bit as it is (so the same block may be written again).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SimEcu {

struct ZonaFlashSecondaLinea {
  uint32_t Inizio = 0;
  uint32_t Fine = 0;  // last address, inclusive
};

class FlashSecondaLinea {
 public:
  static constexpr size_t BYTE_BLOCCO = 128;

  // Every zone erased. Zones with the end below the start are left out.
  FlashSecondaLinea(std::vector<ZonaFlashSecondaLinea> zone, uint32_t indirizzoIdentita);

  const std::vector<ZonaFlashSecondaLinea>& Zone() const { return zone_; }
  uint32_t IndirizzoIdentita() const { return indirizzoIdentita_; }

  // n bytes from the address; 0xFF for every byte outside the zones or erased.
  std::string Leggi(uint32_t indirizzo, size_t n) const;
  // False, and nothing written, when a byte lies outside the zones or would need a 0
  // bit to become 1.
  bool Scrivi(uint32_t indirizzo, std::string_view dati);
  // Lays bytes over the zones without the erase rule (the program the ECU was made
  // with); bytes outside the zones are dropped.
  void Carica(uint32_t indirizzo, std::string_view dati);
  void Cancella();

  // ---- fault: every block write at this address is refused
  std::optional<uint32_t> IndirizzoRifiutato;

  // ---- what happened
  int Cancellazioni = 0;
  int BlocchiScritti = 0;
  std::vector<uint32_t> IndirizziScritti;  // every accepted block, in order

 private:
  // The zone and the offset of an address, or nothing outside the zones.
  std::optional<std::pair<size_t, size_t>> Posto(uint32_t indirizzo) const;

  std::vector<ZonaFlashSecondaLinea> zone_;
  std::vector<std::string> byte_;  // one string per zone
  uint32_t indirizzoIdentita_;
};

}  // namespace SimEcu
