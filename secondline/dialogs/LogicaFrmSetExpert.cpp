/*
 * Fills the five combos from the table lists and the block-3 record, and turns a choice back into
 * block-3 edits. Riempi reads the record as last read, while Scegli changes only the edit record
 * and starts the write countdown, so a choice does not alter what Riempi shows. The two meet in
 * each entry's Valore, which Riempi sets and Scegli writes.
 */
#include "secondline/dialogs/LogicaFrmSetExpert.h"

#include <algorithm>
#include <cmath>

#include "common/Numeri.h"

namespace LogicaFrmSetExpert {

namespace {

// The number a list entry stands for; nothing for text that is no whole number.
std::optional<int32_t> Numero(std::string_view testo) {
  const auto v = Numeri::LeggiNumero(testo, ",");
  if (!v) return std::nullopt;
  return Numeri::InteroNelCampo(*v, Numeri::Regola::Tronca, {INT32_MIN, INT32_MAX});
}

std::vector<VoceCombo> Voci(const std::vector<std::string>& lista) {
  std::vector<VoceCombo> v;
  for (const auto& t : lista) {
    if (t.empty() && lista.size() == 1) break;  // a list the file does not give
    // Text that gives no number gets 0 here; for the two sensor combos Riempi then replaces every
    // value by one derived from the position.
    v.push_back({t, Numero(t).value_or(0)});
  }
  return v;
}

// The first entry from `da` whose value is `valore`.
int Trova(const std::vector<VoceCombo>& voci, size_t da, int32_t valore) {
  // The text is parsed again rather than Valore compared, so a non-numeric entry, whose Valore is
  // 0, cannot match a stored 0.
  for (size_t i = da; i < voci.size(); ++i)
    if (!voci[i].Spento && Numero(voci[i].Testo) == valore) return static_cast<int>(i);
  return -1;
}

// No entry holds the stored value: it is shown as its number, an entry of its own.
int Memorizzata(std::vector<VoceCombo>& voci, int32_t valore) {
  // Appended last, so the positions of the list's own entries do not move.
  voci.push_back({std::to_string(valore), valore, false, true});
  return static_cast<int>(voci.size()) - 1;
}

}  // namespace

std::optional<Livello> LivelloDelCodice(const TabelleConfigScale& t, std::string_view codice) {
  if (codice == t.CodiceEsperto0) return Livello::Base;
  if (codice == t.CodiceEsperto1) return Livello::Completo;
  return std::nullopt;
}

ContenutoFrmSetExpert Riempi(const ContestoSecondaLinea& c, const std::string& testoSpento) {
  const TabelleConfigScale& t = c.Tabelle;
  const RecBlocco3& b = c.Dati.Blocco3;
  ContenutoFrmSetExpert r;

  auto& rpm = r.Combo[CMB_RPM_LOW];
  rpm.Voci = Voci(t.ListaMinPotenzaL);
  // The off choice takes index 0, which is why the searches below start at 1.
  rpm.Voci.insert(rpm.Voci.begin(), {testoSpento, 0, true});
  auto& max = r.Combo[CMB_MAX_POWER];
  max.Voci = Voci(t.ListaMaxPotenza);
  max.Voci.insert(max.Voci.begin(), {testoSpento, 0, true});
  auto& map = r.Combo[CMB_SENS_MAP];
  map.Voci = Voci(t.ListaSensPress);
  auto& temp = r.Combo[CMB_SENS_TEMP];
  temp.Voci = Voci(t.ListaSensTemp);
  auto& ist = r.Combo[CMB_ISTERESI];
  ist.Voci = Voci(t.ListaIsteresiDecelerazione);
  // Only the first three positions have a type to write; later ones get -1, which Scegli does not
  // store. This must precede perIndice, whose appended entry carries the stored byte itself.
  for (size_t i = 0; i < map.Voci.size(); ++i) map.Voci[i].Valore = i <= 2 ? static_cast<int32_t>(i) : -1;
  for (size_t i = 0; i < temp.Voci.size(); ++i) temp.Voci[i].Valore = static_cast<int32_t>(i);

  // Here a stored 0 means off, whereas the low-rpm combo depends on its own enable flag.
  if (b.SogliaMaxPotenza == 0) {
    max.Selezione = 0;
  } else {
    max.Selezione = Trova(max.Voci, 1, b.SogliaMaxPotenza);
    if (max.Selezione < 0) max.Selezione = Memorizzata(max.Voci, b.SogliaMaxPotenza);
  }
  if (b.AbilMinPotenza == 1) {
    rpm.Selezione = Trova(rpm.Voci, 1, b.SogliaMinPotenzaL);
    if (rpm.Selezione < 0) rpm.Selezione = Memorizzata(rpm.Voci, b.SogliaMinPotenzaL);
  } else {
    rpm.Selezione = 0;
  }
  // Only the text shown is limited, not the record: 1000 and 1200 give 200, while two equal
  // thresholds give 0, shown as 100.
  const int32_t soglia = std::clamp(b.SogliaMinPotenzaH - b.SogliaMinPotenzaL, SOGLIA_MINIMA, SOGLIA_MASSIMA);
  r.Soglia = std::to_string(soglia);
  ist.Selezione = Trova(ist.Voci, 0, b.IsteresiDecelerazione);
  if (ist.Selezione < 0) ist.Selezione = Memorizzata(ist.Voci, b.IsteresiDecelerazione);
  // The byte is a position, not a number to look up: 4 with three entries appends "4" and selects
  // index 3.
  auto perIndice = [](ContenutoCombo& k, uint8_t byte) {
    if (byte < k.Voci.size()) {
      k.Selezione = byte;
    } else {
      k.Selezione = Memorizzata(k.Voci, byte);
    }
  };
  perIndice(temp, b.TipoSensoreTemp);
  perIndice(map, b.TipoSensorePressione);
  return r;
}

std::vector<std::string> VociNonValide(const TabelleConfigScale& t) {
  std::vector<std::string> r;
  auto esamina = [&](const char* nome, const std::vector<std::string>& lista) {
    for (const auto& v : lista) {
      if (v.empty() && lista.size() == 1) continue;
      const auto n = Numero(v);
      // 25500 passes as 255 units, 25600 would need 256 and is listed.
      if (!n || *n % 100 != 0 || *n < 0 || *n / 100 > 255) r.push_back(std::string(nome) + " " + v);
    }
  };
  esamina("[Min power L]", t.ListaMinPotenzaL);
  esamina("[Max power]", t.ListaMaxPotenza);
  esamina("[isteresi decelerazione]", t.ListaIsteresiDecelerazione);
  return r;
}

void Scegli(ContestoSecondaLinea& c, Combo combo, const VoceCombo& voce, std::string& soglia) {
  RecBlocco3& m = c.Dati.ModificheBlocco3;
  switch (combo) {
    case CMB_RPM_LOW:
      if (voce.Spento) {
        m.AbilMinPotenza = 0;
        m.SogliaMinPotenzaL = GIRI_MINIMI_SPENTI;
        m.SogliaMinPotenzaH = SOGLIA_GIRI_SPENTI;
      } else {
        const auto s = Numero(soglia);
        const auto letta = Numeri::LeggiNumero(soglia, ",");
        // Numero drops decimals, so comparing it with the full reading rejects a fraction: 450 and
        // a half becomes 300, not 450.
        const bool intera = s && letta && *letta == *s;
        int32_t valore = SOGLIA_PREDEFINITA;
        if (intera && *s >= SOGLIA_MINIMA && *s <= SOGLIA_MASSIMA) valore = *s;
        soglia = std::to_string(valore);
        m.SogliaMinPotenzaL = voce.Valore;
        m.AbilMinPotenza = 1;
        // The upper threshold is stored as a sum, 1000 + 300 = 1300, which Riempi subtracts again.
        m.SogliaMinPotenzaH = voce.Valore + valore;
      }
      break;
    case CMB_MAX_POWER: m.SogliaMaxPotenza = voce.Spento ? 0 : voce.Valore; break;
    case CMB_ISTERESI: m.IsteresiDecelerazione = voce.Valore; break;
    case CMB_SENS_MAP:
      if (voce.Valore >= 0 && voce.Valore <= 2) m.TipoSensorePressione = static_cast<uint8_t>(voce.Valore);
      break;
    case CMB_SENS_TEMP:
      if (voce.Valore >= 0 && voce.Valore < 255) m.TipoSensoreTemp = static_cast<uint8_t>(voce.Valore);
      break;
    // Returns before the countdown, so an unknown combo starts no write.
    default: return;
  }
  c.Richieste.RitardoScritturaBlocco3 = 1;
}

}  // namespace LogicaFrmSetExpert
