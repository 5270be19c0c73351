#include "main/pages/settings/LogicaSensori.h"

#include <algorithm>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/ElementiBlocchi.h"

using namespace ElementiBlocchi;

namespace LogicaSensori {

namespace {

std::optional<double> Numero(std::string_view voce, std::string_view sep) { return Numeri::LeggiNumero(voce, sep); }

ListaScrittura Una(int32_t valore, int32_t elemento, int32_t maschera = 0) {
  return ListaScrittura{RecScrittura{valore, elemento, maschera}};
}

std::optional<ListaScrittura> Millesimi(std::string_view voce, std::string_view sep, int32_t elemento) {
  const std::optional<double> n = Numero(voce, sep);
  if (!n) return std::nullopt;
  return Una(static_cast<int32_t>(Numeri::ScalaArrotondaPari(*n, 3)), elemento);
}

// The items of a "|" list; false when one is not a number.
bool ElencoNumerico(std::string_view elenco) {
  for (const std::string& v : ModGlobFunct::ElementiComboDaElenco(elenco, 0))
    if (!Numeri::LeggiNumero(v, ".")) return false;
  return true;
}

}  // namespace

ListaScrittura Turbo(int indice) {
  return Una(indice != 0 ? 1 : 0, Configurazione::OPZIONI, Configurazione::BIT_TURBO);
}

ListaScrittura FineGas(int indice) {
  return Una(indice != 0 ? 1 : 0, Configurazione::OPZIONI, Configurazione::BIT_FINE_GAS_PRESSIONE);
}

int32_t PassoRigaMap(int indiceTurbo) { return indiceTurbo != 0 ? 128 : 64; }

bool TurboRifiutato(int32_t elemento50) { return (elemento50 & Configurazione::BIT_MULTIAIR_2) != 0; }

std::optional<ListaScrittura> PressioneFineGas(std::string_view voce, std::string_view sep) {
  return Millesimi(voce, sep, Configurazione::PRESSIONE_FINE_GAS);
}

std::optional<ListaScrittura> TempoFineGas(std::string_view voce, std::string_view sep) {
  return Millesimi(voce, sep, Configurazione::TEMPO_FINE_GAS);
}

std::optional<ListaScrittura> SensoreTemperatura(const std::vector<RecSensTemp>& tabella, int indice) {
  if (indice < 0 || static_cast<size_t>(indice) >= tabella.size()) return std::nullopt;
  return Una(tabella[static_cast<size_t>(indice)].Valore, Configurazione::TIPO_SENSORE_TEMPERATURA);
}

std::optional<ListaScrittura> SensorePressione(const std::vector<RecSensPressione>& tabella, int indice) {
  if (indice < 0 || static_cast<size_t>(indice) >= tabella.size()) return std::nullopt;
  return Una(tabella[static_cast<size_t>(indice)].Valore, Configurazione::TIPO_SENSORE_PRESSIONE);
}

int32_t RallentamentoMemorizzato(int32_t n) {
  int32_t memorizzato = n / 5;
  if (memorizzato > 0) --memorizzato;
  return memorizzato;
}

std::optional<ListaScrittura> TempoRallentamento(std::string_view voce, std::string_view sep) {
  const std::optional<double> n = Numero(voce, sep);
  if (!n) return std::nullopt;
  return Una(RallentamentoMemorizzato(Numeri::InteroPari32(*n)), ObdData::TEMPO_RALLENTAMENTO);
}

std::optional<ListaScrittura> TemperaturaMinima(int indice, std::string_view voce, std::string_view sep) {
  if (indice == 0)
    return ListaScrittura{RecScrittura{0, Servizio::TEMPERATURA_MINIMA_GAS, 0},
                          RecScrittura{0, Servizio::OPZIONI, Servizio::BIT_TEMPERATURA_MINIMA}};
  const std::optional<double> n = Numero(voce, sep);
  if (indice < 0 || !n) return std::nullopt;
  return ListaScrittura{RecScrittura{static_cast<int32_t>(Numeri::Tronca(*n)), Servizio::TEMPERATURA_MINIMA_GAS, 0},
                        RecScrittura{1, Servizio::OPZIONI, Servizio::BIT_TEMPERATURA_MINIMA}};
}

std::optional<ListaScrittura> DeltaTemperaturaMinima(std::string_view voce, std::string_view sep) {
  const std::optional<double> n = Numero(voce, sep);
  if (!n) return std::nullopt;
  return Una(static_cast<int32_t>(Numeri::Tronca(*n)), Servizio::DELTA_TEMPERATURA_MINIMA);
}

int PrimaAlmeno(const Voci& voci, int32_t valore, int scala, std::string_view sep) {
  int decimali = 0;
  for (int s = scala; s >= 10; s /= 10) ++decimali;
  for (size_t i = 0; i < voci.size(); ++i) {
    const std::optional<double> n = Numero(voci[i], sep);
    if (n && Numeri::ScalaArrotondaPari(*n, decimali) >= valore) return static_cast<int>(i);
  }
  return -1;
}

int PrimaUguale(const Voci& voci, int32_t valore, std::string_view sep, int da) {
  for (size_t i = static_cast<size_t>(std::max(da, 0)); i < voci.size(); ++i) {
    const std::optional<double> n = Numero(voci[i], sep);
    if (n && *n == static_cast<double>(valore)) return static_cast<int>(i);
  }
  return -1;
}

int IndiceSensoreTemperatura(const std::vector<RecSensTemp>& tabella, int32_t codice) {
  int indice = -1;
  for (size_t i = 0; i < tabella.size(); ++i)
    if (tabella[i].Valore == codice) indice = static_cast<int>(i);
  return indice;
}

int IndiceSensorePressione(const std::vector<RecSensPressione>& tabella, int32_t valore) {
  int indice = -1;
  for (size_t i = 0; i < tabella.size(); ++i)
    if (tabella[i].Valore == valore) indice = static_cast<int>(i);
  return indice;
}

int IndiceTemperaturaMinima(const Voci& voci, int32_t elemento3, int32_t elemento5, std::string_view sep) {
  if ((elemento5 & Servizio::BIT_TEMPERATURA_MINIMA) == 0) return voci.empty() ? -1 : 0;
  return PrimaUguale(voci, elemento3, sep, 1);
}

int IndiceRallentamento(const Voci& voci, int32_t elemento82, std::string_view sep) {
  return PrimaUguale(voci, elemento82 * 5 + 5, sep);
}

ListeSensori LeggiListe(const std::vector<std::string>& righe) {
  ListeSensori l;
  auto riga = [&](size_t i) -> std::optional<std::string> {
    if (i < righe.size()) return righe[i];
    return std::nullopt;
  };
  auto numerica = [&](std::string_view chiave, size_t i, std::optional<std::string>& destinazione) {
    destinazione = riga(i + 1);
    if (!destinazione) {
      l.Problemi.push_back(std::string(chiave) + ": no list after the key");
    } else if (!ElencoNumerico(*destinazione)) {
      l.Problemi.push_back(std::string(chiave) + ": an item is not a number");
      destinazione.reset();
    }
  };
  for (size_t i = 0; i < righe.size(); ++i) {
    const std::string& r = righe[i];
    if (r == "[Pressione di fine gas bar]") {
      numerica(r, i, l.Pressioni);
    } else if (r == "[Tempo di fine gas ms]") {
      numerica(r, i, l.Tempi);
    } else if (r == "[Tipo sensore pressione]") {
      l.NomiPressione = riga(i + 1);
      l.ValoriPressione = riga(i + 2);
      if (!l.NomiPressione || !l.ValoriPressione) {
        l.Problemi.push_back(r + ": names or values missing");
        l.NomiPressione.reset();
        l.ValoriPressione.reset();
      } else if (!ElencoNumerico(*l.ValoriPressione) ||
                 ModGlobFunct::ElementiComboDaElenco(*l.ValoriPressione, 0).size() >
                     ModGlobFunct::ElementiComboDaElenco(*l.NomiPressione, 0).size()) {
        l.Problemi.push_back(r + ": values that are no numbers or have no name");
      }
    } else if (r == "[CmbMinTempGas]") {
      numerica(r, i, l.TemperatureMinime);
    } else if (r == "[CmbDeltaMinTempGas]") {
      numerica(r, i, l.DeltaMinime);
    } else if (r == "[CmbSlowingTime]") {
      numerica(r, i, l.Rallentamenti);
    }
  }
  return l;
}

// ---- Level sensor --------------------------------------------------------------------

int32_t ElementoRiga(int riga, bool discendente) {
  return discendente ? Configurazione::LIVELLO_0 + 1 + riga : Configurazione::LIVELLO_0 + 4 - riga;
}

std::string TestoSoglia(int32_t conteggi, std::string_view sep) {
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(conteggi * 5.0 / 1024.0, 2), sep) + " (v)";
}

