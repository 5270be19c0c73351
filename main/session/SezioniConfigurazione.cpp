#include "main/session/SezioniConfigurazione.h"

#include <algorithm>

#include "common/platform/File.h"

namespace ModConfigurazione {
namespace {

std::string_view Pulita(std::string_view riga) {
  const auto inizio = riga.find_first_not_of(" \t\r");
  if (inizio == std::string_view::npos) return {};
  const auto fine = riga.find_last_not_of(" \t\r");
  return riga.substr(inizio, fine - inizio + 1);
}

int Cifra(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string SezioniFile::Riga(std::string_view chiave) const {
  auto it = Dati.find(chiave);
  return it == Dati.end() ? std::string() : it->second;
}

bool LeggiSezioni(std::string_view percorso, const std::vector<std::string_view>& chiavi, bool ultimaVince,
                  SezioniFile& sezioni, std::string& errore) {
  sezioni = {};
  std::string testo;
  if (!Piattaforma::LeggiFile(percorso, testo, &errore)) {
    if (errore.empty()) errore = "the file cannot be read";
    return false;
  }
  if (testo.size() > DIMENSIONE_MASSIMA_FILE) {
    errore = "the file is too large to be a configuration file";
    return false;
  }
  std::vector<std::string_view> righe;
  std::string_view resto(testo);
  while (!resto.empty()) {
    const auto fine = resto.find('\n');
    std::string_view riga = resto.substr(0, fine);
    if (!riga.empty() && riga.back() == '\r') riga.remove_suffix(1);
    righe.push_back(riga);
    if (fine == std::string_view::npos) break;
    resto.remove_prefix(fine + 1);
  }
  for (size_t i = 0; i < righe.size(); ++i) {
    if (std::find(chiavi.begin(), chiavi.end(), righe[i]) == chiavi.end()) continue;
    const std::string chiave(righe[i]);
    if (i + 1 == righe.size()) {
      sezioni.SenzaDati.push_back(chiave);
      break;
    }
    const std::string dato(Pulita(righe[i + 1]));
    if (ultimaVince)
      sezioni.Dati[chiave] = dato;
    else
      sezioni.Dati.emplace(chiave, dato);
    ++i;  // the data line is never a section line
  }
  return true;
}

std::optional<std::string> Byte(std::string_view esadecimale) {
  if (esadecimale.size() % 2 != 0) return std::nullopt;
  std::string byte;
  byte.reserve(esadecimale.size() / 2);
  for (size_t i = 0; i < esadecimale.size(); i += 2) {
    const int alta = Cifra(esadecimale[i]);
    const int bassa = Cifra(esadecimale[i + 1]);
    if (alta < 0 || bassa < 0) return std::nullopt;
    byte.push_back(static_cast<char>(alta * 16 + bassa));
  }
  return byte;
}

bool TramaRispostaBenFormata(std::string_view trama) {
  return trama.size() >= 6 && static_cast<uint8_t>(trama[0]) == 0x42 && static_cast<uint8_t>(trama[1]) == 0x01 &&
         static_cast<uint8_t>(trama[2]) == trama.size() - 2;
}

}  // namespace ModConfigurazione
