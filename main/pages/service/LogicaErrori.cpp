#include "main/pages/service/LogicaErrori.h"

#include <charconv>

#include "common/Numeri.h"

namespace LogicaErrori {

namespace {

namespace E2 = ElementiBlocchi::Stato;
namespace E4 = ElementiBlocchi::Errori;

std::string_view Rifila(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

std::string DueCifre(int32_t n) {
  const std::string t = "00" + std::to_string(n);
  return t.substr(t.size() - 2);
}

std::optional<int32_t> Intero(std::string_view t) {
  int32_t v = 0;
  const auto [fine, errore] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || errore != std::errc() || fine != t.data() + t.size()) return std::nullopt;
  return v;
}

ListaScrittura Una(int32_t valore, int32_t elemento) { return ListaScrittura{RecScrittura{valore, elemento, 0}}; }

}  // namespace

VoceErrore DividiVoce(std::string_view voce) {
  VoceErrore v;
  const size_t domanda = voce.find('?');
  v.Descrizione = std::string(Rifila(voce.substr(0, domanda)));
  if (domanda == std::string_view::npos) return v;
  std::string_view resto = voce.substr(domanda + 1);
  resto = resto.substr(0, resto.find('?'));
  for (size_t i = 0; i < v.Stati.size(); ++i) {
    const size_t barra = resto.find('|');
    v.Stati[i] = std::string(resto.substr(0, barra));
    if (barra == std::string_view::npos) break;
    resto.remove_prefix(barra + 1);
  }
  return v;
}

std::optional<std::vector<VoceErrore>> TabellaErroriEcu(const ClsLingue& d) {
  const int16_t lingua = d.IdLingua();
  std::optional<int32_t> inizio, fine;
  for (int32_t k = 0; k <= d.UboundVoci(); ++k) {
    const std::string v = d.VoceDizionario(lingua, static_cast<int16_t>(k));
    if (v == MARCATORE_INIZIO) inizio = k;
    if (v == MARCATORE_FINE) fine = k;
  }
  if (!inizio || !fine) return std::nullopt;
  std::vector<VoceErrore> tabella;
  for (int32_t k = *inizio + 1; k < *fine; ++k)
    tabella.push_back(DividiVoce(d.VoceDizionario(lingua, static_cast<int16_t>(k))));
  return tabella;
}

std::string EtichettaRiga(int32_t riga) { return "Err " + DueCifre((riga - 1) % 100); }

std::string TestoStato(int32_t fault, int32_t valore, const std::array<std::string, 3>& stati) {
  if (fault == FAULT_INIETTORE) return valore >= 1 && valore <= 8 ? " Inj " + std::to_string(valore) + stati[1] : stati[0];
  if (valore == 1) return stati[1];
  if (valore == 2) return stati[2];
  return stati[0];
}

std::array<std::string, 2> TestiStatoFault(int32_t fault, const RecBloccoEcu& blocco4,
                                           const std::array<std::string, 3>& stati) {
  if (fault < 0 || fault >= FAULT_CON_STATI || fault + FAULT_CON_STATI >= blocco4.NumeroVariabili())
    return {std::string(TESTO_NON_DISPONIBILE), std::string(TESTO_NON_DISPONIBILE)};
  return {TestoStato(fault, blocco4.Valore(E4::STATO + fault), stati),
          TestoStato(fault, blocco4.Valore(E4::STATO_MEMORIZZATO + fault), stati)};
}

std::optional<int32_t> ElementoFlag(int32_t fault, const RecBloccoEcu& blocco15) {
  const int32_t e = fault + ELEMENTO_PRIMO_FLAG;
  if (fault < 0 || e >= blocco15.NumeroVariabili()) return std::nullopt;
  return e;
}

std::optional<int32_t> NuovoValoreFlag(int32_t v, int32_t colonna) {
  if (colonna == COLONNA_FLAG_BIT0) return (v ^ 1) & ~2;
  if (colonna != COLONNA_FLAG_BIT1) return std::nullopt;
  v ^= 2;
  return (v & 2) ? (v | 1) : v;
}

std::array<int32_t, COLONNE_GRIGLIA> LarghezzeColonne(int32_t larghezzaGriglia) {
  const auto u = static_cast<int32_t>(Numeri::ArrotondaPari(larghezzaGriglia / 1000.0));
  return {95 * u, 265 * u, 190 * u, 190 * u, 0, 0, 0, 90 * u, 90 * u};
}

int32_t DimensioneFontGriglia(double dimensione) {
  const auto d = static_cast<int32_t>(Numeri::ArrotondaPari(dimensione));
  return d > 11 ? 11 : (d < 1 ? 1 : d);
}

std::string TestoTempo(int32_t minuti) { return std::to_string(minuti / 60) + "." + DueCifre(minuti % 60); }

TestiContatori Contatori(const RecBloccoEcu& b) {
  TestiContatori t;
  t.Gas = " " + TestoTempo(b.Valore(E2::ORE_GAS) * 60 + b.Valore(E2::MINUTI_GAS));
  t.Benzina = " " + TestoTempo(b.Valore(E2::ORE_BENZINA) * 60 + b.Valore(E2::MINUTI_BENZINA));
  const int32_t intervallo = b.Valore(E2::INTERVALLO_SERVICE);
  if (intervallo == 0) {
    t.AlService = " - - ";
  } else {
    const int32_t resto = intervallo * 60 - (b.Valore(E2::ORE_DAL_SERVICE) * 60 + b.Valore(E2::MINUTI_GAS));
    t.AlService = resto >= 0 ? " " + TestoTempo(resto) : " - " + TestoTempo(-resto);
  }
  return t;
}

std::optional<std::vector<std::string>> VociIntervalli(const std::vector<std::string>& righe) {
  std::optional<std::vector<std::string>> voci;
  for (size_t i = 0; i < righe.size(); ++i) {
    if (righe[i] != CHIAVE_INTERVALLI) continue;
    voci.emplace();
    if (i + 1 >= righe.size()) continue;
    std::string_view resto = righe[i + 1];
    while (true) {
      const size_t barra = resto.find('|');
      const std::string_view voce = resto.substr(0, barra);
      if (OreIntervallo(voce)) voci->emplace_back(voce);
      if (barra == std::string_view::npos) break;
      resto.remove_prefix(barra + 1);
    }
  }
  return voci;
}

std::optional<int32_t> OreIntervallo(std::string_view voce) {
  const auto ore = Intero(voce);
  if (!ore || *ore < 0 || *ore >= BIT_NUOVO_INTERVALLO) return std::nullopt;
  return ore;
}

std::optional<int32_t> IndiceIntervallo(int32_t elemento9, const std::vector<std::string>& voci) {
  if (elemento9 == 0) return 0;
  const std::string testo = std::to_string(elemento9);
  for (size_t i = 0; i < voci.size(); ++i)
    if (voci[i] == testo) return static_cast<int32_t>(i + 1);
  return std::nullopt;
}

ListaScrittura ScritturaRiavvioGas() { return Una(RIAVVIO_CONTATORE, E2::ORE_GAS); }
ListaScrittura ScritturaRiavvioBenzina() { return Una(RIAVVIO_CONTATORE, E2::ORE_BENZINA); }
ListaScrittura ScritturaRiavvioService(int32_t elemento9) {
  return Una((elemento9 & ~BIT_NUOVO_INTERVALLO) | BIT_NUOVO_INTERVALLO, E2::INTERVALLO_SERVICE);
}
ListaScrittura ScritturaIntervallo(int32_t ore) { return Una(ore + BIT_NUOVO_INTERVALLO, E2::INTERVALLO_SERVICE); }

}  // namespace LogicaErrori
