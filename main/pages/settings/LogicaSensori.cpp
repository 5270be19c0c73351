/*
 * Turns the choices of the sensors page into write lists for the ECU, and ECU values back into the
 * combo item, text or lamp that shows them. CampiDalModello supplies the ranges; a builder that
 * takes one returns nothing when the item is not a number or does not fit, so no list is posted
 * half built. LeggiListe runs the items of the list file through those same builders, which
 * reports an unusable item at loading instead of at the click. The level functions work on plain
 * arrays, and ElementoRiga decides which threshold each screen row stands for. No state is kept
 * between calls.
 */
#include "main/pages/settings/LogicaSensori.h"

#include <algorithm>
#include <functional>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/ModBlck.h"

using namespace ElementiBlocchi;

namespace LogicaSensori {

namespace {

std::optional<double> Numero(std::string_view voce, std::string_view sep) { return Numeri::LeggiNumero(voce, sep); }

// Writes that carry a whole value leave the mask at 0; writes to an options element name their bit
// in it.
ListaScrittura Una(int32_t valore, int32_t elemento, int32_t maschera = 0) {
  return ListaScrittura{RecScrittura{valore, elemento, maschera}};
}

// The item is in units and the element in thousandths: "1.5" is written as 1500. The range is
// tested on the scaled number.
std::optional<ListaScrittura> Millesimi(std::string_view voce, std::string_view sep, int32_t elemento,
                                        Numeri::Campo campo) {
  const std::optional<double> n = Numero(voce, sep);
  if (!n) return std::nullopt;
  const std::optional<int32_t> v = Numeri::InteroNelCampo(*n, Numeri::Regola::Pari, campo, 3);
  if (!v) return std::nullopt;
  return Una(*v, elemento);
}

std::string TestoCampo(Numeri::Campo c) {
  return "from " + std::to_string(c.Minimo) + " to " + std::to_string(c.Massimo);
}

}  // namespace

// The ranges come from the model, so the same item can be accepted for one ECU and refused for
// another. The temperature sensor code has no range here; it is written as its table holds it.
CampiSensori CampiDalModello(const ModelloEcu& m) {
  CampiSensori c;
  c.PressioneFineGas = ModBlck::CampoElemento(m, BLOCCO_CONFIGURAZIONE, Configurazione::PRESSIONE_FINE_GAS);
  c.TempoFineGas = ModBlck::CampoElemento(m, BLOCCO_CONFIGURAZIONE, Configurazione::TEMPO_FINE_GAS);
  c.SensorePressione = ModBlck::CampoElemento(m, BLOCCO_CONFIGURAZIONE, Configurazione::TIPO_SENSORE_PRESSIONE);
  c.TemperaturaMinima = ModBlck::CampoElemento(m, BLOCCO_SERVIZIO, Servizio::TEMPERATURA_MINIMA_GAS);
  c.DeltaTemperaturaMinima = ModBlck::CampoElemento(m, BLOCCO_SERVIZIO, Servizio::DELTA_TEMPERATURA_MINIMA);
  c.Rallentamento = ModBlck::CampoElemento(m, BLOCCO_OBD_DATA, ObdData::TEMPO_RALLENTAMENTO);
  return c;
}

// The mask matters because FineGas keeps its own bit in the same element. Index 0 clears the bit
// and any other index sets it, -1 included, so a combo without a choice must be kept out by the
// caller.
ListaScrittura Turbo(int indice) {
  return Una(indice != 0 ? 1 : 0, Configurazione::OPZIONI, Configurazione::BIT_TURBO);
}

ListaScrittura FineGas(int indice) {
  return Una(indice != 0 ? 1 : 0, Configurazione::OPZIONI, Configurazione::BIT_FINE_GAS_PRESSIONE);
}

int32_t PassoRigaMap(int indiceTurbo) { return indiceTurbo != 0 ? 128 : 64; }

bool TurboRifiutato(int32_t elemento50) { return (elemento50 & Configurazione::BIT_MULTIAIR_2) != 0; }

std::optional<ListaScrittura> PressioneFineGas(std::string_view voce, std::string_view sep, Numeri::Campo campo) {
  return Millesimi(voce, sep, Configurazione::PRESSIONE_FINE_GAS, campo);
}

std::optional<ListaScrittura> TempoFineGas(std::string_view voce, std::string_view sep, Numeri::Campo campo) {
  return Millesimi(voce, sep, Configurazione::TEMPO_FINE_GAS, campo);
}

std::optional<ListaScrittura> SensoreTemperatura(const std::vector<RecSensTemp>& tabella, int indice) {
  if (indice < 0 || static_cast<size_t>(indice) >= tabella.size()) return std::nullopt;
  return Una(tabella[static_cast<size_t>(indice)].Valore, Configurazione::TIPO_SENSORE_TEMPERATURA);
}

// The index only finds the table row; what is written is the row's value, and that is what must
// fit the range.
std::optional<ListaScrittura> SensorePressione(const std::vector<RecSensPressione>& tabella, int indice,
                                               Numeri::Campo campo) {
  if (indice < 0 || static_cast<size_t>(indice) >= tabella.size()) return std::nullopt;
  const int32_t valore = tabella[static_cast<size_t>(indice)].Valore;
  if (!campo.Contiene(valore)) return std::nullopt;
  return Una(valore, Configurazione::TIPO_SENSORE_PRESSIONE);
}

// Stores steps of 5 counted from 5: 25 gives 5, then 4, and IndiceRallentamento turns 4 back into
// 4 * 5 + 5 = 25. The test keeps 0 from becoming -1, so 0 and 5 both store 0 and read back as 5.
int32_t RallentamentoMemorizzato(int32_t n) {
  int32_t memorizzato = n / 5;
  if (memorizzato > 0) --memorizzato;
  return memorizzato;
}

std::optional<ListaScrittura> TempoRallentamento(std::string_view voce, std::string_view sep, Numeri::Campo campo) {
  const std::optional<double> n = Numero(voce, sep);
  if (!n) return std::nullopt;
  const std::optional<int32_t> voceIntera = Numeri::InteroNelCampo(*n, Numeri::Regola::Pari);
  if (!voceIntera) return std::nullopt;
  const int32_t memorizzato = RallentamentoMemorizzato(*voceIntera);
  // The range applies to the stored number, not to the shown one: with a range of 0 to 255 the
  // item 1280 stores 255 and passes, while 1285 stores 256 and is refused.
  if (!campo.Contiene(memorizzato)) return std::nullopt;
  return Una(memorizzato, ObdData::TEMPO_RALLENTAMENTO);
}

std::optional<ListaScrittura> TemperaturaMinima(int indice, std::string_view voce, std::string_view sep,
                                                Numeri::Campo campo) {
  // Item 0 is the "off" choice: its text is never read, the value goes to 0 and the enabling bit
  // is cleared. Every other item writes its value and sets the bit in the same list, so the two
  // cannot disagree.
  if (indice == 0)
    return ListaScrittura{RecScrittura{0, Servizio::TEMPERATURA_MINIMA_GAS, 0},
                          RecScrittura{0, Servizio::OPZIONI, Servizio::BIT_TEMPERATURA_MINIMA}};
  const std::optional<double> n = Numero(voce, sep);
  if (indice < 0 || !n) return std::nullopt;
  const std::optional<int32_t> t = Numeri::InteroNelCampo(*n, Numeri::Regola::Tronca, campo);
  if (!t) return std::nullopt;
  return ListaScrittura{RecScrittura{*t, Servizio::TEMPERATURA_MINIMA_GAS, 0},
                        RecScrittura{1, Servizio::OPZIONI, Servizio::BIT_TEMPERATURA_MINIMA}};
}

std::optional<ListaScrittura> DeltaTemperaturaMinima(std::string_view voce, std::string_view sep, Numeri::Campo campo) {
  const std::optional<double> n = Numero(voce, sep);
  if (!n) return std::nullopt;
  const std::optional<int32_t> t = Numeri::InteroNelCampo(*n, Numeri::Regola::Tronca, campo);
  if (!t) return std::nullopt;
  return Una(*t, Servizio::DELTA_TEMPERATURA_MINIMA);
}

// Picks the first item not below the value, so an ascending list shows the next one up: with "1"
// and "1.5" at scale 1000, 1200 gives index 1. The scale becomes a count of decimals (1000 gives
// 3), and rounding the scaled item keeps a binary fraction from falling just short of its own
// value. Unreadable items are skipped; -1 means all are lower.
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
  // A negative start is raised to 0 first, since the cast would turn it into a huge index and skip
  // the whole list.
  for (size_t i = static_cast<size_t>(std::max(da, 0)); i < voci.size(); ++i) {
    const std::optional<double> n = Numero(voci[i], sep);
    if (n && *n == static_cast<double>(valore)) return static_cast<int>(i);
  }
  return -1;
}

