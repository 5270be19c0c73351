#include "common/ui/PompaMessaggiQt.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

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
