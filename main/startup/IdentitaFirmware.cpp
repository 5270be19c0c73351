#include "main/startup/IdentitaFirmware.h"

#include <optional>
#include <vector>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"

namespace ModMain {
namespace {

std::optional<uint32_t> Esadecimale(std::string_view t) {
  if (t.empty() || t.size() > 8) return std::nullopt;
  uint32_t v = 0;
  for (char ch : t) {
    int d;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    else return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return v;
}

// "H" and eight hexadecimal digits.
std::optional<uint32_t> IndirizzoSettore(std::string_view t) {
  if (t.size() != 9 || (t[0] != 'H' && t[0] != 'h')) return std::nullopt;
  return Esadecimale(t.substr(1));
}

bool IndirizzoInSettore(const DatiFirmware& f, uint32_t a) {
  for (const auto& s : f.SettoriFlash) {
    if (s.Usato && s.Inizio <= a && a <= s.Fine) return true;
  }
  return false;
}

std::vector<std::string> Righe(std::string_view testo) {
  std::vector<std::string> righe;
  size_t inizio = 0;
  while (inizio <= testo.size()) {
    size_t fine = testo.find('\n', inizio);
    if (fine == std::string_view::npos) fine = testo.size();
    std::string r(testo.substr(inizio, fine - inizio));
    if (!r.empty() && r.back() == '\r') r.pop_back();
    righe.push_back(std::move(r));
    if (fine == testo.size()) break;
    inizio = fine + 1;
  }
  return righe;
}

}  // namespace

std::string IdentitaFirmwareAssente() { return std::string(36, '0'); }

bool CaricaSettoriFlash(std::string_view percorso, DatiFirmware& firmware) {
  if (!::ModGlobFunct::EsisteFile(percorso)) return true;
  std::string testo;
  if (!Piattaforma::LeggiFile(percorso, testo)) return false;
  int n = 0;
  for (const std::string& riga : Righe(testo)) {
    if (riga.empty()) continue;
    if (n >= static_cast<int>(firmware.SettoriFlash.size())) return false;
    if (riga.size() < 9) return false;
    auto inizio = IndirizzoSettore(std::string_view(riga).substr(0, 9));
    auto fine = IndirizzoSettore(std::string_view(riga).substr(riga.size() - 9));
    if (!inizio || !fine) return false;
    firmware.SettoriFlash[static_cast<size_t>(n)] = {true, *inizio, *fine};
    ++n;
  }
  if (n == 0) return false;
  firmware.DimensioneFlash = static_cast<int64_t>(firmware.SettoriFlash[static_cast<size_t>(n - 1)].Fine) -
                             static_cast<int64_t>(firmware.SettoriFlash[0].Inizio);
  return true;
}

std::string LeggiIdentitaFirmware(int32_t famiglia, const PercorsiProgramma& percorsi, DatiFirmware& firmware) {
  const std::string& file = famiglia == 1   ? percorsi.PercorsoFirmwareHw5
                            : famiglia == 2 ? percorsi.PercorsoFirmware48P
                                            : percorsi.PercorsoFirmwareHw3;
  if (!::ModGlobFunct::EsisteFile(file)) return IdentitaFirmwareAssente();
  auto righe = ModCript::LeggiFileImpostazioni(file);
  if (!righe) return IdentitaFirmwareAssente();
  if (!CaricaSettoriFlash(famiglia == 0 ? percorsi.PercorsoFlash : percorsi.PercorsoFlashHw5, firmware)) {
    return IdentitaFirmwareAssente();
  }
  // An image larger than the whole 24-bit address space of the ECU is no image.
  if (firmware.DimensioneFlash < 0 || firmware.DimensioneFlash > 0x1000000) return IdentitaFirmwareAssente();
  firmware.ImmagineFirmware.assign(static_cast<size_t>(firmware.DimensioneFlash) + 1, static_cast<char>(0xFF));
  const uint32_t base = firmware.SettoriFlash[0].Inizio;

  const std::vector<std::string>& linee = *righe;
  for (size_t i = 0; i < linee.size(); ++i) {
    const std::string& riga = linee[i];
    if (riga.rfind("S2", 0) != 0) {
      if (riga == "[AdrFrmwarEcu]" && i + 1 < linee.size()) firmware.AdrFrmwarEcu = linee[i + 1];
      continue;
    }
    if (riga.size() < 12) return IdentitaFirmwareAssente();
    auto indirizzo = Esadecimale(std::string_view(riga).substr(4, 6));
    if (!indirizzo) return IdentitaFirmwareAssente();
    if (!IndirizzoInSettore(firmware, *indirizzo)) continue;
    std::string_view dati = std::string_view(riga).substr(10, riga.size() - 12);
    for (size_t k = 0; 2 * k + 2 <= dati.size(); ++k) {
      auto b = Esadecimale(dati.substr(2 * k, 2));
      if (!b) return IdentitaFirmwareAssente();
      int64_t posto = static_cast<int64_t>(*indirizzo) - base + static_cast<int64_t>(k);
      if (posto < 0 || posto >= static_cast<int64_t>(firmware.ImmagineFirmware.size())) {
        return IdentitaFirmwareAssente();
      }
      firmware.ImmagineFirmware[static_cast<size_t>(posto)] = static_cast<char>(*b);
    }
  }
  auto adr = Esadecimale(firmware.AdrFrmwarEcu);
  if (!adr) return IdentitaFirmwareAssente();
  int64_t da = static_cast<int64_t>(*adr) - base;
  if (da < 0 || da + 38 > static_cast<int64_t>(firmware.ImmagineFirmware.size())) return IdentitaFirmwareAssente();
  return firmware.ImmagineFirmware.substr(static_cast<size_t>(da), 38);
}

}  // namespace ModMain
