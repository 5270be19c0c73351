#pragma once
// The message pump of the programs with windows: a wait runs the Qt event loop, so
// timers, repaints and clicks go on while a transfer waits.

#include "common/PompaMessaggi.h"

class PompaMessaggiQt final : public PompaMessaggi {
 public:
  void ElaboraMessaggi(int64_t massimoUs) override;
  // The event loop also wakes when the descriptor becomes readable.
  void ElaboraMessaggiFinoAIngresso(int64_t massimoUs, int descrittore) override;
};
