#include "common/platform/SysfsUsb_linux.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string_view>
#include <unordered_set>

namespace Piattaforma::Sysfs {
namespace {

bool EsisteFile(const std::string& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0;
}

std::string PercorsoReale(const std::string& p) {
  char buf[PATH_MAX];
  if (!realpath(p.c_str(), buf)) return {};
  return buf;
}

std::string Padre(const std::string& p) {
  auto pos = p.find_last_of('/');
  if (pos == std::string::npos || pos == 0) return {};
  return p.substr(0, pos);
}

std::string Nome(const std::string& p) {
  auto pos = p.find_last_of('/');
  return pos == std::string::npos ? p : p.substr(pos + 1);
}

int Intero(const std::string& testo, int base, int altrimenti) {
  if (testo.empty()) return altrimenti;
  char* fine = nullptr;
  errno = 0;
  long v = std::strtol(testo.c_str(), &fine, base);
  if (errno != 0 || fine == testo.c_str()) return altrimenti;
  return static_cast<int>(v);
}

}  // namespace

std::string LeggiRiga(const std::string& percorso) {
  std::ifstream f(percorso, std::ios::binary);
  std::string riga;
  if (!f || !std::getline(f, riga)) return {};
  while (!riga.empty() && (riga.back() == '\r' || riga.back() == '\n')) riga.pop_back();
  return riga;
}

bool DatiUsb(const std::string& radice, const std::string& nome, TerminaleUsb& t) {
  // Most terminals (the consoles, the pseudo-terminals) are virtual and have no
  // device: their entry's link tells, where resolving the device's path would take a
  // look at each of its parts. A terminal's name belongs to its driver: one found
  // virtual is virtual whenever it is listed, and the next count does not read its
  // link again.
  static std::mutex guardia;
  static std::unordered_set<std::string> virtuali;
  const std::string voce = radice + "/class/tty/" + nome;
  {
    const std::lock_guard<std::mutex> blocco(guardia);
    if (virtuali.count(voce)) return false;
  }
  char destinazione[PATH_MAX];
  const ssize_t n = readlink(voce.c_str(), destinazione, sizeof destinazione - 1);
  if (n > 0 && std::string_view(destinazione, static_cast<size_t>(n)).find("/virtual/") != std::string_view::npos) {
    const std::lock_guard<std::mutex> blocco(guardia);
    virtuali.insert(voce);
    return false;
  }
  const std::string collegamento = voce + "/device";
  if (access(collegamento.c_str(), F_OK) != 0) return false;
  std::string dispositivo = PercorsoReale(collegamento);
  if (dispositivo.empty()) return false;
  // Walk up from the terminal's device: the first folder with bInterfaceNumber is
  // the USB interface, the first with idVendor is the USB device.
  std::string interfaccia;
  std::string usb;
  for (std::string p = dispositivo; !p.empty() && p.size() > 1; p = Padre(p)) {
    if (interfaccia.empty() && EsisteFile(p + "/bInterfaceNumber")) interfaccia = p;
    if (EsisteFile(p + "/idVendor")) {
      usb = p;
      break;
    }
  }
  if (usb.empty()) return false;
  t.Nome = nome;
  t.CartellaUsb = usb;
  t.Topologia = Nome(usb);
  t.Interfaccia = interfaccia.empty() ? 0 : Intero(LeggiRiga(interfaccia + "/bInterfaceNumber"), 16, 0);
  t.NumeroInterfacce = Intero(LeggiRiga(usb + "/bNumInterfaces"), 10, 1);
  if (t.NumeroInterfacce < 1) t.NumeroInterfacce = 1;
  t.Vendor = LeggiRiga(usb + "/idVendor");
  for (char& c : t.Vendor) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  t.Prodotto = LeggiRiga(usb + "/product");
  t.Seriale = LeggiRiga(usb + "/serial");
  return true;
}

std::vector<TerminaleUsb> TerminaliUsb(const std::string& radice) {
  std::vector<TerminaleUsb> elenco;
  DIR* d = opendir((radice + "/class/tty").c_str());
  if (!d) return elenco;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    TerminaleUsb t;
    if (DatiUsb(radice, n, t)) elenco.push_back(std::move(t));
  }
  closedir(d);
  return elenco;
}

}  // namespace Piattaforma::Sysfs
