// The real Corvane program, started from a private folder (offscreen, message boxes
// on standard error), against simulated ECUs linked into the test's port folders:
// without its settings it says so and ends; found and waiting it takes no processor;
// asked to end by the desktop it ends two seconds later and starts nothing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "tests/launcher/AlberoLauncher.h"

extern char** environ;

namespace {

using Orologio = std::chrono::steady_clock;

// User plus system time of a process so far, in seconds; negative when it is gone.
double TempoCpu(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string riga;
  if (!std::getline(f, riga)) return -1;
  const size_t chiusa = riga.rfind(')');
  if (chiusa == std::string::npos) return -1;
  std::istringstream campi(riga.substr(chiusa + 2));
  std::string campo;
  unsigned long long utente = 0, sistema = 0;
  for (int i = 3; i <= 15 && campi >> campo; ++i) {
    if (i == 14) utente = std::stoull(campo);
    if (i == 15) sistema = std::stoull(campo);
  }
  return static_cast<double>(utente + sistema) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// One run of the installed program, its output in a file.
class Corvane {
 public:
  explicit Corvane(AlberoLauncher& a) : uscita_(a.t.File("uscita.txt")) {
    const std::string programma = a.bin + "/Corvane";
    SostituisciEseguibile(GSK_BIN_DIR "/Corvane", programma);
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (v.rfind("QT_QPA_PLATFORM=", 0) != 0 && v.rfind("HOME=", 0) != 0 && v.rfind("XDG_RUNTIME_DIR=", 0) != 0)
        ambiente.push_back(v);
    }
    ambiente.push_back("QT_QPA_PLATFORM=offscreen");
    ambiente.push_back("GSK_MESSAGGI_STDERR=1");
    ambiente.push_back("HOME=" + a.t.Cartella("casa"));
    ambiente.push_back("XDG_RUNTIME_DIR=" + a.t.Cartella("runtime"));
    std::vector<char*> envp;
    for (auto& v : ambiente) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string p = programma;
    char* argv[] = {p.data(), nullptr};
    posix_spawn_file_actions_t azioni;
    posix_spawn_file_actions_init(&azioni);
    posix_spawn_file_actions_addopen(&azioni, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&azioni, 1, uscita_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&azioni, 1, 2);
    if (posix_spawn(&pid_, programma.c_str(), &azioni, nullptr, argv, envp.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&azioni);
  }
  ~Corvane() {
    if (pid_ > 0 && !finito_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  pid_t Pid() const { return pid_; }
  // The exit code once it has ended within ms; -1 when it has not.
  int Attendi(int ms) {
    int stato = 0;
    if (!AttendiFinche([&] { return finito_ = waitpid(pid_, &stato, WNOHANG) == pid_; }, ms)) return -1;
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : 128 + WTERMSIG(stato);
  }
  std::string Uscita() const { return LeggiTutto(uscita_); }

 private:
  std::string uscita_;
  pid_t pid_ = 0;
  bool finito_ = false;
};

}  // namespace

TEST(Corvane, SenzaLauncherIniConfigFileErrorEFine) {
  AlberoLauncher a;
  a.Strumento("ToolMain");
  const auto inizio = Orologio::now();
  Corvane c(a);
  ASSERT_GT(c.Pid(), 0);
  EXPECT_EQ(c.Attendi(20000), 0) << c.Uscita();
  EXPECT_GT(std::chrono::duration<double>(Orologio::now() - inizio).count(), 2.9);
  EXPECT_NE(c.Uscita().find("CONFIG FILE ERROR"), std::string::npos) << c.Uscita();
  EXPECT_FALSE(a.Argomenti("ToolMain").has_value());
}

TEST(Corvane, InAttesaDopoIlRitrovamentoNonConsumaProcessore) {
  AlberoLauncher a;
  a.SetCom("SetCom.ini");
  a.Strumento("ToolMain");
  std::vector<std::string> righe = {"[PROG_BAR]", "1", "[KEY_FRAMES]", "0", "1000", "50", "0"};
  for (auto& r : AlberoLauncher::Voce("SetCom.ini", "ToolMain", "Main", "PortCom.ini")) righe.push_back(r);
  a.Impostazioni(righe);
  auto ecu = SupportoEcu::Sim(a.porte.Com, 3);
  Corvane c(a);
  ASSERT_GT(c.Pid(), 0);
  // Found once the ECU has answered its identification; then the launcher only waits.
  ASSERT_TRUE(AttendiFinche([&] { return SupportoEcu::Ricevute(*ecu, 0x21) >= 1; }, 20000)) << c.Uscita();
  usleep(500000);
  const double prima = TempoCpu(c.Pid());
  usleep(3000000);
  const double dopo = TempoCpu(c.Pid());
  ASSERT_GE(prima, 0);
  EXPECT_LT(dopo - prima, 0.03) << "processor seconds in 3 s of waiting";
  // No new probe while found.
  EXPECT_EQ(SupportoEcu::Ricevute(*ecu, 0x21), 1u);
  // The desktop ends it: two seconds later it is gone, nothing started, no port file.
  const auto fine = Orologio::now();
  kill(c.Pid(), SIGTERM);
  EXPECT_EQ(c.Attendi(10000), 0) << c.Uscita();
  EXPECT_GT(std::chrono::duration<double>(Orologio::now() - fine).count(), 1.9);
  EXPECT_FALSE(a.Argomenti("ToolMain").has_value());
  EXPECT_FALSE(std::filesystem::exists(a.bin + "/PortCom.ini"));
}
