#pragma once
// FTDI USB-serial devices: the device list and one open device, with the calls and
// status codes the programs expect of the FTDI driver.
//
// Which devices there are:
// - When the environment variable GSK_FTDI_DIR names a folder, its entries FT0, FT1,
//   ... (links to pseudo-terminals, normally) are the devices, in that order; the
//   list ends at the first missing number. The optional text files FTn.description
//   and FTn.serial beside an entry give its description and serial number (first
//   line; empty when missing).
// - Otherwise the devices are the terminals of the kernel's USB-serial driver whose
//   USB vendor is 0x0403, found in sysfs, in a stable order: by the USB port path of
//   the device (bus, then hub ports, numerically), then by interface. Description
//   and serial number are the device's USB product and serial strings; a device with
//   several interfaces lists one entry per interface, its description and serial
//   followed by " A", " B", ... and "A", "B", ... as the FTDI driver names them.
//   Opening one lowers its latency timer to 1 ms where the system permits.
//
// Each call returns a status (StatoFtdi); the errno of the last call (0 when it
// succeeded) is kept as the device's last system error. One thread uses one device.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Piattaforma {

// Numbered as the FTDI driver numbers them, so that traces show the familiar codes.
enum StatoFtdi : uint32_t {
  FT_OK = 0,
  FT_INVALID_HANDLE = 1,        // no device open in this object
  FT_DEVICE_NOT_FOUND = 2,      // no device with that index
  FT_DEVICE_NOT_OPENED = 3,     // the device exists but could not be opened (busy, no permission)
  FT_IO_ERROR = 4,              // the device failed, went away, or a write did not finish in time
  FT_INSUFFICIENT_RESOURCES = 5,
  FT_INVALID_PARAMETER = 6,     // a value outside what the device takes
  FT_INVALID_BAUD_RATE = 7,
  FT_NOT_SUPPORTED = 17,        // a setting this system cannot apply
  FT_OTHER_ERROR = 18,
};

// Flow control and purge codes, as the driver takes them.
namespace FlussoFtdi {
inline constexpr uint16_t Nessuno = 0x0000;
inline constexpr uint16_t RtsCts = 0x0100;
inline constexpr uint16_t DtrDsr = 0x0200;   // not supported here
inline constexpr uint16_t XonXoff = 0x0400;
}  // namespace FlussoFtdi
namespace SvuotaFtdi {
inline constexpr uint32_t Ricezione = 1;
inline constexpr uint32_t Trasmissione = 2;
}  // namespace SvuotaFtdi

struct InfoFtdi {
  std::string Descrizione;  // at most 63 characters
  std::string Seriale;      // at most 15 characters
  std::string Percorso;     // the terminal the device is reached through
};

namespace DispositiviFtdi {

// The devices now present, in index order.
std::vector<InfoFtdi> Elenca();

// The device count (FT_OK even when it is 0).
StatoFtdi Conta(uint32_t& numero);

// Description or serial number of device `indice`; FT_DEVICE_NOT_FOUND past the end.
StatoFtdi Descrizione(uint32_t indice, std::string& testo);
StatoFtdi Seriale(uint32_t indice, std::string& testo);

// The sysfs walk behind Elenca on a tree other than /sys; cartellaDispositivi is
// where the terminals' nodes lie ("/dev").
std::vector<InfoFtdi> ElencaDaSysfs(const std::string& radiceSysfs, const std::string& cartellaDispositivi);

}  // namespace DispositiviFtdi

class DispositivoFtdi {
 public:
  DispositivoFtdi();
  ~DispositivoFtdi();
  DispositivoFtdi(const DispositivoFtdi&) = delete;
  DispositivoFtdi& operator=(const DispositivoFtdi&) = delete;

  // Opens device `indice` of the list for this object alone, raw, 9600 baud, 8 data
  // bits, one stop bit, no parity, no flow control, empty queues. Until ImpostaTempi
  // a read returns what is waiting and a write waits as long as it must.
  StatoFtdi Apri(uint32_t indice);

  bool Aperto() const;
  // The open device's handle number, -1 when closed.
  int Descrittore() const;
  const std::string& Percorso() const;

  StatoFtdi ImpostaBaud(uint32_t baud);
  // Word length 7 or 8; stop bits 0 one or 2 two (1, one and a half, is refused);
  // parity 0 none, 1 odd, 2 even, 3 mark, 4 space.
  StatoFtdi ImpostaCaratteristiche(uint8_t bitDati, uint8_t bitStop, uint8_t parita);
  StatoFtdi ImpostaControlloFlusso(uint16_t flusso, uint8_t xon, uint8_t xoff);
  // Milliseconds a read waits for all its bytes and a write for room (0: a read
  // takes what is waiting, a write waits as long as it must).
  StatoFtdi ImpostaTempi(uint32_t letturaMs, uint32_t scritturaMs);
  // The event character has no effect here; an enabled error character is refused.
  StatoFtdi ImpostaCaratteri(uint8_t evento, bool eventoAttivo, uint8_t errore, bool erroreAttivo);

  // Bytes received and not yet read.
  StatoFtdi StatoCoda(uint32_t& inRicezione);
  // Waits at most attesaUs for received bytes (sooner when they come); true when
  // some are waiting. Without an open device it waits the whole time.
  bool AttendiIngresso(int64_t attesaUs);
  // The same up to the monotonic clock's istanteNs (NanosecondiMonotoni).
  bool AttendiIngressoFinoA(int64_t istanteNs);
  // Up to n bytes within the read time-out; FT_OK also when fewer came.
  StatoFtdi Leggi(void* buf, uint32_t n, uint32_t& letti);
  // n bytes within the write time-out; FT_IO_ERROR when it ran out first.
  StatoFtdi Scrivi(const void* buf, uint32_t n, uint32_t& scritti);
  // SvuotaFtdi bits.
  StatoFtdi Svuota(uint32_t maschera);
  StatoFtdi Chiudi();

  int UltimoErrore() const;

 private:
  // What the system's implementation keeps of the device (DispositiviFtdi_<system>.cpp).
  struct Interno;
  StatoFtdi Fallito(int errore, StatoFtdi stato);
  StatoFtdi Riuscito();
  std::unique_ptr<Interno> s_;
};

}  // namespace Piattaforma