std::string TestoLive(int32_t conteggi, std::string_view sep) {
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(conteggi * 5.0 / 1024.0, 3), sep);
}

std::array<bool, 4> Lampade(const Soglie& soglie, int32_t lettura, bool discendente) {
  std::array<bool, 4> accese{};
  for (int r = 0; r < RIGHE_LIVELLO; ++r) {
    const int32_t s = soglie[static_cast<size_t>(ElementoRiga(r, discendente) - Configurazione::LIVELLO_0 - 1)];
    accese[static_cast<size_t>(r)] = discendente ? lettura < s : s < lettura;
  }
  return accese;
}

bool RiservaVisibile(const Soglie& soglie, int32_t lettura, bool discendente) {
  return discendente ? !(lettura < soglie[3]) : !(soglie[0] < lettura);
}

Livelli Massimo(const Livelli& livelli, int32_t lettura) {
  Livelli l = livelli;
  if (lettura > l[1]) {
    const auto u = static_cast<int32_t>(Numeri::ArrotondaPari((lettura - l[1]) / 4.0));
    l[2] = l[1] + u;
    l[3] = l[1] + 2 * u;
    l[4] = l[1] + 3 * u;
  }
  return l;
}

Livelli Minimo(const Livelli& livelli, int32_t lettura) {
  Livelli l = livelli;
  if (lettura < l[4]) {
    const auto u = static_cast<int32_t>(Numeri::ArrotondaPari((l[4] - lettura) / 4.0));
    l[1] = lettura + u;
    l[2] = lettura + 2 * u;
    l[3] = lettura + 3 * u;
  }
  return l;
}

