/*
 * Moves injector states from 2 to 3 after a delay, without a timer, by acting when the tool writes
 * or reads the block. The write handler compares the requested states with those still in the
 * model and notes a deadline per injector; the read handler applies the deadlines that have
 * passed. Both share one map through a shared_ptr, which lives as long as either handler, and both
 * return nullopt so that normal processing follows.
 */
#include "tools/ecusim/IniettoriSimulati.h"

#include <map>
#include <memory>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/NumeroBlocco.h"

namespace SimEcu {

namespace {

using ElementiBlocchi::Configurazione::STATO_INIETTORE;  // 16 - k: injector k

// The byte a request of the block's write carries for element k (data start at the
// request's fifth byte, the reply's sixth).
std::optional<uint8_t> ByteRichiesta(const DefinizioneBlocco& b, std::string_view richiesta, int k) {
  if (k < 0 || k >= static_cast<int>(b.Variabili.size())) return std::nullopt;
  // Offsets are 1-based positions in the reply, where data start at 6, while the request's data
  // start at index 4. Offset 6 therefore maps to index 4 and offset 10 to index 8.
  const size_t i = static_cast<size_t>(4 + b.Variabili[static_cast<size_t>(k)].Offset - 6);
  if (i + 1 >= richiesta.size()) return std::nullopt;  // the XOR closes the frame
  return static_cast<uint8_t>(richiesta[i]);
}

}  // namespace

bool AvviaIniettori(ModelloEcu& modello, std::function<int64_t()> orologio, int64_t ritardoUs) {
  const DefinizioneBlocco* b = modello.Blocco(BLOCCO_CONFIGURAZIONE);
  if (!b || static_cast<int>(b->Variabili.size()) <= STATO_INIETTORE || !b->ComandoLettura) return false;
  // Injector -> when it reports 3.
  auto attese = std::make_shared<std::map<int, int64_t>>();
  modello.ImpostaGestore(
      CMD_WRT_MEM3,
      [attese, orologio, ritardoUs](ModelloEcu& m, std::string_view richiesta) -> std::optional<RispostaEcu> {
        const DefinizioneBlocco* d = m.Blocco(BLOCCO_CONFIGURAZIONE);
        for (int k = 0; d && k < 8; ++k) {
          const int e = STATO_INIETTORE - k;
          const std::optional<uint8_t> nuovo = ByteRichiesta(*d, richiesta, e);
          if (!nuovo) continue;
          // The model still holds the old state here because the write is applied after this
          // handler returns. Writing 2 again over a 2 matches neither branch, so a running wait
          // keeps its first deadline; any other value cancels it.
          if (*nuovo == 2 && m.Elemento(BLOCCO_CONFIGURAZIONE, e).value_or(-1) == 1)
            (*attese)[k] = orologio() + ritardoUs;
          else if (*nuovo != 2)
            attese->erase(k);
        }
        return std::nullopt;  // the write itself is the built-in one
      });
  modello.ImpostaGestore(*b->ComandoLettura, [attese, orologio](ModelloEcu& m, std::string_view)
                                                 -> std::optional<RispostaEcu> {
    const int64_t adesso = orologio();
    // The header has no increment because erase already returns the next entry. A wait is over
    // when the clock equals its deadline.
    for (auto it = attese->begin(); it != attese->end();) {
      const int e = STATO_INIETTORE - it->first;
      if (adesso < it->second) {
        ++it;
        continue;
      }
      // The entry is dropped even if the state is no longer 2, so an expired wait cannot act on a
      // later write.
      if (m.Elemento(BLOCCO_CONFIGURAZIONE, e).value_or(-1) == 2) m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, e, 3);
      it = attese->erase(it);
    }
    return std::nullopt;
  });
  return true;
}

}  // namespace SimEcu
