#include "common/ui/PompaMessaggiQt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include "common/platform/AttesaDescrittore.h"
#include "common/platform/Orologio.h"

void PompaMessaggiQt::ElaboraMessaggi(int64_t massimoUs) {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (massimoUs < 1000) {
    // Below the event loop's millisecond timers: a short sleep, so that a caller
    // waiting for a deadline never spins a core on empty event queues.
    if (massimoUs > 0) Piattaforma::Dormi(massimoUs);
    return;
  }
  // Runs the event loop, asleep in the system's event wait, until the time is over;
  // timers, repaints and clicks are served meanwhile.
  QEventLoop ciclo;
  QTimer scadenza;
  scadenza.setSingleShot(true);
  scadenza.setTimerType(Qt::PreciseTimer);
  QObject::connect(&scadenza, &QTimer::timeout, &ciclo, &QEventLoop::quit);
  scadenza.start(static_cast<int>(massimoUs / 1000));
  ciclo.exec();
}

void PompaMessaggiQt::ElaboraMessaggiFinoAIngresso(int64_t massimoUs, int descrittore) {
  if (!QCoreApplication::instance() || descrittore < 0) {
    ElaboraMessaggi(massimoUs);
    return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (massimoUs < 1000) {
    // Below the event loop's millisecond timers: the descriptor alone is waited on.
    if (massimoUs > 0) Piattaforma::AttendiLeggibile(descrittore, massimoUs);
    return;
  }
  if (Piattaforma::AttendiLeggibile(descrittore, 0)) return;
  // Asleep in the system's event wait until the descriptor is readable or the time
  // is over, serving timers, repaints and clicks meanwhile.
  QEventLoop ciclo;
  QSocketNotifier notifica(static_cast<qintptr>(descrittore), QSocketNotifier::Read);
  QObject::connect(&notifica, &QSocketNotifier::activated, &ciclo, &QEventLoop::quit);
  QTimer scadenza;
  scadenza.setSingleShot(true);
  scadenza.setTimerType(Qt::PreciseTimer);
  QObject::connect(&scadenza, &QTimer::timeout, &ciclo, &QEventLoop::quit);
  scadenza.start(static_cast<int>(massimoUs / 1000));
  ciclo.exec();
}
