/*
 * Drives a serial terminal through kernel calls on a descriptor that the caller holds; no state is
 * kept here. Functions that can fail return 0 or an errno value and hand their results back
 * through references. ApriEsclusivo comes first, then ImpostaGrezzo and ImpostaLinea; Leggi and
 * Scrivi rely on the non-blocking open and on the VMIN of raw mode. Line settings pass through
 * ParoleTermios, a plain copy of the termios2 fields concerned, so the translation both ways works
 * without a device.
 */
#include "common/platform/Terminale_linux.h"

// The kernel's termios2 record (exact baud through BOTHER); <termios.h> must not be
// included in this file.
#include <asm/termbits.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "common/platform/Orologio.h"
#include "common/platform/PortaSeriale.h"

namespace Piattaforma::Terminale {
namespace {

// Callers take 0 as success, so a failure that left errno at 0 must still give a non-zero code.
int Errno() { return errno != 0 ? errno : EIO; }

int Leggi2(int fd, termios2& t) { return ioctl(fd, TCGETS2, &t) == 0 ? 0 : Errno(); }

// Waits until the descriptor is ready for `eventi` or the deadline passes (< 0: no
// deadline). 1 ready, 0 time over, -1 failure (errno set). A hang-up counts as ready
// so that the following read or write reports it.
int AttendiPronto(int fd, short eventi, int64_t scadenzaUs) {
  for (;;) {
    pollfd p{fd, eventi, 0};
    timespec attesa{};
    // A null time makes ppoll wait without limit, which is what a negative deadline asks for.
    timespec* pa = nullptr;
    if (scadenzaUs >= 0) {
      int64_t resto = scadenzaUs - MicrosecondiMonotoni();
      if (resto <= 0) return 0;
      attesa.tv_sec = static_cast<time_t>(resto / 1000000);
      attesa.tv_nsec = static_cast<long>((resto % 1000000) * 1000);
      pa = &attesa;
    }
    int r = ppoll(&p, 1, pa, nullptr);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) {
      if (scadenzaUs >= 0 && MicrosecondiMonotoni() < scadenzaUs) continue;
      return 0;
    }
    if (p.revents & POLLNVAL) {
      errno = EBADF;
      return -1;
    }
    return 1;
  }
}

}  // namespace

int ApriEsclusivo(const std::string& percorso, int& fd) {
  fd = -1;
  // O_NONBLOCK keeps the open from waiting for a carrier and later makes reads and writes return
  // at once, and O_NOCTTY keeps the port from becoming the controlling terminal.
  int f = open(percorso.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (f < 0) return Errno();
  termios2 t{};
  // Reading the settings doubles as the test that the path is a terminal at all; an ordinary file
  // ends here with ENOTTY.
  if (ioctl(f, TCGETS2, &t) != 0) {
    int e = errno == ENOTTY || errno == EINVAL ? ENOTTY : Errno();
    close(f);
    return e;
  }
  // Someone else holds it: give our descriptor back without touching their
  // exclusive mode.
  if (flock(f, LOCK_EX | LOCK_NB) != 0) {
    int e = errno == EWOULDBLOCK ? EBUSY : Errno();
    close(f);
    return e;
  }
  // The lock is seen only by programs that also use flock; exclusive mode makes ordinary opens by
  // others fail too.
  if (ioctl(f, TIOCEXCL) != 0) {
    int e = Errno();
    flock(f, LOCK_UN);
    close(f);
    return e;
  }
  // Bytes left over from before this open are dropped, so the first read does not return old data.
  ioctl(f, TCFLSH, TCIOFLUSH);
  fd = f;
  return 0;
}

int Chiudi(int fd) {
  if (fd < 0) return EBADF;
  // Exclusive mode belongs to the terminal, not to the descriptor, so it is lifted while the
  // descriptor can still be used.
  ioctl(fd, TIOCNXCL);
  flock(fd, LOCK_UN);
  return close(fd) == 0 ? 0 : Errno();
}

// Only the listed bits change. Speed, character size and parity are left to ImpostaLinea.
int ImpostaGrezzo(int fd) {
  termios2 t{};
  if (int e = Leggi2(fd, t)) return e;
  t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                                      IXANY | IUCLC | IMAXBEL);
  t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ECHOE | ECHOK | ECHOCTL | ECHOKE | ICANON | ISIG | IEXTEN);
  // No hang-up on close: the DTR line stays as the program left it, as it does on
  // the systems the programs came from.
  t.c_cflag &= ~static_cast<tcflag_t>(HUPCL);
  t.c_cflag |= CREAD | CLOCAL;
  // VMIN 1: an empty queue reads as "would block", so a read of 0 bytes can only mean
  // that the device went away.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return ioctl(fd, TCSETS2, &t) == 0 ? 0 : Errno();
}

