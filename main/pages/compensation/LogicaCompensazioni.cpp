/*
 * Converts between the compensation blocks of the ECU model and the text cells of the five tables,
 * and applies the editing rules for steps, dialog values and spreading. RiempiDaBlocchi fills the
 * page state and can keep a snapshot of it; CostruisciTrame compares the edited state with that
 * snapshot to build the write frames, and BlocchiAttuali uses it to tell whether the blocks still
 * match the page. A snapshot must therefore exist before frames can be built. Editing functions
 * change only cell text or return a value, and RichiediScritturaTabella posts the write as a
 * separate last step.
 */
#include "main/pages/compensation/LogicaCompensazioni.h"

#include <algorithm>
#include <cmath>

#include "common/ElementiBlocchi/Compensazione.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "main/link/BloccoEcu.h"
#include "main/link/TrameScrittura.h"

namespace Compensazioni {

namespace {

// The order is a contract: a table's index here is its number minus 1, and the same index selects
// its grid, enable flag, snapshot and frame. Axis limits, steps and margin are in the block's
// units, so 4000 on an axis in thousandths is shown as 4.
const std::array<DefinizioneTabella, 5> kTabelle{{
    {TABELLA_TEMP_GAS, BLOCCO_COMP_GAS, false, 0, -127, 127, 1, 10, 1},
    {TABELLA_TEMP_RIDUTTORE, BLOCCO_COMP_RIDUTTORE, false, 0, -127, 127, 1, 10, 1},
    {TABELLA_PRESSIONE, BLOCCO_COMP_PRESSIONE, true, 2, 0, 4000, 10, 100, 10},
    {TABELLA_SMAGRIMENTO, BLOCCO_COMP_SMAGRIMENTO, true, 1, 0, 20000, 100, 500, 100},
    {TABELLA_MULTIAIR, BLOCCO_COMP_MULTIAIR, true, 2, 0, 4000, 10, 100, 10},
}};

bool TastoSu(int codice) { return codice == 187 || codice == 107; }

}  // namespace

// Numbers outside the range are clamped rather than rejected: 0 gives the first table and 9 the
// fifth.
const DefinizioneTabella& Tabella(int32_t numero) {
  return kTabelle[static_cast<size_t>(std::clamp(numero, 1, 5) - 1)];
}

std::vector<int32_t> VociSogliaSmagrimento() {
  std::vector<int32_t> voci;
  for (int32_t i = 1; i <= 32; ++i) voci.push_back(i);
  return voci;
}

// Looks for the section title and expands the line right after it. A title on the last line has
// nothing to expand and is ignored, and if a title occurs twice the later one wins. With no match
// the list is empty.
std::vector<std::string> VociSogliaMultiAir(const std::vector<std::string>& righeTabelle, bool vuoto) {
  const std::string chiave = vuoto ? "[Vacuum Compensazione]" : "[Rpm Compensazione]";
  std::vector<std::string> voci;
  for (size_t i = 0; i + 1 < righeTabelle.size(); ++i)
    if (righeTabelle[i] == chiave) voci = ModGlobFunct::ElementiComboDaElenco(righeTabelle[i + 1], vuoto ? 1000 : 1);
  return voci;
}

// Text that is not a number counts as 0. In thousandths "1.25" becomes 1250; rounding comes after
// the multiplication, so a tiny binary error in the product cannot lower the result by one.
int32_t LeggiCella(const std::string& testo, bool millesimi, std::string_view separatore) {
  const auto n = Numeri::LeggiNumero(testo, separatore);
  if (!n) return 0;
  return Numeri::InteroPari32(millesimi ? *n * 1000.0 : *n);
}

// The inverse of LeggiCella only up to the decimals shown: 1234 in thousandths with 2 decimals is
// shown as 1.23, which reads back as 1230.
std::string TestoCella(double valore, bool millesimi, int decimali, std::string_view separatore) {
  if (!millesimi) return Numeri::TestoBreve(Numeri::ArrotondaPari(valore), separatore);
  return Numeri::TestoBreve(Numeri::ArrotondaDecimali(valore / 1000.0, decimali), separatore);
}

void RiempiDaBlocchi(const ModelloEcu& modello, std::string_view separatore, StatoCompensazioni& stato,
                     RiempimentoCompensazioni* riempimento) {
  for (int c = 1; c < COLONNE_GRIGLIA; ++c) {
    // Points are stored as axis and correction pairs: column 3 uses elements 4 and 5. Column 0 is
    // the header and has no element.
    const int32_t a = 2 * (c - 1);
    for (int riga = 0; riga < 2; ++riga) {
      for (size_t i = 0; i < kTabelle.size(); ++i) {
        const auto& t = kTabelle[i];
        const int32_t v = modello.Valore(t.Blocco, a + riga);
        // The fill shows the thousandths axes with up to 2 decimals, whichever table.
        stato.Griglie[i].Celle[static_cast<size_t>(riga)][static_cast<size_t>(c)] =
            (riga == 0 && t.AsseInMillesimi) ? TestoCella(v, true, 2, separatore)
                                              : Numeri::TestoBreve(v, separatore);
      }
    }
  }
  for (size_t i = 0; i < kTabelle.size(); ++i) stato.Abilitata[i] = modello.Valore(kTabelle[i].Blocco, ElementiBlocchi::Compensazione::ABILITAZIONE) != 0;
  // Stays empty when the block holds a threshold outside the list; CostruisciTrame then leaves
  // that element as it is in the block.
  stato.SogliaSmagrimento.reset();
  const int32_t soglia = modello.Valore(BLOCCO_COMP_SMAGRIMENTO, ElementiBlocchi::Compensazione::CHIUSURA);
  for (int32_t voce : VociSogliaSmagrimento()) {
    if (voce == soglia) {
      stato.SogliaSmagrimento = voce;
      break;
    }
  }
  // Taken last, so the snapshot includes the flags and the threshold. The raw values are kept
  // beside the text because the text may have lost decimals. Values framed before this fill no
  // longer count as the page's own and are forgotten.
  if (riempimento) {
    riempimento->Riempita = true;
    riempimento->Mostrato = stato;
    for (size_t i = 0; i < kTabelle.size(); ++i) {
      const int32_t b = kTabelle[i].Blocco;
      riempimento->Valori[i] = static_cast<size_t>(b) < modello.TabellaBlocchi.size()
                                   ? modello.TabellaBlocchi[static_cast<size_t>(b)].Valori
                                   : std::vector<int32_t>{};
      riempimento->Inquadrati[i].clear();
    }
  }
}

namespace {

// The elements the page owns in a block: points, enable flag and, for the lean-out
// table, its threshold (the pressure table's element 31 is set by other writers, and
// the copies of the enable flag follow it).
bool StessiValori(const std::vector<int32_t>& a, const std::vector<int32_t>& b, int32_t numero) {
  const size_t n = numero == TABELLA_SMAGRIMENTO ? 32 : 31;
  // Vectors too short for the prefix match only when they are wholly identical, so two empty ones
  // count as equal.
  if (a.size() < n || b.size() < n) return a.size() == b.size() && a == b;
  return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(n), b.begin());
}

}  // namespace

