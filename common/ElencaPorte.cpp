/*
 * Builds the port list in two stages: the device class is looked up by name, then its devices are
 * read and filtered into entries. If either stage fails, a fixed range of numbers replaces the
 * list. The last function adapts the result to the configured port type.
 */
#include "common/ElencaPorte.h"

#include <algorithm>
#include <string>

#include "common/DevLister.h"
#include "common/ServizioMessaggi.h"

namespace ModPorte {

void AggiungiPorteDispositivi(const DevLister& dispositivi, std::vector<RecPorta>& elenco) {
  for (int32_t i = 1; i <= dispositivi.ListCount(); ++i) {
    const DevInfo_Storage* d = dispositivi.Item(i);
    int32_t n = d->GetIDCOM();
    if (n <= 0) continue;
    // Two devices claiming one number (a stale entry beside the live one) would make
    // the search try that port twice and show it twice.
    if (std::any_of(elenco.begin(), elenco.end(), [n](const RecPorta& p) { return p.Numero == n; })) continue;
    elenco.push_back({n, d->isBluetoothCOM() ? TIPO_PORTA_BLUETOOTH : TIPO_PORTA_SERIALE});
  }
}

bool RaccogliPorte(std::vector<RecPorta>& elenco, int32_t ultimaRiserva, bool mostraErrore) {
  // Old contents are dropped. The device step skips numbers below 1, so no COM port can collide
  // with this entry's 0.
  elenco.assign(1, RecPorta{0, TIPO_PORTA_USB});

  DevLister dispositivi;
  std::vector<GUID_Storage> guid;
  std::string esito = dispositivi.GetGUIDByName("Ports", guid);
  bool riuscito = false;
  if (esito != "OK") {
    if (mostraErrore)
      Messaggi::Mostra(esito, PulsantiMessaggio::Ok, IconaMessaggio::Critico, "Error Finding 'Ports' GUID");
  } else {
    esito = dispositivi.AddToList(&guid[0]);
    if (esito != "OK") {
      if (mostraErrore)
        Messaggi::Mostra(esito, PulsantiMessaggio::Ok, IconaMessaggio::Critico, "Error Getting Device List");
    } else {
      riuscito = true;
    }
  }

  if (riuscito) {
    AggiungiPorteDispositivi(dispositivi, elenco);
    return true;
  }
  // The USB entry goes too: number 0 returns as a serial entry, so a last number of 60 gives 61
  // entries.
  elenco.clear();
  for (int32_t n = 0; n <= ultimaRiserva; ++n) elenco.push_back({n, TIPO_PORTA_SERIALE});
  return false;
}

bool ElencaPorteSeriali(std::vector<RecPorta>& elenco, int32_t tipoPort) {
  RaccogliPorte(elenco, ULTIMA_PORTA_RISERVA);
  if (tipoPort == 2) {
    // The test is on the kind, not the number, so the fixed list's {0, 1} stays. The list is
    // therefore empty only when listing worked but found no COM port.
    std::erase_if(elenco, [](const RecPorta& p) { return p.Tipo == TIPO_PORTA_USB; });
    if (elenco.empty()) elenco.push_back({1, TIPO_PORTA_SERIALE});
  }
  return true;
}

}  // namespace ModPorte
