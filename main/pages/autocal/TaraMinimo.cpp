// Phase 6 of a calibration up to the installer's confirmation: back to idle, settle,
// then the idle correction tuned against the idle petrol reference of phase 3 with a
// tolerance that tightens by one point after each run of cycles in tolerance. After
// Ok the rebuild of the line or the map and the final writes follow.

#include "common/ComandoEcu.h"
#include "common/Numeri.h"
#include "main/link/ServiziModulo.h"
#include "main/pages/autocal/CalcoliTaratura.h"
#include "main/pages/autocal/MotoreTaratura.h"

namespace Taratura {

namespace {
constexpr const char* A_CAPO = "\r\n";
}

// Runs in stages: wait for the speed to drop, let the engine settle, correct element 6 of b2 in
// cycles, then wait for Ok. Only after Ok do the rebuild and the final writes run, and their
// outcome becomes the result. Earlier failures return their ESITO code at once.
int32_t MotoreTaratura::TaraMinimo() {
  const ModTaratura::ParametriTaratura& p = Stato.Parametri;
  RecBloccoEcu& b2 = c_.Trasferimenti.Modello.TabellaBlocchi[BLOCCO_STATO];
  const int32_t riferimento = Stato.MediaTempoBenzinaMinimo;
  const bool tutti = p.AttivaTuttiCil != 0;
  const bool aBenzina = tutti && p.PassaABenzinaMinimo != 0;
  // Deadlines are in microseconds: with 3200000 left, the text shows 3.
  const auto secondi = [this](double scadenza) {
    return std::to_string(static_cast<int64_t>(Numeri::ArrotondaPari((scadenza - Adesso()) / 1e6)));
  };
  // The idle factor and the nozzle text divide by the idle reference.
  if (riferimento < 1) {
    Stato.Motivo = Voce(Voce::PARAMETRO) + " TBenzMin = " + std::to_string(riferimento);
    return ESITO_INTERROTTA;
  }
  // This phase's own watchdog, whatever phase 5 left in it.
  Stato.ContoMotoreAcceso = 10;
  Misure.LimiteRaggiunto = false;

  Progresso(Stato.FaseTaratura);
  pagina_.VisualizzaTempiCampionamentoGas(0, false);
  pagina_.VisualizzaTempiCampionamentoBenzina(0, false);

  // Petrol while the engine returns to idle.
  if (tutti) {
    if (!LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
    // Petrol is asked for only when element 0 holds 3, so a state other than gas is not
    // overwritten.
    if (aBenzina && b2.Valore(0) == 3) {
      b2.ImpostaValore(0, 0);
      if (!Scrivi(BLOCCO_STATO, CMD_WRT_MEM2)) return ESITO_COMUNICAZIONE;
    }
  }

  // Back to idle: no wait of its own, paced by its two reads.
  double scadenza = 0;
  for (;;) {
    if (Esc()) return ESITO_ANNULLATA;
    if (!LeggiBlocco(BLOCCO_TEMPO_REALE) || !LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
    if (!MotoreAcceso()) return ESITO_MOTORE_SPENTO;
    pagina_.LampeggioInTaratura(false);
    pagina_.Messaggio(Voce(Voce::RITORNO_MINIMO));
    // A maximum speed of 0 skips the wait for idle, and the deadline set to now lets the settling
    // loop end almost at once.
    if (p.RpmMassimo == 0) {
      scadenza = Adesso();
      break;
    }
    const int32_t velocita = Valore(BLOCCO_TEMPO_REALE, 32);
    if (velocita < p.RpmRitornoMinimo) {
      scadenza = Adesso() + p.AttesaRitornoMinimoMs * 1000.0;
      break;
    }
    pagina_.Messaggio(Voce(Voce::RITORNO_MINIMO) + A_CAPO + std::to_string(velocita) + " < " +
                      std::to_string(p.RpmRitornoMinimo));
  }

  // Settle at idle.
  int32_t esito = ESITO_PROSEGUI;
  for (;;) {
    if (Esc()) return ESITO_ANNULLATA;
    if (!LeggiBlocco(BLOCCO_TEMPO_REALE) || !LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
    if (!MotoreAcceso()) return ESITO_MOTORE_SPENTO;
    // The outcome comes back through esito, so it must be tested straight after the call.
    ControlloMotore(esito);
    if (esito != ESITO_PROSEGUI) return esito;
    // Petrol is an error here only when one cylinder is tuned at a time: with tutti set, the step
    // above may have switched to petrol on purpose.
    if (b2.Valore(0) == 0 && !tutti) return ESITO_CARBURANTE;
    if (Adesso() > scadenza) break;
    pagina_.LampeggioInTaratura(false);
    pagina_.Messaggio(Voce(Voce::RITORNO_MINIMO) + A_CAPO + A_CAPO + Voce(Voce::SECONDI) + secondi(scadenza));
    Attendi(10000);
  }

  // The idle correction.
  pagina_.LampeggioInTaratura(true);
  pagina_.VisualizzaTempiCampionamentoBenzina(riferimento, false);
  AggiungiRapporto("Tara al minimo");
  Calcoli::ScalaTolleranza scala{p.TolleranzaCorrezioneMinimo};
  Misure.MediaTempoBenzinaInGas = 0;
  Misure.MediaPressioneGasMinimo = 0;
  Misure.CampioniPressioneGasMinimo = 0;
  scadenza = Adesso() + p.AttesaCorrMinimoMs * 1000.0;
  if (tutti) {
    if (!LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
    // Undoes the earlier switch to petrol before sampling starts, since the petrol time has to be
    // measured while the engine runs on gas.
    if (aBenzina && b2.Valore(0) == 0) {
      b2.ImpostaValore(0, 3);
      if (!Scrivi(BLOCCO_STATO, CMD_WRT_MEM2)) return ESITO_COMUNICAZIONE;
    }
  }
  const bool linea = (c_.Trasferimenti.Modello.ByteConfig[15] & 4) != 0;
  // media lives outside the loop because the confirmation below still needs the last cycle's value
  // after the sums are cleared.
  int32_t campioni = 0, campione = 0, media = 0;
  int64_t somma = 0, sommaPressione = 0;
  for (bool fatto = false; !fatto;) {
    // As in phase 5 the bound is inclusive: a setting of 8 takes 9 samples, and zero or less takes
    // one.
    while (campioni <= std::max(p.NumCampioniCorrMinimo, 0)) {
      if (Esc()) return ESITO_ANNULLATA;
      if (!LeggiBlocco(BLOCCO_TEMPO_REALE) || !LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
      AggiornaUgelli(riferimento);
      if (!MotoreAcceso()) return ESITO_MOTORE_SPENTO;
      ControlloMotore(esito);
      if (esito != ESITO_PROSEGUI) return esito;
      double pausa;
      if (Adesso() > scadenza) {
        campione = ModMain::CalcolaMediaTempiBenzina(c_.Trasferimenti.Modello);
        somma += campione;
        ++campioni;
        sommaPressione += Valore(BLOCCO_TEMPO_REALE, 33);
        ++Misure.CampioniPressioneGasMinimo;
        // Both means hold running sums while the cycle samples; the evaluation turns them into
        // real means.
        Misure.MediaTempoBenzinaInGas = static_cast<int32_t>(std::clamp<int64_t>(somma, INT32_MIN, INT32_MAX));
        Misure.MediaPressioneGasMinimo =
            static_cast<int32_t>(std::clamp<int64_t>(sommaPressione, INT32_MIN, INT32_MAX));
        pagina_.VisualizzaTempiCampionamentoGas(campione, true);
        pagina_.Messaggio(Voce(Voce::MINIMO_ATTESA) + A_CAPO + A_CAPO + Voce(Voce::MINIMO_CAMPIONA));
        RigaDati(campioni, campione, Misure.MediaTempoBenzinaInGas);
        pausa = p.FreqCampioniCorrMinimoMs * 1000.0;
      } else {
        pagina_.Messaggio(Voce(Voce::MINIMO_ATTESA) + A_CAPO + A_CAPO + Voce(Voce::SECONDI) + secondi(scadenza));
        pausa = 10000;
      }
      Attendi(pausa);
    }

    // The cycle's evaluation: its means stay for the confirmation and the recentring.
    scadenza = Adesso() + p.AttesaCorrMinimoMs * 1000.0;
    media = Calcoli::Media(somma, campioni);
    Misure.MediaTempoBenzinaInGas = media;
    Misure.MediaPressioneGasMinimo = Calcoli::Media(sommaPressione, Misure.CampioniPressioneGasMinimo);
    pagina_.VisualizzaTempiCampionamentoGas(media, false);
    // The cycle is judged with the present tolerance before Ciclo runs, because Ciclo may tighten
    // it for the next one.
    const bool dentro = Calcoli::InTolleranza(scala.Tolleranza, media, riferimento);
    // Fallito and Fatto leave the loop and Correggi writes a new value. With any other outcome
    // nothing is written, and a fresh cycle starts from cleared sums.
    const auto e = scala.Ciclo(dentro, p.CicliInTolleranzaMinimo, p.MaxCicliNonInTolleranzaMinimo,
                               p.MaxCicliSottoTolleranza);
    using E = Calcoli::ScalaTolleranza::Esito;
    if (e == E::Fallito) return ESITO_NON_STABILE;
    if (e == E::Fatto) break;
    if (e == E::Correggi) {
      int32_t correzione = Calcoli::Correzione(p.StepCorrezioneMinimo, media, riferimento, p.MassimaCorrezioneMinimoUs,
                                               b2.Valore(6), linea);
      // Reaching the limit does not fail the phase: the limited correction is written, the loop
      // ends, and the flag selects a warning for the final message.
      if (LimitaTempoIniezione(correzione) == 0) Misure.LimiteRaggiunto = true;
      b2.ImpostaValore(6, b2.Valore(6) + correzione);
      if (!Scrivi(BLOCCO_STATO, CMD_WRT_MEM2)) return ESITO_COMUNICAZIONE;
      scadenza = Adesso() + p.AttesaCorrInjMs * 1000.0;
      RigaDati(0, campione, 0);
      fatto = Misure.LimiteRaggiunto;
    }
    // The sums are cleared only if another cycle follows, so that after the last one the mean
    // time, mean pressure and sample count remain.
    if (!fatto) {
      somma = sommaPressione = 0;
      campioni = 0;
      Misure.MediaTempoBenzinaInGas = 0;
      Misure.CampioniPressioneGasMinimo = 0;
    }
  }

  // The settled correction, confirmed by the installer.
  pagina_.VisualizzaTempiCampionamentoGas(media, false);
  pagina_.VisualizzaTempiCampionamentoBenzina(riferimento, false);
  AggiornaUgelli(riferimento);
  std::string testo;
  const auto& tipi = c_.Tabelle.TabellaTipiInj;
  const int32_t riga7 = Stato.IndiceIniettoreTaratura >= 0 &&
                                static_cast<size_t>(Stato.IndiceIniettoreTaratura) < tipi.size()
                            ? tipi[static_cast<size_t>(Stato.IndiceIniettoreTaratura)].Dato5
                            : INT32_MAX;
  // The sum is made in 64 bits so that it cannot overflow. With Dato5 = 8000, element 6 = 3000 and
  // media = 5200, 8200 is over the limit and the injector warning shows, ahead of the time-limit
  // one. Without a chosen type the limit is INT32_MAX.
  if (static_cast<int64_t>(b2.Valore(6)) + media > riga7)
    testo = Voce(Voce::LIMITE_INIETTORE) + A_CAPO + A_CAPO;
  else if (Misure.LimiteRaggiunto)
    testo = Voce(Voce::LIMITE_TEMPO) + A_CAPO + A_CAPO;
  pagina_.Messaggio(testo + Voce(Voce::TARATURA_CONCLUSA) + A_CAPO + A_CAPO + Voce(Voce::CONTROLLA_MAPPA) + " <" +
                    Voce(Voce::TASTO_OK) + ">");
  Progresso(Stato.FaseTaratura + 1);
  pagina_.AbilitaOk(true);
  // Cleared before the wait, so an Ok left from an earlier run cannot confirm this one. The loop
  // then looks for -1 and keeps reading the real-time block every 50 ms or so.
  Stato.TastoOkTaratura = 0;
  for (;;) {
    if (Esc()) {
      pagina_.AbilitaOk(false);
      return ESITO_ANNULLATA;
    }
    if (Stato.TastoOkTaratura == -1) break;
    if (!LeggiBlocco(BLOCCO_TEMPO_REALE)) return ESITO_COMUNICAZIONE;
    Attendi(50000);
  }
  pagina_.AbilitaOk(false);

  const int32_t ricostruzione = RicostruisciTaratura();
  // A failed rebuild returns here, so the final writes never follow a rebuild that did not
  // succeed.
  if (ricostruzione != ESITO_PROSEGUI) return ricostruzione;
  return ScrittureFinali();
}

}  // namespace Taratura
