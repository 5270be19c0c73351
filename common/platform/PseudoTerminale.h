#pragma once
// A pseudo-terminal pair, for the simulated ECU and the tests: the program under test
// opens the slave side as if it were a serial port, the simulator works the master.
//
// The slave starts raw (no echo, no line editing), and this object keeps one slave
// descriptor of its own open for its whole life, so that the master never sees a
// hang-up while the program under test closes and reopens the port. That descriptor
// is never read and takes no lock, so the program's exclusive open still succeeds.

#include <cstdint>
#include <string>

#include "common/platform/PortaSeriale.h"

namespace Piattaforma {

class PseudoTerminale {
 public:
  PseudoTerminale() = default;
  ~PseudoTerminale();
  PseudoTerminale(const PseudoTerminale&) = delete;
  PseudoTerminale& operator=(const PseudoTerminale&) = delete;

  // Opens a new pair; the master is non-blocking. False with the reason otherwise.
  bool Apri(std::string* errore = nullptr);
  void Chiudi();
  bool Aperto() const { return master_ >= 0; }

  int Master() const { return master_; }
  // "/dev/pts/N"
  const std::string& PercorsoSlave() const { return slave_; }

  // The line the slave side is set to now (what the program under test asked for:
  // baud, data bits, stop bits, parity, flow control in the flag word). False when it
  // cannot be read.
  bool LineaSlave(ImpostazioniSeriale& imp) const;

  // Bytes written to the slave and not yet read from the master.
  bool ByteVersoMaster(uint32_t& n) const;

 private:
  int master_ = -1;
  int slaveTenuto_ = -1;
  std::string slave_;
};

}  // namespace Piattaforma
