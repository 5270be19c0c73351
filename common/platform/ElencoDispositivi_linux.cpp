#include "common/platform/ElencoDispositivi.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

#include "common/platform/ElencoDispositivi_linux.h"
#include "common/platform/FasceCom_linux.h"

namespace Piattaforma {
namespace PorteLinux {
namespace {

constexpr int NUMERO_MASSIMO_CARTELLA = 255;

constexpr const char* DESCR_SERIALE = "Communications Port";
constexpr const char* DESCR_USB = "USB Serial Port";
constexpr const char* DESCR_ACM = "USB Serial Device";
constexpr const char* DESCR_BLUETOOTH = "Standard Serial over Bluetooth link";


// Decimal digits without leading zeros ("0" itself allowed), at most 9 of them; -1 otherwise.
int NumeroDecimale(std::string_view cifre) {
  if (cifre.empty() || cifre.size() > 9) return -1;
  if (cifre.size() > 1 && cifre[0] == '0') return -1;
  int n = 0;
  for (char c : cifre) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool Esiste(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0;
}

std::string Padre(const std::string& p) {
  auto pos = p.find_last_of('/');
  if (pos == std::string::npos || pos == 0) return {};
  return p.substr(0, pos);
}

// The first line of a small file, cut at a NUL, without line end and outer blanks;
// "" when unreadable.
std::string PrimaRiga(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  std::string riga;
  if (!f || !std::getline(f, riga)) return {};
  if (auto nul = riga.find('\0'); nul != std::string::npos) riga.resize(nul);
  auto spazio = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!riga.empty() && spazio(static_cast<unsigned char>(riga.back()))) riga.pop_back();
  size_t inizio = 0;
  while (inizio < riga.size() && spazio(static_cast<unsigned char>(riga[inizio]))) ++inizio;
  return riga.substr(inizio);
}

// The product name of the USB device a terminal hangs on: walk up from the
// terminal's device to the first folder that holds idVendor.
std::string ProdottoUsb(const std::string& cartellaTerminale) {
  char buf[PATH_MAX];
  if (!realpath((cartellaTerminale + "/device").c_str(), buf)) return {};
  for (std::string p = buf; p.size() > 1; p = Padre(p)) {
    if (Esiste(p + "/idVendor")) return PrimaRiga(p + "/product");
  }
  return {};
}

bool ContieneBluetooth(std::string_view testo) {
  std::string basso(testo);
  for (char& c : basso) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return basso.find("bluetooth") != std::string::npos;
}

}  // namespace

int NumeroDaVoceCartella(std::string_view nome) {
  if (!nome.starts_with("COM")) return 0;
  int n = NumeroDecimale(nome.substr(3));
  return n >= 1 && n <= NUMERO_MASSIMO_CARTELLA ? n : 0;
}

int NumeroDaTerminale(std::string_view nome) {
  for (const FasciaCom& f : FASCE_COM) {
    std::string_view prefisso = f.Terminale;
    if (!nome.starts_with(prefisso)) continue;
    int k = NumeroDecimale(nome.substr(prefisso.size()));
    if (k >= 0 && k <= f.Ultimo - f.Primo) return f.Primo + k;
  }
  return 0;
}

bool PorteDaCartella(const std::string& cartella, std::vector<PortaRilevata>& porte, int& errore) {
  porte.clear();
  DIR* d = opendir(cartella.c_str());
  if (!d) {
    errore = errno;
    return false;
  }
  while (dirent* e = readdir(d)) {
    int n = NumeroDaVoceCartella(e->d_name);
    if (n == 0) continue;
    std::string voce = cartella + "/" + e->d_name;
    // A link to a terminal that is gone is no port: the serial layer could not open it.
    if (!Esiste(voce)) continue;
    PortaRilevata p;
    p.Numero = n;
    p.Bluetooth = Esiste(voce + ".bluetooth");
    p.Descrizione = PrimaRiga(voce + ".description");
    if (p.Descrizione.empty()) p.Descrizione = p.Bluetooth ? DESCR_BLUETOOTH : DESCR_SERIALE;
    porte.push_back(std::move(p));
  }
  closedir(d);
  std::sort(porte.begin(), porte.end(), [](const auto& a, const auto& b) { return a.Numero < b.Numero; });
  errore = 0;
  return true;
}

bool PorteDaSysfs(const std::string& radice, std::vector<PortaRilevata>& porte, int& errore) {
  porte.clear();
  const std::string classe = radice + "/class/tty";
  DIR* d = opendir(classe.c_str());
  if (!d) {
    errore = errno;
    return false;
  }
  while (dirent* e = readdir(d)) {
    std::string nome = e->d_name;
    int n = NumeroDaTerminale(nome);
    if (n == 0) continue;
    std::string cartella = classe + "/" + nome;
    PortaRilevata p;
    p.Numero = n;
    if (nome.starts_with("rfcomm")) {
      // A bound Bluetooth link has no device of its own behind it.
      p.Bluetooth = true;
      p.Descrizione = DESCR_BLUETOOTH;
    } else {
      if (!Esiste(cartella + "/device")) continue;
      if (nome.starts_with("ttyS")) {
        // Every possible UART has a node; type 0 says no UART answered there.
        if (PrimaRiga(cartella + "/type") == "0") continue;
        p.Descrizione = DESCR_SERIALE;
      } else {
        p.Descrizione = ProdottoUsb(cartella);
        if (p.Descrizione.empty()) p.Descrizione = nome.starts_with("ttyUSB") ? DESCR_USB : DESCR_ACM;
      }
    }
    porte.push_back(std::move(p));
  }
  closedir(d);
  std::sort(porte.begin(), porte.end(), [](const auto& a, const auto& b) { return a.Numero < b.Numero; });
  errore = 0;
  return true;
}

std::string NomeAmichevole(const PortaRilevata& porta) {
  std::string nome = porta.Descrizione;
  if (porta.Bluetooth && !ContieneBluetooth(nome)) nome += " over Bluetooth";
  return nome + " (COM" + std::to_string(porta.Numero) + ")";
}

}  // namespace PorteLinux

EsitoDispositivi GuidDaNomeClasse(std::string_view nome, std::vector<GuidClasse>& guid) {
  guid.clear();
  std::string alto(nome);
  for (char& c : alto) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (alto != "PORTS") return EsitoDispositivi::ClasseSconosciuta;
  guid.push_back(GUID_CLASSE_PORTE);
  return EsitoDispositivi::Ok;
}

std::string TestoErroreSistema(int codice) {
  const char* testo = std::strerror(codice);
  if (testo && *testo) return testo;
  return "Error " + std::to_string(codice);
}

EsitoDispositivi InsiemeDispositivi::Apri(const GuidClasse* classe) {
  Chiudi();
  if (classe && *classe != GUID_CLASSE_PORTE) {
    aperto_ = true;
    ultimoErrore_ = 0;
    return EsitoDispositivi::Ok;
  }
  std::vector<PorteLinux::PortaRilevata> porte;
  int errore = 0;
  const char* cartella = std::getenv("GSK_PORTE_DIR");
  bool letto = cartella && *cartella ? PorteLinux::PorteDaCartella(cartella, porte, errore)
                                     : PorteLinux::PorteDaSysfs("/sys", porte, errore);
  if (!letto) {
    ultimoErrore_ = errore != 0 ? errore : EIO;
    return EsitoDispositivi::NonAperto;
  }
  uint32_t istanza = 0;
  for (const auto& p : porte) {
    Voce v;
    v.Istanza = ++istanza;
    v.Classe = GUID_CLASSE_PORTE;
    v.Descrizione = p.Descrizione;
    v.NomeAmichevole = PorteLinux::NomeAmichevole(p);
    v.NomeClasse = "Ports";
    voci_.push_back(std::move(v));
  }
  aperto_ = true;
  ultimoErrore_ = 0;
  return EsitoDispositivi::Ok;
}

EsitoDispositivi InsiemeDispositivi::Dispositivo(size_t indice, uint32_t& istanza, GuidClasse& classe) const {
  if (indice >= voci_.size()) return EsitoDispositivi::FineElenco;
  istanza = voci_[indice].Istanza;
  classe = voci_[indice].Classe;
  return EsitoDispositivi::Ok;
}

EsitoDispositivi InsiemeDispositivi::LeggiProprieta(size_t indice, ProprietaDispositivo proprieta, char* buf,
                                                    size_t dimensione, size_t& necessari) const {
  necessari = 0;
  if (indice >= voci_.size()) return EsitoDispositivi::FineElenco;
  const Voce& v = voci_[indice];
  const std::string* testo = nullptr;
  switch (proprieta) {
    case ProprietaDispositivo::Descrizione:
      testo = &v.Descrizione;
      break;
    case ProprietaDispositivo::Classe:
      testo = &v.NomeClasse;
      break;
    case ProprietaDispositivo::NomeAmichevole:
      testo = &v.NomeAmichevole;
      break;
  }
  if (!testo || testo->empty()) return EsitoDispositivi::NonDisponibile;
  necessari = testo->size() + 1;
  if (!buf || dimensione < necessari) return EsitoDispositivi::BufferPiccolo;
  std::memcpy(buf, testo->data(), testo->size());
  buf[testo->size()] = '\0';
  return EsitoDispositivi::Ok;
}

void InsiemeDispositivi::Chiudi() {
  voci_.clear();
  aperto_ = false;
}

}  // namespace Piattaforma
