/*
 * Starts a child program with its standard input and output joined to two pipes, and gives a
 * program that is itself such a child the matching view of descriptors 0 and 1. Avvia spawns and
 * keeps the non-blocking parent ends; Scrivi and Leggi then move bytes until ChiudiIngresso or
 * Termina. The exit is collected in InVita, which does not block, or in Termina, which does, and
 * terminato_ then stops the process number from being waited for or signalled again. On the child
 * side, CanaleStandard holds back in anticipo_ a byte it had to read to tell silence from end of
 * file.
 */
#include "common/platform/ProcessoFiglio.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/platform/AttesaDescrittore.h"
#include "common/platform/Orologio.h"

extern char** environ;

namespace Piattaforma {
namespace {

void IgnoraSigpipe() {
  // Process-wide and idempotent: a write to a pipe whose reader has gone must fail
  // with EPIPE instead of ending the writer.
  struct sigaction sa {};
  sa.sa_handler = SIG_IGN;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGPIPE, &sa, nullptr);
}

// The reset to -1 makes a second call harmless: the number may by then belong to another open
// file.
void ChiudiFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

std::string TestoErrno(const char* passo, int codice) {
  return std::string(passo) + ": " + std::strerror(codice);
}

// An exit with code 3 gives 3; an end by SIGKILL, signal 9, gives 128 + 9 = 137, as shells report
// it.
int CodiceUscita(int stato) {
  if (WIFEXITED(stato)) return WEXITSTATUS(stato);
  if (WIFSIGNALED(stato)) return 128 + WTERMSIG(stato);
  return -1;
}

}  // namespace

ProcessoFiglio::~ProcessoFiglio() {
  ChiudiTubi();
  if (pid_ > 0 && !terminato_) Termina();
}

void ProcessoFiglio::ChiudiTubi() {
  ChiudiFd(scrittura_);
  ChiudiFd(lettura_);
}

