/*
 * Converts compensation tables to cell texts and back, and works out edits, markers and delays on
 * data the caller passes in; no state is kept here between calls. Loading goes through DaTabelle
 * and saving through InTabelle, both using the same index helpers and a pair of inverse axis
 * conversions, so a change to one direction needs its counterpart. A key edit chains RegolaCella,
 * ValoreInizialeTasto, Passo and TestoTasto, and its text reaches a table only with the next
 * InTabelle.
 */
#include "secondline/dialogs/LogicaCompensazioni.h"

#include <algorithm>
#include <cmath>

#include "common/Numeri.h"
#include "secondline/files/SezioneDizionario.h"

namespace LogicaCompensazioni {
namespace {

constexpr size_t ABILITA = 30;
constexpr size_t PROPRIA = 31;
// Limits of the slider only: a key edit may take a correction to -100..100, so a stored value can
// lie beyond these.
constexpr int CORREZIONE_MIN = -30, CORREZIONE_MAX = 30;
constexpr int PERMANENZA_MIN = 1, PERMANENZA_MAX = 32;

size_t Indice(Griglia g) { return static_cast<size_t>(static_cast<int>(g) - 1); }
// Valid for columns 1..15: column 1 gives entry 0 and column 15 entry 28, whose correction at 29
// ends just below ABILITA. Column 0 would go negative and wrap to a huge index.
size_t Asse(int colonna) { return static_cast<size_t>(2 * (colonna - 1)); }
size_t Correzione(int colonna) { return Asse(colonna) + 1; }

std::optional<double> Numero(std::string_view testo, std::string_view separatore) {
  return Numeri::LeggiNumero(testo, separatore);
}
std::string Intero(int64_t v) { return std::to_string(v); }

}  // namespace

TabelleSecondaLinea::TabellaCompensazione& Tabella(TabelleSecondaLinea& t, Griglia g) {
  switch (g) {
    case Griglia::Temp: return t.CompTempGas;
    case Griglia::TempRid: return t.CompTempRid;
    case Griglia::Pres: return t.CompPress;
    case Griglia::Smag: break;
  }
  return t.CompSmag;
}
// The cast only reuses the selection above; nothing is written through it and the result is const
// again.
const TabelleSecondaLinea::TabellaCompensazione& Tabella(const TabelleSecondaLinea& t, Griglia g) {
  return Tabella(const_cast<TabelleSecondaLinea&>(t), g);
}

std::string IntestazioneAsse(Griglia g) {
  switch (g) {
    case Griglia::Temp:
    case Griglia::TempRid:
      // Two literals, because C is a hex digit and "\xB0C" would be read as one escape.
      return "\xB0"
             "C";
    case Griglia::Pres: return "mBar";
    case Griglia::Smag: break;
  }
  return "ms";
}

std::vector<std::string> VociTempAttiva() {
  std::vector<std::string> v;
  for (int i = 0; i <= 12; ++i) v.push_back(Intero(20 + 5 * i));
  return v;
}

std::vector<std::string> VociSmagAcc() {
  std::vector<std::string> v;
  for (int i = 1; i <= 32; ++i) v.push_back(Intero(i));
  return v;
}

// Works on the formula behind VociTempAttiva, so both must change together. 33 gives 3, the entry
// "35"; 81 gives -1.
int IndiceTempAttiva(int32_t temperatura) {
  if (temperatura == 20) return 0;
  for (int i = 1; i <= 12; ++i)
    if (20 + 5 * i >= temperatura) return i;
  return -1;
}

int IndiceSmagAcc(int32_t velocita) {
  return velocita >= PERMANENZA_MIN && velocita <= PERMANENZA_MAX ? velocita - 1 : -1;
}

VistaCompensazioni VistaIniziale() {
  VistaCompensazioni v;
  for (Griglia g : GRIGLIE) {
    v.Cella(g, 0, 0) = IntestazioneAsse(g);
    v.Cella(g, 1, 0) = INTESTAZIONE_CORREZIONE;
    for (int c = 1; c < COLONNE; ++c) v.Cella(g, 0, c) = v.Cella(g, 1, c) = "0";
  }
  return v;
}

// A stored 125 is 125 x 8 = 1000 µs and shows as 1 ms; the other axes show the stored integer.
std::string TestoAsse(Griglia g, int32_t valore, std::string_view separatore) {
  if (g != Griglia::Smag) return Intero(valore);
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(valore * 8.0 / 1000.0, 2), separatore);
}

int32_t ValoreIntero(std::string_view testo, std::string_view separatore) {
  const auto n = Numero(testo, separatore);
  return n ? Numeri::InteroPari32(*n) : 0;
}

