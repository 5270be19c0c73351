#pragma once
// The bridge's one ECU port: a COM port or an FTDI device, opened with the settings
// of SetCom.ini, closed, purged between tries, and the FTDI device list rebuilt after
// every close. Which of the two it is is picked once, when it is opened (PortaCom 0:
// the FTDI device IndiceUsb, n: COMn); every later call goes to that kind through
// one interface, PortaEcu, whose two implementations trace their failures under
// their own call names.

#include <cstdint>
#include <string>

#include "bridge/ContestoPonte.h"

namespace Ponte {

// The port as an exchange uses it. Each call traces its own failures as its kind of
// port names them and sets c.Scambio.ErroreIO where the exchange says so.
class PortaEcu {
 public:
  enum class EsitoByte { Scritto, Interrotto, Fallito };
  virtual ~PortaEcu() = default;
  // One byte of a request, already through TabellaTx. The receive queue is looked at
  // first: bytes waiting there abort the send (Interrotto, the receive side emptied);
  // an FTDI device does not look before the request's last byte (ultimo). Fallito: the
  // write failed.
  virtual EsitoByte InviaByte(ContestoPonte& c, uint8_t b, bool ultimo) = 0;
  // The byte written without looking at the receive queue first, for a byte whose
  // gap has already shown that nothing came in.
  virtual EsitoByte ScriviByte(ContestoPonte& c, uint8_t b) = 0;
  // Appends the bytes waiting (through TabellaRx) to c.Scambio.RispostaEcu.
  virtual void Ricevi(ContestoPonte& c) = 0;
  // COM: the bytes waiting are read and dropped; FTDI: both driver buffers purged.
  virtual void SvuotaIngresso(ContestoPonte& c) = 0;
  // COM: a pending read aborted; FTDI: the transmit buffer purged.
  virtual void InterrompiRicezione(ContestoPonte& c) = 0;
  virtual bool AttendiIngresso(ContestoPonte& c, int64_t attesaUs) = 0;
  // Waits until the monotonic clock's istanteNs, or sooner when received bytes come;
  // true when some are waiting.
  virtual bool AttendiIngressoFinoA(ContestoPonte& c, int64_t istanteNs) = 0;
};

namespace ModCom {

// Opens the port PortaCom selects (0 = the FTDI device IndiceUsb) with the line
// settings of SetCom.ini, 5 ms read interval and 5 ms/byte + 50 ms write time-outs
// (COM), 50 ms time-outs and no flow control (FTDI). True when every set-up step
// succeeded; on false the port may be left open in part (the caller closes it).
// A COM open writes its handle into "Handle.ini".
bool ApriPorta(ContestoPonte& c);
// Closes the open port, if any (up to five attempts), then lists the FTDI devices
// again. True when a port was open and has been closed.
bool ChiudiPorta(ContestoPonte& c);
// Closes a port handle this process holds; false when it holds no such handle.
bool ChiudiHandleTenuto(ContestoPonte& c, int32_t handle);
// Empties the receive side: COM, the bytes waiting are read and dropped; FTDI, both
// driver buffers are purged.
void CleanInputCom(ContestoPonte& c);
// Aborts a pending read (COM) or purges the transmit buffer (FTDI).
void InterrompiRicezione(ContestoPonte& c);
// Waits at most attesaUs for received bytes at the port (sooner when they come);
// true when some are waiting. Without an open port it waits the whole time.
bool AttendiIngressoPorta(ContestoPonte& c, int64_t attesaUs);

// The port the calls go to: the kind picked at the last open (before any open, the
// kind PortaCom names).
PortaEcu& PortaInUso(ContestoPonte& c);

}  // namespace ModCom
}  // namespace Ponte
