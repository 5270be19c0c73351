/*
 * Cuts the ECU error section out of the loaded dictionary into its own list, from which the two
 * lookups take an error's name or one of its details by number, so the list must be filled first.
 */
#include "secondline/model/ModZU315ErroriEcu.h"

#include <algorithm>
#include <string_view>

#include "secondline/link/ModGlobFunct.h"

namespace ModZU315 {
void CaricaElencoErroriEcu(ContestoSecondaLinea& c) {
  const auto& testi = c.Dizionario.TestiDizionario;
  auto& elenco = c.Dizionario.ElencoErroriEcu;
  elenco.clear();
  const size_t fine = std::min(testi.size(), PRIMA_VOCE_ERRORI_ECU + VOCI_ERRORI_ECU_ESAMINATE);
  for (size_t i = PRIMA_VOCE_ERRORI_ECU; i < fine; ++i) {
    if (testi[i] == FINE_ERRORI_ECU) {
      // The marker itself is left out: found at entry 80, it gives errors 0 to 2.
      elenco.assign(testi.begin() + static_cast<std::ptrdiff_t>(PRIMA_VOCE_ERRORI_ECU),
                    testi.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

std::string LeggiNomeErroreEcu(const ContestoSecondaLinea& c, size_t n) {
  const auto& elenco = c.Dizionario.ElencoErroriEcu;
  if (n >= elenco.size()) return {};
  const std::string_view voce = elenco[n];
  return std::string(ModGlobFunct::Rifila(voce.substr(0, voce.find('?'))));
}

std::string LeggiDettagliErroreEcu(const ContestoSecondaLinea& c, size_t n, uint8_t k) {
  const auto& elenco = c.Dizionario.ElencoErroriEcu;
  if (n >= elenco.size()) return {};
  const std::string_view voce = elenco[n];
  const size_t domanda = voce.find('?');
  if (domanda == std::string_view::npos) return {};
  std::string_view dettagli = voce.substr(domanda + 1);
  dettagli = dettagli.substr(0, dettagli.find('?'));
  // With "A?x|y?z", k = 1 gives "y" and k = 2 gives "". The counter cannot wrap, as it meets k at
  // 255 at the latest.
  for (uint8_t i = 0;; ++i) {
    const size_t barra = dettagli.find('|');
    if (i == k) return std::string(dettagli.substr(0, barra));
    if (barra == std::string_view::npos) return {};
    dettagli.remove_prefix(barra + 1);
  }
}

}  // namespace ModZU315
