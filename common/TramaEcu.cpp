#include "common/TramaEcu.h"

namespace ModBlck {

uint8_t CalcolaXor(std::string_view byte) {
  uint8_t x = 0;
  for (unsigned char c : byte) x ^= c;
  return x;
}

std::string CostruisciTramaEcu(uint8_t inizio, uint8_t indirizzo, uint8_t comando, std::string_view dati) {
  if (dati.size() + 3 > 255) return {};
  std::string t;
  t.reserve(dati.size() + 5);
  t.push_back(static_cast<char>(inizio));
  t.push_back(static_cast<char>(indirizzo));
  t.push_back(static_cast<char>(dati.size() + 3));
  t.push_back(static_cast<char>(comando));
  t.append(dati);
  t.push_back(static_cast<char>(CalcolaXor(t)));
  return t;
}

}  // namespace ModBlck

namespace TramaEcu {

std::string Richiesta(uint8_t comando, std::string_view dati) {
  return ModBlck::CostruisciTramaEcu(INIZIO_RICHIESTA, INDIRIZZO_RICHIESTA, comando, dati);
}

std::string CostruisciRisposta(uint8_t comando, uint8_t esito, std::string_view dati, uint8_t inizio) {
  if (dati.size() > static_cast<size_t>(MAX_DATI_RISPOSTA)) return {};
  std::string t;
  t.reserve(dati.size() + 6);
  t.push_back(static_cast<char>(inizio));
  t.push_back(static_cast<char>(INDIRIZZO_RISPOSTA));
  t.push_back(static_cast<char>(dati.size() + 4));
  t.push_back(static_cast<char>(comando));
  t.push_back(static_cast<char>(esito));
  t.append(dati);
  t.push_back(static_cast<char>(ModBlck::CalcolaXor(t)));
  return t;
}

bool IntegraTrama(std::string_view trama) {
  if (trama.size() < 5) return false;
  if (static_cast<size_t>(Byte(trama, POS_LUNGHEZZA)) + 2 != trama.size()) return false;
  return ModBlck::CalcolaXor(trama) == 0;
}

}  // namespace TramaEcu
