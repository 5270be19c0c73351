#include "common/ui/PompaMessaggiQt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdint>

#include "common/platform/AttesaDescrittore.h"
#include "common/platform/Orologio.h"

namespace {

// The event loop's timers count whole milliseconds.
int Millisecondi(int64_t us) { return static_cast<int>(std::min<int64_t>(us / 1000, INT32_MAX)); }

// Runs the event loop, asleep in the system's event wait, until the flag is set;
// timers, repaints and clicks are served meanwhile.
void GiraFinche(const bool& finita) {
  while (!finita) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace

// One level of waits inside waits: its timer and whether it has fired.
struct PompaMessaggiQt::Livello {
  QTimer timer;
  bool scaduto = false;
  Livello() {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this] { scaduto = true; });
  }
};

PompaMessaggiQt::PompaMessaggiQt() = default;
PompaMessaggiQt::~PompaMessaggiQt() = default;

void PompaMessaggiQt::ElaboraMessaggi(int64_t massimoUs) {
  if (!QCoreApplication::instance()) {
    // No event loop to run: the time is slept, never spun.
    Piattaforma::Dormi(massimoUs);
    return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (massimoUs < 1000) {
    // Below the event loop's millisecond timers: a short sleep, so that a caller
    // waiting for a deadline never spins a core on empty event queues.
    if (massimoUs > 0) Piattaforma::Dormi(massimoUs);
    return;
  }
  if (profondita_ == livelli_.size()) livelli_.push_back(std::make_unique<Livello>());
  Livello& l = *livelli_[profondita_];
  ++profondita_;
  l.scaduto = false;
  l.timer.start(Millisecondi(massimoUs));
  GiraFinche(l.scaduto);
  l.timer.stop();
  --profondita_;
}

void PompaMessaggiQt::ElaboraMessaggiFinoAIngresso(int64_t massimoUs, int descrittore) {
  if (!QCoreApplication::instance() || descrittore < 0) {
    ElaboraMessaggi(massimoUs);
    return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (Piattaforma::AttendiLeggibile(descrittore, 0)) return;
  // A caller that waits on this descriptor again and again keeps its own wait
  // (CreaAttesaIngresso); this one is made for this wait alone.
  AttesaIngressoQt(descrittore).Attendi(massimoUs);
}

void PompaMessaggiQt::Ridisegna() {
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

std::unique_ptr<AttesaIngresso> PompaMessaggiQt::CreaAttesaIngresso(int descrittore) {
  return std::make_unique<AttesaIngressoQt>(descrittore);
}

AttesaIngressoQt::AttesaIngressoQt(int descrittore) : descrittore_(descrittore) {
  if (descrittore_ >= 0) {
    notifica_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(descrittore_), QSocketNotifier::Read);
    notifica_->setEnabled(false);
    // The notifier stays on from one wait to the next (switching it costs the event
    // loop as much as a wait), and goes off only when it fires with nobody to wake:
    // outside a wait, or again inside a wait already woken (a wait of a timer tick
    // inside this one, while the bytes are still unread), which would be woken by
    // them over and over.
    QObject::connect(notifica_.get(), &QSocketNotifier::activated, [this] {
      if (inCorso_ && !finita_)
        finita_ = true;
      else
        notifica_->setEnabled(false);
    });
  }
  scadenza_ = std::make_unique<QTimer>();
  scadenza_->setSingleShot(true);
  scadenza_->setTimerType(Qt::PreciseTimer);
  QObject::connect(scadenza_.get(), &QTimer::timeout, [this] { finita_ = true; });
}

// Without the event loop (gone already) the notifier goes without it.
AttesaIngressoQt::~AttesaIngressoQt() = default;

void AttesaIngressoQt::Attendi(int64_t massimoUs) {
  if (massimoUs <= 0) return;
  // Without an event loop, below its millisecond timers, or asked again from inside
  // its own wait: the descriptor alone is waited on.
  if (!QCoreApplication::instance() || !notifica_ || inCorso_ || massimoUs < 1000) {
    Piattaforma::AttendiLeggibile(descrittore_, massimoUs);
    return;
  }
  inCorso_ = true;
  finita_ = false;
  if (!notifica_->isEnabled()) notifica_->setEnabled(true);
  // Rounded up: the caller looks at its deadline when this returns.
  scadenza_->start(Millisecondi(massimoUs + 999));
  GiraFinche(finita_);
  scadenza_->stop();
  inCorso_ = false;
}
