/*
 * Rules and arithmetic the calibration phases call with plain numbers and strings; nothing here
 * reaches the ECU, the page or the clock. Results go back as return values, except the correction
 * that LimitaTempoIniezione changes in place and the counters ScalaTolleranza keeps from one cycle
 * to the next. Rounding sends halves to the even neighbour, so results can differ by one from
 * ordinary rounding.
 */
#include "main/pages/autocal/CalcoliTaratura.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "common/ComandoEcu.h"
#include "common/Numeri.h"

namespace Taratura::Calcoli {

namespace {
// The extended tables' clears (second-generation firmware).
constexpr uint8_t CANC_CAMPIONI_GAS_EXT = 0x86;
constexpr uint8_t CANC_ISTOGRAMMA_EXT = 0x88;
}  // namespace

int32_t Media(int64_t somma, int32_t n) {
  if (n < 1) return 0;
  return Numeri::InteroPari32(static_cast<double>(somma) / n);
}

// A correction of 500 against a reference of 4000 gives 1.125 x 128 = 144. The limit is applied
// while the value is still a double, so a huge quotient cannot overflow the cast.
int32_t FattoreMappa(int32_t correzione, int32_t riferimento) {
  const double f = Numeri::ArrotondaPari((static_cast<double>(correzione) / riferimento + 1.0) * 128.0);
  return static_cast<int32_t>(std::clamp(f, 0.0, 255.0));
}

std::string TestoUgelli(bool retta, int32_t correzione, int32_t riferimento, const std::string& separatore) {
  if (retta)
    return Numeri::TestoBreve(static_cast<double>(Numeri::ScalaArrotondaPari(correzione / 1000.0, 1)) / 10.0,
                              separatore) +
           " (ms)   ";
  if (riferimento < 1) return "---";
  return std::to_string(FattoreMappa(correzione, riferimento));
}

int32_t ValoreIniziale(bool tipoScelto, int32_t riga5, int32_t riga8, int32_t riferimento) {
  if (!tipoScelto) return 0;
  const int32_t v = riga8 + riferimento >= riga5 ? riga8 : riga5 - riferimento;
  return std::max(v, 0);
}

bool InTolleranza(int32_t tolleranza, int32_t media, int32_t riferimento) {
  // The percentage is taken of the mean, not of the reference: 5 % of a mean of 4000 accepts a
  // deviation of exactly 200.
  return tolleranza / 100.0 * media >= std::abs(static_cast<double>(media) - riferimento);
}

int32_t Correzione(int32_t step, int32_t media, int32_t riferimento, int32_t massimo, int32_t elemento6,
                   bool lineaCorrezione) {
  int32_t c = Numeri::InteroPari32(step / 100.0 * (static_cast<double>(media) - riferimento));
  if (std::abs(c) > massimo) c = c < 0 ? -massimo : massimo;
  // With elemento6 at 0 or above this only shortens a negative step, so the cap still holds: a
  // step of -300 on an element of 200 becomes -200.
  if (c + elemento6 < 0 && lineaCorrezione) c = -elemento6;
  return c;
}

int16_t LimitaTempoIniezione(int32_t& correzione, const std::vector<Cilindro>& cilindri, int32_t limite,
                             int32_t risoluzione) {
  if (risoluzione < 1) risoluzione = 128;
  for (const Cilindro& c : cilindri) {
    if (c.Stato <= 0) continue;
    // Widened to 64 bits before adding, so three large terms cannot overflow.
    const int64_t s = static_cast<int64_t>(c.Correzione) + c.Benzina + correzione;
    if (s < limite) {
      // The gap ignores the correction passed in and replaces it. Limit 2500, petrol 2600,
      // cylinder correction -200: the gap is 100, which rounds to one step of 128.
      const double passi = Numeri::ArrotondaPari(static_cast<double>(limite - c.Correzione - c.Benzina) / risoluzione);
      correzione = static_cast<int32_t>(passi) * risoluzione;
      return 0;
    }
  }
  return -1;
}

// Starting at tolerance 3 with 4 cycles required, four inside cycles lead to 2, four more to 1 and
// another four to Fatto.
ScalaTolleranza::Esito ScalaTolleranza::Ciclo(bool dentro, int32_t cicliRichiesti, int32_t maxFuori,
                                              int32_t maxFuoriDopo) {
  if (dentro) {
    ++InTolleranza;
    if (InTolleranza < cicliRichiesti) return Esito::Prosegui;
    if (Tolleranza <= 1) return Esito::Fatto;
    Precedente = Tolleranza;
    --Tolleranza;
    InTolleranza = 0;
    FuoriTolleranza = 0;
    return Esito::Prosegui;
  }
  ++FuoriTolleranza;
  // A miss breaks the run of inside cycles, but an inside cycle does not clear the misses; only a
  // tightening does.
  InTolleranza = 0;
  const int32_t limite = Precedente == -1 ? maxFuori : maxFuoriDopo;
  if (FuoriTolleranza > limite) return Precedente == -1 ? Esito::Fallito : Esito::Fatto;
  return Esito::Correggi;
}

int32_t FattoreMinimo(int32_t correzione, int32_t tempoMinimo, bool arricchisci, int32_t arricchimento) {
  // Correction 500 on an idle time of 4000 gives 144; enriched at 110 % it is rounded a second
  // time, 158.4 to 158.
  int32_t f = Numeri::InteroPari32((static_cast<double>(correzione) + tempoMinimo) * 128.0 / tempoMinimo);
  if (arricchisci) f = Numeri::InteroPari32(static_cast<double>(f) * arricchimento / 100.0);
  return f;
}

bool ArricchimentoDovuto(int32_t produzione) { return (produzione & 15) != 5; }

namespace {

// The search resumes behind the inserted text. The replacement may contain the searched text, as
// ".x" in "-RETTA.x", and searching from the same place would never end.
void Sostituisci(std::string& s, const std::string& da, const std::string& a) {
  for (size_t p = s.find(da); p != std::string::npos; p = s.find(da, p + a.size())) s.replace(p, da.size(), a);
}

// The folder part (up to the last separator) and the file name.
size_t InizioNome(const std::string& percorso) {
  const size_t p = percorso.find_last_of("\\/");
  return p == std::string::npos ? 0 : p + 1;
}

}  // namespace

std::string NomeFileRetta(const std::string& percorso, const std::string& estensione) {
  const size_t i = InizioNome(percorso);
  std::string nome = percorso.substr(i);
  if (nome.find("-MAPPA") != std::string::npos) {
    Sostituisci(nome, "-MAPPA", "-RETTA");
  } else if (nome.find("-RETTA") == std::string::npos) {
    const std::string punto = "." + estensione;
    Sostituisci(nome, punto, "-RETTA" + punto);
  }
  return percorso.substr(0, i) + nome;
}

std::string NomeFileMappa(const std::string& percorso) {
  const size_t i = InizioNome(percorso);
  std::string nome = percorso.substr(i);
  Sostituisci(nome, "-RETTA", "-MAPPA");
  return percorso.substr(0, i) + nome;
}

int32_t VoceRettaMinimo(int32_t tempoMinimo) {
  // 4000 gives 31.25 and so entry 31.
  const int32_t k = Numeri::InteroPari32(tempoMinimo / 128.0);
  return std::clamp(k, 0, ULTIMA_VOCE_RETTA);
}

int32_t Soglia(const std::vector<std::string>& voci, double scala, int32_t puntoLavoro, int32_t attuale,
               std::string_view separatore, Numeri::Campo campo) {
  for (const std::string& v : voci) {
    const std::optional<double> n = Numeri::LeggiNumero(v, separatore);
    // Strictly above: with entries 1.0, 1.5 and 2.0, scale 1000 and a working point of 1500, the
    // result is 2000. Unreadable entries are skipped, and list order decides, not size.
    if (!n || !(*n * scala > puntoLavoro)) continue;
    // An entry its element cannot hold is passed over.
    if (const std::optional<int32_t> s = Numeri::InteroNelCampo(*n * scala, Numeri::Regola::Pari, campo)) return *s;
  }
  return attuale;
}

std::vector<uint8_t> OrdinePulizie(bool marcaB, bool secondaGenerazione) {
  std::vector<uint8_t> c;
  if (!marcaB) c.push_back(CMD_CANC_SMPL_GAS);
  if (secondaGenerazione) c.push_back(CANC_CAMPIONI_GAS_EXT);
  if (!marcaB) c.push_back(CMD_WRIT_ADAT);
  if (secondaGenerazione) c.push_back(CMD_WRIT_CAMP_RIS);
  if (!marcaB) c.push_back(CMD_CANC_ISTO);
  if (secondaGenerazione) c.push_back(CANC_ISTOGRAMMA_EXT);
  c.push_back(CMD_CANC_ERR);
  return c;
}

// Only the low 4 bits change, 0x32 to 0x35; ArricchimentoDovuto then answers false.
int32_t MarcaProduzione(int32_t elemento7) { return (elemento7 & ~15) | 5; }

int32_t BitStatoFinali(int32_t stato, bool bit2, bool bit3, bool bit4) {
  stato &= ~3;
  if (bit3) stato |= 8;
  if (bit2) stato |= 4;
  if (bit4) stato |= 16;
  return stato;
}

}  // namespace Taratura::Calcoli
