#pragma once
// A COM port: open by number, line settings, time-outs, queue state, read, write,
// purge, close. One PortaSeriale holds at most one open port.
//
// Which device a COM number names (the one rule of the whole suite):
// - When the environment variable GSK_PORTE_DIR names a folder, COM n is that
//   folder's entry "COMn" (decimal, no leading zeros; usually a link to a
//   pseudo-terminal) and no other port exists. Tests and users with unusual devices
//   use this.
// - Otherwise the number picks the device by fixed ranges, so that a number kept in
//   a port file always names the same kind of port:
//     COM1  .. COM32   /dev/ttyS0   .. /dev/ttyS31    on-board and add-in UARTs
//     COM33 .. COM64   /dev/ttyUSB0 .. /dev/ttyUSB31  USB-serial adapters (FTDI cables too)
//     COM65 .. COM96   /dev/ttyACM0 .. /dev/ttyACM31  USB modem-class adapters
//     COM97 .. COM100  /dev/rfcomm0 .. /dev/rfcomm3   Bluetooth serial links
//   Numbers outside 1..100 name no device. A ttyS node without a UART behind it
//   cannot be opened and counts as a port that does not exist.
//
// Every call returns a status; the errno of the last call (0 when it succeeded) is
// kept as the port's last system error, the number the programs trace. Nothing here
// is thread-safe; one thread uses one port.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Piattaforma {

enum class EsitoSeriale : int {
  Ok = 0,
  NonTrovata,          // no such port (or no device behind it)
  Occupata,            // opened elsewhere
  AccessoNegato,       // no permission
  NonSupportato,       // a setting this system cannot apply (1.5 stop bits, ...) or not a terminal
  ParametroNonValido,  // a value out of range
  ErroreIO,            // the device failed or went away
  TempoScaduto,        // a write did not finish in its time-out
  NonAperta,           // no port is open
  GiaAperta,           // this object already holds a port
};

// The flag word of the serial settings, laid out as the programs' settings file
// gives it ("[DCB_fBitFields]"). Bits without an equivalent here are refused when set.
namespace FlagSeriale {
inline constexpr uint32_t Binario = 0x0001;            // always on
inline constexpr uint32_t ControlloParita = 0x0002;    // drop received bytes with a parity error
inline constexpr uint32_t UscitaCts = 0x0004;          // output waits for CTS
inline constexpr uint32_t UscitaDsr = 0x0008;          // refused
inline constexpr uint32_t DtrMaschera = 0x0030;        // 0x00 DTR low, 0x10 DTR high, 0x20 handshake (refused)
inline constexpr uint32_t DtrAlto = 0x0010;
inline constexpr uint32_t SensibileDsr = 0x0040;       // refused
inline constexpr uint32_t TxContinuaSuXoff = 0x0080;   // accepted, no effect
inline constexpr uint32_t UscitaXonXoff = 0x0100;
inline constexpr uint32_t IngressoXonXoff = 0x0200;
inline constexpr uint32_t CarattereErrore = 0x0400;    // refused
inline constexpr uint32_t ScartaNulli = 0x0800;        // refused
inline constexpr uint32_t RtsMaschera = 0x3000;        // 0x0000 RTS low, 0x1000 RTS high, 0x2000 handshake, 0x3000 toggle (refused)
inline constexpr uint32_t RtsAlto = 0x1000;
inline constexpr uint32_t RtsHandshake = 0x2000;
inline constexpr uint32_t InterrompiSuErrore = 0x4000;  // accepted, no effect (no call is left pending)
}  // namespace FlagSeriale

struct ImpostazioniSeriale {
  int32_t Baud = 9600;     // any rate, also without a standard constant
  uint8_t BitDati = 8;     // 5..8
  uint8_t BitStop = 0;     // 0 one, 1 one and a half (refused: Linux has none), 2 two
  uint8_t Parita = 0;      // 0 none, 1 odd, 2 even, 3 mark, 4 space
  uint32_t Flag = FlagSeriale::Binario | FlagSeriale::DtrAlto | FlagSeriale::RtsAlto;
  uint8_t Xon = 0x11;
  uint8_t Xoff = 0x13;
};

// Time-outs in milliseconds, with the classic meaning:
// - read: the whole read may last MoltiplicatoreLettura x bytes + CostanteLettura
//   (both 0: no total limit); once a byte came, a gap longer than IntervalloLettura
//   ends it (0: no gap limit). IntervalloLettura = TEMPO_MASSIMO with both others 0:
//   return at once with what is waiting. IntervalloLettura and MoltiplicatoreLettura
//   = TEMPO_MASSIMO with a constant between: wait up to the constant for the first
//   byte, then return what is there.
// - write: MoltiplicatoreScrittura x bytes + CostanteScrittura (both 0: no limit).
// A port starts with "return at once" reads and unlimited writes.
inline constexpr uint32_t TEMPO_MASSIMO = 0xFFFFFFFFu;
struct TempiSeriale {
  uint32_t IntervalloLettura = TEMPO_MASSIMO;
  uint32_t MoltiplicatoreLettura = 0;
  uint32_t CostanteLettura = 0;
  uint32_t MoltiplicatoreScrittura = 0;
  uint32_t CostanteScrittura = 0;
};

