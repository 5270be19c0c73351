#include "common/ModCript.h"

#include <algorithm>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"

namespace ModCript {
namespace {

// The protocol permutation: b -> (167 b + 89) mod 256 (167 is odd, so every byte
// has exactly one image). The ECU firmware of the scrambled protocol uses the same.
constexpr std::array<uint8_t, 256> CostruisciPermutazione() {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = static_cast<uint8_t>((167 * b + 89) & 0xFF);
  return t;
}

constexpr std::array<uint8_t, 256> Identita() {
  std::array<uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) t[b] = static_cast<uint8_t>(b);
  return t;
}

std::array<uint8_t, 256> g_tx = Identita();
std::array<uint8_t, 256> g_rx = Identita();

void LasciaScorrereMessaggi() {
  if (PompaMessaggi* p = Pompa::Attuale()) p->ElaboraMessaggi(0);
}

std::optional<std::vector<std::string>> LeggiRighe(std::string_view percorso) {
  if (!ModGlobFunct::EsisteFile(percorso)) return std::nullopt;
  std::string testo;
  if (!Piattaforma::LeggiFile(percorso, testo)) return std::nullopt;
  return DividiRighe(testo);
}

}  // namespace

const std::array<uint8_t, 256>& TabellaTx() { return g_tx; }
const std::array<uint8_t, 256>& TabellaRx() { return g_rx; }

void CalcolaTabelleProtocollo(bool criptato, std::array<uint8_t, 256>& tx, std::array<uint8_t, 256>& rx) {
  if (!criptato) {
    tx = Identita();
    rx = Identita();
    return;
  }
  tx = CostruisciPermutazione();
  for (int b = 0; b < 256; ++b) rx[tx[b]] = static_cast<uint8_t>(b);
}

void ImpostaTabelleProtocollo(bool criptato) { CalcolaTabelleProtocollo(criptato, g_tx, g_rx); }

std::vector<std::string> DividiRighe(std::string_view testo) {
  std::vector<std::string> righe;
  if (testo.empty()) return righe;
  size_t i = 0;
  for (;;) {
    size_t j = testo.find('\n', i);
    if (j == std::string_view::npos) {
      righe.emplace_back(testo.substr(i));
      break;
    }
    size_t fine = (j > i && testo[j - 1] == '\r') ? j - 1 : j;
    righe.emplace_back(testo.substr(i, fine - i));
    i = j + 1;
  }
  return righe;
}

std::optional<std::string> DecodificaRiga(std::string_view riga, bool controllo) {
  std::string rovescio(riga.rbegin(), riga.rend());
  std::string out;
  out.reserve(rovescio.size() / 4);
  for (size_t i = 0; i < rovescio.size(); i += 4) {
    std::string_view gruppo = std::string_view(rovescio).substr(i, 4);
    int valore = 0;
    bool numero = !gruppo.empty();
    for (char c : gruppo) {
      if (c < '0' || c > '9') {
        numero = false;
        break;
      }
      valore = valore * 10 + (c - '0');
    }
    if (!numero) {
      if (controllo) return std::nullopt;
      valore = 0;
    }
    int codice = valore / 2;
    if (codice > 255) {
      if (controllo) return std::nullopt;
      codice &= 0xFF;
    }
    out.push_back(static_cast<char>(codice));
  }
  return out;
}

bool VerificaFileCriptato(std::string_view percorso) {
  auto righe = LeggiRighe(percorso);
  if (!righe) return false;
  LasciaScorrereMessaggi();
  if (righe->empty() || (*righe)[0].empty()) return false;
  auto intestazione = DecodificaRiga((*righe)[0], true);
  return intestazione && *intestazione == PAROLA_CHIAVE;
}

std::optional<std::vector<std::string>> LeggiFileCriptato(std::string_view percorso) {
  auto righe = LeggiRighe(percorso);
  if (!righe) return std::nullopt;
  LasciaScorrereMessaggi();
  if (righe->empty() || DecodificaRiga((*righe)[0], false).value_or("") != PAROLA_CHIAVE) {
    Messaggi::Mostra("HEADER WRONG ", PulsantiMessaggio::Ok, IconaMessaggio::Informazione, "FileExist");
    return std::nullopt;
  }
  std::vector<std::string> contenuto;
  contenuto.reserve(righe->size() - 1);
  for (size_t k = 1; k < righe->size(); ++k) contenuto.push_back(DecodificaRiga((*righe)[k], false).value_or(""));
  return contenuto;
}

std::optional<std::vector<std::string>> LeggiFileInChiaro(std::string_view percorso) { return LeggiRighe(percorso); }

std::optional<std::vector<std::string>> LeggiFileImpostazioni(std::string_view percorso) {
  return VerificaFileCriptato(percorso) ? LeggiFileCriptato(percorso) : LeggiFileInChiaro(percorso);
}

}  // namespace ModCript
