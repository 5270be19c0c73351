/*
 * Decides whether a connected ECU's firmware reaches the release a feature needs.
 * VerificaVersioneRichiesta takes the product word from the ECU's identity, walks the reference
 * frames to the first one with the same word, and compares the two version-and-date keys. A length
 * check comes before each read of the six leading bytes.
 */
#include "main/link/VersioneRichiesta.h"

#include <cstdint>
#include <tuple>

namespace ModTester {
namespace {

constexpr size_t BYTE_VERSIONE_E_DATA = 6;
// Request/reply head (0x42, 0x01, length, command, status) and the closing XOR.
constexpr size_t TESTA_TRAMA = 5;

uint8_t B(std::string_view t, size_t i) { return static_cast<uint8_t>(t[i]); }

// Version, then date as year, month, day. The date bytes are BCD, which orders as the
// numbers it holds.
std::tuple<int, int, int, int, int> Chiave(std::string_view id) {
  // Bytes 4 and 5 join into one year: 0x20, 0x24 gives 0x2024, above 0x2023. The caller must pass
  // at least six bytes.
  return {B(id, 0), B(id, 1), B(id, 4) << 8 | B(id, 5), B(id, 3), B(id, 2)};
}

}  // namespace

std::string ParolaProdotto(std::string_view identita) {
  if (identita.size() < BYTE_VERSIONE_E_DATA) return {};
  const std::string_view testo = identita.substr(BYTE_VERSIONE_E_DATA);
  const size_t primo = testo.find(' ');
  if (primo == std::string_view::npos) return {};
  const std::string_view resto = testo.substr(primo + 1);
  return std::string(resto.substr(0, resto.find(' ')));
}

bool VerificaVersioneRichiesta(std::string_view identita, const std::vector<std::string>& riferimenti) {
  if (identita.size() < BYTE_VERSIONE_E_DATA) return false;
  const std::string prodotto = ParolaProdotto(identita);
  if (prodotto.empty()) return false;
  for (const std::string& trama : riferimenti) {
    // At least 12 bytes: five of head, six of version and date, one XOR, so dati never falls below
    // six.
    if (trama.size() < TESTA_TRAMA + BYTE_VERSIONE_E_DATA + 1) continue;
    const std::string_view dati = std::string_view(trama).substr(TESTA_TRAMA, trama.size() - TESTA_TRAMA - 1);
    if (ParolaProdotto(dati) != prodotto) continue;
    auto [maggiore, minore, anno, mese, giorno] = Chiave(identita);
    auto [rMaggiore, rMinore, rAnno, rMese, rGiorno] = Chiave(dati);
    if (maggiore != rMaggiore) return maggiore > rMaggiore;
    if (minore != rMinore) return minore > rMinore;
    return std::tie(anno, mese, giorno) >= std::tie(rAnno, rMese, rGiorno);
  }
  return false;
}

}  // namespace ModTester
