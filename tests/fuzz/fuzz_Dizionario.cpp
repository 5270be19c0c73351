// The dictionary and the current-language file. The first input byte gives the
// length of the language file's text, the rest is the dictionary. A dictionary that
// loads keeps the language index within its languages (or -1), and one that can be
// saved reads back to the same table.
#include <algorithm>

#include "main/startup/ClsLingue.h"
#include "main/startup/ModLingue.h"
#include "tests/fuzz/SupportoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  if (n < 1) return 0;
  const size_t lunghezzaLingua = std::min<size_t>(dati[0], n - 1);
  const std::string lingua = Fuzz::Scrivi("dbm.con", Fuzz::Testo(dati + 1, lunghezzaLingua));
  const std::string dizionario =
      Fuzz::Scrivi("dbm.diz", Fuzz::Testo(dati + 1 + lunghezzaLingua, n - 1 - lunghezzaLingua));

  ClsLingue d;
  d.PathDizionario(dizionario);
  d.PathAttualeLingua(lingua);
  d.LoadDizionario();
  Fuzz::Verifica(!d.Lingue().empty(), "the table is never empty");
  for (int16_t l = -1; l <= d.UboundLingue() + 1 && l < 64; ++l) {
    (void)d.NomeLingua(l);
    (void)d.Sigla(l);
    (void)d.VoceDizionario(l, 0);
    (void)d.VoceDizionario(l, d.UboundVociLingua(l));
  }
  (void)ModLingue::TrovaMarcatore(d, "#FRM");
  if (!d.ErroreDizionario().empty()) return 0;

  Fuzz::Verifica(d.UboundLingue() >= 0, "a loaded dictionary has a language");
  Fuzz::Verifica(d.IdLingua() >= -1 && d.IdLingua() <= d.UboundLingue(), "the language index is one of the file");
  if (!d.SaveDizionario()) return 0;
  ClsLingue letto;
  letto.PathDizionario(dizionario);
  letto.PathAttualeLingua(lingua);
  letto.LoadDizionario();
  Fuzz::Verifica(letto.ErroreDizionario().empty(), "a saved dictionary loads");
  Fuzz::Verifica(letto.Preambolo() == d.Preambolo(), "save round trip: preamble");
  Fuzz::Verifica(letto.Lingue().size() == d.Lingue().size(), "save round trip: languages");
  for (size_t l = 0; l < d.Lingue().size(); ++l) {
    const RecLingua &a = d.Lingue()[l], &b = letto.Lingue()[l];
    Fuzz::Verifica(a.Nome == b.Nome && a.Numero == b.Numero && a.Codice == b.Codice, "save round trip: header");
    Fuzz::Verifica(a.Voci == b.Voci, "save round trip: entries");
  }
  return 0;
}
