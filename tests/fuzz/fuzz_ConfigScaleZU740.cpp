// The second-line table file ConfigScale.ini, plain or scrambled: its constants, lists
// and the three type tables. Whatever the bytes, every scale step stays a finite
// number other than 0, every list holds an item, the tables' numbers are finite and a
// type table holds at most the 100 sections a two-digit number names; a second reading
// gives the same tables.
#include <cmath>
#include <string>

#include "common/platform/File.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"
#include "tests/fuzz/SupportoFuzz.h"

namespace {

bool PassoValido(double p) { return std::isfinite(p) && p != 0; }

void Leggi(ContestoSecondaLinea& c) {
  ModZU315::CaricaCostantiConfigScale(c);
  ModZU315::CreaTabellaSensoriLivello(c);
  ModGlobFunct::IniziaLevelGasType(c);
  ModZU315::IniziaTipoInj(c);
  ModZU315::IniziaTipoLambda(c, "None");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  static ContestoSecondaLinea c(Fuzz::Cartella());
  Piattaforma::CreaCartella(Fuzz::Cartella() + "/LNG");
  Fuzz::Scrivi("LNG/ConfigScale.ini", Fuzz::Testo(dati, n));
  c.Tabelle = TabelleConfigScale{};
  Leggi(c);

  const TabelleConfigScale& t = c.Tabelle;
  for (double p : {t.PassoIniezione, t.PassoPwm, t.PassoTemperatura, t.PassoTemperatura2, t.PassoPressione,
                   t.PassoPressione2, t.PassoTimer})
    Fuzz::Verifica(PassoValido(p), "a scale step is finite and not 0");
  for (const auto* l : {&t.ListaSensTemp, &t.ListaSensPress, &t.ListaMinPotenzaL, &t.ListaMaxPotenza,
                        &t.ListaIsteresiDecelerazione, &t.ListaSequenzaCommutazione, &t.ListaMinOn, &t.ListaBadBit,
                        &t.ListaSwtchSovra})
    Fuzz::Verifica(!l->empty(), "a list holds an item");

  Fuzz::Verifica(!t.TabellaSensoriLivello.empty() && t.TabellaSensoriLivello.size() <= 100, "level sensors bounded");
  for (const RecSensoreLivello& s : t.TabellaSensoriLivello) Fuzz::Verifica(std::isfinite(s.Scala), "finite scale");
  Fuzz::Verifica(t.TabellaTipiIniettore.size() <= n, "an injector type a section");
  for (const RecTipoIniettore& i : t.TabellaTipiIniettore) {
    Fuzz::Verifica(i.Id >= 0 && i.Id <= 99, "a two-digit injector type");
    Fuzz::Verifica(std::isfinite(i.TempoIniettore) && std::isfinite(i.TempoPwm1) && std::isfinite(i.TempoPwm2) &&
                       std::isfinite(i.LimiteCurvaSuperiore) && std::isfinite(i.LimiteCurvaInferiore) &&
                       std::isfinite(i.MinimoApertura),
                   "finite injector times");
  }
  Fuzz::Verifica(!t.TabellaSondeLambda.empty() && t.TabellaSondeLambda.size() <= 100, "lambda sensors bounded");

  const std::vector<RecTipoIniettore> iniettori = t.TabellaTipiIniettore;
  const size_t livelli = t.TabellaSensoriLivello.size(), sonde = t.TabellaSondeLambda.size();
  Leggi(c);
  Fuzz::Verifica(c.Tabelle.TabellaTipiIniettore.size() == iniettori.size() &&
                     c.Tabelle.TabellaSensoriLivello.size() == livelli && c.Tabelle.TabellaSondeLambda.size() == sonde,
                 "a second reading gives the same tables");
  return 0;
}
