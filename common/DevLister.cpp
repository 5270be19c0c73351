/*
 * Lists the system's devices with the texts that name them, and reads a COM port number out of
 * those names. A class name is first turned into identifiers by GetGUIDByName, and each of these
 * can then be given to AddToList, which opens a device set, reads three properties per device and
 * appends the records to the list. Outcomes travel as texts, "OK" or a report, so callers compare
 * strings. The list only grows: a second listing of the same class adds its devices again.
 */
#include "common/DevLister.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

#include "common/CodePage.h"

namespace {

// The registry property reads offer this much of their buffer, as the system's
// callers always did; a longer property is reported, not cut.
constexpr size_t BYTE_OFFERTI = 500;
constexpr size_t BYTE_BUFFER = 1000;
// The system's error texts are taken up to this length.
constexpr size_t LUNGHEZZA_TESTO_ERRORE = 200;

std::string Minuscolo(std::string_view testo) {
  std::string s(testo);
  // The cast keeps bytes from 0x80 up from reaching tolower as negative values, for which its
  // behaviour is undefined.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// ---- GUID_Storage -------------------------------------------------------------

GUID_Storage::GUID_Storage(const Piattaforma::GuidClasse& g) : guid_(g) {}

// The address must give 16 readable bytes; it needs no alignment, since they are taken one at a
// time.
bool GUID_Storage::CopyFromThisPTR(const void* indirizzo) {
  if (!indirizzo) return false;
  const auto* b = static_cast<const uint8_t*>(indirizzo);
  // Each byte is widened before its shift, so that a top byte of 0x80 or more does not run into
  // the sign bit of an int. Bytes 78 56 34 12 give 0x12345678, whatever the machine's own byte
  // order.
  guid_.Data1 = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
                static_cast<uint32_t>(b[3]) << 24;
  guid_.Data2 = static_cast<uint16_t>(b[4] | b[5] << 8);
  guid_.Data3 = static_cast<uint16_t>(b[6] | b[7] << 8);
  std::memcpy(guid_.Data4, b + 8, 8);
  return true;
}

bool GUID_Storage::CopyToThisPTR(void* indirizzo) const {
  if (!indirizzo) return false;
  auto* b = static_cast<uint8_t*>(indirizzo);
  for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(guid_.Data1 >> (8 * i));
  b[4] = static_cast<uint8_t>(guid_.Data2);
  b[5] = static_cast<uint8_t>(guid_.Data2 >> 8);
  b[6] = static_cast<uint8_t>(guid_.Data3);
  b[7] = static_cast<uint8_t>(guid_.Data3 >> 8);
  std::memcpy(b + 8, guid_.Data4, 8);
  return true;
}

void GUID_Storage::Clear() { guid_ = {}; }

uint8_t GUID_Storage::Data4(int indice) const { return indice >= 0 && indice < 8 ? guid_.Data4[indice] : 0; }

void GUID_Storage::Data4(int indice, uint8_t v) {
  if (indice >= 0 && indice < 8) guid_.Data4[indice] = v;
}

// ---- DevInfo_Storage ----------------------------------------------------------

std::string DevInfo_Storage::GetName() const {
  return SPDRP_FRIENDLYNAME.empty() ? SPDRP_DEVICEDESC : SPDRP_FRIENDLYNAME;
}

// "USB Serial Port (COM12)" has "(COM" at 16, so the digits start at 20 and stop at the bracket:
// 12. The search is case-sensitive, and "(COM)" gives -1 because no digit was counted.
int32_t DevInfo_Storage::GetIDCOM() const {
  const std::string nome = GetName();
  auto p = nome.find("(COM");
  if (p == std::string::npos) return -1;
  // 64 bits leave room for the one digit that passes the 32-bit limit, since the limit is tested
  // after each digit.
  int64_t n = 0;
  size_t cifre = 0;
  for (size_t i = p + 4; i < nome.size() && nome[i] >= '0' && nome[i] <= '9'; ++i, ++cifre) {
    n = n * 10 + (nome[i] - '0');
    // No port has such a number: the name is not one of a port.
    if (n > std::numeric_limits<int32_t>::max()) return -1;
  }
  return cifre == 0 ? -1 : static_cast<int32_t>(n);
}

bool DevInfo_Storage::isBluetoothCOM() const { return Minuscolo(GetName()).find("bluetooth") != std::string::npos; }

// ---- DevLister ----------------------------------------------------------------

const DevInfo_Storage* DevLister::Item(int32_t posizione) const {
  if (posizione < 1 || posizione > ListCount()) return nullptr;
  // The pointer goes into the vector's own storage: a later Aggiungi or AddToList may move the
  // records and leave it dangling.
  return &dispositivi_[static_cast<size_t>(posizione - 1)];
}

std::string DevLister::StrTrimToNull(std::string_view testo) {
  auto nul = testo.find('\0');
  return std::string(nul == std::string_view::npos ? testo : testo.substr(0, nul));
}

std::string DevLister::TestoErrore(int codice) {
  std::string t = StrTrimToNull(Piattaforma::TestoErroreSistema(codice));
  // The cut comes before the trim, so leading blanks count towards the length. Only spaces are
  // trimmed; a line break at the end stays.
  if (t.size() > LUNGHEZZA_TESTO_ERRORE) t.resize(LUNGHEZZA_TESTO_ERRORE);
  size_t inizio = t.find_first_not_of(' ');
  if (inizio == std::string::npos) return {};
  return t.substr(inizio, t.find_last_not_of(' ') - inizio + 1);
}

std::string DevLister::GetGUIDByName(std::string_view nomeClasse, std::vector<GUID_Storage>& guid) const {
  // Emptied before the system is asked, so that a failure never leaves the identifiers of an
  // earlier call.
  guid.clear();
  std::vector<Piattaforma::GuidClasse> elenco;
  switch (Piattaforma::GuidDaNomeClasse(nomeClasse, elenco)) {
    case Piattaforma::EsitoDispositivi::Ok:
      break;
    case Piattaforma::EsitoDispositivi::ClasseSconosciuta:
      return "Incorrect class name";
    default:
      return TestoErrore(EIO);
  }
  if (elenco.empty()) return "Incorrect class name";
  for (const auto& g : elenco) guid.emplace_back(g);
  return "OK";
}

// Reads one text property into testo, which is empty unless the read succeeds. An absent property
// also returns "OK", so the caller must look at the text to tell the two apart.
std::string DevLister::LeggiProprietaTesto(const Piattaforma::InsiemeDispositivi& insieme, size_t indice,
                                           Piattaforma::ProprietaDispositivo proprieta, std::string& testo) {
  testo.clear();
  char buf[BYTE_BUFFER];
  size_t necessari = 0;
  auto esito = insieme.LeggiProprieta(indice, proprieta, buf, BYTE_OFFERTI, necessari);
  if (esito == Piattaforma::EsitoDispositivi::BufferPiccolo)
    return "Buffer too small " + std::to_string(necessari) + " vs " + std::to_string(BYTE_OFFERTI);
  // A property the device lacks simply stays empty.
  if (esito != Piattaforma::EsitoDispositivi::Ok || necessari == 0) return "OK";
  // The system keeps its texts in UTF-8; the programs hold them in their code page.
  testo = CodePage::DaUtf8(StrTrimToNull(std::string_view(buf, necessari - 1)));
  return "OK";
}

std::string DevLister::AddToList(const GUID_Storage* guid) {
  std::string risultato = "OK";
  GUID_Storage classe;
  PulisciGuid(classe);
  if (guid) classe = *guid;

  // A null guid is passed on as a null pointer, not as a cleared identifier, and that is what asks
  // for every class.
  Piattaforma::InsiemeDispositivi insieme;
  const Piattaforma::GuidClasse g = classe.Guid();
  if (insieme.Apri(guid ? &g : nullptr) != Piattaforma::EsitoDispositivi::Ok)
    return "(BAD HANDLE) " + TestoErrore(insieme.UltimoErrore());

  struct Lettura {
    Piattaforma::ProprietaDispositivo Proprieta;
    const char* Nome;
    std::string DevInfo_Storage::*Campo;
  };
  // Each row ties the property asked for to the name used in reports and to the field it fills; a
  // further property needs only a row here.
  static const Lettura LETTURE[] = {
      {Piattaforma::ProprietaDispositivo::Descrizione, "SPDRP_DEVICEDESC", &DevInfo_Storage::SPDRP_DEVICEDESC},
      {Piattaforma::ProprietaDispositivo::NomeAmichevole, "SPDRP_FRIENDLYNAME", &DevInfo_Storage::SPDRP_FRIENDLYNAME},
      {Piattaforma::ProprietaDispositivo::Classe, "SPDRP_CLASS", &DevInfo_Storage::SPDRP_CLASS},
  };

  uint32_t istanza = 0;
  Piattaforma::GuidClasse classeDispositivo;
  for (size_t i = 0; insieme.Dispositivo(i, istanza, classeDispositivo) == Piattaforma::EsitoDispositivi::Ok; ++i) {
    DevInfo_Storage d;
    d.Info_ClassGUID = GUID_Storage(classeDispositivo);
    d.Info_DevInst = istanza;
    for (const Lettura& l : LETTURE) {
      // The first report is kept, with the property's name in front: "SPDRP_FRIENDLYNAME Buffer
      // too small 612 vs 500".
      std::string esito = LeggiProprietaTesto(insieme, i, l.Proprieta, d.*l.Campo);
      // A property that did not fit is reported even when later reads succeed, so
      // that a port whose name was lost never goes unnoticed.
      if (esito != "OK" && risultato == "OK") risultato = std::string(l.Nome) + " " + esito;
    }
    dispositivi_.push_back(std::move(d));
  }
  insieme.Chiudi();
  return risultato;
}