// The loop does not stop at a match, so when a code appears twice the last row wins; -1 when none
// has it.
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
  // With the bit clear the stored temperature is ignored and item 0 is shown. With it set the
  // search starts at 1, so the "off" item can never match by its text.
  if ((elemento5 & Servizio::BIT_TEMPERATURA_MINIMA) == 0) return voci.empty() ? -1 : 0;
  return PrimaUguale(voci, elemento3, sep, 1);
}

int IndiceRallentamento(const Voci& voci, int32_t elemento82, std::string_view sep) {
  // The match is exact, so an item that is not a multiple of 5 is not found again: 12 stores 1,
  // and 1 looks for 10.
  return PrimaUguale(voci, elemento82 * 5 + 5, sep);
}

// A key must fill its whole line, and its list is on the next one. An absent key leaves its list
// unset without a problem being noted; when a key is repeated the later one replaces the earlier,
// even if it is faulty.
ListeSensori LeggiListe(const std::vector<std::string>& righe, const CampiSensori& campi) {
  ListeSensori l;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  auto riga = [&](size_t i) -> std::optional<std::string> {
    if (i < righe.size()) return righe[i];
    return std::nullopt;
  };
  // The first item the page could not write as it shows it: "" when every item can be
  // written. scrittura: the write of one shown item, empty when it cannot be built.
  using Scrittura = std::function<std::optional<ListaScrittura>(const std::string&)>;
  auto difetto = [&](const std::string& elenco, int32_t divisore, Numeri::Campo campo,
                     const Scrittura& scrittura) -> std::string {
    const std::vector<std::string> scritte = ModGlobFunct::ElementiComboDaElenco(elenco, 0);
    const std::vector<std::string> mostrate = ModGlobFunct::ElementiComboDaElenco(elenco, divisore);
    for (size_t k = 0; k < mostrate.size(); ++k) {
      // The message quotes the item as the file has it, before division, so that it can be found
      // there; the shown form is only a fallback.
      const std::string& voce = k < scritte.size() ? scritte[k] : mostrate[k];
      if (!Numeri::LeggiNumero(mostrate[k], sep)) return "the item \"" + voce + "\" is not a number";
      if (!scrittura(mostrate[k]))
        return "the item \"" + voce + "\" does not fit its ECU value (" + TestoCampo(campo) + ")";
    }
    return {};
  };
  auto numerica = [&](std::string_view chiave, size_t i, std::optional<std::string>& destinazione, int32_t divisore,
                      Numeri::Campo campo, const Scrittura& scrittura) {
    destinazione = riga(i + 1);
    if (!destinazione) {
      l.Problemi.push_back(std::string(chiave) + ": no list after the key");
    } else if (std::string d = difetto(*destinazione, divisore, campo, scrittura); !d.empty()) {
      l.Problemi.push_back(std::string(chiave) + ": " + d);
      // One bad item drops the whole list, so the page is never offered a choice it could not
      // write.
      destinazione.reset();
    }
  };
  for (size_t i = 0; i < righe.size(); ++i) {
    const std::string& r = righe[i];
    if (r == "[Pressione di fine gas bar]") {
      numerica(r, i, l.Pressioni, 1000, campi.PressioneFineGas,
               [&](const std::string& v) { return PressioneFineGas(v, sep, campi.PressioneFineGas); });
    } else if (r == "[Tempo di fine gas ms]") {
      numerica(r, i, l.Tempi, 1000, campi.TempoFineGas,
               [&](const std::string& v) { return TempoFineGas(v, sep, campi.TempoFineGas); });
    } else if (r == "[Tipo sensore pressione]") {
      l.NomiPressione = riga(i + 1);
      l.ValoriPressione = riga(i + 2);
      if (!l.NomiPressione || !l.ValoriPressione) {
        l.Problemi.push_back(r + ": names or values missing");
        l.NomiPressione.reset();
        l.ValoriPressione.reset();
      } else if (ModGlobFunct::ElementiComboDaElenco(*l.ValoriPressione, 0).size() >
                 ModGlobFunct::ElementiComboDaElenco(*l.NomiPressione, 0).size()) {
        l.Problemi.push_back(r + ": values that have no name");
      } else if (std::string d = difetto(*l.ValoriPressione, 0, campi.SensorePressione,
                                         [&](const std::string& v) {
                                           // The value is tried as a one-row table, so it meets
                                           // the same test as a real choice. Index -1 forces a
                                           // refusal when it is no integer; without it the
                                           // substitute 0 could pass.
                                           const auto n = Numeri::LeggiNumero(v, sep);
                                           const auto x = n ? Numeri::InteroNelCampo(*n, Numeri::Regola::Pari)
                                                            : std::nullopt;
                                           return SensorePressione({RecSensPressione{"", x.value_or(0)}}, x ? 0 : -1,
                                                                   campi.SensorePressione);
                                         });
                 !d.empty()) {
        l.Problemi.push_back(r + ": " + d);
      }
    } else if (r == "[CmbMinTempGas]") {
      // Index 1 is passed for every item because index 0 would take the "off" path and accept any
      // text.
      numerica(r, i, l.TemperatureMinime, 0, campi.TemperaturaMinima,
               [&](const std::string& v) { return TemperaturaMinima(1, v, sep, campi.TemperaturaMinima); });
    } else if (r == "[CmbDeltaMinTempGas]") {
      numerica(r, i, l.DeltaMinime, 0, campi.DeltaTemperaturaMinima,
               [&](const std::string& v) { return DeltaTemperaturaMinima(v, sep, campi.DeltaTemperaturaMinima); });
    } else if (r == "[CmbSlowingTime]") {
      numerica(r, i, l.Rallentamenti, 0, campi.Rallentamento,
               [&](const std::string& v) { return TempoRallentamento(v, sep, campi.Rallentamento); });
    }
  }
  return l;
}

