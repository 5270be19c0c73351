/*
 * Finishes each typed block decode by turning raw readings into display units and feeding the
 * logger. Once installed as the model's hook, it dispatches on the block's Id. A real-time block
 * is converted in place, then blended into the smoothed copy, and that copy is what gets logged;
 * the order matters because each stage reads the results of the one before. An OBD block is logged
 * beside the real-time record in the table. Both logging paths end in the same sampling method and
 * run only while a recording is in progress.
 */
#include "main/link/PassiDecodifica.h"

#include <limits>
#include <vector>

#include "common/ElementiBlocchi/Collaudo.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"

using namespace ElementiBlocchi;

namespace {

// Held as 64-bit values so that products and quotients can be compared before they are narrowed to
// 32 bits.
constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();

bool Sta32(int64_t v) { return v >= kMin32 && v <= kMax32; }

struct Livellato {
  int32_t Elemento;
  bool Lambda;  // K_Lambda, else K_Pressure
};
// The elements that are smoothed; the others pass into the display copy as they are.
constexpr Livellato kLivellati[] = {{TempoReale::LAMBDA_VAL_1, true}, {TempoReale::LAMBDA_VAL_2, true},
                                    {TempoReale::LAMBDA_OUT_1, true}, {TempoReale::LAMBDA_OUT_2, true},
                                    {TempoReale::PRESS_1, false},     {TempoReale::PRESS_MAP, false}};

}  // namespace

// The clock is a replaceable member; construction alone does not hook into the model, Installa
// does.
PassiDecodifica::PassiDecodifica(ModelloEcu& modello, RecBloccoEcu& tempoRealeFiltrato, DatiServiziModulo& servizi,
                                 StatoLogger& logger, RegistroPagine& pagine)
    : Orologio([] { return ModGlobFunct::LeggiTempoMicrosecondi(); }),
      modello_(modello),
      filtrato_(tempoRealeFiltrato),
      servizi_(servizi),
      logger_(logger),
      pagine_(pagine) {}

// The hook captures this object, so it must be gone from the model before the object is. It is
// cleared only if Installa ran.
PassiDecodifica::~PassiDecodifica() {
  if (installato_) modello_.PassoSpecifico = nullptr;
}

void PassiDecodifica::Installa() {
  modello_.PassoSpecifico = [this](RecBloccoEcu& blocco, const EsitoDecodifica& esito) { Esegui(blocco, esito); };
  installato_ = true;
}

void PassiDecodifica::Esegui(RecBloccoEcu& blocco, const EsitoDecodifica& esito) {
  switch (blocco.Id) {
    case BLOCCO_TEMPO_REALE:
      PassoTempoReale(blocco, esito);
      break;
    case BLOCCO_CONFIGURAZIONE:
      ModMain::LeggiRisoluzioneMappa(modello_, servizi_);
      break;
    // Channel counts other than 4 and 6 are read as 8, so later readers meet just these three
    // values.
    case BLOCCO_COLLAUDO: {
      const int32_t v = blocco.Valore(Collaudo::CANALI_INIETTORI);
      if (v != 4 && v != 6) blocco.ImpostaValore(Collaudo::CANALI_INIETTORI, 8);
      break;
    }
    case BLOCCO_OBD_DATA:
      PassoDatiObd(blocco);
      break;
    default:
      break;
  }
}

