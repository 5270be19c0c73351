/*
 * Turns termination signals into a flag and a byte on a pipe, so that both an event loop and a
 * plain wait can notice them.
 */
#include "common/platform/RichiestaUscita.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace Piattaforma {
namespace {

int g_tubo[2] = {-1, -1};
volatile std::sig_atomic_t g_chiesta = 0;

void Gestore(int) {
  // Only async-signal-safe calls here.
  int salvato = errno;
  g_chiesta = 1;
  if (g_tubo[1] >= 0) {
    char b = 1;
    // If the pipe is full the write fails without blocking; nothing is lost, as waiting bytes
    // already announce a request.
    [[maybe_unused]] ssize_t r = ::write(g_tubo[1], &b, 1);
  }
  errno = salvato;
}

}  // namespace

int AvviaAscoltoRichiestaUscita() {
  if (g_tubo[0] >= 0) return g_tubo[0];
  int t[2];
  if (::pipe2(t, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  // Both ends are stored before the handlers go in, so the first signal finds its pipe.
  g_tubo[0] = t[0];
  g_tubo[1] = t[1];
  struct sigaction sa {};
  sa.sa_handler = Gestore;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &sa, nullptr);
  return g_tubo[0];
}

bool ConsumaRichiestaUscita() {
  if (g_tubo[0] < 0) return false;
  // Cleared before reading: a signal that arrives during the drain raises it again.
  g_chiesta = 0;
  bool letto = false;
  char buf[64];
  for (;;) {
    ssize_t n = ::read(g_tubo[0], buf, sizeof buf);
    if (n > 0) {
      letto = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    break;
  }
  return letto;
}

bool RichiestaUscitaInAttesa() { return g_chiesta != 0; }

}  // namespace Piattaforma
