// The scan tool's description files, the same bytes as each: the PID file gives one
// record at least, its duplicate marks as the readers promise (0 alone, 1 first, 3
// later, one PID number each), and its state conditions read or reported; the
// trouble-code file keeps trimmed lines whose sixth character is a blank, at most
// 32,768; the info-type file at most 32,768 records; a trouble-code text's description
// is one of the kept lines, for the code its start names; code and text convert both
// ways.
#include <algorithm>
#include <cctype>

#include "main/link/CodiciDtc.h"
#include "main/session/DescrizioniTester.h"
#include "tests/fuzz/SupportoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);

  ModTester::TabellaPid pid;
  (void)ModTester::LeggiDescrizioniPid(testo, pid);
  Fuzz::Verifica(!pid.empty(), "the PID table holds a record");
  for (size_t i = 0; i < pid.size(); ++i) {
    const int32_t d = pid[i].Doppione;
    Fuzz::Verifica(d == 0 || d == 1 || d == 3, "a duplicate mark is 0, 1 or 3");
    bool altri = false, primoAltrove = false;
    for (size_t j = 0; j < pid.size(); ++j) {
      if (j == i || pid[j].Pid != pid[i].Pid) continue;
      altri = true;
      if (j < i) primoAltrove = true;
    }
    Fuzz::Verifica(d == (!altri ? 0 : primoAltrove ? 3 : 1), "the first of a PID number is 1, the later ones 3");
    Fuzz::Verifica(pid[i].Rappresentazione >= ModTester::RAP_BIT && pid[i].Rappresentazione <= ModTester::RAP_SNG,
                   "a known representation");
    Fuzz::Verifica(!pid[i].Stati.empty() && !pid[i].Nomi.empty(), "names and states start with a slot");
    for (const ModTester::RecStatoPid& s : pid[i].Stati) (void)ModTester::LeggiCondizione(s.Condizione);
  }

  const std::vector<std::string> dtc = ModTester::LeggiDescrizioniDtc(testo);
  Fuzz::Verifica(dtc.size() <= ModTester::MASSIMO_VOCI, "at most 32,768 descriptions");
  for (const std::string& r : dtc) {
    Fuzz::Verifica(r.size() >= 6 && r[5] == ' ', "a description line has its blank after the code");
    Fuzz::Verifica(r.front() != ' ' && r.back() != ' ', "a description line is trimmed");
  }

  ModTester::TabellaTipiInfo info;
  (void)ModTester::LeggiDescrizioniInfo(testo, info);
  Fuzz::Verifica(info.size() <= ModTester::MASSIMO_VOCI, "at most 32,768 info types");
  (void)ModTester::LeggiColonnaLingua(testo, "EN");
  (void)ModTester::LeggiColonnaLingua(testo, "");

  // The codes the first two bytes make, and the text of the first five.
  const uint8_t a = n > 0 ? dati[0] : 0, b = n > 1 ? dati[1] : 0;
  const std::string codice = ModTester::DecodificaCodiceDtc(a, b);
  Fuzz::Verifica(ModTester::CodificaCodiceDtc(codice) == static_cast<uint16_t>(a << 8 | b), "code and text convert both ways");
  for (const std::string& t : {codice, std::string(testo.substr(0, 5))}) {
    const std::string d = ModTester::CercaDescrizioneDtc(t, dtc);
    if (d.empty()) continue;
    Fuzz::Verifica(std::find(dtc.begin(), dtc.end(), d) != dtc.end(), "a description is one of the lines");
  }
  if (const auto c = ModTester::CodificaCodiceDtc(testo.substr(0, 5))) {
    std::string maiuscolo(testo.substr(0, 5));
    for (char& ch : maiuscolo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    Fuzz::Verifica(ModTester::DecodificaCodiceDtc(static_cast<uint8_t>(*c >> 8), static_cast<uint8_t>(*c)) == maiuscolo,
                   "a typed code reads back as its upper-case text");
  }
  return 0;
}