// A new start is accepted once the previous child has ended. After any failure pid_ is 0 and both
// pipe members are -1, because they are filled in only when the spawn has succeeded.
EsitoAvvio ProcessoFiglio::Avvia(const std::string& percorso, const std::vector<std::string>& argomenti,
                                 std::string* errore) {
  if (pid_ > 0 && InVita()) return EsitoAvvio::GiaAvviato;
  ChiudiTubi();
  pid_ = 0;
  terminato_ = false;
  codice_ = 0;
  IgnoraSigpipe();

  int ingresso[2] = {-1, -1};
  int uscita[2] = {-1, -1};
  // Close-on-exec keeps these ends out of other programs started meanwhile; a stray copy of a
  // write end would hide the end of file from the reader. The copies that dup2 makes in the child
  // do not carry the flag, so they survive the exec.
  if (::pipe2(ingresso, O_CLOEXEC) != 0) {
    if (errore) *errore = TestoErrno("pipe", errno);
    return EsitoAvvio::ErroreTuboIngresso;
  }
  if (::pipe2(uscita, O_CLOEXEC) != 0) {
    if (errore) *errore = TestoErrno("pipe", errno);
    ::close(ingresso[0]);
    ::close(ingresso[1]);
    return EsitoAvvio::ErroreTuboUscita;
  }
  auto chiudiTutti = [&] {
    for (int fd : {ingresso[0], ingresso[1], uscita[0], uscita[1]}) ::close(fd);
  };

  posix_spawn_file_actions_t azioni;
  posix_spawn_file_actions_init(&azioni);
  int rc = posix_spawn_file_actions_adddup2(&azioni, ingresso[0], STDIN_FILENO);
  if (rc != 0) {
    if (errore) *errore = TestoErrno("dup2 stdin", rc);
    posix_spawn_file_actions_destroy(&azioni);
    chiudiTutti();
    return EsitoAvvio::ErroreIngressoFiglio;
  }
  rc = posix_spawn_file_actions_adddup2(&azioni, uscita[1], STDOUT_FILENO);
  if (rc != 0) {
    if (errore) *errore = TestoErrno("dup2 stdout", rc);
    posix_spawn_file_actions_destroy(&azioni);
    chiudiTutti();
    return EsitoAvvio::ErroreUscitaFiglio;
  }
  // The child keeps only its three standard descriptors, whatever the parent holds.
  posix_spawn_file_actions_addclosefrom_np(&azioni, STDERR_FILENO + 1);

  // An ignored signal and the signal mask both pass through exec. Without these attributes the
  // child would start with SIGPIPE ignored, as IgnoraSigpipe left it here, and with whatever the
  // calling thread blocks.
  posix_spawnattr_t attributi;
  posix_spawnattr_init(&attributi);
  sigset_t predefiniti;
  sigemptyset(&predefiniti);
  sigaddset(&predefiniti, SIGPIPE);
  sigset_t nessuno;
  sigemptyset(&nessuno);
  posix_spawnattr_setsigdefault(&attributi, &predefiniti);
  posix_spawnattr_setsigmask(&attributi, &nessuno);
  posix_spawnattr_setflags(&attributi, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // A non-empty list must already hold the program name as its first item. An empty one gets the
  // last part of the path: "/usr/bin/prova" gives "prova".
  std::vector<std::string> argv = argomenti;
  if (argv.empty()) {
    auto pos = percorso.find_last_of('/');
    argv.push_back(pos == std::string::npos ? percorso : percorso.substr(pos + 1));
  }
  std::vector<char*> puntatori;
  // These pointers lead into the strings of argv, so argv must not change from here until the
  // spawn has returned.
  for (auto& a : argv) puntatori.push_back(a.data());
  puntatori.push_back(nullptr);

  pid_t pid = 0;
  // The error comes back as the result, not in errno. The path is taken as given, with no search
  // in PATH.
  rc = ::posix_spawn(&pid, percorso.c_str(), &azioni, &attributi, puntatori.data(), environ);
  posix_spawn_file_actions_destroy(&azioni);
  posix_spawnattr_destroy(&attributi);
  if (rc != 0) {
    if (errore) *errore = TestoErrno(percorso.c_str(), rc);
    chiudiTutti();
    return EsitoAvvio::ErroreProcesso;
  }
  ::close(ingresso[0]);
  ::close(uscita[1]);
  // The child's ends are closed in the parent by now; if uscita[1] stayed open here, the end of
  // the child's output would never show.
  scrittura_ = ingresso[1];
  lettura_ = uscita[0];
  ::fcntl(scrittura_, F_SETFL, ::fcntl(scrittura_, F_GETFL) | O_NONBLOCK);
  ::fcntl(lettura_, F_SETFL, ::fcntl(lettura_, F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  return EsitoAvvio::Ok;
}

long ProcessoFiglio::ByteDisponibili() const {
  if (lettura_ < 0) return -1;
  int n = 0;
  if (::ioctl(lettura_, FIONREAD, &n) != 0) return -1;
  return n;
}

// True comes as soon as bytes are queued, false only after the wait has been used up, so a caller
// that polls in a loop does not spin once the child has closed its output.
bool ProcessoFiglio::AttendiUscita(int64_t attesaUs) {
  const int64_t fine = MicrosecondiMonotoni() + std::max<int64_t>(0, attesaUs);
  if (ByteDisponibili() > 0) return true;
  if (lettura_ >= 0 && !FineUscita() && AttendiLeggibile(lettura_, attesaUs) && ByteDisponibili() > 0) return true;
  // Nothing came in time, or the child has closed its end (readable with nothing in
  // it): the rest of the time is slept.
  Dormi(fine - MicrosecondiMonotoni());
  return false;
}

// A hang-up alone is not the end: if the child writes 10 bytes and exits, this stays false until
// those 10 have been read.
bool ProcessoFiglio::FineUscita() const {
  if (lettura_ < 0) return false;
  pollfd p{lettura_, POLLIN, 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  return (p.revents & (POLLHUP | POLLERR)) != 0 && ByteDisponibili() == 0;
}

// Takes what is queued, up to n bytes, and does not wait. An empty result may mean silence, the
// end or an error; FineUscita tells the end apart.
std::string ProcessoFiglio::Leggi(size_t n) {
  std::string out;
  if (lettura_ < 0 || n == 0) return out;
  out.resize(n);
  size_t letti = 0;
  while (letti < n) {
    ssize_t r = ::read(lettura_, out.data() + letti, n - letti);
    if (r > 0) {
      letti += static_cast<size_t>(r);
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // nothing more waiting, end of file or an error
    }
  }
  out.resize(letti);
  return out;
}

// The wait covers the whole text, not each piece. On failure scritti still tells how many bytes
// the pipe took, so a caller can go on from there.
bool ProcessoFiglio::Scrivi(std::string_view dati, int64_t attesaUs, size_t* scritti) {
  size_t fatti = 0;
  bool ok = scrittura_ >= 0;
  int64_t scadenza = MicrosecondiMonotoni() + (attesaUs > 0 ? attesaUs : 0);
  while (ok && fatti < dati.size()) {
    ssize_t r = ::write(scrittura_, dati.data() + fatti, dati.size() - fatti);
    if (r > 0) {
      fatti += static_cast<size_t>(r);
      continue;
    }
    if (r < 0 && errno == EINTR) continue;
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      int64_t resto = scadenza - MicrosecondiMonotoni();
      if (resto <= 0) {
        ok = false;
        break;
      }
      pollfd p{scrittura_, POLLOUT, 0};
      // Rounded up, so that 1500 us become 2 ms and a last microsecond does not become a zero wait
      // that spins. After at most one second the loop comes round and checks the deadline again.
      int ms = static_cast<int>(std::min<int64_t>((resto + 999) / 1000, 1000));
      int pr = ::poll(&p, 1, ms);
      if (pr > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) ok = false;
      continue;
    }
    ok = false;  // EPIPE (the child has gone) or another error
  }
  if (scritti) *scritti = fatti;
  return ok && fatti == dati.size();
}

// The child reads end of file once it has emptied the pipe, while its output can still be read
// here.
void ProcessoFiglio::ChiudiIngresso() { ChiudiFd(scrittura_); }

// More than a question: the call that finds the child ended also reaps it and stores its exit
// code.
bool ProcessoFiglio::InVita() {
  if (pid_ <= 0 || terminato_) return false;
  int stato = 0;
  pid_t r = ::waitpid(static_cast<pid_t>(pid_), &stato, WNOHANG);
  if (r == 0) return true;
  if (r == pid_) {
    codice_ = CodiceUscita(stato);
  } else if (r < 0 && errno == EINTR) {
    // An interrupted call tells nothing about the child, so it counts as alive and the next call
    // asks again.
    return true;
  }
  terminato_ = true;  // ended now, or no longer our child
  return false;
}

// A wait of 0 is a single check. Output is not read here, so a child blocked on a full pipe does
// not end until the caller empties it with Leggi. False means still running or not started.
bool ProcessoFiglio::Attendi(int64_t attesaUs, int* codice) {
  int64_t scadenza = MicrosecondiMonotoni() + (attesaUs > 0 ? attesaUs : 0);
  while (InVita()) {
    if (MicrosecondiMonotoni() >= scadenza) return false;
    Dormi(1000);
  }
  if (codice) *codice = codice_;
  return pid_ > 0;
}

// SIGKILL cannot be caught, so the child gets no chance to tidy up; the blocking wait then leaves
// no zombie. The pipes are closed even if the child had already ended, and output not yet read is
// lost.
void ProcessoFiglio::Termina() {
  if (pid_ > 0 && !terminato_) {
    ::kill(static_cast<pid_t>(pid_), SIGKILL);
    int stato = 0;
    pid_t r;
    do {
      r = ::waitpid(static_cast<pid_t>(pid_), &stato, 0);
    } while (r < 0 && errno == EINTR);
    codice_ = r == pid_ ? CodiceUscita(stato) : -1;
    terminato_ = true;
  }
  ChiudiTubi();
}

// ---- Child side ------------------------------------------------------------------

CanaleStandard::CanaleStandard() : genitore_(::getppid()) { IgnoraSigpipe(); }

// When a parent dies the kernel gives its children a new one, so this value then differs from the
// one stored by the constructor.
IdProcesso CanaleStandard::GenitoreAttuale() { return ::getppid(); }

// -1 means closed or failed; 0 means nothing yet or end of input, and fine_ separates the two.
long CanaleStandard::ByteDisponibili() {
  if (chiuso_) return -1;
  if (fine_) return 0;
  // Bytes queued: the usual answer, with one call. Only an empty queue needs the look
  // below, which tells "nothing yet" from the end of the pipe.
  if (anticipo_.empty()) {
    int inCoda = 0;
    if (::ioctl(STDIN_FILENO, FIONREAD, &inCoda) == 0 && inCoda > 0) return inCoda;
  }
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int r = ::poll(&p, 1, 0);
  if (r < 0) return errno == EINTR ? 0 : -1;
  if (r == 0) return 0;
  if (p.revents & POLLNVAL) return -1;
  int n = 0;
  if (::ioctl(STDIN_FILENO, FIONREAD, &n) == 0 && n > 0) return n;
  // Readable with nothing queued: end of file. (A descriptor that cannot be asked
  // for its queue, such as /dev/null, reads end of file here too.)
  if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
    char c;
    // Poll has reported the descriptor ready, so this read gets its answer at once. A byte that
    // arrived since the queue was measured is kept for Leggi, not lost.
    ssize_t letti = ::read(STDIN_FILENO, &c, 1);
    if (letti == 0) {
      fine_ = true;
      return 0;
    }
    if (letti == 1) {
      anticipo_.push_back(c);
      return static_cast<long>(anticipo_.size());
    }
    return -1;
  }
  return 0;
}

void CanaleStandard::AttendiIngresso(int64_t attesaUs) {
  if (chiuso_ || fine_ || !anticipo_.empty() || attesaUs <= 0) return;
  timespec t{static_cast<time_t>(attesaUs / 1000000), static_cast<long>((attesaUs % 1000000) * 1000)};
  pollfd p{STDIN_FILENO, POLLIN, 0};
  // A failed poll returns at once; sleeping instead keeps a waiting loop from spinning.
  if (::ppoll(&p, 1, &t, nullptr) < 0 || (p.revents & POLLNVAL)) Dormi(attesaUs);
}

// The held-back byte goes out first to keep the order. On a blocking input the loop waits until n
// bytes or the end arrive, so a caller that must not wait asks for no more than ByteDisponibili
// reported.
std::string CanaleStandard::Leggi(size_t n) {
  std::string out;
  if (chiuso_ || n == 0) return out;
  size_t dalAnticipo = std::min(n, anticipo_.size());
  out = anticipo_.substr(0, dalAnticipo);
  anticipo_.erase(0, dalAnticipo);
  size_t letti = out.size();
  out.resize(n);
  while (letti < n) {
    ssize_t r = ::read(STDIN_FILENO, out.data() + letti, n - letti);
    if (r > 0) {
      letti += static_cast<size_t>(r);
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else {
      if (r == 0) fine_ = true;
      break;
    }
  }
  out.resize(letti);
  return out;
}

bool CanaleStandard::Scrivi(std::string_view dati) {
  if (chiuso_) return false;
  size_t fatti = 0;
  while (fatti < dati.size()) {
    ssize_t r = ::write(STDOUT_FILENO, dati.data() + fatti, dati.size() - fatti);
    if (r > 0) {
      fatti += static_cast<size_t>(r);
    } else if (r < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// The guard matters because descriptors 0 and 1 may be given to other files after the first close.
void CanaleStandard::Chiudi() {
  if (chiuso_) return;
  chiuso_ = true;
  ::close(STDIN_FILENO);
  ::close(STDOUT_FILENO);
}

}  // namespace Piattaforma
