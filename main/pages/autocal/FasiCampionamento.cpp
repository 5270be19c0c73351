// Phases 3 and 4 of a calibration: the petrol injection time the car's own ECU
// commands, sampled at idle and at a raised engine speed, the references of the
// injector and idle corrections. Neither phase writes to the ECU.

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/ServiziModulo.h"
#include "main/pages/autocal/CalcoliTaratura.h"
#include "main/pages/autocal/MotoreTaratura.h"

namespace Taratura {

namespace {
constexpr const char* A_CAPO = "\r\n";
}

void MotoreTaratura::InstallaFasiSuccessive() {
  Fasi[2] = [this] { return CampionaMinimo(); };
  Fasi[3] = [this] { return CampionaMassimo(); };
  Fasi[4] = [this] { return TaraIniettori(); };
  Fasi[5] = [this] { return TaraMinimo(); };
}

void MotoreTaratura::Progresso(int32_t fase) {
  pagina_.Avanzamento(VoceAssoluta(VOCE_AVANZAMENTO) + " " +
                          std::to_string(static_cast<int32_t>(Numeri::ArrotondaPari(100.0 / 7.0 * fase))) + " %",
                      std::min(fase, NUMERO_FASI));
}

// The nozzle indicator: its text from block 2 element 6 against the phase's
// reference, its value the corrections applied since phase 5 started.
void MotoreTaratura::AggiornaUgelli(int32_t riferimento) {
  const int32_t correzione = Valore(BLOCCO_STATO, 6);
  pagina_.Ugelli(Calcoli::TestoUgelli(Stato.MetodoTaratura == METODO_RETTA, correzione, riferimento,
                                      ModGlobFunct::SeparatoreDecimale()),
                 -(Stato.OffsetIndicatoreUgelli + correzione));
}

// One data line of the report: the clock in ms, the sample count, the sample, the
// two petrol references, the gas-time sum or mean, the engine speed, the correction.
void MotoreTaratura::RigaDati(int32_t campioni, int32_t campione, int32_t gas) {
  std::string r;
  for (int64_t v : {static_cast<int64_t>(Numeri::ArrotondaPari(Adesso() / 1000.0)), static_cast<int64_t>(campioni),
                    static_cast<int64_t>(campione), static_cast<int64_t>(Stato.MediaTempoBenzinaMinimo),
                    static_cast<int64_t>(Stato.MediaTempoBenzinaMassimo), static_cast<int64_t>(gas),
                    static_cast<int64_t>(Valore(BLOCCO_TEMPO_REALE, 32)), static_cast<int64_t>(Valore(BLOCCO_STATO, 6))})
    r += "#" + std::to_string(v);
  AggiungiRapporto(r);
}

int32_t MotoreTaratura::CampionaMinimo() {
  pagina_.VisualizzaTempiCampionamentoBenzina(0, false);
  pagina_.VisualizzaTempiCampionamentoGas(0, false);
  pagina_.CampionamentoVisibile(true);
  AggiornaUgelli(Stato.MediaTempoBenzinaMinimo);
  Stato.MediaTempoBenzinaMinimo = 0;
  Progresso(Stato.FaseTaratura);
  AggiungiRapporto("Campiona minimo");
  AggiungiRapporto("TimerApi_uSecAuxSampleAuxTBenzTBenzMinTBenzMaxTGasCilAuxRpmCorr");
  return CampionaBenzina(false);
}

int32_t MotoreTaratura::CampionaMassimo() {
  if (Stato.Parametri.RpmMassimo == 0) {
    AggiungiRapporto("Campiona massimo =  Campiona minimo");
    Stato.MediaTempoBenzinaMassimo = Stato.MediaTempoBenzinaMinimo;
    return ESITO_PROSEGUI;
  }
  pagina_.VisualizzaTempiCampionamentoBenzina(Stato.MediaTempoBenzinaMinimo, false);
  pagina_.VisualizzaTempiCampionamentoGas(0, false);
  Stato.MediaTempoBenzinaMassimo = 0;
  Progresso(Stato.FaseTaratura);
  AggiungiRapporto("Campiona massimo");
  return CampionaBenzina(true);
}

// The sampling loop of both phases: N + 1 samples once the first-sample wait has
// passed; at high speed a drop below "Rpm Massimo" discards them and restarts the wait.
int32_t MotoreTaratura::CampionaBenzina(bool massimo) {
  const ModTaratura::ParametriTaratura& p = Stato.Parametri;
  const double attesa = (massimo ? p.AttesaMassimoMs : p.AttesaMinimoMs) * 1000.0;
  const double pausaCampioni = (massimo ? p.FreqCampioniMassimoMs : p.FreqCampioniMinimoMs) * 1000.0;
  const int32_t numero = massimo ? p.NumCampioniMassimo : p.NumCampioniMinimo;
  int32_t& media = massimo ? Stato.MediaTempoBenzinaMassimo : Stato.MediaTempoBenzinaMinimo;
  const std::string giri = std::to_string(p.RpmMassimo + p.DeltaVisualizzazioneRpmMax);
  int64_t somma = 0;
  int32_t n = 0;
  double primo = Adesso() + attesa;
  while (!Esc()) {
    if (!LeggiBlocco(BLOCCO_TEMPO_REALE) || !LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
    if (!MotoreAcceso()) return ESITO_MOTORE_SPENTO;
    const int32_t velocita = Valore(BLOCCO_TEMPO_REALE, 32);
    if (velocita == 0 || velocita < p.RpmMinimi) return ESITO_MOTORE_FERMO;
    if (Valore(BLOCCO_STATO, 0) == 3) return ESITO_CARBURANTE;
    if (massimo && velocita < p.RpmMassimo) {
      somma = 0;
      n = 0;
      media = 0;
      primo = Adesso() + attesa;
      pagina_.Messaggio(Voce(Voce::PORTA_A) + " " + giri);
      pagina_.LampeggioInTaratura(false);
      continue;
    }
    double pausa;
    const std::string testa = massimo ? Voce(Voce::TIENI_A) + " " + giri : Voce(Voce::MINIMO_ATTESA);
    if (Adesso() >= primo) {
      const int32_t t = ModMain::CalcolaMediaTempiBenzina(c_.Trasferimenti.Modello);
      ++n;
      somma += t;
      media = static_cast<int32_t>(std::clamp<int64_t>(somma, INT32_MIN, INT32_MAX));
      pagina_.LampeggioInTaratura(true);
      pagina_.VisualizzaTempiCampionamentoBenzina(t, true);
      pagina_.Messaggio(massimo ? testa + A_CAPO + A_CAPO + Voce(Voce::TIENI_A_GIRI) + " " + giri + " " +
                                      Voce(Voce::GIRI_MINUTO)
                                : Voce(Voce::SECONDI) + A_CAPO + A_CAPO + Voce(Voce::MINIMO_CAMPIONA));
      RigaDati(n, t, Misure.MediaTempoBenzinaInGas);
      pausa = pausaCampioni;
    } else {
      pagina_.LampeggioInTaratura(false);
      pagina_.Messaggio(testa + A_CAPO + A_CAPO + Voce(Voce::SECONDI) + " " +
                        std::to_string(static_cast<int64_t>(Numeri::ArrotondaPari((primo - Adesso()) / 1e6))));
      pausa = 10000;
    }
    Attendi(pausa);
    // At least one sample, whatever the parameter says: the mean divides by n.
    if (n > std::max(numero, 0)) {
      media = Calcoli::Media(somma, n);
      return ESITO_PROSEGUI;
    }
  }
  return ESITO_ANNULLATA;
}

}  // namespace Taratura
