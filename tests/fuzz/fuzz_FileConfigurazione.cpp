// Configuration files (*.xbm, brand B *.xtz) as the loader into the ECU and the
// offline load read them: every section checked against the block table of the
// shipped settings file, then the offline load of each code. A file the offline load
// refuses leaves the model as it was.
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/TabelleEstese.h"
#include "main/session/CaricamentoConfigurazione.h"
#include "main/session/SezioniConfigurazione.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/FileConfigurazione.h"
#include "main/startup/FileImpostazioni.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string percorso = Fuzz::Scrivi("prova.xbm", Fuzz::Testo(dati, n));
  const ModelloEcu& spedito = ModelloSpedito();

  if (auto sezioni = FileConfigurazione::LeggiSezioni(percorso)) {
    for (int i = 0; i < FileConfigurazione::NUMERO_SEZIONI; ++i)
      (void)FileConfigurazione::VerificaSezione(i, sezioni->Valore(i), &spedito, true);
  }

  ModConfigurazione::SezioniFile sezioni;
  std::string errore;
  if (ModConfigurazione::LeggiSezioni(percorso, ModConfigurazione::SezioniOffline(), true, sezioni, errore)) {
    for (int32_t codice : {17, 18, 53}) (void)ModConfigurazione::VerificaSezioniOffline(sezioni, codice, spedito);
  }

  ModelloEcu modello;
  modello.TabellaBlocchi = spedito.TabellaBlocchi;
  MemorieEcu memorie;
  TabelleEstese estese;
  RegistroPagine pagine;
  ClsLingue dizionario;
  CaricamentoOfflineEcu carica(modello, memorie, estese, pagine, dizionario);
  for (int32_t codice : {17, 18, 53}) {
    const std::vector<RecBloccoEcu> prima = modello.TabellaBlocchi;
    const auto mappa = memorie.MappaGas;
    if (!carica.Carica(codice, percorso)) {
      Fuzz::Verifica(modello.TabellaBlocchi == prima && memorie.MappaGas == mappa, "a refused file changes nothing");
    }
  }
  return 0;
}