// Starts from the current words and replaces only the bits that describe the line, so what
// ImpostaGrezzo set, such as CREAD and CLOCAL, survives.
ParoleTermios ParolePerLinea(const Linea& l, const ParoleTermios& base) {
  ParoleTermios p = base;
  p.Cflag &= ~static_cast<uint32_t>(CBAUD | (CBAUD << IBSHIFT) | CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
  // BOTHER makes the kernel take the rate as a plain number from the speed fields, so a rate
  // without a constant of its own, such as 10400, can be asked for. The shifted copy does the same
  // for input.
  p.Cflag |= BOTHER | (BOTHER << IBSHIFT);
  p.Ispeed = l.Baud;
  p.Ospeed = l.Baud;
  static constexpr uint32_t dimensioni[] = {CS5, CS6, CS7, CS8};
  // The clamp keeps the index within 0 to 3: 7 data bits give index 2, CS7.
  p.Cflag |= dimensioni[std::clamp<int>(l.BitDati, 5, 8) - 5];
  if (l.BitStop == 2) p.Cflag |= CSTOPB;
  // 1 is odd, 2 even, 3 mark and 4 space parity; CMSPAR turns the odd and even pair into mark and
  // space.
  switch (l.Parita) {
    case 1: p.Cflag |= PARENB | PARODD; break;
    case 2: p.Cflag |= PARENB; break;
    case 3: p.Cflag |= PARENB | PARODD | CMSPAR; break;
    case 4: p.Cflag |= PARENB | CMSPAR; break;
    default: break;
  }
  if (l.RtsCts) p.Cflag |= CRTSCTS;
  p.Iflag &= ~static_cast<uint32_t>(INPCK | IGNPAR | IXON | IXOFF);
  // With the check on, IGNPAR drops the bytes that arrive with a parity error. Without a parity
  // bit there is nothing to check, so the request is ignored and reads back as off.
  if (l.ControlloParita && l.Parita != 0) p.Iflag |= INPCK | IGNPAR;
  if (l.XonXoffUscita) p.Iflag |= IXON;
  if (l.XonXoffIngresso) p.Iflag |= IXOFF;
  p.Vstart = l.Xon;
  p.Vstop = l.Xoff;
  return p;
}

// The reverse of ParolePerLinea. CS7 with PARENB and PARODD gives 7 data bits and parity 1;
// without CSTOPB, BitStop is 0, which stands for one stop bit.
Linea LineaDaParole(const ParoleTermios& p) {
  Linea l;
  l.Baud = p.Ospeed;
  switch (p.Cflag & CSIZE) {
    case CS5: l.BitDati = 5; break;
    case CS6: l.BitDati = 6; break;
    case CS7: l.BitDati = 7; break;
    default: l.BitDati = 8; break;
  }
  l.BitStop = (p.Cflag & CSTOPB) ? 2 : 0;
  if (!(p.Cflag & PARENB)) {
    l.Parita = 0;
  } else if (p.Cflag & CMSPAR) {
    l.Parita = (p.Cflag & PARODD) ? 3 : 4;
  } else {
    l.Parita = (p.Cflag & PARODD) ? 1 : 2;
  }
  l.ControlloParita = (p.Iflag & INPCK) != 0;
  l.RtsCts = (p.Cflag & CRTSCTS) != 0;
  l.XonXoffUscita = (p.Iflag & IXON) != 0;
  l.XonXoffIngresso = (p.Iflag & IXOFF) != 0;
  l.Xon = p.Vstart;
  l.Xoff = p.Vstop;
  return l;
}

void ImpostazioniDaLinea(const Linea& l, bool dtr, bool rts, ImpostazioniSeriale& imp) {
  imp.Baud = static_cast<int32_t>(l.Baud);
  imp.BitDati = l.BitDati;
  imp.BitStop = l.BitStop;
  imp.Parita = l.Parita;
  imp.Xon = l.Xon;
  imp.Xoff = l.Xoff;
  uint32_t f = FlagSeriale::Binario;
  if (l.ControlloParita) f |= FlagSeriale::ControlloParita;
  if (dtr) f |= FlagSeriale::DtrAlto;
  // Under hardware handshake the driver moves RTS by itself, so the rts argument counts only
  // without it.
  if (l.RtsCts)
    f |= FlagSeriale::UscitaCts | FlagSeriale::RtsHandshake;
  else if (rts)
    f |= FlagSeriale::RtsAlto;
  if (l.XonXoffUscita) f |= FlagSeriale::UscitaXonXoff;
  if (l.XonXoffIngresso) f |= FlagSeriale::IngressoXonXoff;
  imp.Flag = f;
}

namespace {

ParoleTermios Parole(const termios2& t) {
  return {t.c_cflag, t.c_iflag, t.c_ispeed, t.c_ospeed, t.c_cc[VSTART], t.c_cc[VSTOP]};
}

void Applica(termios2& t, const ParoleTermios& p) {
  t.c_cflag = p.Cflag;
  t.c_iflag = p.Iflag;
  t.c_ispeed = p.Ispeed;
  t.c_ospeed = p.Ospeed;
  t.c_cc[VSTART] = p.Vstart;
  t.c_cc[VSTOP] = p.Vstop;
}

}  // namespace

int LeggiLinea(int fd, Linea& l) {
  termios2 t{};
  if (int e = Leggi2(fd, t)) return e;
  l = LineaDaParole(Parole(t));
  return 0;
}

// Values are checked before the device is touched, so a bad request leaves the line as it was. The
// two accepted stop values are 0 and 2.
int ImpostaLinea(int fd, const Linea& l) {
  if (l.Baud == 0 || l.BitDati < 5 || l.BitDati > 8 || (l.BitStop != 0 && l.BitStop != 2) || l.Parita > 4)
    return EINVAL;
  termios2 t{};
  if (int e = Leggi2(fd, t)) return e;
  Applica(t, ParolePerLinea(l, Parole(t)));
  if (ioctl(fd, TCSETS2, &t) != 0) return Errno();
  // A UART driver writes back the rate it really set; a rate it cannot come near is
  // not a rate this line runs at.
  termios2 r{};
  if (int e = Leggi2(fd, r)) return e;
  double scarto = std::fabs(static_cast<double>(r.c_ospeed) - l.Baud) / l.Baud;
  // Asked for 38400 and given 38461, the difference is about 0.16% and passes; 115200 answered
  // with 111111 is about 3.5% off and is refused. By then the new settings are already in place.
  if (scarto > 0.03) return EINVAL;
  return 0;
}

// Setting and clearing bits separately leaves the other modem lines alone. With dtr true and rts
// false, su holds DTR and giu holds RTS.
int ImpostaLineeModem(int fd, bool dtr, bool rts) {
  int su = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
  int giu = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
  if (su != 0 && ioctl(fd, TIOCMBIS, &su) != 0) return Errno();
  if (giu != 0 && ioctl(fd, TIOCMBIC, &giu) != 0) return Errno();
  return 0;
}

int LeggiLineeModem(int fd, bool& dtr, bool& rts) {
  int m = 0;
  if (ioctl(fd, TIOCMGET, &m) != 0) return Errno();
  dtr = (m & TIOCM_DTR) != 0;
  rts = (m & TIOCM_RTS) != 0;
  return 0;
}

int ByteInIngresso(int fd, uint32_t& n) {
  int q = 0;
  if (ioctl(fd, FIONREAD, &q) != 0) return Errno();
  n = q > 0 ? static_cast<uint32_t>(q) : 0;
  return 0;
}

int ByteInUscita(int fd, uint32_t& n) {
  int q = 0;
  if (ioctl(fd, TIOCOUTQ, &q) != 0) return Errno();
  n = q > 0 ? static_cast<uint32_t>(q) : 0;
  return 0;
}

int LeggiConteggiErrori(int fd, ConteggiErrori& c) {
  serial_icounter_struct s{};
  if (ioctl(fd, TIOCGICOUNT, &s) != 0) return Errno();
  c.Frame = static_cast<uint32_t>(s.frame);
  c.Overrun = static_cast<uint32_t>(s.overrun);
  c.Parita = static_cast<uint32_t>(s.parity);
  c.Break = static_cast<uint32_t>(s.brk);
  c.BufferPieno = static_cast<uint32_t>(s.buf_overrun);
  return 0;
}

// A result of 0 covers both outcomes, and pronto tells them apart. With a wait of 0 or less the
// descriptor is not looked at, so bytes already queued are not reported.
int AttendiIngresso(int fd, int64_t attesaUs, bool& pronto) {
  pronto = false;
  const int64_t scadenza = MicrosecondiMonotoni() + std::max<int64_t>(0, attesaUs);
  for (;;) {
    const int64_t resto = scadenza - MicrosecondiMonotoni();
    if (resto <= 0) return 0;
    pollfd p{fd, POLLIN, 0};
    timespec attesa{static_cast<time_t>(resto / 1000000), static_cast<long>((resto % 1000000) * 1000)};
    int r = ppoll(&p, 1, &attesa, nullptr);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Errno();
    if (r == 0) continue;  // woken early by the timer's rounding: wait the rest
    if (p.revents & POLLNVAL) return EBADF;
    if (p.revents & POLLIN) {
      pronto = true;
      return 0;
    }
    // Hung up, or an error without data: nothing will come; the whole time passes.
    Dormi(scadenza - MicrosecondiMonotoni());
    return 0;
  }
}

// Like AttendiIngresso, but up to a fixed instant in nanoseconds, so a caller with a steady rhythm
// does not add the delay of each call to the next. With 1500000000 ns left, the wait is 1 s and
// 500000000 ns.
int AttendiIngressoFinoA(int fd, int64_t istanteNs, bool& pronto) {
  pronto = false;
  for (;;) {
    const int64_t resto = istanteNs - NanosecondiMonotoni();
    if (resto <= 0) return 0;
    pollfd p{fd, POLLIN, 0};
    const timespec attesa{static_cast<time_t>(resto / 1000000000), static_cast<long>(resto % 1000000000)};
    const int r = ppoll(&p, 1, &attesa, nullptr);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return Errno();
    if (r == 0) continue;  // woken early by the timer's rounding: wait the rest
    if (p.revents & POLLNVAL) return EBADF;
    if (p.revents & POLLIN) {
      pronto = true;
      return 0;
    }
    // Hung up, or an error without data: nothing will come; the whole time passes.
    DormiFinoA(istanteNs);
    return 0;
  }
}

int Svuota(int fd, bool ingresso, bool uscita) {
  if (!ingresso && !uscita) return 0;
  // Input discards bytes received but not read, output those written but not yet sent.
  int quale = ingresso && uscita ? TCIOFLUSH : (ingresso ? TCIFLUSH : TCOFLUSH);
  return ioctl(fd, TCFLSH, quale) == 0 ? 0 : Errno();
}

// Time running out is not an error: the result is 0 and letti may be less than n, even 0. A
// negative limit means none. The first read comes before any wait, so a total of 0 still collects
// what is queued.
int Leggi(int fd, void* buf, size_t n, size_t& letti, int64_t attesaTotaleUs, int64_t attesaIntervalloUs) {
  letti = 0;
  auto* p = static_cast<unsigned char*>(buf);
  const int64_t inizio = MicrosecondiMonotoni();
  const int64_t limiteTotale = attesaTotaleUs >= 0 ? inizio + attesaTotaleUs : -1;
  int64_t ultimoByte = 0;
  bool appenaPronto = false;
  while (letti < n) {
    ssize_t r = read(fd, p + letti, n - letti);
    if (r > 0) {
      letti += static_cast<size_t>(r);
      ultimoByte = MicrosecondiMonotoni();
      appenaPronto = false;
      continue;
    }
    if (r == 0) return EIO;  // hang-up: VMIN 1 never reads 0 bytes otherwise
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return Errno();
    // Ready but nothing to read twice in a row: the line is gone, not quiet.
    if (appenaPronto) {
      pollfd pf{fd, POLLIN, 0};
      if (poll(&pf, 1, 0) > 0 && (pf.revents & (POLLHUP | POLLERR)) && !(pf.revents & POLLIN)) return EIO;
    }
    int64_t scadenza = limiteTotale;
    // The gap between bytes counts only after the first one. With a total of 100000 us and a gap
    // of 20000, a last byte at 30000 moves the deadline to 50000, while one at 90000 leaves it at
    // 100000.
    if (letti > 0 && attesaIntervalloUs >= 0) {
      int64_t s = ultimoByte + attesaIntervalloUs;
      scadenza = scadenza < 0 ? s : std::min(scadenza, s);
    }
    int a = AttendiPronto(fd, POLLIN, scadenza);
    if (a < 0) return Errno();
    if (a == 0) return 0;
    appenaPronto = true;
  }
  return 0;
}

// Success means that the kernel has taken all the bytes, not that they have left the line;
// ByteInUscita gives what is still queued. Unlike in Leggi, time running out is an error here, and
// scritti tells how far it got.
int Scrivi(int fd, const void* buf, size_t n, size_t& scritti, int64_t attesaTotaleUs) {
  scritti = 0;
  auto* p = static_cast<const unsigned char*>(buf);
  const int64_t limite = attesaTotaleUs >= 0 ? MicrosecondiMonotoni() + attesaTotaleUs : -1;
  while (scritti < n) {
    ssize_t w = write(fd, p + scritti, n - scritti);
    if (w > 0) {
      scritti += static_cast<size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Errno();
    int a = AttendiPronto(fd, POLLOUT, limite);
    if (a < 0) return Errno();
    if (a == 0) return ETIMEDOUT;
    pollfd pf{fd, POLLOUT, 0};
    // AttendiPronto reports a hang-up as ready, so this look keeps a dead line with no room for
    // output from sending the loop round again.
    if (poll(&pf, 1, 0) > 0 && (pf.revents & (POLLHUP | POLLERR)) && !(pf.revents & POLLOUT)) return EIO;
  }
  return 0;
}

}  // namespace Piattaforma::Terminale
