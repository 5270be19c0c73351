// The scrambled text form: any line through the checked decode, any file through
// the settings reader. A line that decodes is scrambled again by the rule (four
// digits per character holding twice its code, the whole line reversed) and must
// decode to the same text; a file's lines never hold a line end.
#include <cstdio>

#include "common/ModCript.h"
#include "tests/fuzz/SupportoFuzz.h"

namespace {

std::string Cripta(std::string_view chiaro) {
  std::string s;
  for (unsigned char ch : chiaro) {
    char gruppo[8];
    std::snprintf(gruppo, sizeof gruppo, "%04u", static_cast<unsigned>(ch) * 2u);
    s += gruppo;
  }
  return std::string(s.rbegin(), s.rend());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);
  std::vector<std::string> righe = ModCript::DividiRighe(testo);
  size_t capi = 0;
  for (char ch : testo) capi += ch == '\n';
  Fuzz::Verifica(righe.size() == (testo.empty() ? 0 : capi + 1), "one line per line end, and one after the last");

  for (const std::string& riga : righe) {
    std::optional<std::string> chiaro = ModCript::DecodificaRiga(riga, true);
    if (!chiaro || chiaro->empty()) continue;
    std::optional<std::string> di_nuovo = ModCript::DecodificaRiga(Cripta(*chiaro), true);
    Fuzz::Verifica(di_nuovo && *di_nuovo == *chiaro, "scramble round trip");
  }

  // As a file: plain or scrambled (the first line decides).
  const std::string percorso = Fuzz::Scrivi("SetBrm.ini", testo);
  if (auto lette = ModCript::LeggiFileImpostazioni(percorso)) {
    for (const std::string& riga : *lette)
      Fuzz::Verifica(riga.find('\n') == std::string::npos, "no line end in a line");
  }
  // The same bytes as the body of a file with a good header.
  const std::string criptato =
      Fuzz::Scrivi("cifrato.ini", Cripta(ModCript::PAROLA_CHIAVE) + "\r\n" + std::string(testo));
  Fuzz::Verifica(ModCript::VerificaFileCriptato(criptato), "a good header is recognised");
  Fuzz::Verifica(ModCript::LeggiFileCriptato(criptato).has_value(), "a file with a good header reads");
  return 0;
}
