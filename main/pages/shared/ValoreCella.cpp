/*
 * Checks typed text against one pair of whole-number limits and answers with a ready message or an
 * empty string.
 */
#include "main/pages/shared/ValoreCella.h"

#include <optional>

#include "common/Numeri.h"

namespace ModValore {

std::string VerificaValore(const std::string& testo, int opzione, const SoglieValore& soglie,
                           const std::function<std::string(int)>& voce, const std::string& separatore) {
  const std::optional<double> v = Numeri::LeggiNumero(testo, separatore);
  if (testo.empty() || !v) return voce(2);
  // An option other than 1 or 2 is checked as add. The lower limit's entry follows the upper
  // one's: 60 as a percentage against 50 gives entry 5, a blank and "50".
  int32_t massimo = soglie.MaxAdd, minimo = soglie.MinAdd, voceMassimo = 3;
  if (opzione == 1) {
    massimo = soglie.MaxPerc;
    minimo = soglie.MinPerc;
    voceMassimo = 5;
  } else if (opzione == 2) {
    massimo = soglie.MaxAbs;
    minimo = soglie.MinAbs;
    voceMassimo = 7;
  }
  if (*v > massimo) return voce(voceMassimo) + " " + std::to_string(massimo);
  if (*v < minimo) return voce(voceMassimo + 1) + " " + std::to_string(minimo);
  return {};
}

bool CarattereAmmesso(int c) { return (c >= '0' && c <= '9') || c == ',' || c == '-' || c == '.' || c == 8; }

}  // namespace ModValore
