/*
 * Takes at most one petrol sample per call from the simulated engine's live values and stores it
 * in the ECU's sample table. A handler placed in front of the table's read command makes that
 * call, so sampling advances with the reads and not on a timer. The due time lives in one state
 * object that the handler keeps between reads.
 */
#include "tools/ecusim/CampioniBenzinaMotore.h"

#include <algorithm>
#include <memory>
#include <string>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/NumeroBlocco.h"

namespace SimEcu {
namespace {

using ElementiBlocchi::Configurazione::NUMERO_BOBINE;
using ElementiBlocchi::Configurazione::NUMERO_CILINDRI;
using ElementiBlocchi::TempoReale::PERIOD_GM;
using ElementiBlocchi::TempoReale::PRESS_MAP;
using ElementiBlocchi::TempoReale::TIME_ON_INJ;
constexpr int CELLE = 120;

int64_t Elemento(const ModelloEcu& m, int b, int k, int64_t altrimenti) {
  const auto v = m.Elemento(b, k);
  return v ? *v : altrimenti;
}

}  // namespace

int CampionaBenzina(ModelloEcu& m, int64_t us, StatoCampioniBenzina& stato, int64_t intervalloUs) {
  // The first look merely sets the due time, so it takes no sample even when the engine is
  // running.
  if (stato.ProssimoUs < 0) stato.ProssimoUs = us + intervalloUs;
  if (us < stato.ProssimoUs) return -1;
  // Counted from now and before the checks below: a long pause yields one sample rather than a
  // burst, and a look that finds no period also waits a full interval.
  stato.ProssimoUs = us + intervalloUs;
  const int64_t periodo = Elemento(m, BLOCCO_TEMPO_REALE, PERIOD_GM, 0);
  if (periodo <= 0) return -1;
  // The rpm back from the period, with the constant the main tool uses.
  const int64_t a = Elemento(m, BLOCCO_CONFIGURAZIONE, NUMERO_CILINDRI, 4);
  const int64_t b = Elemento(m, BLOCCO_CONFIGURAZIONE, NUMERO_BOBINE, 4);
  // Four cylinders and four coils give 4 * 240000000 / 64 = 15000000, the same as the fallback. A
  // period of 5000 is then 3000 rpm, band 3000 / 512 - 1 = 4.
  const double costante = (a >= 1 && a <= 8 && b >= 1 && b <= 8) ? b * 240000000.0 / (a * 16.0) : 15000000.0;
  const int64_t rpm = static_cast<int64_t>(costante / static_cast<double>(periodo));
  const int riga = static_cast<int>(std::clamp<int64_t>(Elemento(m, BLOCCO_TEMPO_REALE, PRESS_MAP, 0) / 64 - 1, 0, 14));
  const int banda = static_cast<int>(std::clamp<int64_t>(rpm / 512 - 1, 0, 7));
  const std::string tabella = m.DatiZona(Zona::CampioniBenzina);
  if (tabella.size() < static_cast<size_t>(1 + CELLE)) return -1;
  const int64_t benzina = Elemento(m, BLOCCO_TEMPO_REALE, TIME_ON_INJ + 7, 0);  // cylinder 1
  // The floor of 1 matters because a zero byte marks an empty cell; a reading of 4500 is stored as
  // 45.
  const char campione = static_cast<char>(std::clamp<int64_t>(benzina / 100, 1, 127));
  for (int passo = 0; passo < CELLE; ++passo) {
    const int cella = (riga * 8 + banda + passo) % CELLE;
    if (tabella[static_cast<size_t>(1 + cella)] != '\0') continue;
    m.ImpostaDatiZona(Zona::CampioniBenzina, static_cast<size_t>(1 + cella), std::string(1, campione));
    return cella;
  }
  return -1;
}

// The state is held by shared_ptr because std::function may copy the lambda; the copies then share
// one due time.
void AvviaCampioniBenzina(ModelloEcu& m, std::function<int64_t()> orologio, int64_t intervalloUs) {
  auto stato = std::make_shared<StatoCampioniBenzina>();
  m.ImpostaGestore(CMD_READ_SMPL_BNZ,
                   [orologio, stato, intervalloUs](ModelloEcu& e, std::string_view) -> std::optional<RispostaEcu> {
                     if (e.Stato() == StatoEcu::Applicazione) CampionaBenzina(e, orologio(), *stato, intervalloUs);
                     return std::nullopt;  // the ECU answers the table as it now stands
                   });
}

}  // namespace SimEcu
