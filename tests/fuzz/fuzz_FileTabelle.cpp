// The table file (ConfigScBrm.ini, brand B ConfigTzr.ini) and the injector test file:
// any bytes give product tables of at least one record each, smoothing factors in
// 1..10, and readable translation lists; the same bytes as InjTest.txt leave one
// injector type at least.
#include "main/startup/FileTabelle.h"
#include "tests/fuzz/SupportoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string percorso = Fuzz::Scrivi("ConfigScBrm.ini", Fuzz::Testo(dati, n));
  TabelleFile t;
  ModMain::LeggiRigheFile(percorso, t.RigheFileTabelle);
  ModMain::LeggiFileInjTest(percorso, t);
  ModMain::LeggiVersioniEDeffo(t.RigheFileTabelle, t);
  ModBlck::LeggiTipo_Inj_SensLevel_Lambda(t.RigheFileTabelle, t, Fuzz::Cartella(), percorso);
  ModMain::LeggiFileInjTest(percorso, t);
  ModMain::LeggiFattoriK(t.RigheFileTabelle, t);
  Fuzz::Verifica(t.K_Lambda >= 1 && t.K_Lambda <= 10 && t.K_Pressure >= 1 && t.K_Pressure <= 10, "K in 1..10");
  Fuzz::Verifica(!t.TabellaTipiInj.empty() && !t.TabellaSensLevelHw3.empty() && !t.TabellaSensLevelHw5.empty() &&
                     !t.TabellaLambda.empty() && !t.TabellaSensTemp.empty(),
                 "every table holds a record");
  for (int32_t id : {0, 1, 4, 255}) {
    (void)ModMain::LeggiCorrezioneIniettore(t.RigheFileTabelle, id, -1);
    (void)ModMain::LeggiIndiceConfigurazione(t.RigheFileTabelle, id);
    (void)ModBlck::TrovaIndiceSondaLambda(t, static_cast<int16_t>(id));
  }
  if (auto nomi = ModMain::RigaDopoChiave(t.RigheFileTabelle, "[Tipo sensore pressione]"))
    ModBlck::CaricaTabellaDaListe(
        *nomi, ModMain::RigaDopoChiave(t.RigheFileTabelle, "[Valore sensore pressione]").value_or(""), t);
  return 0;
}
