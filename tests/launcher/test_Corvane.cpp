// The real Corvane program, started from a private folder (offscreen, message boxes
// on standard error), against simulated ECUs linked into the test's port folders:
// without its settings it says so and ends; found and waiting it takes no processor;
// asked to end by the desktop it ends two seconds later and starts nothing, even with a
// message box open that nobody answers.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/launcher/AlberoLauncher.h"
#include "tests/support/TempoCpu.h"

extern char** environ;

namespace {

using Orologio = std::chrono::steady_clock;

// One run of the installed program, its output in a file.
class Corvane {
 public:
  // piattaforma: the Qt platform it runs on (offscreen, or a VNC screen a test can click);
  // boxSuSchermo: message boxes on that screen, where they wait for a person.
  explicit Corvane(AlberoLauncher& a, const std::string& piattaforma = "offscreen", bool boxSuSchermo = false)
      : uscita_(a.t.File("uscita.txt")) {
    const std::string programma = a.bin + "/Corvane";
    SostituisciEseguibile(GSK_BIN_DIR "/Corvane", programma);
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e) {
      std::string v = *e;
      if (v.rfind("QT_QPA_PLATFORM=", 0) != 0 && v.rfind("HOME=", 0) != 0 && v.rfind("XDG_RUNTIME_DIR=", 0) != 0)
        ambiente.push_back(v);
    }
    ambiente.push_back("QT_QPA_PLATFORM=" + piattaforma);
    if (!boxSuSchermo) ambiente.push_back("GSK_MESSAGGI_STDERR=1");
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

// A free TCP port of this machine (the system's pick).
int PortaLibera() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  close(s);
  return ntohs(a.sin_port);
}

// The user's mouse on the program's VNC screen: the handshake without security, then
// pointer events (press and release of the left button).
class MouseVnc {
 public:
  bool Collega(int porta, int ms) {
    return AttendiFinche([&] {
      if (fd_ >= 0) close(fd_);
      fd_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_port = htons(static_cast<uint16_t>(porta));
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      return connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && Saluto();
    }, ms);
  }
  ~MouseVnc() {
    if (fd_ >= 0) close(fd_);
  }
  bool Clicca(int x, int y) { return Puntatore(x, y, 0) && Puntatore(x, y, 1) && Puntatore(x, y, 0); }

