#include "common/platform/File.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Piattaforma {
namespace {

std::string Errore(const char* cosa, int err) { return std::string(cosa) + ": " + std::strerror(err); }

bool Esiste(const std::string& p) {
  struct stat st {};
  return lstat(p.c_str(), &st) == 0;
}

// The entry of cartella whose name equals nome ignoring ASCII case; empty when none.
std::string CercaSenzaMaiuscole(const std::string& cartella, const std::string& nome) {
  DIR* d = opendir(cartella.empty() ? "." : cartella.c_str());
  if (!d) return {};
  std::string trovato;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, nome.c_str()) == 0) {
      // Deterministic pick when several differ only by case: the smallest name.
      if (trovato.empty() || std::strcmp(e->d_name, trovato.c_str()) < 0) trovato = e->d_name;
    }
  }
  closedir(d);
  return trovato;
}

}  // namespace

std::string PercorsoNativo(std::string_view percorso) {
  std::string p(percorso);
  std::replace(p.begin(), p.end(), '\\', '/');
  std::string risultato;
  bool assoluto = !p.empty() && p[0] == '/';
  if (assoluto) risultato = "/";
  size_t i = assoluto ? 1 : 0;
  bool mancante = false;  // once a component is missing the rest cannot exist either
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    std::string comp = p.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) continue;
    std::string candidato = risultato.empty() || risultato.back() == '/' ? risultato + comp : risultato + "/" + comp;
    if (!mancante && comp != "." && comp != ".." && !Esiste(candidato)) {
      std::string cartella = risultato.empty() ? "." : risultato;
      std::string altro = CercaSenzaMaiuscole(cartella, comp);
      if (!altro.empty()) {
        candidato = risultato.empty() || risultato.back() == '/' ? risultato + altro : risultato + "/" + altro;
      } else {
        mancante = true;
      }
    }
    risultato = candidato;
  }
  if (p.size() > 1 && p.back() == '/' && !risultato.empty() && risultato.back() != '/') risultato += '/';
  return risultato;
}

