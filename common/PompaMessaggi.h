#pragma once
// How a wait keeps window messages flowing. A program with windows sets a pump that
// runs its event loop; without one, a wait only sleeps.

#include <cstdint>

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
};

namespace Pompa {
// The program's pump; nullptr (the default) means no events to keep flowing.
PompaMessaggi* Attuale();
void Imposta(PompaMessaggi* pompa);
}  // namespace Pompa