// Line errors since the previous Stato call, as the flag bits the programs trace.
namespace ErroriLinea {
inline constexpr uint32_t BufferPieno = 0x01;  // input buffer overflow
inline constexpr uint32_t Overrun = 0x02;      // the UART lost a byte
inline constexpr uint32_t Parita = 0x04;
inline constexpr uint32_t Frame = 0x08;
inline constexpr uint32_t Break = 0x10;
}  // namespace ErroriLinea

struct StatoCodaSeriale {
  uint32_t Errori = 0;     // ErroriLinea bits; always 0 where the driver counts none
  uint32_t InIngresso = 0; // bytes received and not yet read
  uint32_t InUscita = 0;   // bytes written and not yet sent
};

// Purge actions, combinable.
namespace SvuotaSeriale {
inline constexpr uint32_t InterrompiScrittura = 0x1;  // drop what is still queued for output
inline constexpr uint32_t InterrompiLettura = 0x2;    // calls never stay pending here: nothing to abort
inline constexpr uint32_t SvuotaUscita = 0x4;
inline constexpr uint32_t SvuotaIngresso = 0x8;
}  // namespace SvuotaSeriale

struct InfoCom {
  int Numero = 0;
  std::string Percorso;     // the device (or the entry of GSK_PORTE_DIR)
  std::string Descrizione;  // the USB product name, or the kind of port
  enum class Tipo { Seriale, Usb, Bluetooth } Genere = Tipo::Seriale;
};

class PortaSeriale {
 public:
  PortaSeriale();
  ~PortaSeriale();
  PortaSeriale(const PortaSeriale&) = delete;
  PortaSeriale& operator=(const PortaSeriale&) = delete;
  PortaSeriale(PortaSeriale&& altra) noexcept;
  PortaSeriale& operator=(PortaSeriale&& altra) noexcept;

  // The device COM n names by the rule above; "" when it names none.
  static std::string PercorsoCom(int numero);

  // The COM numbers whose device exists now, ascending, with what the system tells
  // about them.
  static std::vector<InfoCom> ElencaCom();

  // Opens COM n for this object alone (a second open, from anywhere, is Occupata),
  // raw, with empty queues and the time-outs above. NonTrovata when the number names
  // no device.
  EsitoSeriale Apri(int numeroCom);
  EsitoSeriale ApriPercorso(const std::string& percorso);

  bool Aperta() const;
  // The open port's handle number, -1 when closed.
  int Descrittore() const;
  const std::string& Percorso() const;

  // The line as it is now.
  EsitoSeriale LeggiImpostazioni(ImpostazioniSeriale& imp);
  // Applies all of it or nothing: a refused value leaves the line as it was.
  EsitoSeriale Imposta(const ImpostazioniSeriale& imp);

  EsitoSeriale LeggiTempi(TempiSeriale& tempi);
  EsitoSeriale ImpostaTempi(const TempiSeriale& tempi);

  // Line errors since the last call and the two queues.
  EsitoSeriale Stato(StatoCodaSeriale& stato);
  // Bytes received and not yet read.
  EsitoSeriale ByteInAttesa(uint32_t& n);

  // Waits at most attesaUs for received bytes (sooner when they come); true when
  // some are waiting. Without an open port, or on a line that has hung up, it waits
  // the whole time and answers false.
  bool AttendiIngresso(int64_t attesaUs);
  // The same up to the monotonic clock's istanteNs (NanosecondiMonotoni), for a wait
  // that must end at a given time.
  bool AttendiIngressoFinoA(int64_t istanteNs);

  // Reads up to n bytes within the read time-outs; a time-out is not a failure (Ok
  // with fewer bytes).
  EsitoSeriale Leggi(void* buf, size_t n, size_t& letti);
  // Reads what arrives within attesaUs (0: only what is waiting), at most n bytes,
  // whatever the time-outs; returns as soon as n bytes are in.
  EsitoSeriale LeggiEntro(void* buf, size_t n, size_t& letti, int64_t attesaUs);
  // Writes n bytes; TempoScaduto when the write time-out ended it first.
  EsitoSeriale Scrivi(const void* buf, size_t n, size_t& scritti);

  // SvuotaSeriale actions; ParametroNonValido for other bits.
  EsitoSeriale Svuota(uint32_t azioni);

  // Closes the port; NonAperta when none was open.
  EsitoSeriale Chiudi();

  int UltimoErrore() const;

 private:
  // What the system's implementation keeps of the port (PortaSeriale_<system>.cpp).
  struct Interno;
  EsitoSeriale Esito(int errore);
  std::unique_ptr<Interno> s_;
};

}  // namespace Piattaforma
