// The pages' lists of the table file (plain or scrambled), read from any bytes as the
// pages read them: the sensors page keeps a list only when every item it shows can
// be written as shown into the element of the shipped block table that it feeds; the
// OBD page always has a protocol; a service interval item fits its word with the new-
// interval bit; the rpm sensitivity has its values and a step; the adaptive map's
// limits come in order; the other pages' readers take any lines.
#include <cmath>

#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModBlck.h"
#include "main/pages/adaptive/LogicaMappaAdattativa.h"
#include "main/pages/compensation/LogicaCompensazioni.h"
#include "main/pages/compensation/LogicaPaginaLambda.h"
#include "main/pages/diagnosis/LogicaDiagnosi.h"
#include "main/pages/injection/LogicaGestione.h"
#include "main/pages/map/LogicaAssi.h"
#include "main/pages/map/LogicaCarburazione.h"
#include "main/pages/obd/LogicaObd.h"
#include "main/pages/service/LogicaErrori.h"
#include "main/pages/settings/LogicaSensori.h"
#include "main/pages/switching/LogicaCommutazione.h"
#include "main/startup/FileImpostazioni.h"
#include "main/startup/FileTabelle.h"
#include "tests/fuzz/SupportoFuzz.h"

namespace {

const ModelloEcu& ModelloSpedito() {
  static ModelloEcu m;
  static const bool letto = [] {
    ImpostazioniProgramma i;
    ModBlck::LeggiFileImpostazioni(GSK_SOURCE_DIR "/data/bin/SetBrm.ini", m, i, false);
    return true;
  }();
  (void)letto;
  return m;
}

using Scrittura = std::optional<ListaScrittura> (*)(std::string_view, std::string_view, Numeri::Campo);

void OgniVoceSiScrive(const std::optional<std::string>& elenco, int32_t divisore, Scrittura scrittura,
                      Numeri::Campo campo) {
  if (!elenco) return;
  for (const std::string& v : ModGlobFunct::ElementiComboDaElenco(*elenco, divisore))
    Fuzz::Verifica(scrittura(v, ModGlobFunct::SeparatoreDecimale(), campo).has_value(),
                   "every item of a kept list can be written as shown");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  std::vector<std::string> righe;
  ModMain::LeggiRigheFile(Fuzz::Scrivi("ConfigScBrm.ini", Fuzz::Testo(dati, n)), righe);
  const ModelloEcu& m = ModelloSpedito();

  using namespace LogicaSensori;
  const CampiSensori campi = CampiDalModello(m);
  const ListeSensori l = LeggiListe(righe, campi);
  OgniVoceSiScrive(l.Pressioni, 1000, &PressioneFineGas, campi.PressioneFineGas);
  OgniVoceSiScrive(l.Tempi, 1000, &TempoFineGas, campi.TempoFineGas);
  OgniVoceSiScrive(l.DeltaMinime, 0, &DeltaTemperaturaMinima, campi.DeltaTemperaturaMinima);
  OgniVoceSiScrive(l.Rallentamenti, 0, &TempoRallentamento, campi.Rallentamento);
  if (l.TemperatureMinime)
    for (const std::string& v : ModGlobFunct::ElementiComboDaElenco(*l.TemperatureMinime, 0))
      Fuzz::Verifica(TemperaturaMinima(1, v, ModGlobFunct::SeparatoreDecimale(), campi.TemperaturaMinima).has_value(),
                     "every minimum temperature item can be written");

  Fuzz::Verifica(!LogicaObd::LeggiElencoProtocolliObd(righe).empty(), "the OBD page has a protocol");

  if (const auto voci = LogicaErrori::VociIntervalli(righe)) {
    const Numeri::Campo campo =
        ModBlck::CampoElemento(m, BLOCCO_STATO, ElementiBlocchi::Stato::INTERVALLO_SERVICE);
    for (const std::string& v : *voci) {
      const auto ore = LogicaErrori::OreIntervallo(v);
      Fuzz::Verifica(ore.has_value(), "an interval item kept is whole hours");
      Fuzz::Verifica(campo.Contiene(LogicaErrori::ScritturaIntervallo(*ore)[0].Valore), "an interval fits its word");
    }
  }

  const LogicaCommutazione::Sensibilita s = LogicaCommutazione::LeggiSensibilita(righe);
  Fuzz::Verifica(!s.Grezzi.empty() && s.Passo > 0 && std::isfinite(s.Fattore), "the rpm sensitivity is usable");

  for (const std::string& r : righe)
    if (const auto mm = LogicaMappaAdattativa::TrovailMinMax(r)) Fuzz::Verifica(mm->first <= mm->second, "limits in order");

  (void)LogicaPaginaLambda::LeggiElenchi(righe, "no");
  (void)Compensazioni::VociSogliaMultiAir(righe, true);
  (void)Compensazioni::VociSogliaMultiAir(righe, false);
  (void)LogicaGestione::LeggiListe(righe);
  (void)LogicaGestione::SettaDeffoInit(righe);
  (void)ModAssi::LeggiListaPreset(righe, "[TInjStandard]");
  (void)LogicaCarburazione::PescaTolleranze(righe);
  LogicaDiagnosi::LimitiDiagnosi limiti;
  (void)LogicaDiagnosi::LeggiSezioni(righe, limiti);
  return 0;
}
