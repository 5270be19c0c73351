/*
 * Converts trouble codes between their 16-bit form and five-character text through two shared
 * character tables, where a character's position is its numeric value, and finds the description
 * line that best fits a text.
 */
#include "main/link/CodiciDtc.h"

#include <cctype>

namespace ModTester {
namespace {

constexpr std::string_view LETTERE = "PCBU";
constexpr std::string_view CIFRE = "0123456789ABCDEF";
constexpr size_t LUNGHEZZA_CODICE = 5;

}  // namespace

std::string DecodificaCodiceDtc(uint8_t alto, uint8_t basso) {
  std::string t;
  t += LETTERE[alto >> 6];
  t += static_cast<char>('0' + ((alto >> 4) & 3));
  t += CIFRE[alto & 0xF];
  t += CIFRE[basso >> 4];
  t += CIFRE[basso & 0xF];
  return t;
}

std::optional<uint16_t> CodificaCodiceDtc(std::string_view testo) {
  if (testo.size() != LUNGHEZZA_CODICE) return std::nullopt;
  auto maiuscola = [&](size_t i) { return static_cast<char>(std::toupper(static_cast<unsigned char>(testo[i]))); };
  const size_t l = LETTERE.find(maiuscola(0));
  if (l == std::string_view::npos) return std::nullopt;
  if (testo[1] < '0' || testo[1] > '3') return std::nullopt;
  // The letter's index goes into bits 15-14 and the digit into bits 13-12; the loop then fills
  // bits 11-8, 7-4 and 3-0. U0100 gives 3 << 14 = 0xC000, then 0x0100, so 0xC100.
  uint32_t v = static_cast<uint32_t>(l << 14 | (testo[1] - '0') << 12);
  for (size_t i = 2; i < LUNGHEZZA_CODICE; ++i) {
    const size_t d = CIFRE.find(maiuscola(i));
    if (d == std::string_view::npos) return std::nullopt;
    v |= static_cast<uint32_t>(d) << (4 * (4 - i));
  }
  return static_cast<uint16_t>(v);
}

std::string CercaDescrizioneDtc(std::string_view testo, const std::vector<std::string>& descrizioni) {
  if (testo.size() != LUNGHEZZA_CODICE) return {};
  for (size_t k = 0; k < LUNGHEZZA_CODICE; ++k) {
    // Patterns are the outer loop and lines the inner one, so an exact line near the end of the
    // list still beats a family line before it.
    const std::string modello = std::string(testo.substr(0, LUNGHEZZA_CODICE - k)) + std::string(k, 'X');
    for (const std::string& riga : descrizioni) {
      if (riga.size() < LUNGHEZZA_CODICE || riga.compare(0, LUNGHEZZA_CODICE, modello) != 0) continue;
      if (riga.size() == LUNGHEZZA_CODICE || riga[LUNGHEZZA_CODICE] == ' ') return riga;
    }
  }
  return {};
}

}  // namespace ModTester
