#pragma once
// How a wait keeps window messages flowing. A program with windows sets a pump that
// runs its event loop; without one, a wait only sleeps.

#include <cstdint>
#include <memory>

// A wait for one descriptor that keeps window messages flowing, made once and kept
// by its owner for as long as the descriptor lives, so that no objects are made for
// each wait.
class AttesaIngresso {
 public:
  virtual ~AttesaIngresso() = default;
  // Dispatches events until the descriptor has something to read (bytes waiting, or
  // its other end closed) or massimoUs is over; returns at the latest then (it may
  // return earlier). Must not spin a core.
  virtual void Attendi(int64_t massimoUs) = 0;
};

class PompaMessaggi {
 public:
  virtual ~PompaMessaggi() = default;
  // Dispatches the pending events, then waits for further events for at most
  // massimoUs microseconds, dispatching them as they come; returns at the latest
  // when that time is over (it may return earlier). Must not spin a core.
  virtual void ElaboraMessaggi(int64_t massimoUs) = 0;
  // The same, returning as soon as the descriptor has something to read (it may
  // return earlier, never later). A pump that cannot watch descriptors waits for
  // events alone; its caller then looks at the descriptor when it returns.
  virtual void ElaboraMessaggiFinoAIngresso(int64_t massimoUs, int descrittore) {
    (void)descrittore;
    ElaboraMessaggi(massimoUs);
  }
  // A wait on the descriptor to keep (see AttesaIngresso). By default each wait goes
  // to ElaboraMessaggiFinoAIngresso of the pump in use at that moment.
  virtual std::unique_ptr<AttesaIngresso> CreaAttesaIngresso(int descrittore);
  // Paints what the windows have pending, and nothing else: no input, no timer, no
  // other event (for a wait that must not let anything else run).
  virtual void Ridisegna() {}
};

namespace Pompa {
// The program's pump; nullptr (the default) means no events to keep flowing.
PompaMessaggi* Attuale();
void Imposta(PompaMessaggi* pompa);
}  // namespace Pompa