// ---- Level sensor --------------------------------------------------------------------

int32_t ElementoRiga(int riga, bool discendente) {
  // Rows run from 0 at the top to 3. On a rising sensor row 0 is element LIVELLO_0 + 4 and row 3
  // is LIVELLO_0 + 1; on a falling one the order is reversed. Either way the stored thresholds
  // grow with the element number, which Massimo, Minimo and TrattieniRiga rely on.
  return discendente ? Configurazione::LIVELLO_0 + 1 + riga : Configurazione::LIVELLO_0 + 4 - riga;
}

// 1024 counts stand for 5 volts: 300 counts are 1.4648, shown as 1.46 here and as 1.465 by
// TestoLive.
std::string TestoSoglia(int32_t conteggi, std::string_view sep) {
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(conteggi * 5.0 / 1024.0, 2), sep) + " (v)";
}

std::string TestoLive(int32_t conteggi, std::string_view sep) {
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(conteggi * 5.0 / 1024.0, 3), sep);
}

std::array<bool, 4> Lampade(const Soglie& soglie, int32_t lettura, bool discendente) {
  std::array<bool, 4> accese{};
  for (int r = 0; r < RIGHE_LIVELLO; ++r) {
    // Soglie starts at the element after LIVELLO_0, hence the extra 1. With 200, 400, 600, 800 and
    // a reading of 500, rows 2 and 3 light on both kinds of sensor; a reading equal to a threshold
    // leaves its lamp off.
    const int32_t s = soglie[static_cast<size_t>(ElementoRiga(r, discendente) - Configurazione::LIVELLO_0 - 1)];
    accese[static_cast<size_t>(r)] = discendente ? lettura < s : s < lettura;
  }
  return accese;
}

