/*
 * Loads the calibration profile and computes corrections and a straight line from it.
 * CaricaProfiliTaratura fills ProfiloTaratura in the context's tables, the general parameters
 * field by field and each fuel's rows a whole section at a time. The CalcolaCorrezione functions
 * share one formula with a band, a cap and a step, and differ in the profile fields they pass to
 * it. CalcolaRettaTaratura takes its limits from the same profile and leaves a result code beside
 * it.
 */
#include "secondline/model/ModZU315Taratura.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "secondline/model/ModZU315.h"

namespace ModZU315 {
namespace {

constexpr const char* CHIAVE_PARAMETRI = "[PARAMETRI DI TARATURA]";
constexpr const char* CHIAVE_PROFILI_GPL = "[Profili di taratura GPL]";
constexpr const char* CHIAVE_PROFILI_CNG = "[Profili di taratura CNG]";
constexpr int NUMERO_PARAMETRI = 36;
constexpr size_t RIGHE_SEZIONE_PROFILI = 9;

// The correction step, as a single-precision value in both its uses.
const double PASSO_CORREZIONE = Numeri::Singolo(0.104);
const double PASSO_ALFA = Numeri::Singolo(0.01);

// A whole number of the given range as the user's locale writes numbers, a fraction
// rounded (halves to even); nothing for any other text.
std::optional<int64_t> Intero(std::string_view testo, int64_t minimo, int64_t massimo) {
  const auto v = Numeri::LeggiNumero(testo, ModGlobFunct::SeparatoreDecimale());
  if (!v || !std::isfinite(*v)) return std::nullopt;
  const double n = Numeri::ArrotondaPari(*v);
  // The bounds apply after rounding: 32767.4 still fits an int16_t parameter, 32767.6 does not.
  if (n < static_cast<double>(minimo) || n > static_cast<double>(massimo)) return std::nullopt;
  return static_cast<int64_t>(n);
}

// Value k of the general parameters, as the file holds it, into its field.
void ImpostaParametro(RecProfiloTaratura& p, int k, int16_t v) {
  // Fields set from cento are held in the file as hundredths, so 5 becomes 0.05; case 26 divides
  // by 1000 instead.
  const double cento = v / 100.0;
  switch (k) {
    case 1: p.TempMinimaRiduttore = v; break;
    case 2: p.TickVerificaMinimo = v; break;
    case 3: p.TickCampioniMinimo = v; break;
    case 4: p.TickAttesaGiriAlti = v; break;
    case 5: p.TickCampioniGiriAlti = v; break;
    case 6: p.CampioniCicloMax = v; break;
    case 7: p.AttesaCicloMax = v; break;
    case 8: p.CicliMaxSenzaCorrezione = v; break;
    case 9: p.CicliMaxMassimi = v; break;
    case 10: p.GiriMinimoMassimi = v; break;
    case 11: p.GiriAlti = v; break;
    case 12: p.TolleranzaGiriAlti = cento; break;
    case 13: p.TolleranzaMax = cento; break;
    case 14: p.GuadagnoMax = cento; break;
    case 15: p.CorrezioneMassimaMax = v; break;
    case 16: p.TolleranzaGiriMinimo = cento; break;
    case 17: p.TickRitornoMinimo = v; break;
    case 18: p.CampioniCicloMin = v; break;
    case 19: p.AttesaCicloMin = v; break;
    case 20: p.CicliMinSenzaCorrezione = v; break;
    case 21: p.TolleranzaMin = cento; break;
    case 22: p.GuadagnoMin = cento; break;
    case 23: p.CicliMinMassimi = v; break;
    case 24: p.CorrezioneMassimaMin = v; break;
    case 25: p.OffsetMassimo = v; break;
    case 26: p.DeltaTempoCarico = v / 1000.0; break;
    case 27: p.TickAttesaCarico = v; break;
    case 28: p.TickCampioniCarico = v; break;
    case 29: p.CampioniCicloLoad = v; break;
    case 30: p.AttesaCicloLoad = v; break;
    case 31: p.TolleranzaLoad = cento; break;
    case 32: p.AlfaMassimo = cento; break;
    case 33: p.AlfaMinimo = cento; break;
    case 34: p.OffsetMinimo = cento; break;
    case 35: p.PercentualeAlfa = v; break;
    case 36: p.PercentualeOffset = v; break;
    default: break;
  }
}

// Eight "|"-separated whole numbers (the first eight items of the line).
std::optional<std::array<int32_t, 8>> RigaOtto(const std::string& riga) {
  std::array<int32_t, 8> valori{};
  size_t inizio = 0;
  for (size_t i = 0; i < valori.size(); ++i) {
    // After the last item inizio is one past the end, so a line with too few items is refused
    // here: for "1|2" it is 4 against a size of 3 at the third item.
    if (inizio > riga.size()) return std::nullopt;
    const size_t fine = std::min(riga.find('|', inizio), riga.size());
    const auto v = Intero(std::string_view(riga).substr(inizio, fine - inizio), std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max());
    if (!v) return std::nullopt;
    valori[i] = static_cast<int32_t>(*v);
    inizio = fine + 1;
  }
  return valori;
}

// A fuel's rows from the section at line j, whole or not at all.
void LeggiRighe(const std::vector<std::string>& righe, size_t j, RigheProfilo& destinazione) {
  if (j + 8 >= righe.size()) return;
  const auto spostamenti = RigaOtto(righe[j + 4]);
  const auto variazioni = RigaOtto(righe[j + 6]);
  const auto riferimento = Intero(righe[j + 8], std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
  // All three lines are parsed before any is stored, so one bad item leaves the fuel's earlier
  // rows untouched.
  if (!spostamenti || !variazioni || !riferimento) return;
  destinazione.SpostamentoRiferimento = *spostamenti;
  destinazione.VariazioneSpostamento = *variazioni;
  destinazione.OffsetRiferimento = static_cast<int32_t>(*riferimento);
}

// The correction of a point from its band t, gain g and cap m.
double Correzione(double p, double q, double t, double g, double m, bool velocitaNellaFascia) {
  // With q 100 and t 0.05 the band runs from 95 to 105, both ends included. A p inside it is still
  // corrected when velocitaNellaFascia is false.
  if ((1 - t) * q <= p && p <= (1 + t) * q && velocitaNellaFascia) return 0;
  double c = std::fabs(p - q) * g;
  if (c > m) c = m;
  // The cap comes before the rounding to steps, so the result can pass m by up to half a step:
  // with m 1, a larger c becomes 10 steps, 1.04.
  const double n = Numeri::ArrotondaPari(c / PASSO_CORREZIONE);
  // Three decimals drop the tail that the single-precision step brings in.
  c = Numeri::ArrotondaDecimali(n * PASSO_CORREZIONE, 3);
  return (1 - t) * q > p ? -c : c;
}

}  // namespace

// carburante matters only for the general parameters; the rows of both fuels are loaded whatever
// it is. The reset comes before the file is looked for, so a missing file leaves the defaults
// together with the earlier rows and curve limits.
void CaricaProfiliTaratura(ContestoSecondaLinea& c, uint8_t carburante) {
  RecProfiloTaratura& p = c.TabelleEcu.ProfiloTaratura;
  {
    // The general and built-in fields to their defaults; the rows and the curve
    // limits stay.
    RecProfiloTaratura predefinito;
    predefinito.LimiteCurvaInferiore = p.LimiteCurvaInferiore;
    predefinito.LimiteCurvaSuperiore = p.LimiteCurvaSuperiore;
    predefinito.RigheGpl = p.RigheGpl;
    predefinito.RigheCng = p.RigheCng;
    p = predefinito;
  }
  try {
    const std::string percorso = PercorsoConfigScale(c);
    if (!ModGlobFunct::EsisteFile(percorso)) return;
    const auto letto = ModCript::LeggiFileImpostazioni(percorso);
    if (!letto) return;
    const std::vector<std::string>& righe = *letto;

    for (size_t j = 0; j < righe.size(); ++j) {
      if (righe[j] != CHIAVE_PARAMETRI) continue;
      for (int k = 1; k <= NUMERO_PARAMETRI; ++k) {
        // Values stand on every second line after the key: parameter 1 at j + 2, parameter 36 at j
        // + 72. When the file ends early, the remaining parameters keep their defaults.
        const size_t riga = j + 2 * static_cast<size_t>(k);
        if (riga >= righe.size()) break;
        const auto v = Intero(EstraiParola(righe[riga], carburante), std::numeric_limits<int16_t>::min(),
                              std::numeric_limits<int16_t>::max());
        // A word that is no number or is out of range skips its own field only; later parameters
        // keep their places.
        if (v) ImpostaParametro(p, k, static_cast<int16_t>(*v));
      }
      break;
    }

    for (size_t j = 0; j < righe.size();) {
      if (righe[j] == CHIAVE_PROFILI_GPL) {
        LeggiRighe(righe, j, p.RigheGpl);
        // The section's nine lines are passed over even when LeggiRighe refused them. A later
        // valid section of the same fuel replaces the rows of an earlier one.
        j += RIGHE_SEZIONE_PROFILI;
      } else if (righe[j] == CHIAVE_PROFILI_CNG) {
        LeggiRighe(righe, j, p.RigheCng);
        j += RIGHE_SEZIONE_PROFILI;
      } else {
        ++j;
      }
    }
  } catch (...) {
    // What was read so far stays; the rest keeps its defaults.
  }
}

double CalcolaCorrezioneTaraMax(const RecProfiloTaratura& pr, double p, double q, double r, double s) {
  const double t = pr.TolleranzaMax;
  const bool velocita = (1 - t) * s <= r && r <= (1 + t) * s;
  return Correzione(p, q, t, pr.GuadagnoMax, pr.CorrezioneMassimaMax, velocita);
}

double CalcolaCorrezioneTaraMin(const RecProfiloTaratura& pr, double p, double q, double, double) {
  return Correzione(p, q, pr.TolleranzaMin, pr.GuadagnoMin, pr.CorrezioneMassimaMin, true);
}

// Only the tolerance is its own: the gain and the cap are those of CalcolaCorrezioneTaraMin, so
// changing them moves both corrections.
double CalcolaCorrezioneTaraLoad(const RecProfiloTaratura& pr, double p, double q) {
  return Correzione(p, q, pr.TolleranzaLoad, pr.GuadagnoMin, pr.CorrezioneMassimaMin, true);
}

uint8_t CalcolaRettaTaratura(TabelleSecondaLinea& t, double x1, double y1, double x2, double y2,
                             RecMatricePuntiMod& punti) {
  const RecProfiloTaratura& pr = t.ProfiloTaratura;
  double alfa = 1, offset = 0;
  // Equal x values would divide by zero, so the line stays at slope 1 and offset 0 and still meets
  // the limits below. Points (2, 3) and (4, 7) give alfa 2 and offset -1.
  if (x1 != x2) {
    alfa = (y1 - y2) / (x1 - x2);
    offset = (x1 * y2 - y1 * x2) / (x1 - x2);
  }
  // At most one branch runs, and alfa is compared only when the offset is within its limits. An
  // alfa equal to AlfaMassimo already sets code 4, while the other limits can be met exactly
  // without a code.
  if (offset < pr.OffsetMinimo) {
    offset = pr.OffsetMinimo;
    t.CodiceRisultatoTaratura = 1;
  } else if (offset > pr.OffsetMassimo) {
    offset = pr.OffsetMassimo;
    t.CodiceRisultatoTaratura = 2;
  } else if (alfa < pr.AlfaMinimo) {
    alfa = pr.AlfaMinimo;
    t.CodiceRisultatoTaratura = 3;
  } else if (alfa >= pr.AlfaMassimo) {
    alfa = pr.AlfaMassimo;
    t.CodiceRisultatoTaratura = 4;
  }
  punti.Alfa = static_cast<float>(Numeri::ArrotondaPari(alfa / PASSO_ALFA) * PASSO_ALFA);
  punti.Offset = static_cast<float>(Numeri::ArrotondaPari(offset / PASSO_CORREZIONE) * PASSO_CORREZIONE);
  // The code is not cleared in this function, so a nonzero value from before the call also returns
  // 1.
  return t.CodiceRisultatoTaratura != 0 ? 1 : 0;
}

}  // namespace ModZU315
