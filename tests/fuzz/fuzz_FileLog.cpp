// A recorded log (.vfl) with its companion configuration (<log>.cbm), and the logger's
// channel set-up and variable list: the same bytes as each. The companion loads
// offline or changes nothing; the log parses into two aligned series of whole
// records, with time and OBD columns in their places, the live block table left as
// the companion made it; the export has one line per record and its header; channels
// written back and read again are the same channels; every quantity of the list
// has a usable scale.
#include <cmath>

#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/TabelleEstese.h"
#include "main/pages/logger/ModOscillo.h"
#include "main/session/CaricamentoConfigurazione.h"
#include "main/startup/ClsLingue.h"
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

size_t Righe(std::string_view t) {
  size_t n = 0;
  for (size_t p = t.find("\r\n"); p != std::string_view::npos; p = t.find("\r\n", p + 2)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);
  const std::string log = Fuzz::Scrivi("prova.vfl", testo);
  const std::string compagna = Fuzz::Scrivi("prova.vfl.cbm", testo);

  // The companion configuration as the logger's open loads it.
  ModelloEcu modello;
  modello.TabellaBlocchi = ModelloSpedito().TabellaBlocchi;
  MemorieEcu memorie;
  TabelleEstese estese;
  RegistroPagine pagine;
  ClsLingue dizionario;
  CaricamentoOfflineEcu carica(modello, memorie, estese, pagine, dizionario);
  const std::vector<RecBloccoEcu> prima = modello.TabellaBlocchi;
  if (!carica.Carica(18, compagna)) Fuzz::Verifica(modello.TabellaBlocchi == prima, "a refused companion changes nothing");

  // The log, decoded with the block table the companion left.
  std::vector<RecCanaleOscillo> canali = ModOscillo::CanaliDefault();
  const std::vector<RecBloccoEcu> tabella = modello.TabellaBlocchi;
  DecodificatoreLog decodifica(modello, ParametriTempoReale{});
  std::vector<int32_t> serieLog{1, 2, 3}, serieObd;
  Fuzz::Verifica(ModOscillo::CaricaFileLog(serieLog, serieObd, log, canali, decodifica), "an existing log reads");
  Fuzz::Verifica(modello.TabellaBlocchi == tabella, "the parse leaves the live blocks alone");
  Fuzz::Verifica(serieLog.size() == serieObd.size(), "the two series are aligned");
  Fuzz::Verifica(serieLog.size() == 1 || serieLog.size() % 9 == 0, "whole records only");
  const size_t record = serieLog.size() / 9;
  Fuzz::Verifica(record <= Righe(testo), "at most one record per name line");
  for (size_t r = 0; r < record; ++r) {
    Fuzz::Verifica(serieObd[9 * r] == serieLog[9 * r], "one time for both series");
    Fuzz::Verifica(serieObd[9 * r + 8] == 0, "the last OBD column is 0");
  }
  const std::string esportato = ModOscillo::TestoEsportazione(canali, serieLog, serieObd);
  Fuzz::Verifica(Righe(esportato) == record + 1, "the export has its header and one line per record");

  // The same bytes as the channel set-up: what is written back reads the same.
  if (ModOscillo::LeggiImpostazioniCanali(log, canali)) {
    Fuzz::Verifica(canali.size() >= 8, "eight channels at least");
    const std::string riscritto = Fuzz::Scrivi("OsciSetBM.ini", ModOscillo::TestoImpostazioniCanali(canali));
    std::vector<RecCanaleOscillo> riletti = ModOscillo::CanaliDefault();
    Fuzz::Verifica(ModOscillo::LeggiImpostazioniCanali(riscritto, riletti), "the written set-up reads");
    Fuzz::Verifica(riletti.size() == canali.size(), "as many channels read back");
    for (size_t k = 0; k < canali.size(); ++k) {
      const RecCanaleOscillo &a = canali[k], &b = riletti[k];
      Fuzz::Verifica(a.Id == b.Id && a.IdGrandezza == b.IdGrandezza && a.Visibile == b.Visibile &&
                         a.Colore == b.Colore && a.OffsetAltezza == b.OffsetAltezza && a.Zoom == b.Zoom,
                     "a channel reads back as written");
    }
  }
  // And as the variable list.
  std::vector<RecVariabileOscillo> variabili;
  if (ModOscillo::LeggiListaVariabili(log, variabili)) {
    for (const RecVariabileOscillo& v : variabili)
      Fuzz::Verifica(std::isfinite(v.Scala) && v.Scala != 0.0f, "every quantity has a usable scale");
  }
  return 0;
}
