/*
 * Plays a sound by starting an external player, at most one at a time, and remembering its process
 * number in lettore_. SuonaFile reaps a finished player, checks the file and the player program,
 * and only then stops the old sound and starts the new one. Nothing here is locked, so calls must
 * come from one thread at a time.
 */
#include "common/platform/Suono.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "common/platform/File.h"

extern char** environ;

namespace Piattaforma {

namespace {

pid_t lettore_ = 0;  // the player still running, 0 = none

// Reaps the player once it ended; stops it first when asked.
void Raccogli(bool ferma) {
  if (lettore_ <= 0) return;
  if (ferma) ::kill(lettore_, SIGTERM);
  int stato = 0;
  // With a stop the wait blocks, so the old player is gone before another starts; otherwise it
  // only looks. On an error the number is forgotten too, as there is no child left to follow under
  // it.
  const pid_t r = ::waitpid(lettore_, &stato, ferma ? 0 : WNOHANG);
  if (r == lettore_ || r < 0) lettore_ = 0;
}

std::string TrovaLettore() {
  const char* path = std::getenv("PATH");
  if (!path) return {};
  for (const char* nome : {"aplay", "paplay", "pw-play"}) {
    std::string_view p(path);
    while (!p.empty()) {
      const size_t fine = p.find(':');
      const std::string cartella(p.substr(0, fine));
      p = fine == std::string_view::npos ? std::string_view{} : p.substr(fine + 1);
      // An empty PATH entry, which by custom means the current folder, is skipped.
      if (cartella.empty()) continue;
      const std::string candidato = cartella + "/" + nome;
      if (::access(candidato.c_str(), X_OK) == 0) return candidato;
    }
  }
  return {};
}

}  // namespace

EsitoSuono SuonaFile(std::string_view percorso) {
  Raccogli(false);
  const std::string nativo = PercorsoNativo(percorso);
  struct stat st {};
  if (::stat(nativo.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return EsitoSuono::FileAssente;
  // Searched once per process: a player installed later, or a changed PATH, is not noticed until a
  // restart.
  static const std::string lettore = TrovaLettore();
  if (lettore.empty()) return EsitoSuono::NessunLettore;
  // Placed after the checks, so a missing file leaves the current sound playing.
  Raccogli(true);
  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  posix_spawn_file_actions_addopen(&azioni, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&azioni, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&azioni, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> argomenti = {lettore, nativo};
  if (lettore.ends_with("/aplay")) argomenti.insert(argomenti.begin() + 1, "-q");
  std::vector<char*> argv;
  for (std::string& a : argomenti) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int r = ::posix_spawn(&pid, lettore.c_str(), &azioni, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  if (r != 0) return EsitoSuono::NessunLettore;
  lettore_ = pid;
  return EsitoSuono::Avviato;
}

void FermaSuono() { Raccogli(true); }

}  // namespace Piattaforma
