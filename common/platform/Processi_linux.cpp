#include "common/platform/Processi.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <dirent.h>
#include <csignal>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace Piattaforma {
namespace {

std::string LeggiCollegamento(const std::string& percorso) {
  char buf[PATH_MAX];
  ssize_t n = readlink(percorso.c_str(), buf, sizeof(buf) - 1);
  if (n <= 0) return {};
  std::string s(buf, static_cast<size_t>(n));
  // A replaced executable reads as "<path> (deleted)": keep the path.
  const std::string cancellato = " (deleted)";
  if (s.size() > cancellato.size() && s.ends_with(cancellato)) s.resize(s.size() - cancellato.size());
  return s;
}

std::string NomeDaPercorso(const std::string& p) {
  auto pos = p.find_last_of('/');
  return pos == std::string::npos ? p : p.substr(pos + 1);
}

// State letter from /proc/<pid>/stat; the command name there may hold blanks and ')'.
char StatoProcesso(IdProcesso pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string riga;
  if (!std::getline(f, riga)) return 0;
  auto pos = riga.rfind(')');
  if (pos == std::string::npos || pos + 2 >= riga.size()) return 0;
  return riga[pos + 2];
}

}  // namespace

std::vector<InfoProcesso> ElencaProcessi() {
  std::vector<InfoProcesso> elenco;
  DIR* d = opendir("/proc");
  if (!d) return elenco;
  while (dirent* e = readdir(d)) {
    const char* n = e->d_name;
    if (!std::isdigit(static_cast<unsigned char>(n[0]))) continue;
    bool cifre = true;
    for (const char* c = n; *c; ++c) cifre = cifre && std::isdigit(static_cast<unsigned char>(*c));
    if (!cifre) continue;
    InfoProcesso p;
    p.Pid = std::stol(n);
    std::string base = std::string("/proc/") + n;
    struct stat st {};
    if (stat(base.c_str(), &st) != 0) continue;  // gone meanwhile
    p.Utente = st.st_uid;
    p.Percorso = LeggiCollegamento(base + "/exe");
    if (!p.Percorso.empty()) {
      p.Nome = NomeDaPercorso(p.Percorso);
    } else {
      // Kernel threads and other users' processes: the command name (at most 15 characters).
      std::ifstream f(base + "/comm");
      std::getline(f, p.Nome);
    }
    if (p.Nome.empty()) continue;
    elenco.push_back(std::move(p));
  }
  closedir(d);
  std::sort(elenco.begin(), elenco.end(),
            [](const InfoProcesso& a, const InfoProcesso& b) { return a.Pid < b.Pid; });
  return elenco;
}

bool ProcessoEsiste(IdProcesso pid) {
  if (pid <= 0) return false;
  char s = StatoProcesso(pid);
  return s != 0 && s != 'Z' && s != 'X';
}

bool TerminaProcesso(IdProcesso pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0; }

IdProcesso IdProcessoCorrente() { return getpid(); }
IdUtente UtenteCorrente() { return getuid(); }

std::string PercorsoEseguibileCorrente() { return LeggiCollegamento("/proc/self/exe"); }

}  // namespace Piattaforma
