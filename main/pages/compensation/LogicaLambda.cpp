/*
 * Translates between the ECU's lambda values and what the lambda page shows. The list builders
 * turn a selection into write records, and CalcolaStato goes the other way, from blocks to texts,
 * positions and enable flags. The filter and the second probe share one element, so their builders
 * need its current value to keep the other half. Nothing is stored or posted here: results are
 * only returned.
 */
#include "main/pages/compensation/LogicaLambda.h"

#include <algorithm>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Emulazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/Numeri.h"
#include "main/link/BloccoEcu.h"

using namespace ElementiBlocchi;

namespace LogicaLambda {

namespace {

int32_t Pari(double v) { return Numeri::InteroPari32(v); }

// Negative indexes are tested before the cast to size_t, which would turn them into huge ones.
// Empty means the block or element is absent, which callers must keep apart from a stored 0.
std::optional<int32_t> Elemento(const ModelloEcu& m, int32_t blocco, int32_t elemento) {
  if (blocco < 0 || static_cast<size_t>(blocco) >= m.TabellaBlocchi.size()) return std::nullopt;
  const RecBloccoEcu& b = m.TabellaBlocchi[static_cast<size_t>(blocco)];
  if (elemento < 0 || static_cast<size_t>(elemento) >= b.Valori.size()) return std::nullopt;
  return b.Valori[static_cast<size_t>(elemento)];
}

}  // namespace

std::string TestoVolt(int32_t conteggio, std::string_view separatore) {
  // Count 127 is 2489.2 mV, rounded to 2489, divided to 248 and shown as 2.48.
  const int64_t centesimi = Numeri::DivisioneIntera(Pari(conteggio * 19.6), 10);
  return Numeri::TestoBreve(static_cast<double>(centesimi) / 100.0, separatore);
}

// A level is one byte: a default of 0 mV would give -1, which the ECU would take as 255
// (4.998 V); one past 4998 mV would wrap to 0.
int32_t ConteggioDaDefault(int32_t millivolt) { return std::clamp(Pari((millivolt - 19.6) / 19.6), 0, 255); }
// The extra rounding can move the count by one: 0.02945 V becomes 29 mV and count 1 here, but
// count 2 in ConteggioDaVoltSoglia. Neither clamps, so 6 V gives 306.
int32_t ConteggioDaVoltLivello(double volt) { return Pari(Pari(volt * 1000.0) / 19.6); }
int32_t ConteggioDaVoltSoglia(double volt) { return Pari(volt * 1000.0 / 19.6); }

std::optional<ListaScrittura> ListaRitardo(double secondi, Numeri::Campo campo) {
  const std::optional<int32_t> ms = Numeri::InteroNelCampo(secondi, Numeri::Regola::Pari, campo, 3);
  if (!ms) return std::nullopt;
  return ListaScrittura{RecScrittura{*ms, Emulazione::RITARDO, 0}};
}
ListaScrittura ListaFiltro(int32_t e70, int32_t posizione) {
  // The position goes in the high four bits and the second probe stays in the low four: 0x21 with
  // position 3 becomes 0x31.
  return {RecScrittura{(e70 & 0x0F) | (posizione * 16), Emulazione::FILTRO_SONDA2, 0}};
}
ListaScrittura ListaSonda1(int32_t posizione) { return {RecScrittura{posizione, Emulazione::SONDA1, 0}}; }
ListaScrittura ListaSonda2(int32_t e70, int32_t posizione) {
  return {RecScrittura{(e70 & 0xF0) | posizione, Emulazione::FILTRO_SONDA2, 0}};
}
ListaScrittura ListaAbilEmula(int32_t posizione) {
  // Unlike the other lists, this one names a bit in the third field, because the flag shares its
  // element with others.
  return {RecScrittura{posizione == 0 ? 0 : 1, Stato::FLAG, Stato::BIT_EMULAZIONE_LAMBDA}};
}

ListeSonda ListeSondaSel(int32_t posizione, const TabelleFile& tabelle) {
  ListeSonda l;
  l.Blocco3 = {RecScrittura{posizione, Configurazione::TIPO_SONDA_LAMBDA, 0}};
  // The position is looked up as a record id; r is the record's index and may differ from it.
  const int32_t r = ModBlck::TrovaIndiceSondaLambda(tabelle, static_cast<int16_t>(posizione));
  if (r < 0 || static_cast<size_t>(r) >= tabelle.TabellaLambda.size()) {
    l.Lambda = ListaVuota();
    return l;
  }
  const RecLambda& rec = tabelle.TabellaLambda[static_cast<size_t>(r)];
  std::array<int32_t, 4> livelli{};
  for (size_t i = 0; i < 4; ++i) {
    livelli[i] = ConteggioDaDefault(rec.Livello[i]);
    l.Lambda.push_back({livelli[i], Emulazione::LIVELLO_ALTO_ANTE + static_cast<int32_t>(i), 0});
  }
  const int32_t alto = livelli[0], basso = livelli[1];
  // The threshold starts halfway between the front levels: counts 50 and 4 give 27. Positions 0
  // and 5 take 127, which CalcolaStato shows as offset 0 in offset mode. The same value fills the
  // whole grid.
  const int32_t soglia = (posizione == 0 || posizione == 5) ? 127 : Pari((alto - basso) / 2.0 + basso);
  for (int32_t c = 0; c < Emulazione::COLONNE; ++c)
    for (int32_t r2 = 0; r2 < Emulazione::RIGHE; ++r2)
      l.Lambda.push_back({soglia, Emulazione::Soglia(c, r2), 0});
  return l;
}

StatoLambda CalcolaStato(const ModelloEcu& m, const TabelleFile& tabelle, const std::vector<std::string>& ritardi,
                         int32_t numeroFiltri, std::string_view sep) {
  StatoLambda s;
  const int32_t stato = m.Valore(BLOCCO_STATO, 2);
  s.EmulazioneAttiva = (stato & 0x10) != 0;
  if (auto tipo = Elemento(m, BLOCCO_CONFIGURAZIONE, 38))
    s.SondaSel = ModBlck::TrovaIndiceSondaLambda(tabelle, static_cast<int16_t>(*tipo));
  // The rules below test the index found in the probe table, not the raw element 38.
  const int32_t k = s.SondaSel;
  s.LivelliAnteAbilitati = k != 5 && k != 0 && s.EmulazioneAttiva;
  s.LivelliPostAbilitati = k != 0 && s.EmulazioneAttiva;
  s.AbilEmula = s.EmulazioneAttiva ? 1 : 0;
  constexpr int32_t B = BLOCCO_EMULA_LAMBDA;
  if (auto e69 = Elemento(m, B, Emulazione::SONDA1); e69 && *e69 >= 0 && *e69 <= 2) s.Sonda1 = *e69;
  if (auto e70 = Elemento(m, B, Emulazione::FILTRO_SONDA2)) {
    // Reverses the packing of ListaFiltro and ListaSonda2: 0x21 gives second probe 1 and filter 2.
    // A value beyond the combo's items leaves -1, so no item is selected wrongly.
    const int32_t p2 = *e70 & 0x0F;
    if (p2 <= 2) s.Sonda2 = p2;
    const int32_t f = (*e70 & 0xF0) / 16;
    if (f < numeroFiltri) s.Filtro = f;
  }
  if (auto e64 = Elemento(m, B, Emulazione::RITARDO)) {
    // Takes the first entry at least as long as the stored delay, so the items must ascend: 1500
    // ms with items 1 and 2 selects the second. Unreadable items are passed over, and a delay
    // longer than all of them leaves -1.
    for (size_t i = 0; i < ritardi.size(); ++i) {
      auto t = Numeri::LeggiNumero(ritardi[i], sep);
      if (t && *t * 1000.0 >= *e64) {
        s.Ritardo = static_cast<int32_t>(i);
        break;
      }
    }
  }
  for (int32_t i = 0; i < 4; ++i)
    if (auto w = Elemento(m, B, Emulazione::LIVELLO_ALTO_ANTE + i)) s.Livelli[static_cast<size_t>(i)] = TestoVolt(*w, sep);
  for (int32_t c = 0; c < 12; ++c)
    if (auto w = Elemento(m, B, Emulazione::GIRI + c)) s.Giri[static_cast<size_t>(c)] = std::to_string(*w);
  for (int32_t r = 0; r < 4; ++r)
    if (auto w = Elemento(m, B, Emulazione::PRESSIONI + r)) s.Pressioni[static_cast<size_t>(r)] = std::to_string(*w);
  s.ModoOffset = k == 5;
  for (int32_t r = 0; r < Emulazione::RIGHE; ++r)
    for (int32_t c = 0; c < Emulazione::COLONNE; ++c)
      if (auto w = Elemento(m, B, Emulazione::Soglia(c, r)))
        s.Soglie[static_cast<size_t>(r)][static_cast<size_t>(c)] =
            s.ModoOffset ? std::to_string(*w - 127) : TestoVolt(*w, sep);
  s.MostraAbilEmula = m.Valore(BLOCCO_OBD_DATA, 1) == 11;
  s.SondeAbilitate = k != 0;
  s.RitardoAbilitato = k != 0 && s.EmulazioneAttiva;
  return s;
}

}  // namespace LogicaLambda