// Each table must still hold what the page was filled with or something the page itself has framed
// since. Any other content means the blocks changed from elsewhere, and one such table makes the
// whole page out of date. The MultiAir table is left out when fwNuovoHw3 is false, as it is in
// CostruisciTrame.
bool BlocchiAttuali(const ModelloEcu& modello, const RiempimentoCompensazioni& riempimento, bool fwNuovoHw3) {
  if (!riempimento.Riempita) return false;
  for (size_t i = 0; i < kTabelle.size(); ++i) {
    const auto& t = kTabelle[i];
    if (t.Numero == TABELLA_MULTIAIR && !fwNuovoHw3) continue;
    if (static_cast<size_t>(t.Blocco) >= modello.TabellaBlocchi.size()) return false;
    const std::vector<int32_t>& ora = modello.TabellaBlocchi[static_cast<size_t>(t.Blocco)].Valori;
    if (StessiValori(ora, riempimento.Valori[i], t.Numero)) continue;
    // Once the page's own write shows up in the block, the values differ from the fill; matching
    // them with earlier frames keeps that from being taken for an outside change.
    const auto& inquadrati = riempimento.Inquadrati[i];
    if (std::any_of(inquadrati.begin(), inquadrati.end(),
                    [&](const std::vector<int32_t>& v) { return StessiValori(ora, v, t.Numero); }))
      continue;
    return false;
  }
  return true;
}

