/*
 * Converts between the stored values of the ECU blocks and the entries of the switching page's
 * lists, in both directions. The Voce functions turn a stored value into an entry index, with -1
 * when no entry fits, and the Lista functions turn a chosen entry into the records to write,
 * without posting them. Rpm thresholds are stored as periods, so reading and writing them share
 * PeriodoLimitato, RiduciGiri and GiriDaPeriodo, whose truncations must stay matched. No state is
 * kept between calls: each result depends on the arguments and, where text is read or written, on
 * the user's decimal separator.
 */
#include "main/pages/switching/LogicaCommutazione.h"

#include <algorithm>
#include <cmath>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/ModBlck.h"

namespace LogicaCommutazione {

std::optional<double> NumeroVoce(std::string_view testo) {
  return Numeri::LeggiNumero(testo, ModGlobFunct::SeparatoreDecimale());
}

// Scans in list order and does not sort, so the result is the nearest entry only in an ascending
// list: for 15 in "10", "20", "30" it returns 1. A negative da counts as 0.
int PrimaNonMinore(const std::vector<std::string>& voci, double valore, int da) {
  for (int i = std::max(0, da); i < static_cast<int>(voci.size()); ++i) {
    const auto n = NumeroVoce(voci[i]);
    if (n && *n >= valore) return i;
  }
  return -1;
}

// Compares doubles exactly, which suits whole numbers; a stored value that is not among the
// entries gives -1 rather than a neighbour.
int PrimaUguale(const std::vector<std::string>& voci, double valore, int da) {
  for (int i = std::max(0, da); i < static_cast<int>(voci.size()); ++i) {
    const auto n = NumeroVoce(voci[i]);
    if (n && *n == valore) return i;
  }
  return -1;
}

// With k = 1000000, r = 998 gives 1002 and r = 10 gives 100000, capped to 65535. The limits are
// tested on the double, before the cast, because converting an out-of-range double to int32_t is
// undefined.
int32_t PeriodoLimitato(double k, int32_t r) {
  if (r == 0) return 65535;
  const double p = std::trunc(k / r);
  if (p > 65535.0) return 65535;
  // A negative rpm never comes from the lists; keep the value in the element's range.
  if (p < 0.0) return 0;
  return static_cast<int32_t>(p);
}

// Values of 2 and below pass unchanged, so a positive rpm never becomes 0, which PeriodoLimitato
// would turn into 65535: 3 gives 1, 2 stays 2.
int32_t RiduciGiri(int32_t r) { return r > 2 ? r - 2 : r; }

// Each pass through a period loses a little: with k = 1000000, a choice of 1000 rpm is reduced to
// 998 and stored as 1002, which reads back as 998 and is shown as 996. VoceGiri therefore looks
// for the first entry not below the result and finds 1000 again.
int32_t GiriDaPeriodo(double k, int32_t periodo) {
  // 65535 is what PeriodoLimitato stores for 0 rpm, so it reads back as 0; the test for 0 also
  // prevents a division by zero.
  if (periodo >= 65535 || periodo == 0) return 0;
  const double g = std::trunc(k / periodo);
  if (!std::isfinite(g) || g > 2147483647.0 || g < -2147483647.0) return 0;
  return RiduciGiri(static_cast<int32_t>(g));
}

namespace {

// Reading stops at the first bad item and keeps those before it: "7|14|x|20" gives 7 and 14. A bad
// first item gives an empty list, which LeggiSensibilita takes as a damaged section.
std::vector<int32_t> ElencoGrezzi(std::string_view testo) {
  std::vector<int32_t> v;
  size_t inizio = 0;
  while (true) {
    const size_t fine = testo.find('|', inizio);
    const std::string_view parte = testo.substr(inizio, fine == std::string_view::npos ? testo.npos : fine - inizio);
    const auto n = Numeri::LeggiNumero(parte, ModGlobFunct::SeparatoreDecimale());
    const auto intero = n ? Numeri::InteroNelCampo(*n, Numeri::Regola::Pari) : std::nullopt;
    if (!intero) break;  // the list ends where an item is no number (or none of 32 bits)
    v.push_back(*intero);
    if (fine == std::string_view::npos) break;
    inizio = fine + 1;
  }
  return v;
}

// With the default factor 0.074 and step 0.5 these 35 raw values show as 0 to 17 volts in
// half-volt steps.
constexpr const char* GREZZI_DEFAULT =
    "0|7|14|20|27|34|41|47|54|61|68|74|81|88|95|101|108|115|122|128|135|142|149|155|162|169|176|182|189|196|203|"
    "209|216|223|230";

}  // namespace

// The scan goes on after a valid section, so a later valid one replaces it, while a later damaged
// one leaves the earlier values in place.
Sensibilita LeggiSensibilita(const std::vector<std::string>& righe) {
  Sensibilita s;
  s.Grezzi = ElencoGrezzi(GREZZI_DEFAULT);
  for (size_t i = 0; i < righe.size(); ++i) {
    if (righe[i] != "[Sensibilita RPM]") continue;
    // The section needs its three lines (factor in mV, step in tenths of a volt, raw
    // list); a short or damaged section is ignored whole, so the list never mixes
    // the defaults with half a section.
    if (i + 3 >= righe.size()) continue;
    const auto fattore = Numeri::LeggiNumero(righe[i + 1], ModGlobFunct::SeparatoreDecimale());
    const auto passo = Numeri::LeggiNumero(righe[i + 2], ModGlobFunct::SeparatoreDecimale());
    std::vector<int32_t> grezzi = ElencoGrezzi(righe[i + 3]);
    // The members are assigned only once all three lines have been accepted. A step of 0 must not
    // get through, because TestoSensibilita divides by it.
    if (!fattore || !passo || *passo <= 0.0 || grezzi.empty()) continue;
    s.Fattore = static_cast<float>(*fattore / 1000.0);
    s.Passo = static_cast<float>(*passo / 10.0);
    s.Grezzi = std::move(grezzi);
  }
  return s;
}

// Raw 20 with factor 0.074 and step 0.5 gives 2.96 steps, rounded to 3 and shown as 1.5. Rounding
// to whole steps hides the unevenness of the raw values.
std::string TestoSensibilita(int32_t grezzo, float fattore, float passo) {
  const float q = static_cast<float>(grezzo) * fattore / passo;
  const float v = static_cast<float>(Numeri::ArrotondaPari(q)) * passo;
  return Numeri::TestoBreve(Numeri::Singolo(v), ModGlobFunct::SeparatoreDecimale());
}

using namespace ElementiBlocchi;

// The order decides which texts appear: the MAP bit is looked at only when neither OBD test has
// refused. With both OBD bits set and OBD active in opzioni50, the choice can still meet refusal
// 76.
std::vector<int> RifiutoValvetronik(int32_t stato2, int32_t opzioni50) {
  const bool obd8 = (stato2 & Stato::BIT_OPZIONE_ADATTIVITA) != 0;
  const bool obd4 = (stato2 & Stato::BIT_ADATTIVITA_OBD) != 0;
  if (obd8 && !obd4) return {73, 75};
  if (obd8 && obd4 && (opzioni50 & Configurazione::BIT_OBD_ATTIVO) == 0) return {74, 75};
  if ((stato2 & Stato::BIT_ADATTIVITA_MAP) != 0) return {76};
  return {};
}

// Box 3 gives mask 8; indice must stay within 0..7 to match the panel's boxes.
SceltaBit BitPannello(int32_t blocco, int32_t elemento, int indice) { return {blocco, elemento, 1 << indice}; }

bool Acceso(const SceltaBit& bit, int32_t valore) { return (valore & bit.Maschera) != 0; }

int VoceBit(const SceltaBit& bit, int32_t valore) { return Acceso(bit, valore) ? 1 : 0; }

// The record carries element and mask but not the block, so the caller must post the list to
// bit.Blocco.
ListaScrittura ListaBit(const SceltaBit& bit, bool acceso) {
  return {RecScrittura{acceso ? 1 : 0, bit.Elemento, bit.Maschera}};
}

int VoceGiri(const std::vector<std::string>& voci, int32_t giri) {
  for (int i = 0; i < static_cast<int>(voci.size()); ++i) {
    const auto n = NumeroVoce(voci[i]);
    // The special case for 65535 lets an entry 0 match although 0 is below it; without it that
    // value would normally find no entry and return -1.
    if (n && (*n >= giri || (*n == 0 && giri == 65535))) return i;
  }
  return -1;
}

int VoceTemperatura(const std::vector<std::string>& voci, int32_t opzioni, int32_t temperatura) {
  if ((opzioni & Configurazione::BIT_CONDIZIONE_TEMPERATURA) == 0) return 0;
  return PrimaNonMinore(voci, temperatura);
}

// Entry 0 stands for off and is not read as a number, so the search starts at 1. The match is
// exact: 2500 finds an entry of 2.5 seconds, and 2400 does not.
int VoceCommutazioneForzata(const std::vector<std::string>& voci, int32_t valore) {
  if (valore == Configurazione::COMMUTAZIONE_FORZATA_SPENTA) return 0;
  for (int i = 1; i < static_cast<int>(voci.size()); ++i) {
    const auto n = NumeroVoce(voci[i]);
    if (n && *n * 1000.0 == valore) return i;
  }
  return -1;
}

// "Not below" is needed because ListaTempoMinimoApertura truncates to steps of 8: 2.5 ms is stored
// as 2496, and the entry 2.5, worth 2500, is still found. Rounding the product removes binary
// fractions that could put it just under the stored value.
int VoceTempoMinimoApertura(const std::vector<std::string>& voci, int32_t minimo) {
  for (int i = 0; i < static_cast<int>(voci.size()); ++i) {
    const auto n = NumeroVoce(voci[i]);
    if (n && Numeri::ArrotondaPari(*n * 1000.0) >= minimo) return i;
  }
  return -1;
}

bool RiscaldamentoIniettoriAcceso(int32_t valore) { return valore != Servizio::RISCALDAMENTO_SPENTO; }

int VoceRiscaldamentoIniettori(const std::vector<std::string>& voci, int32_t valore) {
  return RiscaldamentoIniettoriAcceso(valore) ? PrimaUguale(voci, valore, 1) : 0;
}

int32_t CilindriOfferti(int32_t canali) { return std::min(canali, 8); }

bool GiriDaIniettori(int32_t opzioni) { return (opzioni & Configurazione::BIT_NO_FILO_RPM) != 0; }

// Multipliers other than 1, 0 included, show as entry 2; without the no-wire bit the multiplier is
// not looked at.
int VoceSegnaleGiri(int32_t opzioni, int32_t moltiplicatore) {
  if (!GiriDaIniettori(opzioni)) return 0;
  return moltiplicatore == 1 ? 1 : 2;
}

bool OffreServizioRiscaldatore(int32_t flagAdattivita, bool famigliaHw3Hw5) {
  return (flagAdattivita & Stato::BIT_MOTORE_MARINO) == 0 && famigliaHw3Hw5;
}

int VoceServizi(int32_t flagAdattivita, int32_t opzioni) {
  const bool servizi = (opzioni & Configurazione::BIT_USCITA_SERVIZI) != 0;
  const bool riscaldatore = (flagAdattivita & Stato::BIT_SERVIZIO_RISCALDATORE) != 0;
  if (!servizi && !riscaldatore) return 0;
  if (servizi && !riscaldatore) return 1;
  if (riscaldatore && !servizi) return 2;
  // Both bits set match no single entry, so the list shows none instead of hiding one of them.
  return -1;
}

int VoceSpentoOValore(const std::vector<std::string>& voci, int32_t valore) {
  // The search skips entry 0, which stands for off, so a stored value other than 0 is never shown
  // as off.
  return valore == 0 ? 0 : PrimaNonMinore(voci, valore, 1);
}

bool PartenzaACaldoAccesa(int32_t opzioni15) { return (opzioni15 & Servizio::BIT_PARTENZA_A_CALDO) != 0; }

// If both options are stored, the first one wins and the second is not shown.
int VoceMultiAir(int32_t opzioni15, int32_t flag3, bool famigliaHw3Hw5) {
  if ((opzioni15 & Servizio::BIT_MULTIAIR_1) != 0) return 1;
  if (MultiAirSeconda(flag3)) return famigliaHw3Hw5 ? 2 : -1;
  return 0;
}

bool IniettoriInRiscaldamento(int32_t flag01) { return (flag01 & TempoReale::BIT_RISCALDAMENTO) != 0; }

bool MotoreAcceso(int32_t flag01) { return (flag01 & TempoReale::BIT_CHIAVE) != 0; }

bool RifiutoSegnaleGiri(int32_t richiesta, int32_t carburante, int32_t flag01) {
  return (richiesta == Stato::GAS || carburante == Stato::GAS) && MotoreAcceso(flag01);
}

bool MultiAirSeconda(int32_t flag3) { return (flag3 & Configurazione::BIT_MULTIAIR_2) != 0; }

bool MotoreTurbo(int32_t opzioni) { return (opzioni & Configurazione::BIT_TURBO) != 0; }

// Both thresholds come from the same reduced rpm, so the wire and the injector signal switch at
// the same speed. For giri = 1000 both periods are computed from 998.
ListaScrittura ListaSogliaGiri(double costanteGiri, double costanteTimer, int32_t giri) {
  const int32_t r = RiduciGiri(giri);
  return {RecScrittura{PeriodoLimitato(costanteGiri, r), Configurazione::SOGLIA_GIRI_FILO, 0},
          RecScrittura{PeriodoLimitato(costanteTimer, r), Configurazione::SOGLIA_GIRI_INIETTORI, 0}};
}

// The condition bit goes out with the value because VoceTemperatura shows entry 0 while that bit
// is clear, whatever temperature is stored.
ListaScrittura ListaTemperatura(int32_t temperatura) {
  return {RecScrittura{Configurazione::BIT_CONDIZIONE_TEMPERATURA, Configurazione::OPZIONI,
                       Configurazione::BIT_CONDIZIONE_TEMPERATURA},
          RecScrittura{temperatura, Configurazione::TEMPERATURA_COMMUTAZIONE, 0}};
}

// For entry 0 secondi is ignored and the off value is written without the campo test. For the
// others the last argument, 3, shifts by three decimal places, so 2.5 seconds become 2500.
std::optional<ListaScrittura> ListaCommutazioneForzata(int indice, double secondi, Numeri::Campo campo) {
  int32_t v = Configurazione::COMMUTAZIONE_FORZATA_SPENTA;
  if (indice > 0) {
    const auto ms = Numeri::InteroNelCampo(secondi, Numeri::Regola::Pari, campo, 3);
    if (!ms) return std::nullopt;
    v = *ms;
  }
  return ListaScrittura{RecScrittura{v, Configurazione::COMMUTAZIONE_FORZATA, 0}};
}

ListaScrittura ListaSovrapposizione(int32_t valore) {
  return {RecScrittura{valore, Configurazione::SOVRAPPOSIZIONE, 0}};
}

ListaScrittura ListaRitardoSingoli(int32_t valore) {
  return {RecScrittura{valore, Configurazione::RITARDO_SINGOLI, 0}};
}

ListaScrittura ListaMotoreCaldo(int32_t valore) { return {RecScrittura{valore, Configurazione::MOTORE_CALDO, 0}}; }

ListaScrittura ListaSogliaSegnaleGiri(int32_t grezzo) {
  return {RecScrittura{grezzo, Servizio::SOGLIA_SEGNALE_GIRI, 0}};
}

ListaScrittura ListaConfigurazioneSistema(int32_t id) {
  return {RecScrittura{id, Servizio::CONFIGURAZIONE_SISTEMA, 0}};
}

ListaScrittura ListaDirezione(bool decelerazione) {
  return {RecScrittura{decelerazione ? 1 : 0, Configurazione::OPZIONI, Configurazione::BIT_DIREZIONE}};
}

ListaScrittura ListaBobine(int32_t bobine, int32_t cilindri, std::optional<double> giri) {
  ListaScrittura lista{RecScrittura{bobine, Configurazione::NUMERO_BOBINE, 0}};
  const auto intero = giri ? Numeri::InteroNelCampo(*giri, Numeri::Regola::Pari) : std::nullopt;
  // The constant depends on the coil count, so the old period would mean another rpm with the new
  // count. The new one is computed with bobine, the count being written in the same list.
  if (intero) {
    const int32_t r = RiduciGiri(*intero);
    lista.push_back(RecScrittura{PeriodoLimitato(ModBlck::CalcolaCostanteGiri(cilindri, bobine), r),
                                 Configurazione::SOGLIA_GIRI_FILO, 0});
  }
  return lista;
}

// An indice other than 1 or 2, such as -1 for no selection, is written as the rpm wire with
// multiplier 1. Without a usable rpm the threshold record is left out, and the multiplier and the
// bit are still written.
ListaScrittura ListaSegnaleGiri(int indice, std::optional<double> giri) {
  const int32_t moltiplicatore = indice == 2 ? 2 : 1;
  const int32_t senzaFilo = indice == 1 || indice == 2 ? 1 : 0;
  ListaScrittura lista{RecScrittura{moltiplicatore, Configurazione::MOLTIPLICATORE_SEGNALE, 0}};
  if (const auto intero = giri ? Numeri::InteroNelCampo(*giri, Numeri::Regola::Pari) : std::nullopt)
    lista.push_back(RecScrittura{PeriodoLimitato(ModBlck::CalcolaCostanteTimer(moltiplicatore), *intero),
                                 Configurazione::SOGLIA_GIRI_INIETTORI, 0});
  lista.push_back(RecScrittura{senzaFilo, Configurazione::OPZIONI, Configurazione::BIT_NO_FILO_RPM});
  return lista;
}

std::optional<ListaScrittura> ListaTempoMinimoApertura(double millisecondi, Numeri::Campo campo) {
  // The element's range is not applied here because the value changes once more: 2.503 ms gives
  // 2503, cut to 2496, and it is this last number that campo must hold.
  const auto us = Numeri::InteroNelCampo(millisecondi, Numeri::Regola::Pari, {}, 3);
  if (!us) return std::nullopt;
  const int32_t v = *us / 8 * 8;  // whole steps, truncated toward zero
  if (!campo.Contiene(v)) return std::nullopt;
  return ListaScrittura{RecScrittura{v, Configurazione::TEMPO_MINIMO_APERTURA, 0}};
}

// Entry 0 writes the off value without looking at valore or campo, so switching off cannot be
// refused.
std::optional<ListaScrittura> ListaRiscaldamentoIniettori(int indice, double valore, Numeri::Campo campo) {
  int32_t v = Servizio::RISCALDAMENTO_SPENTO;
  if (indice != 0) {
    const auto n = Numeri::InteroNelCampo(valore, Numeri::Regola::Pari, campo);
    if (!n) return std::nullopt;
    v = *n;
  }
  return ListaScrittura{RecScrittura{v, Servizio::RISCALDAMENTO_INIETTORI, 0}};
}

// Equal temperatures are left alone. With in 40 and out 35, a change of in gives 40 and 45, and a
// change of out gives 30 and 35.
ListaScrittura ListaRiscaldatore(int32_t ingresso, int32_t uscita, bool sceltoIngresso) {
  if (uscita < ingresso) {
    if (sceltoIngresso)
      uscita = ingresso + 5;
    else
      ingresso = uscita - 5;
  }
  return {RecScrittura{ingresso, Configurazione::RISCALDATORE_IN, 0},
          RecScrittura{uscita, Configurazione::RISCALDATORE_OUT, 0}};
}

// Both records are sent in either case; when switching off, the second one repeats memorizzato, so
// the stored value survives for the next time.
ListaScrittura ListaPartenzaACaldo(int indice, int32_t valore, int32_t memorizzato) {
  const int32_t bit = indice > 0 ? Servizio::BIT_PARTENZA_A_CALDO : 0;
  return {RecScrittura{bit, Servizio::OPZIONI, Servizio::BIT_PARTENZA_A_CALDO},
          RecScrittura{indice > 0 ? valore : memorizzato, Servizio::PARTENZA_A_CALDO, 0}};
}

// With entry 0 valore is not read, so its text need not be a number; a value that campo cannot
// hold gives no list at all.
std::optional<ListaScrittura> ListaCicliBenzina(int indice, double valore, Numeri::Campo campo) {
  int32_t v = 0;
  if (indice != 0) {
    const auto n = Numeri::InteroNelCampo(valore, Numeri::Regola::Pari, campo);
    if (!n) return std::nullopt;
    v = *n;
  }
  return ListaScrittura{RecScrittura{v, ObdData::CICLI_BENZINA, 0}};
}

// The two lists belong together: posting only Blocco3 would leave the previous injector's dead
// time in block 15.
Liste3e15 ListeTipoIniettore(const RecTipoInj& tipo) {
  Liste3e15 l;
  l.Blocco3 = {RecScrittura{tipo.Id, Configurazione::TIPO_INIETTORE, 0},
               RecScrittura{tipo.Dato1, Configurazione::PILOTAGGIO_1, 0},
               RecScrittura{tipo.Dato2, Configurazione::PILOTAGGIO_2, 0},
               RecScrittura{tipo.Dato3, Configurazione::PILOTAGGIO_3, 0},
               RecScrittura{tipo.Dato6, Configurazione::TEMPO_MINIMO_APERTURA, 0}};
  l.Blocco15 = {RecScrittura{tipo.Dato7, Servizio::TEMPO_MORTO_INIETTORE, 0}};
  return l;
}

// Each choice writes both bits, so picking one option clears the other: entry 2 sets the block 3
// bit and clears the one in block 15.
Liste3e15 ListeMultiAir(int indice) {
  Liste3e15 l;
  l.Blocco15 = {RecScrittura{indice == 1 ? Servizio::BIT_MULTIAIR_1 : 0, Servizio::OPZIONI, Servizio::BIT_MULTIAIR_1}};
  l.Blocco3 = {RecScrittura{indice == 2 ? Configurazione::BIT_MULTIAIR_2 : 0, Configurazione::FLAG,
                            Configurazione::BIT_MULTIAIR_2}};
  return l;
}

// The two service bits are written at each choice, which keeps them from being set together, the
// state VoceServizi answers with -1. The fault record goes out for entry 0 too.
ListeServizi ListeUscitaServizi(int indice) {
  ListeServizi l;
  l.Blocco2 = {RecScrittura{indice == 2 ? 1 : 0, Stato::FLAG_ADATTIVITA, Stato::BIT_SERVIZIO_RISCALDATORE}};
  l.Blocco3 = {RecScrittura{indice == 1 ? 1 : 0, Configurazione::OPZIONI, Configurazione::BIT_USCITA_SERVIZI}};
  l.Blocco15 = {RecScrittura{0, Servizio::GUASTI + 18, 0}};
  return l;
}

std::optional<RecBloccoEcu> ConfigurazionePerCilindri(const RecBloccoEcu& blocco3, int32_t n) {
  using namespace Configurazione;
  // The list offers 1 to 8 only; anything else would name other elements.
  if (n < 1 || n > 8) return std::nullopt;
  // The per-injector elements are addressed downward from their first one, so CORREZIONE_INIETTORE
  // itself is the highest index of its group.
  if (blocco3.NumeroVariabili() <= CORREZIONE_INIETTORE) return std::nullopt;
  RecBloccoEcu copia = blocco3;
  // The period means an rpm only together with the counts it was stored for, so all three are read
  // from the untouched blocco3, not from the copy.
  const int32_t bobine = blocco3.Valore(NUMERO_BOBINE), cilindri = blocco3.Valore(NUMERO_CILINDRI);
  const int32_t periodo = blocco3.Valore(SOGLIA_GIRI_FILO);
  copia.ImpostaValore(NUMERO_CILINDRI, n);
  copia.ImpostaValore(NUMERO_BOBINE, n);
  for (int32_t i = 0; i < 8; ++i) {
    // For n = 4 this clears STATO_INIETTORE - 4 to STATO_INIETTORE - 7; the states of the first
    // four injectors stay as they were.
    if (i >= n) copia.ImpostaValore(STATO_INIETTORE - i, 0);
    copia.ImpostaValore(CORREZIONE_INIETTORE - i, 0);
  }
  // A stored period of 0 or 65535 leaves giri at 0, and PeriodoLimitato then writes 65535.
  // Otherwise the old counts turn the period into rpm and the new ones turn it back into a period.
  int32_t giri = 0;
  if (periodo >= 1 && periodo <= 65534) giri = GiriDaPeriodo(ModBlck::CalcolaCostanteGiri(cilindri, bobine), periodo);
  copia.ImpostaValore(SOGLIA_GIRI_FILO, PeriodoLimitato(ModBlck::CalcolaCostanteGiri(n, n), giri));
  return copia;
}

}  // namespace LogicaCommutazione
