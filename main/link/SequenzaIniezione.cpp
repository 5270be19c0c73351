#include "main/link/SequenzaIniezione.h"

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ServizioMessaggi.h"

using namespace ElementiBlocchi;

namespace ModBlck {

namespace {
constexpr int CANALI = 8;
}  // namespace

bool PermutaSequenza(std::vector<uint8_t>& out, std::span<const uint8_t> ordine, int ultimo) {
  if (ultimo < 0 || ordine.size() < static_cast<size_t>(ultimo) + 1) return false;
  for (int i = 0; i <= ultimo; ++i)
    if (ordine[static_cast<size_t>(i)] > ultimo) return false;
  std::vector<uint8_t> t(static_cast<size_t>(ultimo) + 1, 0);
  for (int i = 0; i < ultimo; ++i) t[ordine[static_cast<size_t>(i)]] = ordine[static_cast<size_t>(i) + 1];
  t[ordine[static_cast<size_t>(ultimo)]] = ordine[0];
  out = std::move(t);
  return true;
}

EsitoSequenza CalcolaSequenzaIniezione(const ModelloEcu& modello, ComandiPendenti& comandi, RegistroPagine& registro) {
  comandi.ListaScritturaBlocco15 = ListaVuota();
  if (modello.Valore(BLOCCO_SERVIZIO, Servizio::TIPO_INIEZIONE) != 0) {
    Messaggi::Mostra(registro.Servizi().TestoSequenzaImpossibile(), PulsantiMessaggio::Ok, IconaMessaggio::Nessuna,
                     Messaggi::TitoloProgramma());
    return EsitoSequenza::Impossibile;
  }
  const int32_t n = modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI);
  if (n < 1 || n > CANALI) return EsitoSequenza::NonValida;
  std::vector<uint8_t> ordine;
  std::vector<bool> visto(static_cast<size_t>(n), false);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t v = modello.Valore(BLOCCO_SERVIZIO, Servizio::ORDINE_ACCENSIONE + i) & 0xFF;
    // A cylinder named twice leaves another one without a successor: two inputs would
    // drive one gas output and a cylinder would get no gas.
    if (v >= n || visto[static_cast<size_t>(v)]) return EsitoSequenza::NonValida;
    visto[static_cast<size_t>(v)] = true;
    ordine.push_back(static_cast<uint8_t>(v));
  }
  std::vector<uint8_t> successore;
  if (!PermutaSequenza(successore, ordine, n - 1)) return EsitoSequenza::NonValida;
  ListaScrittura lista;
  for (int k = 0; k < CANALI; ++k)
    lista.push_back({k < n ? successore[static_cast<size_t>(k)] : k, Servizio::TABELLA_USCITE + k, 0});
  comandi.ListaScritturaBlocco15 = std::move(lista);
  return EsitoSequenza::Calcolata;
}

}  // namespace ModBlck
