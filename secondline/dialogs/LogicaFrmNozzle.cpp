/*
 * Lists the injectors of the nozzle table and finds the nozzle pair for the window's inputs.
 * CalcolaUgello corrects the output text first, then searches with the number read from that
 * corrected text, so the result matches what the box will show.
 */
#include "secondline/dialogs/LogicaFrmNozzle.h"

#include <algorithm>

#include "common/Numeri.h"

namespace LogicaFrmNozzle {

std::vector<std::string> NomiIniettori(const std::vector<RecTabNoz>& tabella) {
  std::vector<std::string> nomi;
  for (size_t i = 0; i < tabella.size(); ++i) {
    const std::string& n = tabella[i].NomeInj;
    // Row 0 is exempt from the test, so its name is listed even when empty.
    if (i > 0 && (n.empty() || std::find(nomi.begin(), nomi.end(), n) != nomi.end())) continue;
    nomi.push_back(n);
  }
  return nomi;
}

std::string CorreggiPotenza(const std::string& testo, std::string_view separatore) {
  const std::optional<double> v = Numeri::LeggiNumero(testo, separatore);
  if (!v) return POTENZA_INIZIALE;
  if (*v > 999) return "999";
  if (*v < 1) return "1";
  return testo;
}

const RecTabNoz* Cerca(const std::vector<RecTabNoz>& tabella, const std::string& iniettore, int cilindri, int sequenza,
                       double potenza) {
  // Where ranges meet or overlap the earlier row wins: with 50 to 90 before 90 to 120, an output
  // of 90 takes the first.
  for (const RecTabNoz& r : tabella)
    if (r.NumCilindri == cilindri && r.PotenzaMin <= potenza && potenza <= r.PotenzaMax && r.NomeInj == iniettore &&
        r.TipoSeq == sequenza)
      return &r;
  return nullptr;
}

std::string TestoUgello(int32_t centesimi, std::string_view separatore) {
  return Numeri::TestoBreve(centesimi / 100.0, separatore);
}

Risultato CalcolaUgello(const std::vector<RecTabNoz>& tabella, const std::string& iniettore,
                        const std::string& cilindri, int sequenza, const std::string& potenza,
                        std::string_view separatore) {
  Risultato e;
  e.Potenza = CorreggiPotenza(potenza, separatore);
  const double kw = Numeri::LeggiNumero(e.Potenza, separatore).value_or(0);
  const int n = static_cast<int>(Numeri::LeggiNumero(cilindri, separatore).value_or(0));
  // Without a matching row both nozzle texts keep their initial dashes.
  if (const RecTabNoz* r = Cerca(tabella, iniettore, n, sequenza, kw)) {
    e.Gpl = TestoUgello(r->Nozzle, separatore);
    e.Cng = TestoUgello(r->NozzleCng, separatore);
  }
  return e;
}

}  // namespace LogicaFrmNozzle
