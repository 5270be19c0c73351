// The main tool's settings file (SetBrm.ini, brand B SetTzr.ini): any bytes give a
// block table of at least the 22 ECU blocks, each block's four lists of one length,
// and at least one firmware identity; nothing of it stops the reader.
#include "main/link/BloccoEcu.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/fuzz/SupportoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string percorso = Fuzz::Scrivi("SetBrm.ini", Fuzz::Testo(dati, n));
  ModelloEcu modello;
  ImpostazioniProgramma imp;
  ModBlck::EsitoImpostazioni esito = ModBlck::LeggiFileImpostazioni(percorso, modello, imp, true);
  Fuzz::Verifica(esito.FileLetto, "an existing file is read");
  Fuzz::Verifica(modello.TabellaBlocchi.size() >= static_cast<size_t>(NUMERO_BLOCCHI), "22 blocks at least");
  for (const RecBloccoEcu& b : modello.TabellaBlocchi) {
    const size_t v = b.Valori.size();
    Fuzz::Verifica(b.Tipi.size() == v && b.Offset.size() == v && b.Moltiplicatori.size() == v, "block lists agree");
  }
  Fuzz::Verifica(!imp.ElencoFirmware.empty() && imp.ElencoFirmware.size() == imp.FamiglieFirmware.size(),
                 "firmware list and families agree");
  return 0;
}
