/*
 * Plays an engine whose readings are set from outside, by Imposta or by a text command, and writes
 * them into the ECU's blocks 1 and 2 just before they are answered. Collega binds the block reads
 * and the block-2 write to Aggiorna, which settles the fuel first and then works out block 1 from
 * the readings, the configuration, the gas map and the correction. The setters only store values
 * under mutex_; the next Aggiorna picks them up. No timer runs, so a fuel change shows only when a
 * request arrives.
 */
#include "tools/ecusim/MotoreScriptato.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/Numeri.h"
#include "common/NumeroBlocco.h"

namespace SimEcu {
namespace {

using namespace ElementiBlocchi::TempoReale;
using ElementiBlocchi::Configurazione::BIT_NO_FILO_RPM;
using ElementiBlocchi::Configurazione::MOLTIPLICATORE_SEGNALE;
using ElementiBlocchi::Configurazione::NUMERO_BOBINE;
using ElementiBlocchi::Configurazione::NUMERO_CILINDRI;
using ElementiBlocchi::Configurazione::OPZIONI;
using ElementiBlocchi::Stato::BENZINA;
using ElementiBlocchi::Stato::CARBURANTE;
using ElementiBlocchi::Stato::CORREZIONE_GAS;
using ElementiBlocchi::Stato::GAS;
using ElementiBlocchi::Stato::RICHIESTA_CARBURANTE;

// The map is stored row by row: row 10, column 5 is byte 10 * 23 + 5 = 235.
constexpr int RIGHE_MAPPA = 24;
constexpr int COLONNE_MAPPA = 23;
constexpr int LED_LIVELLO = 0x00FC;
constexpr int LED_GAS = 0x0C00;

int64_t Intero(double v) { return static_cast<int64_t>(Numeri::ArrotondaPari(v)); }

int64_t Elemento(const ModelloEcu& m, int b, int k, int64_t altrimenti) {
  auto v = m.Elemento(b, k);
  return v ? *v : altrimenti;
}

// The period the main tool turns back into this rpm (see MotoreSimulato).
int64_t Periodo(const ModelloEcu& m, double rpm) {
  // With 4 cylinders and 4 coils the constant is 4 * 240000000 / 64 = 15000000, so 1500 rpm gives
  // 10000. Counts outside 1..8 keep this default, and a multiplier of 0 falls back to the counts
  // instead of dividing by it. Below about 229 rpm the result sticks at 65535. rpm must be above
  // 0.
  double costante = 15000000.0;
  const int64_t a = Elemento(m, BLOCCO_CONFIGURAZIONE, NUMERO_CILINDRI, 4);
  const int64_t b = Elemento(m, BLOCCO_CONFIGURAZIONE, NUMERO_BOBINE, 4);
  const int64_t passo = Elemento(m, BLOCCO_CONFIGURAZIONE, MOLTIPLICATORE_SEGNALE, 0);
  if ((Elemento(m, BLOCCO_CONFIGURAZIONE, OPZIONI, 0) & BIT_NO_FILO_RPM) != 0 && passo > 0)
    costante = 15000000.0 / static_cast<double>(passo);
  else if (a >= 1 && a <= 8 && b >= 1 && b <= 8)
    costante = static_cast<double>(b) * 240000000.0 / (static_cast<double>(a) * 16.0);
  return std::clamp<int64_t>(Intero(costante / rpm), 1, 65535);
}

// Turns a reading into a map row or column through a lookup vector: 1500 rpm in steps of 64 reads
// entry 23, whose byte is the row. Negative readings use entry 0, readings past the end the last
// entry, and the result is capped at massimo so that it stays inside the map.
int Punto(const std::string& vettore, double valore, double passo, int massimo) {
  if (vettore.empty()) return 0;
  const size_t i = std::min(static_cast<size_t>(std::max(valore, 0.0) / passo), vettore.size() - 1);
  return std::min(static_cast<int>(static_cast<uint8_t>(vettore[i])), massimo);
}

}  // namespace

MotoreScriptato::MotoreScriptato(std::function<int64_t()> orologio) : orologio_(std::move(orologio)) {}

bool MotoreScriptato::Collega(ModelloEcu& m) {
  const DefinizioneBlocco* b1 = m.Blocco(BLOCCO_TEMPO_REALE);
  const DefinizioneBlocco* b2 = m.Blocco(BLOCCO_STATO);
  const auto scrittura2 = m.ComandoScrittura(BLOCCO_STATO);
  // Aggiorna writes elements up to these sizes, so a smaller block is refused before any handler
  // is bound.
  if (!b1 || !b1->ComandoLettura || b1->Variabili.size() < static_cast<size_t>(ELEMENTI) || !b2 ||
      !b2->ComandoLettura || b2->Variabili.size() <= static_cast<size_t>(CORREZIONE_GAS) || !scrittura2)
    return false;
  std::weak_ptr<MotoreScriptato> debole = weak_from_this();
  auto lettura = [debole](ModelloEcu& e, std::string_view) -> std::optional<RispostaEcu> {
    if (auto motore = debole.lock(); motore && e.Stato() == StatoEcu::Applicazione) motore->Aggiorna(e);
    return std::nullopt;  // the ECU answers the block as it now stands
  };
  m.ImpostaGestore(*b1->ComandoLettura, lettura);
  m.ImpostaGestore(*b2->ComandoLettura, lettura);
  m.ImpostaGestore(*scrittura2, [debole](ModelloEcu& e, std::string_view richiesta) -> std::optional<RispostaEcu> {
    auto motore = debole.lock();
    // Four bytes precede the data and one follows, so 5 is the shortest request; the test also
    // keeps size() - 5 below from wrapping round.
    if (!motore || e.Stato() != StatoEcu::Applicazione || richiesta.size() < 5) return std::nullopt;
    // Lets an earlier request whose delay has run out take effect first, so that inUso is up to
    // date.
    motore->Aggiorna(e);
    const int64_t inUso = Elemento(e, BLOCCO_STATO, CARBURANTE, 0);
    if (!e.ImpostaDatiBlocco(BLOCCO_STATO, richiesta.substr(4, richiesta.size() - 5)))
      return std::nullopt;  // refused as usual
    // The written data overwrote the fuel in use; only the request may come from the tool.
    e.ImpostaElemento(BLOCCO_STATO, CARBURANTE, inUso);
    // Starts the switching delay at the write rather than at the next read.
    motore->Aggiorna(e);
    return RispostaEcu{};
  });
  Aggiorna(m);
  return true;
}

// cambia runs with mutex_ held, so it must not call back into this object's methods.
void MotoreScriptato::Imposta(const std::function<void(LettureMotore&)>& cambia) {
  std::lock_guard lock(mutex_);
  cambia(letture_);
}

LettureMotore MotoreScriptato::Letture() const {
  std::lock_guard lock(mutex_);
  return letture_;
}

void MotoreScriptato::ChiediCarburante(int64_t carburante) {
  std::lock_guard lock(mutex_);
  richiestaEsterna_ = carburante;
}

// Skips the delay and the Acceso test that a request from ChiediCarburante has to pass.
void MotoreScriptato::ImpostaCarburante(int64_t carburante) {
  std::lock_guard lock(mutex_);
  carburanteImposto_ = carburante;
}

void MotoreScriptato::Aggiorna(ModelloEcu& m) {
  std::lock_guard lock(mutex_);
  const int64_t ora = orologio_();
  const LettureMotore& l = letture_;

  // Fuel: a request that has stood long enough becomes the fuel in use.
  if (carburanteImposto_) {
    // The request is set too, otherwise the old one would later switch the fuel back.
    m.ImpostaElemento(BLOCCO_STATO, RICHIESTA_CARBURANTE, *carburanteImposto_);
    m.ImpostaElemento(BLOCCO_STATO, CARBURANTE, *carburanteImposto_);
    ultimaRichiesta_ = *carburanteImposto_;
    richiestaDa_ = ora;
    carburanteImposto_.reset();
  }
  // Comes after the imposed fuel: with both pending, the engine starts on the imposed fuel and the
  // delay towards the requested one begins now.
  if (richiestaEsterna_) {
    m.ImpostaElemento(BLOCCO_STATO, RICHIESTA_CARBURANTE, *richiestaEsterna_);
    richiestaEsterna_.reset();
  }
  const int64_t richiesta = Elemento(m, BLOCCO_STATO, RICHIESTA_CARBURANTE, 0);
  if (richiesta != ultimaRichiesta_) {
    ultimaRichiesta_ = richiesta;
    richiestaDa_ = ora;
  }
  // Repeating the same request does not restart the delay. With a delay of 5 s and a request seen
  // at 10 s, a read at 14 s changes nothing and one at 16 s switches. While Acceso is false the
  // time still counts, but the switch waits.
  if ((richiesta == BENZINA || richiesta == GAS) && l.Acceso && Elemento(m, BLOCCO_STATO, CARBURANTE, 0) != richiesta &&
      ora - richiestaDa_ >= l.RitardoCommutazioneUs)
    m.ImpostaElemento(BLOCCO_STATO, CARBURANTE, richiesta);
  const bool aGas = Elemento(m, BLOCCO_STATO, CARBURANTE, 0) == GAS;

  // Block 1.
  const int cilindri = static_cast<int>(
      std::clamp<int64_t>(Elemento(m, BLOCCO_CONFIGURAZIONE, NUMERO_CILINDRI, 4), 1, 8));
  const std::string mappa = m.DatiZona(Zona::MappaGas);
  const int riga = Punto(m.DatiZona(Zona::VettoreRpm), static_cast<double>(l.Giri), 64.0, RIGHE_MAPPA - 1);
  const int colonna =
      Punto(m.DatiZona(Zona::VettoreTempoInj), static_cast<double>(l.TempoBenzinaUs), 128.0, COLONNE_MAPPA - 1);
  const size_t cella = static_cast<size_t>(riga * COLONNE_MAPPA + colonna);
  // A map byte of 128 leaves the time as it is and 160 lengthens it by 1.25; a cell beyond the map
  // data counts as 1.
  const double fattore = cella < mappa.size() ? static_cast<uint8_t>(mappa[cella]) / 128.0 : 1.0;
  const int64_t correzione = Elemento(m, BLOCCO_STATO, CORREZIONE_GAS, 0);
  auto metti = [&](int k, int64_t v) { m.ImpostaElemento(BLOCCO_TEMPO_REALE, k, v); };
  for (int c = 0; c < 8; ++c) {
    const bool presente = c < cilindri;
    // Petrol 4000 us, correction 130 and factor 1.25 give (4720 + 350 + 130) * 1.25 = 6500;
    // TIME_INJ below leaves out correction and factor and gets 5070. A large negative correction
    // stops at 0.
    const double gas = std::max(0.0, (static_cast<double>(l.TempoBenzinaUs) * 1.18 + 350.0 +
                                      static_cast<double>(correzione)) * fattore);
    // Elements run backwards, the first cylinder at offset 7; absent cylinders are written as 0 to
    // clear old values.
    metti(TIME_ON_INJ + 7 - c, presente ? l.TempoBenzinaUs : 0);
    metti(RIS_INJ + 7 - c, presente && aGas ? Intero(gas) : 0);
    metti(TIME_INJ + 7 - c, presente && aGas ? Intero(static_cast<double>(l.TempoBenzinaUs) * 1.18 + 350.0) : 0);
    metti(TIME_INJ_COR + 7 - c, presente && aGas ? Intero(gas) : 0);
  }
  metti(PERIOD_GM, l.Giri > 0 ? Periodo(m, static_cast<double>(l.Giri)) : 0);
  metti(PRESS_1, l.PressioneGas);
  // 12 V gives 12288000 / 33600 = 365.7, stored as 366.
  metti(TENS_BAT, Intero(l.Batteria * 1000.0 * 1024.0 / (5.0 * 6720.0)));
  metti(FLAG01_0, l.Acceso ? BIT_CHIAVE : 0x00);
  metti(TEMP, l.TempMotore);
  metti(TEMP_1, l.TempGas);
  metti(PRESS_MAP, l.PressioneMap);
  metti(STATO_LED_SW, LED_LIVELLO | (aGas ? LED_GAS : 0));
  metti(TAB_X, riga);
  metti(TAB_Y, colonna);
  // Written last, so an Extra entry overrides the value worked out above for the same element.
  for (const auto& [k, v] : l.Extra) metti(k, v);
}

// Items such as "giri=3000,benzina=4000" are applied to a copy, so an error part way leaves the
// engine unchanged. For a repeated key the last value wins, and an empty text succeeds.
bool ApplicaComandoMotore(MotoreScriptato& motore, const std::string& testo, std::string& errore) {
  LettureMotore l = motore.Letture();
  std::optional<int64_t> carburante, richiesta;
  std::istringstream in(testo);
  for (std::string voce; std::getline(in, voce, ',');) {
    const size_t uguale = voce.find('=');
    if (uguale == std::string::npos) {
      errore = "engine item without '=': " + voce;
      return false;
    }
    const std::string chiave = voce.substr(0, uguale), valore = voce.substr(uguale + 1);
    char* fine = nullptr;
    const double v = std::strtod(valore.c_str(), &fine);
    // The whole value must be consumed, so "12x" is refused; an empty one needs its own test
    // because strtod would also stop at its end.
    if (valore.empty() || *fine != '\0') {
      errore = "engine item not a number: " + voce;
      return false;
    }
    const int64_t n = static_cast<int64_t>(v);
    // Besides the named keys, "e" with a number from 0 to 255 sets that block-1 element through
    // Extra. Only batteria keeps its decimals; the others use the truncated n.
    if (chiave == "giri") l.Giri = n;
    else if (chiave == "acceso") l.Acceso = n != 0;
    else if (chiave == "temp") l.TempMotore = n;
    else if (chiave == "tempgas") l.TempGas = n;
    else if (chiave == "gas") l.PressioneGas = n;
    else if (chiave == "map") l.PressioneMap = n;
    else if (chiave == "batteria") l.Batteria = v;
    else if (chiave == "benzina") l.TempoBenzinaUs = n;
    else if (chiave == "ritardo") l.RitardoCommutazioneUs = n;
    else if (chiave == "carburante") carburante = n;
    else if (chiave == "richiesta") richiesta = n;
    else if (long k = chiave.size() > 1 && chiave[0] == 'e' ? std::strtol(chiave.c_str() + 1, &fine, 10) : -1;
             k >= 0 && k < 256 && *fine == '\0')
      l.Extra[static_cast<int>(k)] = n;
    else {
      errore = "unknown engine item: " + chiave;
      return false;
    }
  }
  motore.Imposta([&](LettureMotore& x) { x = l; });
  if (carburante) motore.ImpostaCarburante(*carburante);
  if (richiesta) motore.ChiediCarburante(*richiesta);
  return true;
}

}  // namespace SimEcu
