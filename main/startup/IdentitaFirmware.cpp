#include "main/startup/IdentitaFirmware.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "main/link/IdentitaEcu.h"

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

std::string Fallita(DatiFirmware& f, std::string perche) {
  f.Errore = std::move(perche);
  return IdentitaFirmwareAssente();
}

}  // namespace

std::string IdentitaFirmwareAssente() { return std::string(36, '0'); }

std::string TestoVersioneImmagine(std::string_view identita) {
  if (identita == IdentitaFirmwareAssente()) return "---";
  return FormattaVersioneFirmware(identita);
}

const std::string& PercorsoFirmware(int32_t famiglia, const PercorsiProgramma& percorsi) {
  return famiglia == 1 ? percorsi.PercorsoFirmwareHw5 : famiglia == 2 ? percorsi.PercorsoFirmware48P : percorsi.PercorsoFirmwareHw3;
}

bool CaricaSettoriFlash(std::string_view percorso, DatiFirmware& firmware) {
  firmware.SettoriFlash.fill(RecSettoreFlash{});
  firmware.NumeroSettori = 0;
  firmware.DimensioneFlash = 0;
  std::string testo;
  if (!::ModGlobFunct::EsisteFile(percorso) || !Piattaforma::LeggiFile(percorso, testo)) return false;
  int n = 0;
  for (const std::string& riga : Righe(testo)) {
    if (riga.empty()) continue;
    if (n >= static_cast<int>(firmware.SettoriFlash.size())) return false;
    if (riga.size() < 9) return false;
    auto inizio = IndirizzoSettore(std::string_view(riga).substr(0, 9));
    auto fine = IndirizzoSettore(std::string_view(riga).substr(riga.size() - 9));
    // A sector that ends before it starts is no sector.
    if (!inizio || !fine || *fine < *inizio) return false;
    firmware.SettoriFlash[static_cast<size_t>(n)] = {true, *inizio, *fine};
    firmware.NumeroSettori = ++n;
  }
  if (n == 0) return false;
  const int64_t dimensione = static_cast<int64_t>(firmware.SettoriFlash[static_cast<size_t>(n - 1)].Fine) -
                             static_cast<int64_t>(firmware.SettoriFlash[0].Inizio);
  // The image runs from the first sector's start to the last sector's end: a last
  // sector that ends before the first starts leaves no image.
  if (dimensione < 0) return false;
  firmware.DimensioneFlash = dimensione;
  return true;
}

std::string VerificaRecordS2(std::string_view riga) {
  if (riga.size() < 12 || riga.size() % 2 != 0) return "the record is too short or has an odd length";
  std::vector<uint8_t> b;
  for (size_t i = 2; i < riga.size(); i += 2) {
    auto v = Esadecimale(riga.substr(i, 2));
    if (!v) return "the record holds a character that is not a hexadecimal digit";
    b.push_back(static_cast<uint8_t>(*v));
  }
  // b: count, three address bytes, data, checksum.
  if (b[0] != b.size() - 1) return "the record's byte count does not match its length";
  unsigned somma = 0;
  for (size_t i = 0; i + 1 < b.size(); ++i) somma += b[i];
  if (static_cast<uint8_t>(~somma & 0xFF) != b.back()) return "the record's checksum is wrong";
  return {};
}

std::string VerificaTestoFirmware(const std::vector<std::string>& righe) {
  int record = 0;
  for (size_t i = 0; i < righe.size(); ++i) {
    if (righe[i].rfind("S2", 0) != 0) continue;
    ++record;
    const std::string e = VerificaRecordS2(righe[i]);
    if (!e.empty()) return "line " + std::to_string(i + 1) + ": " + e;
  }
  if (record == 0) return "the firmware image holds no S2 record";
  return {};
}

std::vector<std::string> IndirizziRecord(const std::vector<std::string>& righe) {
  std::vector<std::string> a;
  for (const std::string& r : righe)
    if (r.rfind("S2", 0) == 0) a.push_back(r.substr(4, 6));
  if (a.empty()) a.emplace_back();
  return a;
}

std::optional<std::vector<std::string>> LeggiTestoFirmware(int32_t famiglia, const PercorsiProgramma& percorsi,
                                                           std::string& errore) {
  const std::string& file = PercorsoFirmware(famiglia, percorsi);
  if (::ModGlobFunct::EsisteFile(file)) {
    auto righe = ModCript::LeggiFileImpostazioni(file);
    if (!righe) errore = "the firmware file " + Piattaforma::PercorsoNativo(file) + " cannot be read";
    return righe;
  }
  const int32_t risorsa = famiglia == 1 ? 102 : famiglia == 2 ? 106 : 101;
  auto righe = ModCript::LeggiRisorsaFirmware(risorsa, "FW");
  if (!righe) errore = "there is no firmware file " + Piattaforma::PercorsoNativo(file);
  return righe;
}

