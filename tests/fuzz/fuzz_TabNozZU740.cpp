// The nozzle table TabNoz.txt: any bytes give at least one row, one per non-empty
// line after the heading, each field from its own columns (a name of at most 12
// characters, an injection kind of 0, 1 or 2, nothing holding a line end).
#include <string>

#include "secondline/model/ModZU315TabNoz.h"
#include "tests/fuzz/SupportoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);
  const std::string percorso = Fuzz::Scrivi("TabNoz.txt", testo);

  // The data lines: the pieces between CR LF pairs after the first, less the empty ones.
  size_t righe = 0;
  for (size_t p = testo.find("\r\n"); p != std::string_view::npos;) {
    const size_t q = testo.find("\r\n", p + 2);
    righe += (q == std::string_view::npos ? testo.size() : q) > p + 2;
    p = q;
  }
  for (const char* separatore : {",", "."}) {
    std::vector<RecTabNoz> tab;
    ModZU315::CaricaTabNoz(tab, percorso, separatore);
    Fuzz::Verifica(tab.size() == (righe == 0 ? 1 : righe), "one row a data line, or the default row");
    for (const RecTabNoz& r : tab) {
      Fuzz::Verifica(r.NomeInj.size() <= 12, "the name is its columns");
      Fuzz::Verifica(r.NomeInj.find("\r\n") == std::string::npos, "no line end inside a field");
      Fuzz::Verifica(r.TipoSeq >= 0 && r.TipoSeq <= 2, "a known injection kind");
    }
  }
  return 0;
}
