#include "common/platform/AvvioProgramma.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

extern char** environ;

namespace Piattaforma {

EsitoAvvioProgramma AvviaProgramma(const std::string& percorso, const std::vector<std::string>& argomenti,
                                   IdProcesso* pid, std::string* errore) {
  auto fallito = [&](EsitoAvvioProgramma esito, int codice) {
    if (errore) *errore = percorso + ": " + std::strerror(codice);
    return esito;
  };
  struct stat info {};
  if (percorso.empty() || percorso[0] != '/') return fallito(EsitoAvvioProgramma::FileAssente, ENOENT);
  if (::stat(percorso.c_str(), &info) != 0) return fallito(EsitoAvvioProgramma::FileAssente, errno);
  if (!S_ISREG(info.st_mode)) return fallito(EsitoAvvioProgramma::NonEseguibile, EISDIR);
  if (::access(percorso.c_str(), X_OK) != 0) return fallito(EsitoAvvioProgramma::NonEseguibile, errno);

  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&azioni, STDERR_FILENO + 1);

  posix_spawnattr_t attributi;
  posix_spawnattr_init(&attributi);
  // A fresh signal state: what the caller ignores or blocks (SIGPIPE, the signals it
  // reads through a descriptor) the new program must not.
  sigset_t predefiniti;
  sigemptyset(&predefiniti);
  for (int segnale : {SIGPIPE, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGCHLD, SIGUSR1, SIGUSR2})
    sigaddset(&predefiniti, segnale);
  sigset_t nessuno;
  sigemptyset(&nessuno);
  posix_spawnattr_setsigdefault(&attributi, &predefiniti);
  posix_spawnattr_setsigmask(&attributi, &nessuno);
  posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);

  std::vector<std::string> argv = argomenti;
  if (argv.empty()) argv.push_back(percorso.substr(percorso.find_last_of('/') + 1));
  std::vector<char*> puntatori;
  for (auto& a : argv) puntatori.push_back(a.data());
  puntatori.push_back(nullptr);

  pid_t figlio = 0;
  // The C library reports a failed exec as the result, so a start that did not
  // happen is never taken for one that did.
  const int rc = ::posix_spawn(&figlio, percorso.c_str(), &azioni, &attributi, puntatori.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  posix_spawnattr_destroy(&attributi);
  if (rc != 0) return fallito(EsitoAvvioProgramma::ErroreAvvio, rc);
  if (pid) *pid = figlio;
  return EsitoAvvioProgramma::Ok;
}

}  // namespace Piattaforma
