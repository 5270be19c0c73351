/*
 * Turns a raw trace into lines that tests can compare, and sets up the link they drive on virtual
 * time.
 */
#include "tests/secondline/link/BancoCollegamento.h"

#include <regex>

#include "common/ModCript.h"

namespace BancoSecondaLinea {

std::vector<std::string> Eventi(const std::string& traccia) {
  std::vector<std::string> out;
  static const std::regex tempo("^[0-9]+ ");
  for (std::string riga : ModCript::DividiRighe(traccia)) {
    if (riga.empty()) continue;
    // Quotes go first, since the time pattern is anchored to the line start: a quoted "120 T 02"
    // ends as T 02.
    if (riga.size() >= 2 && riga.front() == '"' && riga.back() == '"') riga = riga.substr(1, riga.size() - 2);
    out.push_back(std::regex_replace(riga, tempo, ""));
  }
  return out;
}

bool InOrdine(const std::vector<std::string>& righe, const std::vector<std::string>& attese) {
  size_t k = 0;
  for (const std::string& r : righe) {
    // Each line satisfies at most one expected entry, so duplicates need their own lines; an empty
    // list gives true.
    if (k < attese.size() && r == attese[k]) ++k;
  }
  return k == attese.size();
}

size_t Conta(const std::vector<std::string>& righe, const std::string& riga) {
  size_t n = 0;
  for (const std::string& r : righe) n += r == riga;
  return n;
}

}  // namespace BancoSecondaLinea

BancoCollegamento::BancoCollegamento(const char* setCom) {
  // Must precede ReadSetCom, which reads this file.
  if (setCom) cartella.Scrivi("BIN/SetCom.ini", setCom);
  c.Comm.ReadSetCom("\\BIN\\SetCom.ini");
  porta.Ecu = BancoSecondaLinea::Eco;
}

bool BancoCollegamento::Connetti(double massimoUs) {
  // Call AvviaTimer first, as the tick drives the link.
  return orologio.EseguiFinche([&] { return c.Comm.ComState == COM_LIBERA && !c.Comm.WDogPresente; }, massimoUs);
}
