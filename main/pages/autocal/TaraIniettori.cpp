// Phase 5 of a calibration: on gas, the gas-time correction of block 2 element 6 is
// tuned until the petrol time the gas ECU reads from the car equals the high-speed
// petrol reference of phase 4, cylinder after cylinder (or all at once).

#include "common/ComandoEcu.h"
#include "common/Numeri.h"
#include "main/link/ServiziModulo.h"
#include "main/pages/autocal/CalcoliTaratura.h"
#include "main/pages/autocal/MotoreTaratura.h"

namespace Taratura {

namespace {
constexpr const char* A_CAPO = "\r\n";
}

// Builds one record for each of at most eight cylinders and has Calcoli limit the correction
// against them. correzione goes in by reference and may come back changed, so callers run this
// before adding it to element 6, and they take a return of 0 as the limit reached. The indices run
// backwards: j = 2 takes configuration element 14 and real-time elements 29 and 13. A count of
// zero or less gives an empty list.
int16_t MotoreTaratura::LimitaTempoIniezione(int32_t& correzione) const {
  std::vector<Calcoli::Cilindro> cilindri;
  const int32_t numero = std::min(Valore(BLOCCO_CONFIGURAZIONE, 1), 8);
  for (int32_t j = 0; j < numero; ++j)
    cilindri.push_back({Valore(BLOCCO_CONFIGURAZIONE, 16 - j), Valore(BLOCCO_TEMPO_REALE, 31 - j),
                        Valore(BLOCCO_TEMPO_REALE, 15 - j)});
  return Calcoli::LimitaTempoIniezione(correzione, cilindri, Valore(BLOCCO_CONFIGURAZIONE, 36),
                                       Stato.RisoluzioneMappa);
}

int32_t MotoreTaratura::TaraIniettori() {
  const ModTaratura::ParametriTaratura& p = Stato.Parametri;
  // b2 and b3 are taken once and used again after later block reads, so they hold only while
  // TabellaBlocchi is not resized.
  RecBloccoEcu& b2 = c_.Trasferimenti.Modello.TabellaBlocchi[BLOCCO_STATO];
  RecBloccoEcu& b3 = c_.Trasferimenti.Modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
  const int32_t riferimento = Stato.MediaTempoBenzinaMassimo;
  const bool tutti = p.AttivaTuttiCil != 0;
  // The nozzle text divides by the reference: a phase 4 that measured nothing stops here.
  if (riferimento < 1) {
    Stato.Motivo = Voce(Voce::PARAMETRO) + " TBenzMax = " + std::to_string(riferimento);
    return ESITO_INTERROTTA;
  }

  Progresso(Stato.FaseTaratura);
  pagina_.VisualizzaTempiCampionamentoBenzina(riferimento, false);
  pagina_.VisualizzaTempiCampionamentoGas(0, false);

  // The cylinder states: the first one alone (or all of them).
  if (!LeggiBlocco(BLOCCO_CONFIGURAZIONE)) return ESITO_COMUNICAZIONE;
  const int32_t cilindri = std::clamp(b3.Valore(1), 0, 8);
  b3.ImpostaValore(16, 1);
  // With tutti set and 4 cylinders, elements 16 to 13 become 1 and 12 to 9 become 0; without tutti
  // only element 16 is 1.
  for (int32_t k = 1; k <= 7; ++k) b3.ImpostaValore(16 - k, tutti && cilindri > k ? 1 : 0);
  if (!Scrivi(BLOCCO_CONFIGURAZIONE, CMD_WRT_MEM3) || !LeggiBlocco(BLOCCO_CONFIGURAZIONE)) return ESITO_COMUNICAZIONE;
  AggiungiRapporto("Tara iniettori");

  // The start value from the chosen injector type.
  const auto& tipi = c_.Tabelle.TabellaTipiInj;
  const bool scelto =
      Stato.IndiceIniettoreTaratura >= 0 && static_cast<size_t>(Stato.IndiceIniettoreTaratura) < tipi.size();
  const RecTipoInj tipo = scelto ? tipi[static_cast<size_t>(Stato.IndiceIniettoreTaratura)] : RecTipoInj{};
  // With no valid injector choice, tipo is an empty record and scelto tells ValoreIniziale so.
  const int32_t iniziale = Calcoli::ValoreIniziale(scelto, tipo.Dato4, tipo.Dato7, riferimento);
  Stato.OffsetIndicatoreUgelli = -iniziale;

  // Gas on, until the ECU runs on it.
  for (;;) {
    pagina_.Messaggio(Voce(Voce::GAS_IN_CORSO));
    if (Esc()) return ESITO_ANNULLATA;
    if (!LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
    b2.ImpostaValore(0, 3);
    b2.ImpostaValore(2, b2.Valore(2) | 2);
    b2.ImpostaValore(6, iniziale);
    if (!Scrivi(BLOCCO_STATO, CMD_WRT_MEM2)) return ESITO_COMUNICAZIONE;
    for (int i = 0; i < 3; ++i) {
      Attendi(400000);
      if (!LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
    }
    if (b2.Valore(1) == 3) break;
  }

  const bool linea = (c_.Trasferimenti.Modello.ByteConfig[15] & 4) != 0;
  // With tutti set, n starts at the cylinder count and the exit test below ends after one tuning.
  // Otherwise n runs from 1, and element 6 carries over, so each cylinder starts from the
  // correction the previous one left.
  for (int32_t n = tutti ? std::max(cilindri, 1) : 1;; ++n) {
    int32_t cicli = 0, dentro = 0, campioni = 0, campione = 0;
    int64_t somma = 0;
    Misure.MediaTempoBenzinaInGas = 0;
    double scadenza = Adesso() + (p.PrimaAttesaMs + p.AttesaCorrInjMs) * 1000.0;
    AggiungiRapporto("Cilindro n. " + std::to_string(n));
    for (bool fatto = false; !fatto;) {
      // The passes of one cycle.
      while (campioni <= std::max(p.NumCampioniCorrInj, 0)) {
        if (Esc()) return ESITO_ANNULLATA;
        if (!LeggiBlocco(BLOCCO_TEMPO_REALE) || !LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
        AggiornaUgelli(riferimento);
        if (!MotoreAcceso()) return ESITO_MOTORE_SPENTO;
        const int32_t velocita = Valore(BLOCCO_TEMPO_REALE, 32);
        if (velocita == 0 || velocita < p.RpmMinimi) return ESITO_MOTORE_FERMO;
        if (b2.Valore(0) == 0) return ESITO_CARBURANTE;
        double pausa;
        if (Adesso() > scadenza) {
          campione = ModMain::CalcolaMediaTempiBenzina(c_.Trasferimenti.Modello);
          somma += campione;
          ++campioni;
          // During a cycle this field holds the running sum; the evaluation below replaces it with
          // the mean.
          Misure.MediaTempoBenzinaInGas = static_cast<int32_t>(std::clamp<int64_t>(somma, INT32_MIN, INT32_MAX));
          pagina_.LampeggioInTaratura(true);
          pagina_.VisualizzaTempiCampionamentoGas(campione, true);
          pagina_.Messaggio(Voce(Voce::TARA_INIETTORI) + A_CAPO + A_CAPO +
                            (tutti ? Voce(Voce::TIENI_A_GIRI) + " " +
                                         std::to_string(p.RpmMassimo + p.DeltaVisualizzazioneRpmMax) + " " +
                                         Voce(Voce::GIRI_MINUTO)
                                   : Voce(Voce::TARA_INIETTORE) + " " + std::to_string(n)));
          RigaDati(campioni, campione, Misure.MediaTempoBenzinaInGas);
          pausa = p.FreqCampioniCorrInjMs * 1000.0;
        } else {
          pagina_.LampeggioInTaratura(true);
          pagina_.Messaggio(Voce(Voce::TARA_INIETTORI) + A_CAPO + A_CAPO + Voce(Voce::SECONDI) + " " +
                            std::to_string(static_cast<int64_t>(Numeri::ArrotondaPari((scadenza - Adesso()) / 1e6))));
          pausa = 10000;
        }
        Attendi(pausa);
      }

      // The cycle's evaluation.
      scadenza = Adesso() + p.AttesaCorrInjMs * 1000.0;
      const int32_t media = Calcoli::Media(somma, campioni);
      Misure.MediaTempoBenzinaInGas = media;
      pagina_.VisualizzaTempiCampionamentoGas(media, false);
      const RecBloccoEcu& b9 = c_.Trasferimenti.Modello.TabellaBlocchi[BLOCCO_COMP_PRESSIONE];
      const int32_t pressione = Valore(BLOCCO_TEMPO_REALE, 33);
      // The pressure check runs only if the block has at least 29 variables and its last but one
      // is above zero. Elements 0 and 28 are the bounds, and a pressure equal to either passes.
      if (b9.NumeroVariabili() >= 29 && b9.Valore(b9.NumeroVariabili() - 2) > 0 &&
          (pressione < b9.Valore(0) || pressione > b9.Valore(28)))
        return ESITO_PRESSIONE;
      if (Calcoli::InTolleranza(p.TolleranzaCorrezioneInj, media, riferimento)) {
        ++dentro;
        fatto = dentro >= p.CicliInTolleranzaInj;
      } else {
        // cicli counts every unfinished cycle, in tolerance or not, and is tested before it grows.
        // With a maximum of 5, the seventh evaluation is the first that can fail here.
        if (cicli > p.MaxCicliNonInTolleranzaInj) return ESITO_NON_STABILE;
        dentro = 0;
        int32_t correzione = Calcoli::Correzione(p.StepCorrezioneInj, media, riferimento, p.MassimaCorrezioneInjUs,
                                                 b2.Valore(6), linea);
        // At the limit further cycles would gain nothing, so the count is filled to end the loop;
        // the limited correction is still written below.
        if (LimitaTempoIniezione(correzione) == 0) dentro = p.CicliInTolleranzaInj;
        b2.ImpostaValore(6, b2.Valore(6) + correzione);
        if (!Scrivi(BLOCCO_STATO, CMD_WRT_MEM2)) return ESITO_COMUNICAZIONE;
        RigaDati(campioni, campione, media);
        fatto = dentro == p.CicliInTolleranzaInj;
      }
      if (!fatto) {
        ++cicli;
        Misure.MediaTempoBenzinaInGas = 0;
        somma = 0;
        campioni = 0;
      }
    }

    // The cylinder is done: the next one joins (1, then 2).
    if (n >= cilindri || tutti) return ESITO_PROSEGUI;
    // The next cylinder is element 16 - n, so after cylinder 1 it is element 15. The block is read
    // again before each change, so the write carries the other elements as the ECU last gave them.
    for (int32_t stato : {1, 2}) {
      if (!LeggiBlocco(BLOCCO_CONFIGURAZIONE)) return ESITO_COMUNICAZIONE;
      b3.ImpostaValore(16 - n, stato);
      if (!Scrivi(BLOCCO_CONFIGURAZIONE, CMD_WRT_MEM3) || !LeggiBlocco(BLOCCO_CONFIGURAZIONE))
        return ESITO_COMUNICAZIONE;
    }
  }
}

}  // namespace Taratura