// Builds the frames of all applicable tables, not just the edited one. A table that cannot be
// framed gets an empty frame, so no older frame stays behind to be sent, and the result becomes
// false while the other tables are still built. Without a fill it returns at once and touches no
// frame.
bool CostruisciTrame(const ModelloEcu& modello, const StatoCompensazioni& stato,
                     RiempimentoCompensazioni& riempimento, std::string_view separatore, bool fwNuovoHw3,
                     ComandiPendenti& comandi) {
  if (!riempimento.Riempita) return false;
  // Listed in the order of kTabelle, not by block number.
  std::array<std::string*, 5> trame{&comandi.TramaScritturaBlocco8, &comandi.TramaScritturaBlocco7,
                                    &comandi.TramaScritturaBlocco9, &comandi.TramaScritturaBlocco13,
                                    &comandi.TramaScritturaBlocco16};
  bool tutte = true;
  for (size_t i = 0; i < kTabelle.size(); ++i) {
    const auto& t = kTabelle[i];
    if (t.Numero == TABELLA_MULTIAIR && !fwNuovoHw3) continue;
    if (t.Blocco < 0 || static_cast<size_t>(t.Blocco) >= modello.TabellaBlocchi.size()) {
      trame[i]->clear();
      tutte = false;
      continue;
    }
    // Works on a copy: the model's own block stays unchanged.
    RecBloccoEcu copia = modello.TabellaBlocchi[static_cast<size_t>(t.Blocco)];
    const std::vector<int32_t>& riempiti = riempimento.Valori[i];
    const auto& g = stato.Griglie[i];
    const auto& mostrata = riempimento.Mostrato.Griglie[i];
    for (int c = 1; c < COLONNE_GRIGLIA; ++c) {
      for (int riga = 0; riga < 2; ++riga) {
        const int32_t e = 2 * (c - 1) + riga;
        const std::string& testo = g.Celle[static_cast<size_t>(riga)][static_cast<size_t>(c)];
        // An untouched cell takes its raw value from the fill, since reading its text could alter
        // it: 1234 shown as 1.23 would be written as 1230. The fill is used rather than the copied
        // block because the block may already hold an earlier edit: after 10 is changed to 11,
        // written and set back to 10, the block says 11 but the fill still says 10.
        const bool cambiata = testo != mostrata.Celle[static_cast<size_t>(riga)][static_cast<size_t>(c)] ||
                              static_cast<size_t>(e) >= riempiti.size();
        copia.ImpostaValore(e, cambiata ? LeggiCella(testo, riga == 0 && t.AsseInMillesimi, separatore)
                                        : riempiti[static_cast<size_t>(e)]);
      }
    }
    const int32_t abil = stato.Abilitata[i] ? 1 : 0;
    copia.ImpostaValore(ElementiBlocchi::Compensazione::ABILITAZIONE, abil);
    // This element has a different role per table: a copy of the enable flag in three of them, the
    // threshold in the lean-out table. For the pressure table it passes through as the block holds
    // it.
    if (t.Numero == TABELLA_TEMP_GAS || t.Numero == TABELLA_TEMP_RIDUTTORE || t.Numero == TABELLA_MULTIAIR)
      copia.ImpostaValore(ElementiBlocchi::Compensazione::CHIUSURA, abil);
    else if (t.Numero == TABELLA_SMAGRIMENTO && stato.SogliaSmagrimento)
      copia.ImpostaValore(ElementiBlocchi::Compensazione::CHIUSURA, *stato.SogliaSmagrimento);
    // A block without its 32 values, or one that cannot be encoded, is never framed:
    // a short frame would write a corrupt table.
    const std::string trama = copia.NumeroVariabili() < 32 ? std::string()
                                                           : TrameScrittura::Compensazione(t.Blocco, copia);
    if (trama.empty()) {
      trame[i]->clear();
      tutte = false;
      continue;
    }
    *trame[i] = trama;
    // Remembered for BlocchiAttuali. Repeated builds of the same values add nothing, and beyond
    // the limit the oldest entry is dropped.
    auto& inquadrati = riempimento.Inquadrati[i];
    if (inquadrati.empty() || inquadrati.back() != copia.Valori) inquadrati.push_back(copia.Valori);
    if (inquadrati.size() > RiempimentoCompensazioni::MAX_INQUADRATI) inquadrati.erase(inquadrati.begin());
  }
  return tutte;
}

