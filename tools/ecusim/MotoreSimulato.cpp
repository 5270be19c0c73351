/*
 * Works out block-1 readings from a time value alone and writes them into the ECU model.
 * AvviaMotore checks the model, sets the starting fuel state and installs two handlers. The
 * block-1 read handler refreshes the readings through ScriviTempoReale and, when sampling is on,
 * passes the same instant to CampionaMappa, which works from the elements just written, so that
 * order matters. The block-2 write handler changes the fuel in use, which the next refresh reads
 * back to decide whether the gas times are filled or zero. What lasts between reads is the model
 * itself and the shared StatoCampionamento.
 */
#include "tools/ecusim/MotoreSimulato.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/Numeri.h"
#include "common/NumeroBlocco.h"

namespace SimEcu {
namespace {

// Block 1 elements by the names the main tool uses.
using namespace ElementiBlocchi::TempoReale;
using ElementiBlocchi::Configurazione::BIT_NO_FILO_RPM;
using ElementiBlocchi::Configurazione::MOLTIPLICATORE_SEGNALE;
using ElementiBlocchi::Configurazione::NUMERO_BOBINE;
using ElementiBlocchi::Configurazione::NUMERO_CILINDRI;
using ElementiBlocchi::Configurazione::OPZIONI;
using ElementiBlocchi::Stato::CARBURANTE;
using ElementiBlocchi::Stato::GAS;
using ElementiBlocchi::Stato::RICHIESTA_CARBURANTE;

constexpr int RIGHE_MAPPA = 24;
constexpr int COLONNE_MAPPA = 23;

// Fuel switch LEDs: the three middle level LEDs steady (three quarters), the mode
// LED (bits 10, 11) steady while on gas.
constexpr int LED_LIVELLO = 0x00FC;
constexpr int LED_GAS = 0x0C00;

constexpr double PI = std::numbers::pi;

// Sine between -1 and 1 that repeats after periodo seconds; fase is in radians.
double Onda(double s, double periodo, double fase = 0) { return std::sin(2 * PI * s / periodo + fase); }

// Rounds before the cast, which on its own would cut the fraction off.
int64_t Intero(double v) { return static_cast<int64_t>(Numeri::ArrotondaPari(v)); }

// The fallback lets the callers work with a model that lacks the block or element, such as 4
// cylinders when block 3 gives none.
int64_t Elemento(const ModelloEcu& m, int b, int k, int64_t altrimenti) {
  auto v = m.Elemento(b, k);
  return v ? *v : altrimenti;
}

// The period that the main tool turns back into this rpm: it divides the constant
// of the block-3 coil and cylinder counts by the period, or, with BIT_NO_FILO_RPM of
// OPZIONI set, 15,000,000 by the period times MOLTIPLICATORE_SEGNALE.
int64_t Periodo(const ModelloEcu& m, double rpm) {
  // With 4 cylinders and 4 coils the general formula gives the same figure: 4 x 240,000,000 / (4 x
  // 16) = 15,000,000, so 850 rpm becomes a period of 17647. Counts outside 1..8 keep this default.
  double costante = 15000000.0;
  const int64_t a = Elemento(m, BLOCCO_CONFIGURAZIONE, NUMERO_CILINDRI, 4);
  const int64_t b = Elemento(m, BLOCCO_CONFIGURAZIONE, NUMERO_BOBINE, 4);
  const int64_t passo = Elemento(m, BLOCCO_CONFIGURAZIONE, MOLTIPLICATORE_SEGNALE, 0);
  // The test on passo keeps a zero multiplier from dividing by zero; the coil formula is then
  // tried instead.
  if ((Elemento(m, BLOCCO_CONFIGURAZIONE, OPZIONI, 0) & BIT_NO_FILO_RPM) != 0 && passo > 0)
    costante = 15000000.0 / static_cast<double>(passo);
  else if (a >= 1 && a <= 8 && b >= 1 && b <= 8)
    costante = static_cast<double>(b) * 240000000.0 / (static_cast<double>(a) * 16.0);
  // rpm must be above zero. The period has to fit 16 bits, so with the constant 15,000,000 speeds
  // below about 229 rpm all give 65535.
  return std::clamp<int64_t>(Intero(costante / rpm), 1, 65535);
}

// The map row or column an axis vector gives for a value: entry i covers the values
// from i x passo.
int Punto(const std::string& vettore, double valore, double passo, int massimo) {
  // An axis the model doesn't hold gives row or column 0.
  if (vettore.empty()) return 0;
  // Negative values count as 0, and values past the end use the last entry. With a step of 64, 850
  // rpm reads entry 13.
  const size_t i = std::min(static_cast<size_t>(std::max(valore, 0.0) / passo), vettore.size() - 1);
  // The byte must be taken as unsigned, or entries from 128 up would turn negative. The cap keeps
  // the result inside the map whatever the axis holds.
  return std::min(static_cast<int>(static_cast<uint8_t>(vettore[i])), massimo);
}

// Millivolts as the count of an input that reads 5 V full scale.
int64_t Conteggio(double mv, double pieno) { return Intero(mv * pieno / 5000.0); }

}  // namespace

bool ScriviTempoReale(ModelloEcu& m, int64_t us) {
  const DefinizioneBlocco* b = m.Blocco(BLOCCO_TEMPO_REALE);
  // Checked before the first write, so a model with a shorter block 1 stays as it was.
  if (!b || b->Variabili.size() < static_cast<size_t>(ELEMENTI)) return false;
  const double s = static_cast<double>(std::max<int64_t>(us, 0)) / 1e6;

  // Goes 0, 1, 0 over 90 s, with the peak at 45 s, which puts the rpm near 2980.
  const double ciclo = 0.5 - 0.5 * std::cos(2 * PI * s / 90.0);
  const double rpm = 760.0 + 2220.0 * ciclo + 10.0 * Onda(s, 1.4);
  // The 6 s added to the time make the load lead the rpm. The clamp is needed because the small
  // wave would push it past 0 or 1 at the ends.
  const double carico =
      std::clamp(0.5 - 0.5 * std::cos(2 * PI * (s + 6.0) / 90.0) + 0.04 * Onda(s, 11.0), 0.0, 1.0);
  const double map = 330.0 + 520.0 * carico;
  const double benzina = 2300.0 + 5400.0 * carico + 300.0 * ciclo;

  const int cilindri = static_cast<int>(
      std::clamp<int64_t>(Elemento(m, BLOCCO_CONFIGURAZIONE, NUMERO_CILINDRI, 4), 1, 8));
  const bool aGas = Elemento(m, BLOCCO_STATO, CARBURANTE, 0) == GAS;

  // The axes and the map are fetched on each call, so changes made to them in the model show at
  // the next read.
  const std::string vetRpm = m.DatiZona(Zona::VettoreRpm);
  const std::string vetTinj = m.DatiZona(Zona::VettoreTempoInj);
  const int riga = Punto(vetRpm, rpm, 64.0, RIGHE_MAPPA - 1);
  const int colonna = Punto(vetTinj, benzina, 128.0, COLONNE_MAPPA - 1);
  const std::string mappa = m.DatiZona(Zona::MappaGas);
  const size_t cella = static_cast<size_t>(riga * COLONNE_MAPPA + colonna);
  // A map byte of 128 means no change; 134 lengthens the gas time by about 4.7 %. A cell beyond
  // the data held counts as 1.0.
  const double fattore = cella < mappa.size() ? static_cast<uint8_t>(mappa[cella]) / 128.0 : 1.0;

  auto metti = [&](int k, int64_t v) { m.ImpostaElemento(BLOCCO_TEMPO_REALE, k, v); };
  for (int c = 0; c < 8; ++c) {
    const bool presente = c < cilindri;
    // Each cylinder a touch apart, as real injectors are.
    const double tb = benzina * (1.0 + 0.012 * (c - 1.5));
    // 3000 us of petrol gives 3890 us of gas before the map factor, and 4072 with a map byte of
    // 134.
    const double tg = tb * 1.18 + 350.0;
    // Cylinders are stored backwards: the first is at offset 7, the eighth at offset 0.
    // CampionaMappa relies on this when it reads cylinder 1.
    metti(TIME_ON_INJ + 7 - c, presente ? Intero(tb) : 0);
    metti(TIME_INJ + 7 - c, presente && aGas ? Intero(tg) : 0);
    metti(TIME_INJ_COR + 7 - c, presente && aGas ? Intero(tg * fattore) : 0);
    metti(RIS_INJ + 7 - c, presente && aGas ? Intero(tg * fattore) : 0);
  }
  metti(PERIOD_GM, Periodo(m, rpm));
  metti(PRESS_1, Intero(1150.0 + 60.0 * carico + 15.0 * Onda(s, 5.0)));
  // 13.9 V: the count of a 5 V, 10-bit input behind a 6720/1000 divider.
  metti(TENS_BAT, Intero(13900.0 * 1024.0 / (5.0 * 6720.0) + 2.0 * Onda(s, 13.0)));
  const double lambda1 = 500.0 + 390.0 * Onda(s, 1.15);
  const double lambda2 = 500.0 + 390.0 * Onda(s, 1.15, 1.3);
  metti(LAMBDA_VAL_1, Conteggio(lambda1, 1024.0));
  metti(LAMBDA_VAL_2, Conteggio(lambda2, 1024.0));
  metti(LAMBDA_OUT_1, Conteggio(lambda1, 255.0));
  metti(LAMBDA_OUT_2, Conteggio(lambda2, 255.0));
  metti(FLAG01_0, BIT_CHIAVE);
  metti(VAL_LEVEL_RC, 620);
  metti(VAL_LEVEL, Intero(620.0 + 8.0 * Onda(s, 3.0)));
  // Exponential warm-up: about 67 C after 240 s, closing in on 80 C.
  const double riduttore = 45.0 + 35.0 * (1.0 - std::exp(-s / 240.0));
  const double tempGas = 22.0 + 8.0 * (1.0 - std::exp(-s / 400.0));
  // Without the ripple of PRESS_1. It stays within 1150..1210, so the pressure index below stays
  // at 5.
  const double pressione = 1150.0 + 60.0 * carico;
  metti(TEMP, Intero(riduttore));
  metti(TEMP_1, Intero(tempGas));
  metti(TAB_SMAG, 0);
  metti(TAB_CRID, std::clamp<int64_t>(Intero(riduttore / 10.0), 0, 14));
  metti(TAB_CGAS, std::clamp<int64_t>(Intero(tempGas / 10.0), 0, 14));
  metti(TAB_CPRE, std::clamp<int64_t>(Intero(pressione / 250.0), 0, 14));
  metti(PRESS_MAP, Intero(map));
  metti(STATO_LED_SW, LED_LIVELLO | (aGas ? LED_GAS : 0));
  metti(TAB_X, riga);
  metti(TAB_Y, colonna);
  metti(FLAG01_MAP, 0);
  metti(FLAG01_OBD, 0);
  return true;
}

void CampionaMappa(ModelloEcu& m, int64_t us, StatoCampionamento& stato) {
  const int64_t map = Elemento(m, BLOCCO_TEMPO_REALE, PRESS_MAP, 0);
  const int64_t periodo = Elemento(m, BLOCCO_TEMPO_REALE, PERIOD_GM, 0);
  // No period means no rpm and a division by zero below; the flags are left as they stand.
  if (periodo <= 0) return;
  // The rpm back from the period, with the constant the main tool uses.
  const int64_t a = Elemento(m, BLOCCO_CONFIGURAZIONE, NUMERO_CILINDRI, 4);
  const int64_t b = Elemento(m, BLOCCO_CONFIGURAZIONE, NUMERO_BOBINE, 4);
  const double costante = (a >= 1 && a <= 8 && b >= 1 && b <= 8) ? b * 240000000.0 / (a * 16.0) : 15000000.0;
  const int64_t rpm = static_cast<int64_t>(costante / static_cast<double>(periodo));
  // 350 mbar gives 350 / 64 - 1 = 4. Below 64 mbar the result would be -1, so it is clamped to row
  // 0.
  const int riga = static_cast<int>(std::clamp<int64_t>(map / 64 - 1, 0, 14));
  // The two steps join without a gap: 2815 / 256 - 2 and 2816 / 512 + 3 are both 8. 850 rpm gives
  // column 1.
  const int colonna = static_cast<int>(std::clamp<int64_t>(rpm > 2815 ? rpm / 512 + 3 : rpm / 256 - 2, 0, 15));
  const int cella = riga * 16 + colonna;
  // Cella starts at -1, which no working point gives, so the first call also starts the timer.
  if (cella != stato.Cella) {
    stato.Cella = cella;
    stato.InizioUs = us;
    stato.CampioneUs = -1;
  }
  const int64_t dentro = us - stato.InizioUs;
  int flag = 0x01;
  if (dentro >= 1000000) flag |= 0x02;
  if (dentro >= 2000000) flag |= 0x04;
  // Reads come at the caller's pace, so this runs at the first read at or after 3 s. CampioneUs
  // then blocks a second sampling until the point changes cell.
  if (dentro >= 3000000 && stato.CampioneUs < 0) {
    const int64_t benzina = Elemento(m, BLOCCO_TEMPO_REALE, TIME_ON_INJ + 7, 0);  // cylinder 1
    // At least 1, because a zero byte in the tables marks a cell without samples. 3000 us is
    // stored as 30.
    const int p = static_cast<int>(std::clamp<int64_t>(benzina / 100, 1, 255));
    // Between -4 % and +8 %, fixed for each cell, so a repeated run samples the same values.
    const double scarto = 0.06 * std::sin(cella * 0.7) + 0.02;
    const int g = static_cast<int>(std::clamp<int64_t>(Intero(p * (1.0 + scarto)), 1, 255));
    const size_t i = static_cast<size_t>(cella);
    for (auto [zona, valore] : {std::pair{Zona::ExtBenzina, p}, std::pair{Zona::ExtGas, g}}) {
      const std::string t = m.DatiZona(zona);
      if (i < t.size() && t[i] == '\0') m.ImpostaDatiZona(zona, i, std::string(1, static_cast<char>(valore)));
    }
    // Set even when the cell already held samples, so bit 3 comes on in that case too.
    stato.CampioneUs = us;
  }
  if (stato.CampioneUs >= 0 && us - stato.CampioneUs < 1000000) flag |= 0x08;
  m.ImpostaElemento(BLOCCO_TEMPO_REALE, FLAG01_MAP, flag);
}

bool AvviaMotore(ModelloEcu& m, std::function<int64_t()> orologio, bool campionamento) {
  const DefinizioneBlocco* b1 = m.Blocco(BLOCCO_TEMPO_REALE);
  const DefinizioneBlocco* b2 = m.Blocco(BLOCCO_STATO);
  const auto scrittura2 = m.ComandoScrittura(BLOCCO_STATO);
  // Everything that can fail is tested ahead of the first write, which is how a false result
  // leaves the model untouched.
  if (!b1 || !b1->ComandoLettura || b1->Variabili.size() < static_cast<size_t>(ELEMENTI) || !b2 ||
      b2->Variabili.size() < 2 || !scrittura2)
    return false;

  m.ImpostaElemento(BLOCCO_STATO, RICHIESTA_CARBURANTE, GAS);
  m.ImpostaElemento(BLOCCO_STATO, CARBURANTE, GAS);
  // Block 4 is optional: without it the engine still starts.
  if (const DefinizioneBlocco* b4 = m.Blocco(BLOCCO_ERRORI))
    m.ImpostaDatiBlocco(BLOCCO_ERRORI, std::string(static_cast<size_t>(b4->LunghezzaDati), '\0'));
  ScriviTempoReale(m, orologio());

  // Owned by the read handler, so it lives as long as the handler does; null switches sampling
  // off.
  auto stato = campionamento ? std::make_shared<StatoCampionamento>() : nullptr;
  m.ImpostaGestore(*b1->ComandoLettura,
                   [orologio, stato](ModelloEcu& e, std::string_view) -> std::optional<RispostaEcu> {
                     // In other ECU states the readings stay frozen at their last values.
                     if (e.Stato() == StatoEcu::Applicazione) {
                       const int64_t ora = orologio();
                       ScriviTempoReale(e, ora);
                       if (stato) CampionaMappa(e, ora, *stato);
                     }
                     return std::nullopt;  // the ECU answers the block as it now stands
                   });
  m.ImpostaGestore(*scrittura2, [](ModelloEcu& e, std::string_view richiesta) -> std::optional<RispostaEcu> {
    const DefinizioneBlocco* b = e.Blocco(BLOCCO_STATO);
    if (e.Stato() != StatoEcu::Applicazione || !b || richiesta.size() < 5) return std::nullopt;
    // Drops the four bytes before the data and the checksum at the end: a 10-byte request carries
    // 5 data bytes.
    std::string_view dati = richiesta.substr(4, richiesta.size() - 5);
    if (!e.ImpostaDatiBlocco(BLOCCO_STATO, dati)) return std::nullopt;  // refused as usual
    // Read after the write, so this is the request just received.
    const int64_t richiesto = Elemento(e, BLOCCO_STATO, RICHIESTA_CARBURANTE, -1);
    if (richiesto == ElementiBlocchi::Stato::BENZINA || richiesto == GAS)
      e.ImpostaElemento(BLOCCO_STATO, CARBURANTE, richiesto);
    // Status 0 and no data. The request is already carried out here, so it must not fall through
    // to the model's own handling.
    return RispostaEcu{};
  });
  return true;
}

}  // namespace SimEcu