std::string LeggiIdentitaFirmware(int32_t famiglia, const PercorsiProgramma& percorsi, DatiFirmware& firmware) {
  firmware.Errore.clear();
  std::string errore;
  auto righe = LeggiTestoFirmware(famiglia, percorsi, errore);
  if (!righe) return Fallita(firmware, errore);
  const std::string& settori = famiglia == 0 ? percorsi.PercorsoFlash : percorsi.PercorsoFlashHw5;
  if (!CaricaSettoriFlash(settori, firmware)) return Fallita(firmware, "the sector file " + settori + " is missing or damaged");
  // An image larger than the whole 24-bit address space of the ECU is no image, nor
  // is one of a single byte.
  if (firmware.DimensioneFlash <= 0 || firmware.DimensioneFlash > 0xFFFFFF)
    return Fallita(firmware, "the sector file " + settori + " gives no usable flash range");
  const std::vector<std::string>& linee = *righe;
  // Every record is checked before the image is built: a damaged image leaves none.
  if (std::string e = VerificaTestoFirmware(linee); !e.empty()) {
    firmware.ImmagineFirmware.clear();
    return Fallita(firmware, "the firmware image is damaged: " + e);
  }
  firmware.ImmagineFirmware.assign(static_cast<size_t>(firmware.DimensioneFlash) + 1, static_cast<char>(0xFF));
  const uint32_t base = firmware.SettoriFlash[0].Inizio;

  for (size_t i = 0; i < linee.size(); ++i) {
    const std::string& riga = linee[i];
    if (riga.rfind("S2", 0) != 0) {
      if (riga == "[AdrFrmwarEcu]" && i + 1 < linee.size()) firmware.AdrFrmwarEcu = linee[i + 1];
      continue;
    }
    const uint32_t indirizzo = *Esadecimale(std::string_view(riga).substr(4, 6));
    if (!IndirizzoInSettore(firmware, indirizzo)) continue;
    std::string_view dati = std::string_view(riga).substr(10, riga.size() - 12);
    for (size_t k = 0; 2 * k + 2 <= dati.size(); ++k) {
      const int64_t posto = static_cast<int64_t>(indirizzo) - base + static_cast<int64_t>(k);
      if (posto < 0 || posto >= static_cast<int64_t>(firmware.ImmagineFirmware.size()))
        return Fallita(firmware, "line " + std::to_string(i + 1) + ": the record runs past the flash range");
      firmware.ImmagineFirmware[static_cast<size_t>(posto)] = static_cast<char>(*Esadecimale(dati.substr(2 * k, 2)));
    }
  }
  auto adr = Esadecimale(firmware.AdrFrmwarEcu);
  if (!adr) return Fallita(firmware, "the identity address \"" + firmware.AdrFrmwarEcu + "\" is not hexadecimal");
  int64_t da = static_cast<int64_t>(*adr) - base;
  if (da < 0 || da + 38 > static_cast<int64_t>(firmware.ImmagineFirmware.size()))
    return Fallita(firmware, "the identity address lies outside the flash range");
  return firmware.ImmagineFirmware.substr(static_cast<size_t>(da), 38);
}

}  // namespace ModMain

namespace ModCript {

bool DecriptaRiga(std::string_view riga, std::string& testo) {
  testo.clear();
  std::string r(riga);
  std::reverse(r.begin(), r.end());
  for (size_t i = 0; i < r.size(); i += 4) {
    const std::string gruppo = r.substr(i, 4);
    unsigned v = 0;
    for (char c : gruppo) {
      if (c < '0' || c > '9') {
        testo.clear();
        return false;
      }
      v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v / 2 > 255) {
      testo.clear();
      return false;
    }
    testo.push_back(static_cast<char>(v / 2));
  }
  return true;
}

std::vector<std::string> DividiRisorsaFirmware(std::string_view byte) {
  std::vector<std::string> righe(1);
  bool prima = true;
  std::string corrente;
  for (size_t i = 0; i + 1 < byte.size(); ++i) {
    if (byte[i] == '\r' && byte[i + 1] == '\n') {
      std::string testo;
      DecriptaRiga(corrente, testo);
      if (prima) righe[0] = std::move(testo);
      else righe.push_back(std::move(testo));
      prima = false;
      corrente.clear();
      ++i;
    } else {
      corrente.push_back(byte[i]);
    }
  }
  return righe;
}

std::optional<std::vector<std::string>> LeggiRisorsaFirmware(int32_t, std::string_view) { return std::nullopt; }

}  // namespace ModCript
