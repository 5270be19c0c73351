#pragma once
// A built program started from a private installation tree (AlberoMarchio) with a
// home, a runtime folder and an environment of its own; its output goes to a file.

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/main/AlberoMarchio.h"
#include "tests/support/AlberoProva.h"
#include "tests/support/CartellaTemporanea.h"

extern char** environ;

// One run of a program with its own environment; its output goes to a file.
class Esecuzione {
 public:
  // extra: more variables of the environment ("NAME=value"), after those of the tree.
  Esecuzione(const std::string& programma, const AlberoMarchio& a, const std::string& uscita,
             const std::vector<std::string>& extra = {})
      : uscita_(uscita) {
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      for (const char* nome : {"HOME=", "XDG_", "DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "GSK_"}) {
        if (v.rfind(nome, 0) == 0) v.clear();
      }
      if (!v.empty()) ambiente.push_back(v);
    }
    ambiente.push_back("HOME=" + a.casa);
    ambiente.push_back("XDG_RUNTIME_DIR=" + a.runtime);
    ambiente.push_back("XDG_CONFIG_HOME=" + a.casa + "/.config");
    ambiente.push_back("QT_QPA_PLATFORM=offscreen");
    // Message boxes on standard error, unless the test names its own choice
    // ("GSK_MESSAGGI_STDERR=" puts them on the offscreen screen, where they wait).
    bool messaggiDati = false;
    for (const std::string& v : extra) messaggiDati = messaggiDati || v.rfind("GSK_MESSAGGI_STDERR=", 0) == 0;
    if (!messaggiDati) ambiente.push_back("GSK_MESSAGGI_STDERR=1");
    for (const std::string& v : extra) ambiente.push_back(v);
    // No real port or USB device is ever opened: unless the test names its own, the
    // program and its bridge see the empty port folders of the tree.
    for (const char* nome : {"GSK_PORTE_DIR", "GSK_FTDI_DIR"}) {
      const std::string prefisso = std::string(nome) + "=";
      bool dato = false;
      for (const std::string& v : extra) dato = dato || v.rfind(prefisso, 0) == 0;
      if (!dato) ambiente.push_back(prefisso + a.t.Cartella(std::string("vuota-") + nome));
    }
    std::vector<char*> envp;
    for (auto& v : ambiente) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string p = programma;
    char* argv[] = {p.data(), nullptr};
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, 1, uscita.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&azioni, 1, 2);
    if (posix_spawn(&pid_, programma.c_str(), &azioni, nullptr, argv, envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&azioni);
  }
  ~Esecuzione() {
    if (pid_ > 0 && !finito_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  pid_t Pid() const { return pid_; }
  void Termina() { ::kill(pid_, SIGTERM); }

  // The exit code once it has ended within ms; -1 when it did not.
  int Attendi(int ms) {
    int stato = 0;
    bool ok = AttendiFinche([&] { return finito_ = ::waitpid(pid_, &stato, WNOHANG) == pid_; }, ms);
    if (!ok) return -1;
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
  }
  std::string Uscita() const { return LeggiTutto(uscita_); }

 private:
  std::string uscita_;
  pid_t pid_ = 0;
  bool finito_ = false;
};