int32_t TrattieniRiga(int riga, int32_t valore, const Soglie& soglie, bool discendente) {
  auto soglia = [&](int r) {
    return soglie[static_cast<size_t>(ElementoRiga(r, discendente) - Configurazione::LIVELLO_0 - 1)];
  };
  // The rows above hold higher thresholds on a rising sensor, lower on a falling one.
  if (!discendente) {
    if (riga > 0 && valore > soglia(riga - 1)) valore = soglia(riga - 1);
    if (riga < RIGHE_LIVELLO - 1 && valore < soglia(riga + 1)) valore = soglia(riga + 1);
  } else {
    if (riga > 0 && valore < soglia(riga - 1)) valore = soglia(riga - 1);
    if (riga < RIGHE_LIVELLO - 1 && valore > soglia(riga + 1)) valore = soglia(riga + 1);
  }
  return valore;
}

ListaScrittura ScritturaLivelli(const Livelli& livelli) {
  ListaScrittura lista;
  for (size_t j = 0; j < livelli.size(); ++j)
    lista.push_back(RecScrittura{livelli[j], Configurazione::LIVELLO_0 + static_cast<int32_t>(j), 0});
  return lista;
}

ListaScrittura DefaultLivello(const RecSensLevel& tipo) {
  Livelli l{};
  std::copy(tipo.Soglia.begin(), tipo.Soglia.end(), l.begin());
  return ScritturaLivelli(l);
}

ListaScrittura TipoLivello(const RecSensLevel& tipo) {
  ListaScrittura lista{RecScrittura{tipo.Id, Configurazione::TIPO_SENSORE_LIVELLO, 0},
                       RecScrittura{tipo.Opzioni, Configurazione::OPZIONI_SENSORE_LIVELLO, 0}};
  const ListaScrittura livelli = DefaultLivello(tipo);
  lista.insert(lista.end(), livelli.begin(), livelli.end());
  return lista;
}

}  // namespace LogicaSensori
