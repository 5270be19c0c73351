#include "common/platform/Tono.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <numbers>
#include <utility>

#include "common/platform/File.h"
#include "common/platform/Suono.h"

namespace Piattaforma {

namespace {

void Aggiungi(std::string& s, uint32_t v, int byte) {
  for (int i = 0; i < byte; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<int16_t> CampioniTono(int frequenza, int durataMs, int campionamento) {
  std::vector<int16_t> c;
  if (frequenza <= 0 || durataMs <= 0 || campionamento <= 0) return c;
  const size_t n = static_cast<size_t>(int64_t{campionamento} * durataMs / 1000);
  const size_t rampa = std::min<size_t>(n / 2, static_cast<size_t>(campionamento / 500));  // 2 ms
  c.resize(n);
  const double passo = 2.0 * std::numbers::pi * frequenza / campionamento;
  for (size_t i = 0; i < n; ++i) {
    double inviluppo = 1.0;
    if (rampa > 0 && i < rampa) inviluppo = static_cast<double>(i) / static_cast<double>(rampa);
    if (rampa > 0 && n - 1 - i < rampa) inviluppo = static_cast<double>(n - 1 - i) / static_cast<double>(rampa);
    c[i] = static_cast<int16_t>(std::lround(12000.0 * inviluppo * std::sin(passo * static_cast<double>(i))));
  }
  return c;
}

std::string WavTono(const std::vector<int16_t>& campioni, int campionamento) {
  const uint32_t dati = static_cast<uint32_t>(campioni.size() * 2);
  std::string w = "RIFF";
  Aggiungi(w, 36 + dati, 4);
  w += "WAVEfmt ";
  Aggiungi(w, 16, 4);                                       // format chunk size
  Aggiungi(w, 1, 2);                                        // PCM
  Aggiungi(w, 1, 2);                                        // mono
  Aggiungi(w, static_cast<uint32_t>(campionamento), 4);
  Aggiungi(w, static_cast<uint32_t>(campionamento) * 2, 4);  // bytes per second
  Aggiungi(w, 2, 2);                                        // block align
  Aggiungi(w, 16, 2);                                       // bits per sample
  w += "data";
  Aggiungi(w, dati, 4);
  for (int16_t v : campioni) Aggiungi(w, static_cast<uint16_t>(v), 2);
  return w;
}

bool SuonaTono(int frequenza, int durataMs) {
  const char* silenzio = std::getenv("GSK_SILENZIO");
  if (silenzio && *silenzio) return false;
  const std::vector<int16_t> campioni = CampioniTono(frequenza, durataMs);
  if (campioni.empty()) return false;
  // One file per tone, written the first time it is asked for.
  static std::mutex guardia;
  static std::map<std::pair<int, int>, std::string> scritti;
  std::string percorso;
  {
    std::lock_guard<std::mutex> l(guardia);
    auto it = scritti.find({frequenza, durataMs});
    if (it == scritti.end()) {
      std::error_code ec;
      const std::filesystem::path cartella = std::filesystem::temp_directory_path(ec);
      if (ec) return false;
      const std::string file = (cartella / ("gsk-tono-" + std::to_string(frequenza) + "-" + std::to_string(durataMs) +
                                            ".wav"))
                                   .string();
      if (!ScriviFileAtomico(file, WavTono(campioni))) return false;
      it = scritti.emplace(std::make_pair(frequenza, durataMs), file).first;
    }
    percorso = it->second;
  }
  return SuonaFile(percorso) == EsitoSuono::Avviato;
}

}  // namespace Piattaforma