// The exact opposite of the row 3 lamp in Lampade: that row is soglie[0] on a rising sensor and
// soglie[3] on a falling one. The two must change together.
bool RiservaVisibile(const Soglie& soglie, int32_t lettura, bool discendente) {
  return discendente ? !(lettura < soglie[3]) : !(soglie[0] < lettura);
}

// Keeps l[1] and spreads the others in quarters of the distance to the reading: 200 and 1000 give
// a step of 200, so 400, 600 and 800, the last one step short of the reading. A reading not above
// l[1] changes nothing, which keeps the order rising.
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

// The mirror of Massimo: l[4] stays and the rest are spaced up from the reading. With 900 and a
// reading of 100 the step is 200, giving 300, 500 and 700.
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

// Holds a moved bar between its neighbours, equality allowed. Rising with rows 800, 600, 400, 200:
// row 1 moved to 900 stops at 800, moved to 300 it stops at 400. Rows 0 and 3 have one neighbour
// and are free on the other side.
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
  // Starts from zeros, so levels the type does not supply are written as 0. Soglia must not hold
  // more entries than Livelli, or the copy would run past the end.
  Livelli l{};
  std::copy(tipo.Soglia.begin(), tipo.Soglia.end(), l.begin());
  return ScritturaLivelli(l);
}

// Type, options and levels travel in one list, so a new sensor type is not left with the
// thresholds of the previous one.
ListaScrittura TipoLivello(const RecSensLevel& tipo) {
  ListaScrittura lista{RecScrittura{tipo.Id, Configurazione::TIPO_SENSORE_LIVELLO, 0},
                       RecScrittura{tipo.Opzioni, Configurazione::OPZIONI_SENSORE_LIVELLO, 0}};
  const ListaScrittura livelli = DefaultLivello(tipo);
  lista.insert(lista.end(), livelli.begin(), livelli.end());
  return lista;
}

}  // namespace LogicaSensori