bool RichiediScritturaTabella(ComandiPendenti& comandi, int32_t numero) {
  // Checked before the table number is stored: otherwise a compensation write still waiting would
  // have its table swapped under it.
  if (comandi.SlotComandoPendente != 0) return false;
  comandi.CompensazioneDaScrivere = numero;
  if (!ModMain::RichiediComando(comandi, CP_SCRIVI_COMPENSAZIONI, true)) return false;
  return true;
}

bool TastoPasso(int codice) { return codice == 187 || codice == 107 || codice == 189 || codice == 109; }

// Keeps the axis rising by holding v one margin away from its neighbours: on the lean-out axis,
// 5200 with 5000 on its right becomes 4900. The left neighbour is checked last and so prevails
// when the gap is too narrow for both.
int32_t RegolaVicini(const DefinizioneTabella& t, const GrigliaCompensazione& g, int colonna, int32_t v,
                     bool dialogo, std::string_view separatore) {
  const bool smag = t.Numero == TABELLA_SMAGRIMENTO;
  // The lean-out end points are freer: the last is not held by its left neighbour, nor, from the
  // dialog, the first by its right one. DistribuisciAsseSmagrimento computes the points between
  // from these two ends.
  const int minDestra = (smag && dialogo) ? 2 : 1;
  const int maxSinistra = smag ? 14 : 15;
  // Column 15 has no right neighbour to read, and the left neighbour of column 1 is the header,
  // hence the limits 14 here and 2 below.
  if (colonna >= minDestra && colonna <= 14) {
    const int32_t destra = LeggiCella(g.Celle[0][static_cast<size_t>(colonna + 1)], t.AsseInMillesimi, separatore);
    if (destra <= v) v = destra - t.Margine;
  }
  if (colonna >= 2 && colonna <= maxSinistra) {
    const int32_t sinistra =
        LeggiCella(g.Celle[0][static_cast<size_t>(colonna - 1)], t.AsseInMillesimi, separatore);
    if (sinistra >= v) v = sinistra + t.Margine;
  }
  return v;
}

int32_t PassoCella(const DefinizioneTabella& t, const GrigliaCompensazione& g, int riga, int colonna, int32_t v,
                   int codiceTasto, int shift, std::string_view separatore) {
  // Shift alone gives the coarse step; Shift with Ctrl makes the mask 3 and steps finely.
  const bool grosso = shift == 1;
  int32_t passo;
  int32_t minimo, massimo;
  if (riga == 1) {
    passo = grosso ? 10 : 1;
    minimo = -100;
    massimo = 100;
  } else {
    passo = grosso ? t.PassoAsseGrosso : t.PassoAsse;
    minimo = t.MinAsse;
    massimo = t.MaxAsse;
  }
  // Any code that is not a plus key steps down, so callers should pass only codes accepted by
  // TastoPasso.
  v += TastoSu(codiceTasto) ? passo : -passo;
  v = std::clamp(v, minimo, massimo);
  // Limits come first, neighbours second. A coarse step up from 4900 on the lean-out axis gives
  // 5400, and a right neighbour at 5000 brings it back to 4900.
  if (riga == 0) v = RegolaVicini(t, g, colonna, v, false, separatore);
  return v;
}

