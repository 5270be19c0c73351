/*
 * Maps the four rows to threshold elements 1 to 4, keeps their order and prepares the edits for
 * block 3. The sensor's inverse flag decides both the mapping and the direction of each
 * comparison, so ElementoRiga, Ordina and Lampade must agree on it.
 */
#include "secondline/dialogs/LogicaFrmLevelSetting.h"

#include <algorithm>

#include "common/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"

namespace LogicaFrmLevelSetting {

int IndiceSensore(const ContestoSecondaLinea& c) {
  return ModZU315::TrovaIndiceSensoreLivello(c, c.Dati.Blocco3.TipoSensoreLivello);
}

const RecSensoreLivello* Sensore(const ContestoSecondaLinea& c) {
  const int i = IndiceSensore(c);
  const auto& t = c.Tabelle.TabellaSensoriLivello;
  if (i < 0 || static_cast<size_t>(i) >= t.size()) return nullptr;
  return &t[static_cast<size_t>(i)];
}

bool Inverso(const RecSensoreLivello* s) { return s && s->Inverso != 0; }

// For an inverse sensor row 0 shows element 4 and row 3 element 1.
int ElementoRiga(bool inverso, int k) { return inverso ? 4 - k : k + 1; }

std::string Visualizza(const ContestoSecondaLinea& c, const RecSensoreLivello& s, int conteggi) {
  if (s.Soglie[5] == 0) return "- - -";
  return ModGlobFunct::FormattaNumero(s.Scala / s.Soglie[5] * conteggi, 2, 1, c.SeparatoreDecimale);
}

int PosizioneCursore(int conteggi) { return std::clamp(conteggi, 0, MASSIMO_CURSORE); }

// With rows 100, 200, 300, 400, setting row 1 to 350 gives 300. Inverse rows 400, 300, 200, 100
// with row 1 set to 150 give 200.
int Ordina(const std::array<int, RIGHE>& righe, int k, int v, bool inverso) {
  if (!inverso) {
    if (k > 0 && v < righe[k - 1]) v = righe[k - 1];
    if (k < RIGHE - 1 && righe[k + 1] < v) v = righe[k + 1];
  } else {
    if (k > 0 && righe[k - 1] < v) v = righe[k - 1];
    if (k < RIGHE - 1 && v < righe[k + 1]) v = righe[k + 1];
  }
  return v;
}

void ScriviRiga(ContestoSecondaLinea& c, bool inverso, int k, int v) {
  c.Dati.ModificheBlocco3.SoglieLivello[static_cast<size_t>(ElementoRiga(inverso, k))] = static_cast<int16_t>(v);
  c.Richieste.RitardoScritturaBlocco3 = 4;
}

bool ApplicaDefault(ContestoSecondaLinea& c) {
  ModGlobFunct::IniziaLevelGasType(c);
  // The record is looked up after the reload, since a pointer taken earlier could refer to
  // replaced table contents.
  const RecSensoreLivello* s = Sensore(c);
  if (!s) return false;
  c.Dati.ModificheBlocco3.SoglieLivello = s->Soglie;
  c.Richieste.RitardoScritturaBlocco3 = 1;
  return true;
}

std::string Volt(const ContestoSecondaLinea& c, int32_t conteggi) {
  return ModGlobFunct::FormattaNumero(conteggi * c.Tabelle.PassoTensioneLivello / 1000, 3, 1, c.SeparatoreDecimale);
}

std::array<bool, RIGHE> Lampade(const ContestoSecondaLinea& c, bool fase) {
  const int r = c.Dati.TempoReale.LetturaLivello2;
  const auto& e = c.Dati.Blocco3.SoglieLivello;
  std::array<bool, RIGHE> l{};
  // With elements 1 to 4 at 100, 200, 300, 400 and a reading of 250, lamps 0 and 1 light in either
  // direction.
  if (!Inverso(Sensore(c))) {
    l = {r > e[1], r > e[2], r > e[3], r > e[4]};
  } else {
    l = {r < e[4], r < e[3], r < e[2], r < e[1]};
  }
  if (!l[0]) l[0] = fase;
  return l;
}

}  // namespace LogicaFrmLevelSetting
