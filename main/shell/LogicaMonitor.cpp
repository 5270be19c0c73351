/*
 * Turns the raw block values of the ECU model into what a monitor display needs: bar lengths,
 * needles, texts, scales and lamp colours. The functions keep no state and write nothing back;
 * they read the model and return plain structures, with numbers formatted using the caller's
 * separatore. PosizioneTipoSonda finds the table row of a lambda sensor type, the position that
 * CalcolaScalaSonda and CalcolaLambda both take to recognise a reversed sensor. ObdAbilitato gates
 * the OBD parts of the sensors, the box and the lamps.
 */
#include "main/shell/LogicaMonitor.h"

#include <limits>
#include <utility>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Emulazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/startup/FileTabelle.h"

using namespace ElementiBlocchi;

namespace LogicaMonitor {

namespace {

using Numeri::Singolo;

int32_t B1(const ModelloEcu& ecu, int32_t e) { return ecu.Valore(BLOCCO_TEMPO_REALE, e); }
int32_t B2(const ModelloEcu& ecu, int32_t e) { return ecu.Valore(BLOCCO_STATO, e); }
int32_t B3(const ModelloEcu& ecu, int32_t e) { return ecu.Valore(BLOCCO_CONFIGURAZIONE, e); }
int32_t B11(const ModelloEcu& ecu, int32_t e) { return ecu.Valore(BLOCCO_EMULA_LAMBDA, e); }
int32_t B12(const ModelloEcu& ecu, int32_t e) { return ecu.Valore(BLOCCO_OBD_DATA, e); }

bool ObdAbilitato(const ModelloEcu& ecu) { return (B2(ecu, Stato::FLAG) & Stato::BIT_ADATTIVITA_OBD) != 0; }

}  // namespace

// One bar step is 100 microseconds: 4520 gives 45.2 and so 45. A result below 0 or above
// BARRA_MASSIMO gives no value; it is not clamped to the end.
std::optional<int> ValoreBarra(int32_t microsecondi) {
  const double v = Numeri::ArrotondaPari(static_cast<double>(microsecondi) / 100.0);
  if (v < 0 || v > BARRA_MASSIMO) return std::nullopt;
  return static_cast<int>(v);
}

Barre CalcolaBarre(const ModelloEcu& ecu) {
  Barre b;
  const int32_t cilindri = B3(ecu, Configurazione::NUMERO_CILINDRI);
  const bool aGas = B2(ecu, Stato::CARBURANTE) != 0;
  for (int i = 0; i < NUMERO_BARRE && i < cilindri; ++i) {
    const size_t k = static_cast<size_t>(i);
    // The elements run opposite to the bars: bar 0 reads offset 7, bar 3 offset 4. With CARBURANTE
    // at 0 the gas bar is a real 0, not an absent value.
    b.Gas[k] = ValoreBarra(aGas ? B1(ecu, TempoReale::RIS_INJ + 7 - i) : 0);
    b.Benzina[k] = ValoreBarra(B1(ecu, TempoReale::TIME_ON_INJ + 7 - i));
  }
  return b;
}

Quadranti CalcolaQuadranti(const ModelloEcu& ecu, std::string_view separatore) {
  Quadranti q;
  const int32_t giri = B1(ecu, PERIOD_GM);
  q.Rpm.Ago = static_cast<double>(giri) / 100.0;
  q.Rpm.Testo = std::to_string(giri);
  const int32_t temperatura = B1(ecu, TEMP);
  q.Temperatura.Ago = temperatura;
  q.Temperatura.Testo = std::to_string(temperatura);
  const int32_t pressione = B1(ecu, PRESS_1);
  // The needle moves in whole steps of 100 raw units while the text keeps two decimals of the
  // thousands: 1234 gives 12 and 1.23.
  q.Pressione.Ago = Numeri::ArrotondaPari(static_cast<double>(pressione) / 100.0);
  q.Pressione.Testo = Numeri::TestoBreve(Numeri::ArrotondaDecimali(static_cast<double>(pressione) / 1000.0, 2),
                                         separatore);
  return q;
}

// Trim byte to percent, with 128 as zero: 140 gives 109.375 - 100, rounded to 9.4; 0 gives -100.
// Singolo is applied after each step, so folding the steps together could change the digit the
// last rounding picks.
double PercentoTrim(int32_t x) {
  const double p = Singolo(Singolo(Singolo(Singolo(static_cast<double>(x)) / 128.0) * 100.0) - 100.0);
  return Numeri::ArrotondaDecimali(p, 1);
}

std::string TestoTrim(int32_t x, std::string_view separatore) {
  return Numeri::TestoBreve(PercentoTrim(x), separatore);
}

double VoltOssigeno(int32_t x) {
  const double v = Singolo(Singolo(static_cast<double>(x)) * Singolo(0.005));
  return Numeri::ArrotondaDecimali(v, 3);
}

// The lowest set bit of the first five wins: 0x04 gives 3, 0x06 gives 2. With none of them set the
// result is 6.
int StatoSistemaCarburante(int32_t bit) {
  for (int k = 0; k <= 4; ++k) {
    if ((bit & (1 << k)) != 0) return k + 1;
  }
  return 6;
}

int32_t PosizioneTipoSonda(const TabelleFile& tabelle, int32_t idTipo) {
  // The cast to 16 bits would wrap a larger number onto another type, 65537 onto 1, so such an id
  // is answered with -1, no row.
  if (idTipo < std::numeric_limits<int16_t>::min() || idTipo > std::numeric_limits<int16_t>::max()) return -1;
  return ModBlck::TrovaIndiceSondaLambda(tabelle, static_cast<int16_t>(idTipo));
}

// A reading by the ECU itself comes first, then the OBD one, and with neither the default Lambda
// is returned. The settings come from ecu, but the first reading is taken from filtrato.
Lambda CalcolaLambda(int sonda, const ModelloEcu& ecu, const RecBloccoEcu& filtrato, int32_t posizioneTipo,
                     int32_t scalaMinimo, int32_t scalaMassimo, std::string_view separatore) {
  const bool seconda = sonda != 0;
  Lambda l;
  // For the second sensor just the low four bits tell: 0x30 counts as not read, 0x02 as read.
  const bool lettaDallaEcu = seconda ? (B11(ecu, Emulazione::FILTRO_SONDA2) & 0x0F) != 0
                                     : B11(ecu, Emulazione::SONDA1) != 0;
  if (lettaDallaEcu) {
    const int32_t mv = filtrato.Valore(seconda ? LAMBDA_VAL_2 : LAMBDA_VAL_1);
    l.Visibile = true;
    l.Testo = ModGlobFunct::FormattaMillesimi(mv, 3, separatore) + " V";
    const double volt = static_cast<double>(mv) / 1000.0;
    // A reversed scale mirrors the value inside the scale's own ends.
    l.Valore = posizioneTipo == POSIZIONE_SONDA_INVERTITA
                   ? static_cast<double>(scalaMassimo) + static_cast<double>(scalaMinimo) - volt
                   : volt;
    return l;
  }
  if (ObdAbilitato(ecu) && B12(ecu, seconda ? ObdData::PID_SONDA_2 : ObdData::PID_SONDA_1) > 0 &&
      B12(ecu, ObdData::CENTRALINE_OBD) > 0) {
    const double u = VoltOssigeno(B12(ecu, seconda ? ObdData::SONDA_2 : ObdData::SONDA_1));
    const double t = PercentoTrim(B12(ecu, seconda ? ObdData::TRIM_SONDA_2 : ObdData::TRIM_SONDA_1));
    l.Visibile = true;
    l.Valore = Singolo(u);
    l.Testo = Numeri::TestoBreve(u, separatore) + " V (" + Numeri::TestoBreve(t, separatore) + " %)";
    return l;
  }
  return l;
}

ScalaSonda CalcolaScalaSonda(const TabelleFile& tabelle, int32_t posizioneTipo, std::string_view separatore) {
  // Without a valid row, as with -1, both ends stay 0 and so does the whole scale.
  int32_t a = 0;
  int32_t b = 0;
  if (posizioneTipo >= 0 && posizioneTipo < static_cast<int32_t>(tabelle.TabellaLambda.size())) {
    a = tabelle.TabellaLambda[static_cast<size_t>(posizioneTipo)].ScalaA;
    b = tabelle.TabellaLambda[static_cast<size_t>(posizioneTipo)].ScalaB;
  }
  ScalaSonda s;
  // The texts keep the table's order, A left and B right; the reversal and the swap below touch
  // the numbers only.
  s.Sinistra = Numeri::TestoBreve(Numeri::ArrotondaDecimali(static_cast<double>(a) / 1000.0, 1), separatore);
  s.Destra = Numeri::TestoBreve(Numeri::ArrotondaDecimali(static_cast<double>(b) / 1000.0, 1), separatore);
  const bool invertita = posizioneTipo == POSIZIONE_SONDA_INVERTITA;
  int32_t alto = invertita ? a : b;
  int32_t basso = invertita ? b : a;
  // A record that gives its ends the other way round must not leave the indicator
  // with its maximum below its minimum: every value would stick to one end.
  if (alto < basso) std::swap(alto, basso);
  s.Massimo = static_cast<double>(alto) / 1000.0;
  s.Minimo = static_cast<double>(basso) / 1000.0;
  const double meta = Numeri::ArrotondaPari((static_cast<double>(alto) - static_cast<double>(basso)) / 2.0);
  s.Centro = meta / 1000.0;
  return s;
}

BoxObd CalcolaBoxObd(const ModelloEcu& ecu, std::string_view separatore) {
  BoxObd o;
  if (!ObdAbilitato(ecu) || B12(ecu, ObdData::CENTRALINE_OBD) < 1) return o;
  o.Attivo = true;
  if (B12(ecu, ObdData::PID_STATO_CARBURANTE) >= 0) {
    o.StatoBanca1 = StatoSistemaCarburante(B12(ecu, ObdData::STATO_CARBURANTE_1));
    o.StatoBanca2 = StatoSistemaCarburante(B12(ecu, ObdData::STATO_CARBURANTE_2));
  }
  // A trim whose availability element is below 1 keeps the default TrimObd, and its value is left
  // out.
  auto trim = [&](int32_t disponibilita, int32_t valore) {
    TrimObd t;
    if (B12(ecu, disponibilita) < 1) return t;
    t.Disponibile = true;
    t.Testo = TestoTrim(valore, separatore);
    return t;
  };
  o.Fast1 = trim(ObdData::PID_TRIM_BREVE_1, B12(ecu, ObdData::TRIM_BREVE_1) & 0xFF);
  o.Slow1 = trim(ObdData::PID_TRIM_LUNGO_1, B12(ecu, ObdData::TRIM_LUNGO_1));
  o.Fast2 = trim(ObdData::PID_TRIM_BREVE_2, B12(ecu, ObdData::TRIM_BREVE_2));
  o.Slow2 = trim(ObdData::PID_TRIM_LUNGO_2, B12(ecu, ObdData::TRIM_LUNGO_2));
  return o;
}

// The enabling word is the last but one variable of a block: with 10 variables, index 8. A block
// outside the table gives 0, which the lamps take as not in use.
int32_t ParolaAbilitazione(const ModelloEcu& ecu, int32_t blocco) {
  if (blocco < 0 || blocco >= static_cast<int32_t>(ecu.TabellaBlocchi.size())) return 0;
  const RecBloccoEcu& r = ecu.TabellaBlocchi[static_cast<size_t>(blocco)];
  return r.Valore(r.NumeroVariabili() - 2);
}

// Grey means not in use. Some lamps are otherwise green at once; the others stay amber until their
// condition holds: config 0x40 with BIT_MASSIMA_POTENZA clear makes MaxBenz amber, and green once
// it is set.
Lampade CalcolaLampade(const ModelloEcu& ecu) {
  auto sempreVerde = [](bool inUso) { return inUso ? LAMPADA_VERDE : LAMPADA_GRIGIA; };
  auto verdeOAmbra = [](bool inUso, bool attiva) {
    if (!inUso) return LAMPADA_GRIGIA;
    return attiva ? LAMPADA_VERDE : LAMPADA_AMBRA;
  };
  const int32_t flag = B1(ecu, FLAG01_0);
  const int32_t smag = B1(ecu, TAB_SMAG);
  const uint8_t config = ecu.ByteConfig[15];
  Lampade l;
  l.TGas = sempreVerde(ParolaAbilitazione(ecu, BLOCCO_COMP_GAS) != 0);
  l.TWater = sempreVerde(ParolaAbilitazione(ecu, BLOCCO_COMP_RIDUTTORE) != 0);
  l.PGas = sempreVerde(ParolaAbilitazione(ecu, BLOCCO_COMP_PRESSIONE) != 0);
  l.SmagAcc = verdeOAmbra(ParolaAbilitazione(ecu, BLOCCO_COMP_SMAGRIMENTO) != 0,
                          (smag & TempoReale::MASCHERA_PUNTO_SMAG) != 0);
  l.Extra = sempreVerde(B3(ecu, Configurazione::SENSIBILITA) > 1);
  // Either of the two bits in 0x30 is enough to count as in use.
  l.MinBenz = verdeOAmbra((config & 0x30) != 0, (flag & TempoReale::BIT_BASSI_GIRI) != 0);
  l.MaxBenz = verdeOAmbra((config & 0x40) != 0, (flag & TempoReale::BIT_MASSIMA_POTENZA) != 0);
  l.Contributo = verdeOAmbra((config & 0x80) != 0, (smag & TempoReale::BIT_CONTRIBUTO_BENZINA) != 0);
  l.OBDAd = verdeOAmbra(ObdAbilitato(ecu), B12(ecu, ObdData::CENTRALINE_OBD) > 0);
  return l;
}

}  // namespace LogicaMonitor
