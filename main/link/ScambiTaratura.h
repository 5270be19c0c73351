#pragma once
// The guided calibration's own ECU exchanges, the ones that are not a block read or
// write: the bridge's mode for the run, the 16 configuration bytes (zone 5) read and
// written on their own, and the fault erase of the final writes. Each is one request
// through the transfer context (ModTrasferimento's checks, the failure in UltimoErrore
// and UltimoCodice); the calibration's flow, its waits and what it makes of a failure
// stay with the caller.

#include "main/link/MemorieEcu.h"
#include "main/link/TrasferimentiEcu.h"

class ScambiTaratura {
 public:
  explicit ScambiTaratura(ContestoTrasferimenti& trasferimenti) : t_(trasferimenti) {}

  // The bridge in direct mode for the whole run (the run's end puts it back to
  // polling). True when the bridge took it; otherwise the failure is recorded as
  // "direct mode".
  bool ModoDiretto();
  // The bridge back to periodic polling at a run's end. Nothing is recorded: the link
  // may already be gone, and the next connection sets the mode anyway.
  void ModoPolling();

  // CMD_READ_MEM5: exactly 16 data bytes into configurazione, which is left as it was
  // after any failure ("zone 5 read").
  bool LeggiZona5(ByteConfigurazione& configurazione);
  // CMD_WRIT_MEM5 with the 16 bytes ("zone 5 write"); not read back here.
  bool ScriviZona5(const ByteConfigurazione& configurazione);
  // CMD_CANC_ERR in the mode the bridge is in ("fault erase"), with no wait and no
  // read of block 4 after it.
  bool CancellaErrori();

  // The bridge's link is up as of its last reply.
  bool LinkAttivo() const;
  // After a failed exchange: the link counts as lost when the pipe gave up (the last
  // reply's status is then an older one, which may still say connected) or the
  // bridge's link is down.
  bool LinkPerso() const;

 private:
  ContestoTrasferimenti& t_;
};