 private:
  bool Leggi(void* b, size_t n) {
    size_t letti = 0;
    while (letti < n) {
      ssize_t r = recv(fd_, static_cast<char*>(b) + letti, n - letti, 0);
      if (r <= 0) return false;
      letti += static_cast<size_t>(r);
    }
    return true;
  }
  bool Scrivi(const void* b, size_t n) { return send(fd_, b, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n); }
  bool Saluto() {
    timeval limite{2, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    char versione[12];
    if (!Leggi(versione, 12)) return false;
    const uint8_t condiviso = 1;
    if (std::string(versione, 12) == "RFB 003.003\n") {
      // 3.3: the server names the security type; "none" has no result.
      uint32_t tipo = 0;
      if (!Scrivi(versione, 12) || !Leggi(&tipo, 4) || ntohl(tipo) != 1) return false;
    } else {
      if (!Scrivi("RFB 003.008\n", 12)) return false;
      uint8_t tipi = 0;
      if (!Leggi(&tipi, 1) || tipi == 0) return false;
      std::vector<uint8_t> elenco(tipi);
      const uint8_t nessuna = 1;
      uint32_t esito = 1;
      if (!Leggi(elenco.data(), tipi) || !Scrivi(&nessuna, 1) || !Leggi(&esito, 4) || esito != 0) return false;
    }
    if (!Scrivi(&condiviso, 1)) return false;
    uint8_t init[24];
    uint32_t lunghezzaNome = 0;
    if (!Leggi(init, 24)) return false;
    std::memcpy(&lunghezzaNome, init + 20, 4);
    std::vector<char> nome(ntohl(lunghezzaNome));
    return Leggi(nome.data(), nome.size());
  }
  bool Puntatore(int x, int y, uint8_t pulsanti) {
    const uint8_t m[6] = {5, pulsanti, static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x), static_cast<uint8_t>(y >> 8),
                          static_cast<uint8_t>(y)};
    const bool ok = Scrivi(m, sizeof m);
    usleep(100000);
    return ok;
  }
  int fd_ = -1;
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

// The same missing settings with the box on screen: nobody answers it, the desktop
// asks the launcher to end, and it ends all the same.
TEST(Corvane, RichiestaDiFineConUnBoxApertoLoChiudeEFinisce) {
  AlberoLauncher a;
  a.Strumento("ToolMain");
  Corvane c(a, "offscreen", true);
  ASSERT_GT(c.Pid(), 0);
  usleep(2500000);  // past the first second of start-up: the box is up and waiting
  ASSERT_EQ(c.Attendi(0), -1) << c.Uscita();
  kill(c.Pid(), SIGTERM);
  EXPECT_EQ(c.Attendi(10000), 0) << c.Uscita();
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
  const double prima = TempoCpuProcesso(c.Pid());
  usleep(3000000);
  const double dopo = TempoCpuProcesso(c.Pid());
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

TEST(Corvane, SceltaConIlMouseScriveLaPortaEAvviaLoStrumento) {
  AlberoLauncher a;
  a.SetCom("SetCom.ini");
  a.Strumento("ToolMain");
  a.Impostazioni(AlberoLauncher::Voce("SetCom.ini", "ToolMain", "Main", "PortCom.ini", "-x"));
  auto ecu = SupportoEcu::Sim(a.porte.Com, 3);
  const int porta = PortaLibera();
  // A 1024 x 768 screen: the 640 x 480 window is centred, its one tool button fills it.
  Corvane c(a, "vnc:size=1024x768:port=" + std::to_string(porta));
  ASSERT_GT(c.Pid(), 0);
  MouseVnc mouse;
  ASSERT_TRUE(mouse.Collega(porta, 20000)) << c.Uscita();
  ASSERT_TRUE(AttendiFinche([&] { return SupportoEcu::Ricevute(*ecu, 0x21) >= 1; }, 20000)) << c.Uscita();
  usleep(600000);
  const auto scelta = Orologio::now();
  ASSERT_TRUE(mouse.Clicca(512, 370));
  EXPECT_EQ(c.Attendi(15000), 0) << c.Uscita();
  const double secondi = std::chrono::duration<double>(Orologio::now() - scelta).count();
  EXPECT_GT(secondi, 1.9);
  EXPECT_LT(secondi, 6.0);
  EXPECT_EQ(LeggiTutto(a.bin + "/PortCom.ini"), " 3 \r\n");
  ASSERT_TRUE(AttendiFinche([&] { return a.Argomenti("ToolMain").has_value(); }, 3000));
  EXPECT_EQ(*a.Argomenti("ToolMain"), (std::vector<std::string>{"ToolMain", "-x"}));
}

TEST(Corvane, FermaConIlMouseEPoiSceltaLasciaIlFilePorta) {
  AlberoLauncher a;
  a.SetCom("SetCom.ini");
  a.Strumento("ToolMain");
  a.t.Scrivi("bin/PortCom.ini", " 7 \r\n");
  // The bar at the top: its stop box is at 575, 15 (50 x 50) in the window, whatever
  // the caption bar; the tool button fills the window below it.
  std::vector<std::string> righe = {"[PROG_BAR]", "2"};
  for (auto& r : AlberoLauncher::Voce("SetCom.ini", "ToolMain", "Main", "PortCom.ini")) righe.push_back(r);
  a.Impostazioni(righe);
  const int porta = PortaLibera();
  Corvane c(a, "vnc:size=1024x768:port=" + std::to_string(porta));
  ASSERT_GT(c.Pid(), 0);
  MouseVnc mouse;
  ASSERT_TRUE(mouse.Collega(porta, 20000)) << c.Uscita();
  usleep(2000000);  // searching: no ECU anywhere
  ASSERT_TRUE(mouse.Clicca(192 + 600, 144 + 40));
  usleep(500000);
  ASSERT_TRUE(mouse.Clicca(512, 394));
  EXPECT_EQ(c.Attendi(15000), 0) << c.Uscita();
  ASSERT_TRUE(AttendiFinche([&] { return a.Argomenti("ToolMain").has_value(); }, 3000));
  EXPECT_EQ(LeggiTutto(a.bin + "/PortCom.ini"), " 7 \r\n");
}
