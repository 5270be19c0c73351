// The ECU's firmware identity, the flash zones of Flash.ini and the firmware image
// from its Motorola S2 records.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModComm.h"
#include "secondline/link/ModGlobFunct.h"

namespace ModComm {
namespace {

constexpr size_t BYTE_IDENTITA = 6;
constexpr size_t BYTE_DESCRIZIONE = 32;
// An S2 record addresses 24 bits: no image is larger.
constexpr int64_t MASSIMA_IMMAGINE = int64_t{1} << 24;

using MessaggiFileZU740::IdMessaggioFile;

// The reason as one sentence of the loaded language, naming the file.
void Motivo(std::string* motivo, const ContestoSecondaLinea& c, IdMessaggioFile id,
            std::initializer_list<std::string_view> parti) {
  if (motivo) *motivo = MessaggiFileZU740::Testo(c.Dizionario, id, parti);
}

std::string PercorsoFlashIni(const ContestoSecondaLinea& c) { return c.CartellaRadice + "\\BIN\\Flash.ini"; }

// The zones Flash.ini gave, for a message: "FF0000-FF7FFF, FF8000-FFDFFF".
std::string TestoZone(const ClsComm& p) {
  std::string t;
  for (size_t r = 0; r < p.ZoneFlash && r < ClsComm::ZONE_FLASH; ++r) {
    char z[32];
    std::snprintf(z, sizeof z, "%s%06X-%06X", r ? ", " : "", static_cast<unsigned>(p.BFlash[r][0]),
                  static_cast<unsigned>(p.BFlash[r][1]));
    t += z;
  }
  return t;
}

std::string Trama(uint8_t comando, std::string_view dati = {}) {
  return ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, comando, dati);
}

// 6 bytes as 12 hexadecimal digits, then the rest as it stands.
std::string TestoIdentita(std::string_view dati) {
  const size_t n = std::min(dati.size(), BYTE_IDENTITA);
  return ModGlobFunct::ConvertiTestoInEsadecimale(dati.substr(0, n)) + std::string(dati.substr(n));
}

int Esa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Hexadecimal digits only, at least one, at most `massimo`.
std::optional<int64_t> LeggiEsa(std::string_view t, size_t massimo) {
  if (t.empty() || t.size() > massimo) return std::nullopt;
  int64_t v = 0;
  for (char c : t) {
    const int d = Esa(c);
    if (d < 0) return std::nullopt;
    v = v * 16 + d;
  }
  return v;
}

// A Flash.ini field: "H" and up to eight hexadecimal digits (blanks around allowed),
// within 0..0x7FFFFFFF.
std::optional<int32_t> LeggiIndirizzoZona(std::string_view campo) {
  campo = ModGlobFunct::Rifila(campo);
  if (campo.size() < 2 || (campo[0] != 'H' && campo[0] != 'h')) return std::nullopt;
  const auto v = LeggiEsa(campo.substr(1), 8);
  if (!v || *v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(*v);
}

std::optional<std::vector<std::string>> LeggiRighe(std::string_view percorso) {
  if (!ModGlobFunct::EsisteFile(percorso)) return std::nullopt;
  return ModCript::LeggiFileImpostazioni(percorso);
}

// One zone of the identity: the exchange must succeed and its own reply carry exactly
// the bytes asked for (a reply of another length answers another request). The entry
// the dispatcher queued for it is taken out as well.
bool LeggiZonaIdentita(ContestoSecondaLinea& c, const char* richiestaEsa, size_t byte, std::string& dati) {
  dati.clear();
  RispostaScambio r;
  if (!InviaEAttendiRisposta(c, Trama(CMD_READ_MEM_ZONE, ModGlobFunct::ConvertiEsadecimaleInTesto(richiestaEsa)), &r))
    return false;
  EstraiDatoRicevuto(c);
  if (r.Dati.size() != byte) return false;
  dati = std::move(r.Dati);
  return true;
}

bool InizioS2(const std::string& r) { return r.size() >= 2 && r[0] == 'S' && r[1] == '2'; }

}  // namespace

bool EstraiAdrFrmwarEcu(ContestoSecondaLinea& c, std::vector<std::string>& righe) {
  for (size_t k = 0; k < righe.size(); ++k) {
    if (righe[k] != "[AdrFrmwarEcu]") continue;
    if (k == 0 || k + 1 >= righe.size()) return false;
    const std::string indirizzo{ModGlobFunct::RifilaCoda(righe[k + 1], " \t\r")};
    if (indirizzo.size() != 8 || !LeggiEsa(indirizzo, 8)) return false;
    c.Comm.AdrFrmwarEcu = indirizzo;
    righe.resize(k);
    return true;
  }
  return true;
}

void DecodificaFirmwareEcu(ContestoSecondaLinea& c, std::string_view risposta) {
  const std::string dati = EstraiDatiRisposta(risposta);
  if (dati.empty()) {
    c.Comm.FirmwareEcu.clear();
    return;
  }
  if (dati.size() < BYTE_IDENTITA) return;
  c.Comm.FirmwareEcu = TestoIdentita(dati);
}

bool CaricaFlashIni(ContestoSecondaLinea& c, std::string* motivo) {
  ClsComm& p = c.Comm;
  const std::string percorso = PercorsoFlashIni(c);
  // The file's name is looked up only for a fault: the check runs on every tick until
  // the ECU is accepted.
  const auto file = [&] { return MessaggiFileZU740::Percorso(percorso); };
  if (!ModGlobFunct::EsisteFile(percorso)) {
    Motivo(motivo, c, IdMessaggioFile::FlashIniMancante, {file()});
    return false;
  }
  const auto righe = ModCript::LeggiFileInChiaro(percorso);
  if (!righe) {
    Motivo(motivo, c, IdMessaggioFile::FlashIniIllegibile, {file(), MessaggiFileZU740::MotivoLettura(percorso)});
    return false;
  }
  size_t zone = 0;
  for (size_t i = 0; i < righe->size(); ++i) {
    const std::string riga{ModGlobFunct::RifilaCoda((*righe)[i], " \t\r")};
    if (riga.empty()) continue;
    const auto numero = [i] { return std::to_string(i + 1); };
    if (zone >= ClsComm::ZONE_FLASH) {
      Motivo(motivo, c, IdMessaggioFile::FlashIniTroppeZone, {file(), numero()});
      return false;
    }
    const auto inizio = LeggiIndirizzoZona(std::string_view(riga).substr(0, 9));
    const auto fine = LeggiIndirizzoZona(std::string_view(riga).substr(riga.size() < 9 ? 0 : riga.size() - 9));
    if (!inizio || !fine) {
      Motivo(motivo, c, IdMessaggioFile::FlashIniNonZona, {file(), numero(), MessaggiFileZU740::Stampabile(riga)});
      return false;
    }
    // The image spans the first zone's start to the last zone's end: zones out of
    // order would give a wrong or negative size.
    if (*fine < *inizio || (zone > 0 && *inizio <= p.BFlash[zone - 1][1])) {
      Motivo(motivo, c, IdMessaggioFile::FlashIniFuoriOrdine, {file(), numero()});
      return false;
    }
    p.BFlash[zone] = {*inizio, *fine};
    ++zone;
  }
  if (zone == 0) {
    Motivo(motivo, c, IdMessaggioFile::FlashIniSenzaZone, {file()});
    return false;
  }
  const int64_t larghezza = int64_t{p.BFlash[zone - 1][1]} - p.BFlash[0][0];
  if (larghezza >= MASSIMA_IMMAGINE) {
    Motivo(motivo, c, IdMessaggioFile::FlashIniOltre16MB, {file()});
    return false;
  }
  p.LargFlash = static_cast<int32_t>(larghezza);
  p.ZoneFlash = zone;
  return true;
}

bool CaricaTabellaFlash(ContestoSecondaLinea& c, std::string_view percorso, std::string* motivo) {
  ClsComm& p = c.Comm;
  const auto file = [&] { return MessaggiFileZU740::Percorso(percorso); };
  auto righe = LeggiRighe(percorso);
  if (!righe) {
    Motivo(motivo, c, IdMessaggioFile::ImmagineIllegibile, {file(), MessaggiFileZU740::MotivoLettura(percorso)});
    return false;
  }
  if (!EstraiAdrFrmwarEcu(c, *righe)) {
    Motivo(motivo, c, IdMessaggioFile::ImmagineSenzaIndirizzo, {file()});
    return false;
  }
  const int64_t base = p.BFlash[0][0];
  size_t record = 0;
  for (size_t i = 0; i < righe->size(); ++i) {
    const std::string riga{ModGlobFunct::RifilaCoda((*righe)[i], " \t\r")};
    if (!InizioS2(riga)) continue;
    ++record;
    const auto numero = [i] { return std::to_string(i + 1); };
    // S2 <count> <3 address bytes> <data> <checksum>: the count covers the address,
    // the data and the checksum; the checksum is the complement of the low byte of
    // the sum of every byte before it.
    const std::string esa = riga.substr(2);
    const std::string byte = ModGlobFunct::ConvertiEsadecimaleInTesto(esa);
    if (esa.size() % 2 != 0 || byte.size() * 2 != esa.size() || byte.size() < 5) {
      Motivo(motivo, c, IdMessaggioFile::ImmagineNonS2, {file(), numero()});
      return false;
    }
    if (static_cast<uint8_t>(byte[0]) != byte.size() - 1) {
      Motivo(motivo, c, IdMessaggioFile::ImmagineConteggio, {file(), numero()});
      return false;
    }
    uint32_t somma = 0;
    for (size_t k = 0; k + 1 < byte.size(); ++k) somma += static_cast<uint8_t>(byte[k]);
    if (static_cast<uint8_t>(~somma & 0xFF) != static_cast<uint8_t>(byte.back())) {
      Motivo(motivo, c, IdMessaggioFile::ImmagineChecksum, {file(), numero()});
      return false;
    }
    const int64_t indirizzo = int64_t{static_cast<uint8_t>(byte[1])} << 16 |
                              int64_t{static_cast<uint8_t>(byte[2])} << 8 | static_cast<uint8_t>(byte[3]);
    const size_t n = byte.size() - 5;
    for (size_t k = 0; k < n; ++k) {
      const int64_t indice = indirizzo + static_cast<int64_t>(k) - base;
      if (indice < 0 || indice >= static_cast<int64_t>(p.TableFlash.size())) {
        // The record or the zones may be wrong: a Flash.ini cut short drops the last
        // zones. Both files are named, with the zones read.
        char a[16];
        std::snprintf(a, sizeof a, "%06X", static_cast<unsigned>(indirizzo + static_cast<int64_t>(k)));
        Motivo(motivo, c, IdMessaggioFile::ImmagineFuoriZone,
               {file(), numero(), a, MessaggiFileZU740::Percorso(PercorsoFlashIni(c)), TestoZone(p)});
        return false;
      }
      p.TableFlash[static_cast<size_t>(indice)] = static_cast<uint8_t>(byte[4 + k]);
    }
  }
  // A file with no program in it (empty, or a text of another kind) is no image.
  if (record == 0) {
    Motivo(motivo, c, IdMessaggioFile::ImmagineSenzaRecord, {file()});
    return false;
  }
  return true;
}

std::vector<std::string> ElencaIndirizziFirmware(ContestoSecondaLinea& c, std::string_view percorso) {
  auto righe = LeggiRighe(percorso);
  if (!righe || !EstraiAdrFrmwarEcu(c, *righe)) return {std::string()};
  std::vector<std::string> indirizzi;
  for (const std::string& r : *righe) {
    if (!InizioS2(r)) continue;
    if (r.size() < 10) return {std::string()};
    indirizzi.push_back(r.substr(4, 6));
  }
  if (indirizzi.empty()) indirizzi.emplace_back();
  return indirizzi;
}

bool LeggiFirmwareEcu(ContestoSecondaLinea& c, std::string* motivo) {
  ClsComm& p = c.Comm;
  try {
    if (p.ComState == COM_OFFLINE) {
      p.FirmwareEcu.clear();
    } else if (!InviaEAttendiRisposta(c, Trama(CMD_READ_FIRMWARE)) &&
               !InviaEAttendiRisposta(c, Trama(CMD_READ_FIRMWARE))) {
      // The two memory zones of the identity. The identity decides whether the ECU is
      // accepted or updated: it is built only from both zones, each whole and from its
      // own reply; otherwise it stays empty, and the caller reads it again.
      std::string identita, descrizione;
      p.FirmwareEcu.clear();
      if (LeggiZonaIdentita(c, "00FFE00006", BYTE_IDENTITA, identita) &&
          LeggiZonaIdentita(c, "00FFE00620", BYTE_DESCRIZIONE, descrizione))
        p.FirmwareEcu = TestoIdentita(identita + descrizione);
    }
    // No file identity is left from an earlier read: only an image read whole has one.
    p.FirmwareFle.clear();
    if (!CaricaFlashIni(c, motivo)) return false;
    p.RedimTableFlash(p.LargFlash, false);
    std::fill(p.TableFlash.begin(), p.TableFlash.end(), uint8_t{0xFF});
    if (!CaricaTabellaFlash(c, c.PercorsoFirmware, motivo)) return false;

    const auto adr = LeggiEsa(p.AdrFrmwarEcu, 8);
    const int64_t inizio = (adr ? *adr : 0) - p.BFlash[0][0];
    constexpr int64_t byteIdentita = BYTE_IDENTITA + BYTE_DESCRIZIONE;
    // An identity that does not lie wholly inside the image is none: its bytes taken
    // in part would move the description into the version and date digits.
    const auto file = [&] { return MessaggiFileZU740::Percorso(c.PercorsoFirmware); };
    const auto adrEsa = [&] { return MessaggiFileZU740::Stampabile(p.AdrFrmwarEcu); };
    if (inizio < 0 || inizio + byteIdentita > static_cast<int64_t>(p.TableFlash.size())) {
      Motivo(motivo, c, IdMessaggioFile::IdentitaFuoriZone,
             {file(), adrEsa(), MessaggiFileZU740::Percorso(PercorsoFlashIni(c)), TestoZone(p)});
      return false;
    }
    const auto da = p.TableFlash.begin() + static_cast<std::ptrdiff_t>(inizio);
    const std::string id(da, da + BYTE_IDENTITA);
    const std::string desc(da + BYTE_IDENTITA, da + byteIdentita);
    // An image whose identity is erased flash or has no version and date in decimal
    // digits cannot be compared with the ECU's: it is no image.
    const std::string cifre = ModGlobFunct::ConvertiTestoInEsadecimale(id);
    if (std::all_of(id.begin(), id.end(), [](char b) { return static_cast<uint8_t>(b) == 0xFF; })) {
      Motivo(motivo, c, IdMessaggioFile::IdentitaCancellata, {file(), adrEsa()});
      return false;
    }
    if (!std::all_of(cifre.begin(), cifre.end(), [](char d) { return d >= '0' && d <= '9'; })) {
      Motivo(motivo, c, IdMessaggioFile::IdentitaSenzaVersione, {file(), adrEsa(), cifre});
      return false;
    }
    p.FirmwareFle = cifre + desc;
    return true;
  } catch (...) {
    Motivo(motivo, c, IdMessaggioFile::ImmagineGuasto, {MessaggiFileZU740::Percorso(c.PercorsoFirmware)});
    return false;
  }
}

}  // namespace ModComm
