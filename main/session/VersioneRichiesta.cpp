/*
 * Compares the connected ECU's version and date with the reference frame of the same product word.
 * The first matching frame decides; later ones for that product are not looked at.
 */
#include "main/session/VersioneRichiesta.h"

#include <tuple>

#include "main/link/IdentitaEcu.h"

namespace ModTester {
namespace {

constexpr size_t BYTE_VERSIONE_E_DATA = 6;

uint8_t B(std::string_view t, size_t i) { return static_cast<uint8_t>(t[i]); }

// Version, then date as year, month, day: BCD bytes order as the numbers they hold.
std::tuple<int, int, int, int, int> Chiave(std::string_view id) {
  // The year takes two bytes, high one first: 0x19, 0x99 gives 0x1999, which sorts below 0x2000.
  return {B(id, 0), B(id, 1), B(id, 4) << 8 | B(id, 5), B(id, 3), B(id, 2)};
}

}  // namespace

bool VerificaVersioneRichiesta(std::string_view identita, const std::vector<std::string>& riferimenti) {
  if (identita.size() < BYTE_VERSIONE_E_DATA) return false;
  const std::string prodotto = ModMain::LeggiTerzaParolaIdentita(identita, false);
  if (prodotto.empty()) return false;
  for (const std::string& trama : riferimenti) {
    // Five head bytes, six of version and date and the last byte make 12; shorter frames are
    // passed over.
    if (trama.size() < 5 + BYTE_VERSIONE_E_DATA + 1) continue;
    const std::string_view dati = std::string_view(trama).substr(5, trama.size() - 6);
    if (ModMain::LeggiTerzaParolaIdentita(dati, false) != prodotto) continue;
    auto [maggiore, minore, anno, mese, giorno] = Chiave(identita);
    auto [rMaggiore, rMinore, rAnno, rMese, rGiorno] = Chiave(dati);
    if (maggiore != rMaggiore) return maggiore > rMaggiore;
    if (minore != rMinore) return minore > rMinore;
    // Reached with equal versions, where an equal date is enough.
    return std::tie(anno, mese, giorno) >= std::tie(rAnno, rMese, rGiorno);
  }
  return false;
}

}  // namespace ModTester