// 0.5 ms is 62.5 units and becomes 62, the even neighbour.
int32_t ValoreAsse(Griglia g, std::string_view testo, std::string_view separatore) {
  if (g != Griglia::Smag) return ValoreIntero(testo, separatore);
  const auto n = Numero(testo, separatore);
  return n ? Numeri::InteroPari32(*n * 1000.0 / 8.0) : 0;
}

void DaTabelle(const TabelleSecondaLinea& t, VistaCompensazioni& v, std::string_view separatore) {
  for (Griglia g : GRIGLIE) {
    const auto& tab = Tabella(t, g);
    for (int c = 1; c < COLONNE; ++c) {
      v.Cella(g, 0, c) = TestoAsse(g, tab[Asse(c)], separatore);
      v.Cella(g, 1, c) = Intero(tab[Correzione(c)]);
    }
    v.Abilitata(g) = tab[ABILITA] != 0;
  }
  v.TempAttiva = IndiceTempAttiva(t.CompPress[PROPRIA]);
  v.SmagAcc = IndiceSmagAcc(t.CompSmag[PROPRIA]);
  // The correction slider has no entry of its own: it shows the correction of point 15, entry 29.
  const int32_t correzione = t.CompSmag[Correzione(PUNTI)];
  v.Correzione = std::clamp<int32_t>(correzione, CORREZIONE_MIN, CORREZIONE_MAX);
  const int32_t permanenza = t.CompSmag[PROPRIA];
  if (permanenza >= PERMANENZA_MIN && permanenza <= PERMANENZA_MAX) v.Permanenza = permanenza;
  v.TxtCorrezione = Intero(correzione);
  v.TxtPermanenza = Intero(permanenza);
}

// The slider fields and their boxes are not read here; the correction of point 15 comes from its
// cell and the return speed from the list.
void InTabelle(const VistaCompensazioni& v, TabelleSecondaLinea& t, std::string_view separatore) {
  for (Griglia g : GRIGLIE) {
    auto& tab = Tabella(t, g);
    for (int c = 1; c < COLONNE; ++c) {
      tab[Asse(c)] = ValoreAsse(g, v.Cella(g, 0, c), separatore);
      tab[Correzione(c)] = ValoreIntero(v.Cella(g, 1, c), separatore);
    }
    tab[ABILITA] = v.Abilita[Indice(g)] ? 1 : 0;
  }
  // Must follow the loop, which has just set the flags being copied.
  t.CompTempGas[PROPRIA] = t.CompTempGas[ABILITA];
  t.CompTempRid[PROPRIA] = t.CompTempRid[ABILITA];
  // List entry 0 is speed 1; with no selection the stored speed stays.
  if (v.SmagAcc >= 0) t.CompSmag[PROPRIA] = v.SmagAcc + 1;
}

PassiRegola Passi(Regola r) {
  switch (r) {
    case Regola::Correzione: return {1, 10, -100, 100};
    case Regola::AsseTemperatura: return {1, 10, -127, 127};
    case Regola::AssePressione: return {10, 100, 0, 4000};
    case Regola::AsseTempi: break;
  }
  return {100, 500, 0, 20000};
}

Regola RegolaCella(Griglia g, int riga) {
  if (riga != 0) return Regola::Correzione;
  if (g == Griglia::Pres) return Regola::AssePressione;
  if (g == Griglia::Smag) return Regola::AsseTempi;
  return Regola::AsseTemperatura;
}

int DirezioneTasto(int codiceTasto) {
  switch (codiceTasto) {
    case 120:  // F9
    case 187:  // the main keyboard's plus
    case 107:  // the keypad's plus
      return 1;
    case 119:  // F8
    case 189:  // the main keyboard's minus
    case 109:  // the keypad's minus
      return -1;
    default: return 0;
  }
}

int32_t ValoreInizialeTasto(Regola r, std::string_view testo, std::string_view separatore) {
  const auto n = Numero(testo, separatore);
  if (!n) return 0;
  return Numeri::InteroPari32(r == Regola::AsseTempi ? *n * 1000.0 : *n);
}

// The sum is made in 64 bits so that it can't overflow before the clamp. Pressure 3950 raised with
// Shift gives 4050, held to 4000; direction 0 adds nothing but still clamps.
int32_t Passo(Regola r, int32_t valore, int direzione, int statoShift) {
  const PassiRegola p = Passi(r);
  const int64_t passo = statoShift == 1 ? p.Grande : p.Piccolo;
  const int64_t nuovo = int64_t{valore} + (direzione > 0 ? passo : direzione < 0 ? -passo : 0);
  return static_cast<int32_t>(std::clamp<int64_t>(nuovo, p.Minimo, p.Massimo));
}

std::string TestoTasto(Regola r, int32_t valore, std::string_view separatore) {
  if (r != Regola::AsseTempi) return Intero(valore);
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(valore / 1000.0, 1), separatore);
}

