/*
 * Keeps a flash image as one byte string per zone, with zone_ and byte_ matched by index. Posto
 * turns an address into that index and an offset, and reading, writing and loading go through it
 * byte by byte, so a range may cross from one zone into an adjoining one.
 */
#include "tools/ecusim/FlashSecondaLinea.h"

#include <utility>

namespace SimEcu {

FlashSecondaLinea::FlashSecondaLinea(std::vector<ZonaFlashSecondaLinea> zone, uint32_t indirizzoIdentita)
    : indirizzoIdentita_(indirizzoIdentita) {
  for (const ZonaFlashSecondaLinea& z : zone) {
    if (z.Fine < z.Inizio) continue;
    zone_.push_back(z);
    // The end is inclusive, hence the + 1: 0x100 to 0x17F makes 128 bytes.
    byte_.emplace_back(static_cast<size_t>(z.Fine - z.Inizio) + 1, static_cast<char>(0xFF));
  }
}

std::optional<std::pair<size_t, size_t>> FlashSecondaLinea::Posto(uint32_t indirizzo) const {
  for (size_t z = 0; z < zone_.size(); ++z)
    if (indirizzo >= zone_[z].Inizio && indirizzo <= zone_[z].Fine)
      return std::pair{z, size_t{indirizzo - zone_[z].Inizio}};
  return std::nullopt;
}

std::string FlashSecondaLinea::Leggi(uint32_t indirizzo, size_t n) const {
  std::string out(n, static_cast<char>(0xFF));
  for (size_t i = 0; i < n; ++i)
    if (auto p = Posto(indirizzo + static_cast<uint32_t>(i))) out[i] = byte_[p->first][p->second];
  return out;
}

bool FlashSecondaLinea::Scrivi(uint32_t indirizzo, std::string_view dati) {
  std::vector<std::pair<size_t, size_t>> posti;
  posti.reserve(dati.size());
  for (size_t i = 0; i < dati.size(); ++i) {
    auto p = Posto(indirizzo + static_cast<uint32_t>(i));
    if (!p) return false;
    const auto vecchio = static_cast<uint8_t>(byte_[p->first][p->second]);
    const auto nuovo = static_cast<uint8_t>(dati[i]);
    // Refused when the new byte has a 1 where the old one has a 0: F0 to 30 passes, F0 to 0F does
    // not. Storing waits until every byte has passed, so a refusal leaves the zones as they were.
    if ((vecchio & nuovo) != nuovo) return false;
    posti.push_back(*p);
  }
  for (size_t i = 0; i < dati.size(); ++i) byte_[posti[i].first][posti[i].second] = dati[i];
  return true;
}

void FlashSecondaLinea::Carica(uint32_t indirizzo, std::string_view dati) {
  for (size_t i = 0; i < dati.size(); ++i)
    if (auto p = Posto(indirizzo + static_cast<uint32_t>(i))) byte_[p->first][p->second] = dati[i];
}

void FlashSecondaLinea::Cancella() {
  for (std::string& b : byte_) b.assign(b.size(), static_cast<char>(0xFF));
}

}  // namespace SimEcu
