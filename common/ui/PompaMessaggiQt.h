#pragma once
// The message pump of the programs with windows: a wait runs the Qt event loop, so
// timers, repaints and clicks go on while a transfer waits.
//
// A wait makes no objects of its own: it runs the event loop until a timer it keeps
// fires (one timer for each level of waits inside waits, made the first time that
// level is reached and kept), or, for a kept descriptor wait (CreaAttesaIngresso), until
// that wait's own notifier or timer fires.

#include <QObject>
#include <memory>
#include <vector>

#include "common/PompaMessaggi.h"

class QSocketNotifier;
class QTimer;

class PompaMessaggiQt final : public PompaMessaggi {
 public:
  PompaMessaggiQt();
  ~PompaMessaggiQt() override;
  void ElaboraMessaggi(int64_t massimoUs) override;
  // The event loop also wakes when the descriptor becomes readable.
  void ElaboraMessaggiFinoAIngresso(int64_t massimoUs, int descrittore) override;
  std::unique_ptr<AttesaIngresso> CreaAttesaIngresso(int descrittore) override;
  // The widgets' pending update requests are delivered.
  void Ridisegna() override;

 private:
  struct Livello;
  std::vector<std::unique_ptr<Livello>> livelli_;
  size_t profondita_ = 0;
};

// A kept wait on one descriptor: a read notifier and a deadline timer, both made once.
class AttesaIngressoQt final : public AttesaIngresso {
 public:
  explicit AttesaIngressoQt(int descrittore);
  ~AttesaIngressoQt() override;
  void Attendi(int64_t massimoUs) override;

 private:
  int descrittore_;
  std::unique_ptr<QSocketNotifier> notifica_;
  std::unique_ptr<QTimer> scadenza_;
  bool finita_ = false;
  bool inCorso_ = false;
};