// Selection 0 stands for every table. While the countdown runs it differs from any table's number,
// so further edits keep it at 0. Each edit restarts the countdown.
void ProgrammaScrittura(RichiesteEcu& r, Griglia g) {
  const int32_t tabella = static_cast<int32_t>(g);
  const bool altraInAttesa = r.RitardoScritturaCompensazioni > 0 && r.CompensazioniDaScrivere != tabella;
  r.CompensazioniDaScrivere = altraInAttesa ? 0 : tabella;
  r.RitardoScritturaCompensazioni = 6;
}

// Each point is computed from the first, so truncation doesn't build up. From 0 to 10 the step is
// 0.714: column 3 gets 1.43, written as 1, and column 14 gets 9.
void SpargiCorrezioni(VistaCompensazioni& v, std::string_view separatore) {
  const double primo = ValoreIntero(v.Cella(Griglia::Smag, 1, 1), separatore);
  const double ultimo = ValoreIntero(v.Cella(Griglia::Smag, 1, PUNTI), separatore);
  const double passo = (ultimo - primo) / (PUNTI - 1);
  for (int c = 2; c < PUNTI; ++c)
    v.Cella(Griglia::Smag, 1, c) = Intero(Numeri::ScalaTronca(primo + (c - 1) * passo, 0));
}

// The step is rounded to whole µs before it is multiplied. From 2 to 9 ms it is 500 µs, so column
// 2 gets 2.5 and column 14 gets 8.5; the end cells keep their texts.
void SpargiAsse(VistaCompensazioni& v, std::string_view separatore) {
  const double primo = Numero(v.Cella(Griglia::Smag, 0, 1), separatore).value_or(0);
  const double ultimo = Numero(v.Cella(Griglia::Smag, 0, PUNTI), separatore).value_or(0);
  const double passoUs = Numeri::ArrotondaPari((ultimo - primo) / (PUNTI - 1) * 1000.0);
  for (int c = 2; c < PUNTI; ++c)
    v.Cella(Griglia::Smag, 0, c) = Numeri::TestoBreve(Numeri::ArrotondaDecimali(primo + passoUs / 1000.0 * (c - 1), 1),
                                                      separatore);
}

// Scans from the left and stops at the first match, so the marker is meaningful only on a rising
// axis. A cell that is no number counts as 0.
int ColonnaMarcatore(const VistaCompensazioni& v, Griglia g, double valore, std::string_view separatore) {
  for (int c = 1; c < COLONNE; ++c)
    if (Numero(v.Cella(g, 0, c), separatore).value_or(0) >= valore) return c;
  return PUNTI;
}

// With the grid at 0, column 1 gives 855 and column 3 gives 2025.
int SinistraMarcatore(int sinistraGriglia, int colonna) {
  return sinistraGriglia + (colonna - 1) * LARGHEZZA_COLONNA + LARGHEZZA_INTESTAZIONE + 15;
}

// State 0 gives column 1; 14 and 15 both give column 15.
int ColonnaSmagrimento(int32_t statoSmagrimento) { return std::min((statoSmagrimento & 15) + 1, PUNTI); }

// Dividing first keeps all steps equal: a width of 1000 gives 66 a step, so state 3 fills 198 and
// state 15 fills 990.
int LarghezzaMonitor(int larghezzaContorno, int32_t statoSmagrimento) {
  return (larghezzaContorno / PUNTI) * (statoSmagrimento & 15);
}

// The flags add up while the shared countdown restarts, so moving both sliders in turn applies
// both on the same tick.
void SliderMosso(AssestamentoSlider& a, bool correzione) {
  (correzione ? a.CorrezionePendente : a.PermanenzaPendente) = true;
  a.Contatore = TICK_ASSESTAMENTO;
}

// Returns both flags false while idle or still counting. The tick that takes the counter from 1 to
// 0 hands over the pending flags and clears them, so a move is applied once.
Applica TickAssestamento(AssestamentoSlider& a) {
  Applica fare;
  if (a.Contatore <= 0) return fare;
  if (--a.Contatore > 0) return fare;
  fare.Correzione = a.CorrezionePendente;
  fare.Permanenza = a.PermanenzaPendente;
  a.CorrezionePendente = a.PermanenzaPendente = false;
  return fare;
}

TestiCompensazioni CaricaTestiDizionario(const std::vector<std::string>& testiDizionario) {
  TestiCompensazioni t;
  const auto m = SezioneDizionario::Marcatore(testiDizionario, "[FrmCompensaTbl]");
  // All of the section or none of it.
  if (!m || !VoceSezione(testiDizionario, *m, t.Voci.size())) return t;
  // Entry 0 lies one past the marker and entry 9 ten past it; the indexing has no bounds check, so
  // it relies on the test above.
  for (size_t k = 0; k < t.Voci.size(); ++k) t.Voci[k] = testiDizionario[*m + 1 + k];
  return t;
}

}  // namespace LogicaCompensazioni
