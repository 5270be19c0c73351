#include "main/startup/CodicePc.h"

#include <cstdint>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"

namespace ModArchivioDatiInstallatore {

std::string GeneraTestoCodice() {
  std::string t;
  t.reserve(201);
  for (int i = 0; i <= 200; ++i) {
    ModLingue::AttendiMicrosecondi(17);
    std::string cifre = std::to_string(static_cast<int64_t>(Numeri::ArrotondaPari(::ModGlobFunct::LeggiTempoMicrosecondi())));
    int v = std::stoi(cifre.size() > 2 ? cifre.substr(cifre.size() - 2) : cifre);
    if (i == 20 || i == 25 || i == 30) v %= 16;
    if (i == 35 || i == 40 || i == 45 || i == 50 || i == 55) v %= 10;
    t.push_back(static_cast<char>(v));
  }
  return t;
}

std::string CodiceDaTesto(const std::string& testo) {
  const std::string t = testo + std::string(100, ' ');
  auto c = [&](size_t p) { return static_cast<uint8_t>(t[p - 1]); };
  std::string codice;
  for (size_t p : {21, 26, 31}) codice.push_back(static_cast<char>((c(p) + 64) & 0xFF));
  for (size_t p : {36, 41, 46, 51, 56}) codice.push_back(static_cast<char>((c(p) + 48) & 0xFF));
  return codice;
}

std::string CalcolaCodicePc(const std::optional<std::string>& documenti) {
  if (!documenti) return CodiceDaTesto(GeneraTestoCodice());
  const std::string percorso = *documenti + "\\sdk_id.ini";
  std::string testo;
  if (!::ModGlobFunct::EsisteFile(percorso)) {
    testo = GeneraTestoCodice();
    Piattaforma::ScriviFileAtomico(percorso, testo);
    return CodiceDaTesto(testo);
  }
  if (!Piattaforma::LeggiFile(percorso, testo)) testo.clear();
  return CodiceDaTesto(testo);
}

}  // namespace ModArchivioDatiInstallatore
