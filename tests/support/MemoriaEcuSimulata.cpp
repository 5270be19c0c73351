/*
 * Copies the simulated ECU's memory under the simulator's lock and decodes the copy into the
 * program's types, so later reads need no lock. The wait alternates turns of the caller's event
 * loop with looks at the pending command slot, and copies only once that slot has stayed empty
 * long enough.
 */
#include "tests/support/MemoriaEcuSimulata.h"

#include "common/platform/Orologio.h"
#include "main/link/TabellaRetta.h"

namespace MemoriaEcuSimulata {

MatriceMappa Istantanea::Mappa() const {
  MatriceMappa m{};
  ModBlck::MemoriaInMappa(Ecu.DatiZona(SimEcu::Zona::MappaGas), m);
  return m;
}

ByteConfigurazione Istantanea::Configurazione() const {
  ByteConfigurazione c{};
  const std::string z = Ecu.DatiZona(SimEcu::Zona::Zona5);
  // Stops at the shorter length; a short zone leaves the remaining bytes zero.
  for (size_t i = 0; i < c.size() && i < z.size(); ++i) c[i] = static_cast<uint8_t>(z[i]);
  return c;
}

TabellaCorrezioni Istantanea::TabellaRetta() const {
  TabellaCorrezioni t{};
  ModRetta::EstraiTabellaDaMatrice(Mappa(), t);
  return t;
}

Istantanea Leggi(SimEcu::SimulatoreEcu& sim) {
  std::optional<SimEcu::ModelloEcu> copia;
  // The optional is dereferenced right after, so Accedi must have run the lambda by the time it
  // returns.
  sim.Accedi([&](SimEcu::ModelloEcu& m) { copia = m; });
  return Istantanea{std::move(*copia)};
}

std::optional<Istantanea> DopoAzione(SimEcu::SimulatoreEcu& sim, const ComandiPendenti& comandi,
                                     const std::function<void()>& passo, int ms, int quieteMs,
                                     const std::function<bool(const Istantanea&)>& fatto, std::string* quanto) {
  const int64_t fine = Piattaforma::MicrosecondiMonotoni() + int64_t{ms} * 1000;
  int64_t libero = -1;  // since when no command has been pending
  while (true) {
    const int64_t ora = Piattaforma::MicrosecondiMonotoni();
    if (comandi.SlotComandoPendente != 0)
      libero = -1;
    else if (libero < 0)
      libero = ora;
    // With quieteMs 400, a slot first seen empty at 1000 ms passes at 1400 ms; a command seen at
    // 1200 ms restarts the count. A false fatto does not: the memory is copied and tested again
    // next turn.
    if (libero >= 0 && ora - libero >= int64_t{quieteMs} * 1000) {
      Istantanea i = Leggi(sim);
      if (!fatto || fatto(i)) return i;
    }
    // Checked after the quiet test, so the last turn can still succeed.
    if (ora >= fine) break;
    if (passo) passo();
    Piattaforma::Dormi(2000);
  }
  if (quanto)
    *quanto = "still pending: code " + std::to_string(comandi.SlotComandoPendente) +
              (comandi.SlotComandoPendente == 0 ? " (none; the condition did not hold)" : "");
  return std::nullopt;
}

}  // namespace MemoriaEcuSimulata