bool FileLeggibile(std::string_view percorso) {
  std::string p = PercorsoNativo(percorso);
  struct stat st {};
  if (stat(p.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::string MotivoFileIllegibile(std::string_view percorso) {
  std::string p = PercorsoNativo(percorso);
  struct stat st {};
  if (stat(p.c_str(), &st) != 0)
    return errno == ENOENT || errno == ENOTDIR ? std::string("the file is missing")
                                               : std::string("it cannot be read: ") + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
  int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string("it cannot be opened: ") + std::strerror(errno);
  close(fd);
  return {};
}

bool CartellaEsiste(std::string_view percorso) {
  struct stat st {};
  return stat(PercorsoNativo(percorso).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreaCartella(std::string_view percorso, std::string* errore) {
  if (CartellaEsiste(percorso)) return true;
  std::string p = PercorsoNativo(percorso);
  if (mkdir(p.c_str(), 0777) != 0 && errno != EEXIST) {
    if (errore) *errore = Errore(p.c_str(), errno);
    return false;
  }
  return CartellaEsiste(p);
}

bool LeggiFile(std::string_view percorso, std::string& out, std::string* errore) {
  std::string p = PercorsoNativo(percorso);
  int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errore) *errore = Errore(p.c_str(), errno);
    return false;
  }
  std::string dati;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof(buf));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errore) *errore = Errore(p.c_str(), errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    dati.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  out = std::move(dati);
  return true;
}

bool ScriviFileAtomico(std::string_view percorso, std::string_view dati, std::string* errore) {
  std::string p = PercorsoNativo(percorso);
  std::string cartella = ".";
  std::string nome = p;
  if (auto pos = p.find_last_of('/'); pos != std::string::npos) {
    cartella = pos == 0 ? "/" : p.substr(0, pos);
    nome = p.substr(pos + 1);
  }
  std::string modello = (cartella == "/" ? "" : cartella) + "/." + nome + ".XXXXXX";
  std::vector<char> tmp(modello.begin(), modello.end());
  tmp.push_back('\0');
  int fd = mkstemp(tmp.data());
  if (fd < 0) {
    if (errore) *errore = Errore(p.c_str(), errno);
    return false;
  }
  std::string tmpNome(tmp.data());
  auto fallisci = [&](int err) {
    if (errore) *errore = Errore(p.c_str(), err);
    close(fd);
    unlink(tmpNome.c_str());
    return false;
  };
  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat st {};
  mode_t modo = 0666;
  if (stat(p.c_str(), &st) == 0) {
    modo = st.st_mode & 07777;
  } else {
    mode_t m = umask(0);
    umask(m);
    modo &= ~m;
  }
  fchmod(fd, modo);
  size_t scritti = 0;
  while (scritti < dati.size()) {
    ssize_t n = write(fd, dati.data() + scritti, dati.size() - scritti);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fallisci(errno);
    }
    scritti += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) return fallisci(errno);
  if (close(fd) != 0) {
    int err = errno;
    unlink(tmpNome.c_str());
    if (errore) *errore = Errore(p.c_str(), err);
    return false;
  }
  if (rename(tmpNome.c_str(), p.c_str()) != 0) {
    int err = errno;
    unlink(tmpNome.c_str());
    if (errore) *errore = Errore(p.c_str(), err);
    return false;
  }
  // Make the rename itself durable.
  int dfd = open(cartella.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

bool CopiaFile(std::string_view origine, std::string_view destinazione, bool sovrascrivi, std::string* errore) {
  std::string dest = PercorsoNativo(destinazione);
  if (!sovrascrivi && Esiste(dest)) {
    if (errore) *errore = dest + ": already exists";
    return false;
  }
  std::string dati;
  if (!LeggiFile(origine, dati, errore)) return false;
  return ScriviFileAtomico(dest, dati, errore);
}

bool FileConNome(std::FILE* file) {
  struct stat st {};
  return file && fstat(fileno(file), &st) == 0 && st.st_nlink > 0;
}

bool CancellaFile(std::string_view percorso) {
  std::string p = PercorsoNativo(percorso);
  if (unlink(p.c_str()) == 0) return true;
  return !Esiste(p);
}

bool RinominaFile(std::string_view origine, std::string_view destinazione, std::string* errore) {
  std::string o = PercorsoNativo(origine);
  std::string d = PercorsoNativo(destinazione);
  if (rename(o.c_str(), d.c_str()) != 0) {
    if (errore) *errore = Errore(o.c_str(), errno);
    return false;
  }
  return true;
}

std::vector<std::string> FileInCartella(std::string_view cartella) {
  std::vector<std::string> nomi;
  std::string c = PercorsoNativo(cartella);
  DIR* d = opendir(c.c_str());
  if (!d) return nomi;
  while (dirent* e = readdir(d)) {
    std::string nome = e->d_name;
    if (nome == "." || nome == "..") continue;
    struct stat st {};
    if (stat((c + "/" + nome).c_str(), &st) == 0 && S_ISREG(st.st_mode)) nomi.push_back(nome);
  }
  closedir(d);
  std::sort(nomi.begin(), nomi.end());
  return nomi;
}

bool CartellaScrivibile(std::string_view cartella) {
  std::string c = PercorsoNativo(cartella);
  std::string modello = c + "/.scrivibile.XXXXXX";
  std::vector<char> tmp(modello.begin(), modello.end());
  tmp.push_back('\0');
  int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  close(fd);
  unlink(tmp.data());
  return true;
}

std::string CartellaDocumenti() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  std::string h = home;
  // XDG user-dirs: XDG_DOCUMENTS_DIR="$HOME/Documenti"
  std::string conf;
  if (const char* xc = std::getenv("XDG_CONFIG_HOME"); xc && *xc) conf = xc;
  else conf = h + "/.config";
  std::ifstream f(conf + "/user-dirs.dirs");
  std::string riga;
  while (std::getline(f, riga)) {
    const std::string chiave = "XDG_DOCUMENTS_DIR=";
    if (riga.rfind(chiave, 0) != 0) continue;
    std::string v = riga.substr(chiave.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) v = h + v.substr(5);
    if (!v.empty() && v[0] == '/' && v != h && v != h + "/") return v;
  }
  return h + "/Documents";
}

std::string CartellaRuntime() {
  if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r && CartellaEsiste(r)) return r;
  std::string p = "/tmp/gsk-" + std::to_string(getuid());
  mkdir(p.c_str(), 0700);
  struct stat st {};
  if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()) {
    chmod(p.c_str(), 0700);
    return p;
  }
  return {};
}

}  // namespace Piattaforma
