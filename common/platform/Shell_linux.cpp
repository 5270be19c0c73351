#include "common/platform/Shell.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "common/platform/File.h"
#include "common/platform/Orologio.h"

extern char** environ;

namespace Piattaforma {
namespace {

// How long an opener may take to say that it failed before the call returns.
constexpr int64_t kAttesaEsitoUs = 1000000;
constexpr int64_t kPassoUs = 10000;

// Openers still running when their call returned; reaped by the next calls so that
// none stays a zombie for long.
std::vector<pid_t>& OpenerInSospeso() {
  static std::vector<pid_t> elenco;
  return elenco;
}

void RaccogliTerminati() {
  auto& elenco = OpenerInSospeso();
  std::erase_if(elenco, [](pid_t pid) {
    int stato = 0;
    pid_t r = ::waitpid(pid, &stato, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

}  // namespace

EsitoApertura ApriDocumento(std::string_view percorso, std::string* errore) {
  return ApriConProgramma("xdg-open", percorso, errore);
}

EsitoApertura ApriConProgramma(const std::string& programma, std::string_view percorso, std::string* errore) {
  RaccogliTerminati();
  const std::string nativo = PercorsoNativo(percorso);
  struct stat info {};
  errno = 0;
  if (nativo.empty() || ::stat(nativo.c_str(), &info) != 0) {
    if (errore) *errore = nativo + ": " + std::strerror(errno ? errno : ENOENT);
    return EsitoApertura::FileAssente;
  }

  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  // The opener reads nothing and its chatter is of no use to the program.
  posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argomenti{programma, nativo};
  std::vector<char*> argv;
  for (auto& a : argomenti) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int r = ::posix_spawnp(&pid, programma.c_str(), &azioni, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  if (r != 0) {
    if (errore) *errore = programma + ": " + std::strerror(r);
    return EsitoApertura::ErroreAvvio;
  }

  const int64_t scadenza = MicrosecondiMonotoni() + kAttesaEsitoUs;
  for (;;) {
    int stato = 0;
    pid_t w = ::waitpid(pid, &stato, WNOHANG);
    if (w == pid) {
      if (WIFEXITED(stato) && WEXITSTATUS(stato) == 0) return EsitoApertura::Ok;
      if (errore) {
        *errore = programma + (WIFEXITED(stato) ? " ended with code " + std::to_string(WEXITSTATUS(stato))
                                                : std::string(" ended by a signal"));
      }
      return EsitoApertura::ErroreApertura;
    }
    if (w < 0 && errno != EINTR) return EsitoApertura::Ok;  // reaped elsewhere: nothing more to learn
    if (MicrosecondiMonotoni() >= scadenza) break;
    Dormi(kPassoUs);
  }
  // Still busy: it runs the document's program, or is about to.
  OpenerInSospeso().push_back(pid);
  return EsitoApertura::Ok;
}

}  // namespace Piattaforma