// Operation 1 adds the value, 2 changes the cell by a percentage and 3 replaces it; any other
// gives no result. An unreadable cell counts as 0. On the pressure axis, 1.5 plus 0.25 is worked
// out as 1500 + 250 and shown as 1.75; a correction of 40 raised by 10 percent becomes 44.
std::optional<std::string> ValoreDialogo(const DefinizioneTabella& t, const GrigliaCompensazione& g, int riga,
                                         int colonna, int operazione, float valore, std::string_view separatore) {
  if (operazione < 1 || operazione > 3) return std::nullopt;
  const bool mill = t.AsseInMillesimi;  // pressure, lean-out and MultiAir work in thousandths on both rows
  const auto cella = Numeri::LeggiNumero(g.Celle[static_cast<size_t>(riga)][static_cast<size_t>(colonna)],
                                         separatore).value_or(0.0);
  const double c = Numeri::Singolo(mill ? cella * 1000.0 : cella);
  const double v = Numeri::Singolo(valore);
  double n = 0;
  switch (operazione) {
    case 1: n = c + (mill ? v * 1000.0 : v); break;
    case 2: n = c * (1.0 + v / 100.0); break;
    default: n = mill ? v * 1000.0 : v; break;
  }
  n = Numeri::Singolo(n);
  if (riga == 1) {
    // The same limit of 100 in both cases, scaled for tables worked in thousandths.
    const double lim = mill ? 100000.0 : 100.0;
    n = std::clamp(n, -lim, lim);
  } else {
    n = std::clamp(n, static_cast<double>(t.MinAsse), static_cast<double>(t.MaxAsse));
    n = RegolaVicini(t, g, colonna, Numeri::InteroPari32(n), true, separatore);
  }
  // A correction goes to the block as a whole number: the cell shows that number.
  return TestoCella(n, mill, riga == 1 ? 0 : t.DecimaliAsse, separatore);
}

// Spreads the interior points evenly between the first and last columns, which stay as they are.
// The gap is rounded to whole thousandths, then each point to one decimal: with 16 columns and
// ends 1 and 20 the gap is 1357, so columns 2 and 3 become 2.4 and 3.7.
void DistribuisciAsseSmagrimento(GrigliaCompensazione& g, std::string_view separatore) {
  const int n = COLONNE_GRIGLIA;
  const double primo = Numeri::LeggiNumero(g.Celle[0][1], separatore).value_or(0.0);
  const double ultimo = Numeri::LeggiNumero(g.Celle[0][static_cast<size_t>(n - 1)], separatore).value_or(0.0);
  const int16_t intervallo = Numeri::InteroPari16((ultimo - primo) / (n - 2) * 1000.0);
  for (int k = 2; k <= n - 2; ++k)
    g.Celle[0][static_cast<size_t>(k)] =
        Numeri::TestoBreve(Numeri::ArrotondaDecimali(primo + intervallo / 1000.0 * (k - 1), 1), separatore);
}

// Same spreading for the correction row, but cut to whole numbers instead of rounded: with 16
// columns and ends 0 and 20, columns 2 and 3 get 1 and 2, from 1.43 and 2.86. Each point is
// computed from the ends, so the cuts do not add up along the row.
void DistribuisciCorrezioneSmagrimento(GrigliaCompensazione& g, std::string_view separatore) {
  const int n = COLONNE_GRIGLIA;
  const double primo = Numeri::LeggiNumero(g.Celle[1][1], separatore).value_or(0.0);
  const double ultimo = Numeri::LeggiNumero(g.Celle[1][static_cast<size_t>(n - 1)], separatore).value_or(0.0);
  for (int k = 2; k <= n - 2; ++k)
    g.Celle[1][static_cast<size_t>(k)] =
        Numeri::TestoBreve(Numeri::Tronca(primo + (ultimo - primo) / (n - 2) * (k - 1)), separatore);
}

}  // namespace Compensazioni
