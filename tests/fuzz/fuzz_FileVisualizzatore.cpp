// The second-line viewer's files: the same bytes as a trace or text sample file, as
// the channel settings file, and as a saved trace to clean. A read leaves at least one
// sample and never more than the file has lines; the seek buttons show only for a
// file beyond one window; settings written back read again unchanged; a cleaned trace
// keeps its first line and only drops lines.
#include <algorithm>

#include "common/platform/File.h"
#include "secondline/dialogs/LogicaFrmView.h"
#include "tests/fuzz/SupportoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);
  static ContestoSecondaLinea c(Fuzz::Cartella());
  Piattaforma::CreaCartella(Fuzz::Cartella() + "/LNG");
  LogicaFrmView v(c);

  size_t righe = 1;
  for (char ch : testo) righe += ch == '\n';
  const std::string file = Fuzz::Scrivi("prova.vfl", testo);
  for (int direzione : {0, 1, -1}) {
    v.ApriFileDati(file, direzione);
    Fuzz::Verifica(!v.Campioni.empty() && v.Campioni.size() <= righe, "one sample at least, one a line at most");
    Fuzz::Verifica(!v.PulsantiFinestra.Visibili, "a short file is one window");
    Fuzz::Verifica(!v.LetturaInCorso, "the read is over");
  }
  v.CaricaScalaTemporale(false);
  Fuzz::Verifica(v.Slider.Valore >= 0 && v.Slider.Valore <= std::max<int64_t>(v.Slider.Massimo, 0), "slider in range");

  // Settings written once read back into the same text.
  Fuzz::Scrivi("LNG/OsciConfig.ini", testo);
  v.LeggiOsciConfig();
  Fuzz::Verifica(v.SalvaOsciConfig(), "the settings are written");
  std::string scritto, riscritto;
  Piattaforma::LeggiFile(v.PercorsoOsciConfig(), scritto);
  LogicaFrmView w(c);
  Fuzz::Verifica(w.LeggiOsciConfig(), "written settings read cleanly");
  Fuzz::Verifica(w.SalvaOsciConfig(), "the settings are written again");
  Piattaforma::LeggiFile(w.PercorsoOsciConfig(), riscritto);
  Fuzz::Verifica(scritto == riscritto, "settings read back as written");

  v.CleanLogRxTx(file);
  std::string pulito;
  Fuzz::Verifica(Piattaforma::LeggiFile(file, pulito), "the cleaned file is there");
  Fuzz::Verifica(pulito.size() <= testo.size() + righe, "cleaning only drops lines");
  return 0;
}