void PassiDecodifica::PassoTempoReale(RecBloccoEcu& blocco, const EsitoDecodifica& esito) {
  const int32_t n = blocco.NumeroVariabili();
  // Elements the typed decode could not read are left out of the conversions: the record may still
  // hold an already converted value, and a second pass would, for example, add the injection
  // offset twice.
  std::vector<bool> letto(static_cast<size_t>(n), true);
  for (int32_t k : esito.NonDecodificati)
    if (k >= 0 && k < n) letto[static_cast<size_t>(k)] = false;
  auto daConvertire = [&](int32_t k) { return k < n && letto[static_cast<size_t>(k)]; };

  // 1. Petrol injection times.
  const double somma = static_cast<double>(Parametri.SommaTempoInj_usec);
  // Times below 1 stay as they are, so an injector that is not firing does not show the bare
  // offset.
  for (int32_t k = TempoReale::TIME_ON_INJ + 7; k >= TempoReale::TIME_ON_INJ; --k) {
    if (!daConvertire(k) || blocco.Valore(k) < 1) continue;
    blocco.ImpostaValore(k, Numeri::InteroPari32(static_cast<double>(blocco.Valore(k)) + somma));
  }

  // 2. Millivolts of the 10-bit and 8-bit readings.
  for (int32_t k :
       {TempoReale::LAMBDA_VAL_1, TempoReale::LAMBDA_VAL_2, TempoReale::LAMBDA_OUT_1, TempoReale::LAMBDA_OUT_2}) {
    if (!daConvertire(k)) continue;
    const int64_t prodotto = static_cast<int64_t>(blocco.Valore(k)) * 5000;
    // A product outside 32 bits leaves the reading unconverted. Otherwise 512 on the 10-bit scale
    // gives 512 * 5000 / 1024 = 2500 mV, and 255 on the 8-bit scale gives 5000 mV.
    if (!Sta32(prodotto)) continue;
    const double divisore = k <= TempoReale::LAMBDA_VAL_2 ? 1024.0 : 255.0;
    blocco.ImpostaValore(k, Numeri::InteroPari32(static_cast<double>(prodotto) / divisore));
  }

  // 3. Engine speed from its period.
  if (daConvertire(TempoReale::PERIOD_GM)) {
    // The period is overwritten by the speed in the same element. With the key bit clear the speed
    // is 0; with the option bit set the divisor is period times signal multiplier; otherwise the
    // model's constant is divided by the period, so 15,000,000 / 5000 gives 3000 rpm. Zero
    // divisors are skipped.
    const int64_t periodo = blocco.Valore(TempoReale::PERIOD_GM);
    if ((blocco.Valore(TempoReale::FLAG01_0) & TempoReale::BIT_CHIAVE) == 0) {
      blocco.ImpostaValore(TempoReale::PERIOD_GM, 0);
    } else if ((modello_.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::OPZIONI) & Configurazione::BIT_NO_FILO_RPM) !=
               0) {
      const int64_t divisore = periodo * modello_.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::MOLTIPLICATORE_SEGNALE);
      if (divisore != 0 && Sta32(divisore))
        blocco.ImpostaValore(TempoReale::PERIOD_GM, static_cast<int32_t>(15000000 / divisore));
    } else if (periodo != 0) {
      const int64_t costante = static_cast<int64_t>(Numeri::ArrotondaPari(static_cast<double>(modello_.CostanteGiri)));
      const int64_t giri = costante / periodo;
      if (Sta32(giri)) blocco.ImpostaValore(TempoReale::PERIOD_GM, static_cast<int32_t>(giri));
    }
  }

  // 4. The smoothed display copy.
  int32_t livellati[std::size(kLivellati)];
  // Blended before the copy below, which overwrites the previous smoothed values needed here. The
  // constants count in tenths: with 3, a previous 1000 and a new 2000 give 0.3 * 2000 + 0.7 * 1000
  // = 1300; 10 means no smoothing.
  for (size_t i = 0; i < std::size(kLivellati); ++i) {
    const int32_t k = kLivellati[i].Elemento;
    const double fattore = (kLivellati[i].Lambda ? Parametri.K_Lambda : Parametri.K_Pressure) / 10.0;
    const double s = fattore * blocco.Valore(k) + (1.0 - fattore) * filtrato_.Valore(k);
    livellati[i] = Numeri::InteroPari32(s);
  }
  // The whole record is copied first and the blended elements are put back over it; the decoded
  // block itself keeps its unsmoothed values.
  filtrato_ = blocco;
  for (size_t i = 0; i < std::size(kLivellati); ++i) filtrato_.ImpostaValore(kLivellati[i].Elemento, livellati[i]);

  // 5. Logger sample.
  if (logger_.StatoRegistrazione == REGISTRAZIONE_IN_CORSO) {
    Campiona(filtrato_, modello_.TabellaBlocchi[BLOCCO_OBD_DATA], RigaCampione::Blocco1, TrameLog::NOME_BLOCCO1,
             TrameLog::RICHIESTA_BLOCCO1);
  }
}

// Here the real-time half of the sample comes from the block table, not from the smoothed copy.
void PassiDecodifica::PassoDatiObd(RecBloccoEcu& blocco) {
  if (logger_.StatoRegistrazione != REGISTRAZIONE_IN_CORSO) return;
  Campiona(modello_.TabellaBlocchi[BLOCCO_TEMPO_REALE], blocco, RigaCampione::Blocco12, TrameLog::NOME_OBD,
           TrameLog::RICHIESTA_OBD);
}

void PassiDecodifica::Campiona(const RecBloccoEcu& campione1, const RecBloccoEcu& campione12, RigaCampione riga,
                               std::string_view nome, std::string_view richiesta) {
  // An empty clock stamps the sample with 0. The sample is stored before the redraw, which happens
  // only with the logger page open.
  logger_.AggiungiCampione(campione1, campione12, riga, nome, richiesta, Orologio ? Orologio() : 0.0);
  if (pagine_.SchedaCorrente == SCHEDA_LOGGER) pagine_.Servizi().DisegnaUltimoCampioneLogger();
}
