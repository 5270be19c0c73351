#pragma once
// Inside the platform layer only: the Linux terminal calls that the COM port, the
// FTDI device and the pseudo-terminal share. Every call returns 0 or the errno of
// the failure; nothing here keeps state.
//
// Kept apart from <termios.h>: the exact-baud calls need the kernel's termios2
// record, which the C library's header would clash with.

#include <cstddef>
#include <cstdint>
#include <string>

namespace Piattaforma {
struct ImpostazioniSeriale;
}

namespace Piattaforma::Terminale {

// Line settings in the codes the programs use (stop bits 0 one, 1 one and a half,
// 2 two; parity 0 none, 1 odd, 2 even, 3 mark, 4 space).
struct Linea {
  uint32_t Baud = 38400;
  uint8_t BitDati = 8;
  uint8_t BitStop = 0;
  uint8_t Parita = 0;
  bool ControlloParita = false;  // received bytes with a parity error are dropped (INPCK)
  bool RtsCts = false;           // hardware flow control
  bool XonXoffUscita = false;    // output paused by XOFF
  bool XonXoffIngresso = false;  // XOFF sent when the input fills
  uint8_t Xon = 0x11;
  uint8_t Xoff = 0x13;
};

// The flag words and speeds of a terminal's settings record, and the pure mapping
// between them and a Linea (how a line is asked of the kernel). Only the bits a
// Linea decides are touched; the others stay as in `base`.
struct ParoleTermios {
  uint32_t Cflag = 0;
  uint32_t Iflag = 0;
  uint32_t Ispeed = 0;
  uint32_t Ospeed = 0;
  uint8_t Vstart = 0x11;
  uint8_t Vstop = 0x13;
};
ParoleTermios ParolePerLinea(const Linea& linea, const ParoleTermios& base);
Linea LineaDaParole(const ParoleTermios& parole);

// A line as the callers' settings record gives it, with the modem lines as they
// stand (a terminal without them: both false). RTS handshake takes the place of the
// RTS level.
void ImpostazioniDaLinea(const Linea& linea, bool dtr, bool rts, ImpostazioniSeriale& imp);

// Opens a terminal for reading and writing without making it the controlling
// terminal, non-blocking, and takes it for this open alone: TIOCEXCL against other
// opens and an flock, which also holds against the super-user. A file that is not a
// terminal is refused with ENOTTY, a terminal already taken with EBUSY. Both queues
// are emptied, as a freshly opened port has none.
int ApriEsclusivo(const std::string& percorso, int& fd);

// Gives the terminal back (exclusive mode off, lock released) and closes it.
int Chiudi(int fd);

// Raw mode: no echo, no line editing, no translation of any byte, no signals.
int ImpostaGrezzo(int fd);

// The line as the terminal holds it. On a pseudo-terminal master this is the line
// its peer (the slave side) set.
int LeggiLinea(int fd, Linea& linea);

// Applies the line; the baud rate is set exactly (also rates without a B-constant).
// EINVAL for what the terminal cannot do: data bits outside 5..8, 1.5 stop bits,
// parity codes above 4, baud 0, a rate the driver cannot come within 3 % of. (A
// pseudo-terminal keeps the rate and the stop bits but always reports 8 data bits
// without parity: its driver has no framing.)
int ImpostaLinea(int fd, const Linea& linea);

// Modem lines (DTR, RTS); a terminal without them (a pseudo-terminal) answers ENOTTY
// or EINVAL, which callers may take as "no lines".
int ImpostaLineeModem(int fd, bool dtr, bool rts);
int LeggiLineeModem(int fd, bool& dtr, bool& rts);

int ByteInIngresso(int fd, uint32_t& n);
int ByteInUscita(int fd, uint32_t& n);

// Error counts of a real UART (frame, overrun, parity, break, buffer overrun); ENOTTY
// or EINVAL where the driver keeps none.
struct ConteggiErrori {
  uint32_t Frame = 0, Overrun = 0, Parita = 0, Break = 0, BufferPieno = 0;
};
int LeggiConteggiErrori(int fd, ConteggiErrori& c);

// Waits at most attesaUs for received bytes; pronto tells whether some are waiting.
// A line that has hung up, or reports an error without data, is not ready: the wait
// then lasts its whole time, so that a caller polling in a loop never spins.
int AttendiIngresso(int fd, int64_t attesaUs, bool& pronto);
// The same up to the monotonic clock's istanteNs (nanoseconds, absolute).
int AttendiIngressoFinoA(int fd, int64_t istanteNs, bool& pronto);

// Empties the input and/or output queue.
int Svuota(int fd, bool ingresso, bool uscita);

// Reads up to n bytes. Waits at most attesaTotaleUs overall (< 0: no limit) and, once
// a byte came, at most attesaIntervalloUs for the next one (< 0: no limit); returns
// as soon as n bytes are in. letti holds what was read, also on failure. A vanished
// device (hang-up) is EIO.
int Leggi(int fd, void* buf, size_t n, size_t& letti, int64_t attesaTotaleUs, int64_t attesaIntervalloUs);

// Writes n bytes, waiting at most attesaTotaleUs (< 0: no limit) for room; ETIMEDOUT
// when not all went out in time. scritti holds what was written.
int Scrivi(int fd, const void* buf, size_t n, size_t& scritti, int64_t attesaTotaleUs);

}  // namespace Piattaforma::Terminale
