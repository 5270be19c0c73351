/*
 * Builds the Qt application around one main window and runs it until that window has closed.
 * EseguiProgramma puts the message, dialog and pump services in place first, then makes the
 * context, the factory and the window in an inner scope, so that these are gone before the
 * services are withdrawn. The session's end request is listened to before the window exists, and
 * can therefore end the start-up too.
 */
#include "secondline/ProgrammaZU740.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cstdlib>

#include "common/DialoghiFile.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/Orologio.h"
#include "common/platform/RichiestaUscita.h"
#include "common/ui/DialoghiFileQt.h"
#include "common/ui/FineDalSistemaQt.h"
#include "common/ui/FontSistema.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/ServizioMessaggiQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/shell/StileZU740.h"

namespace ZU740 {

// The handler keeps a reference to the caller's pointer, which may be empty now and filled later;
// the pointer must therefore outlive the returned notifier.
std::unique_ptr<QSocketNotifier> AscoltaFineDalSistema(const std::unique_ptr<FrmZU315>& finestra) {
  const int ascolto = Piattaforma::AvviaAscoltoRichiestaUscita();
  if (ascolto < 0) return nullptr;
  auto notifica = std::make_unique<QSocketNotifier>(ascolto, QSocketNotifier::Read);
  QObject::connect(notifica.get(), &QSocketNotifier::activated, [&finestra] {
    // A wake-up with no request pending changes nothing.
    if (!Piattaforma::ConsumaRichiestaUscita()) return;
    FineDalSistemaQt::Avvia();
    if (finestra) finestra->FineDalSistema();
  });
  return notifica;
}

int EseguiProgramma(int argc, char** argv, const std::string& cartellaProgramma) {
  // Before any thread starts, so that every thread inherits the handlers.
  Piattaforma::AvviaAscoltoRichiestaUscita();
  QApplication app(argc, argv);
  // The dictionary choice comes and goes before the window: the program ends with
  // its window.
  app.setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName("ZU740");
  FontSistema::SostituisciFacceWindows();
  QApplication::setStyle(new StileZU740);
  Messaggi::ImpostaTitoloProgramma("ZU740");

  PompaMessaggiQt pompa;
  Pompa::Imposta(&pompa);
  // The link times its request bytes by its sleeps: they end on time.
  Piattaforma::ImpostaAtteseFini(true);
  ServizioMessaggiQt servizio;
  // A variable that is set but empty counts as unset: the boxes stay on screen.
  const char* suStderr = std::getenv("GSK_MESSAGGI_STDERR");
  if (!suStderr || !*suStderr) Messaggi::ImpostaServizio(&servizio);
  DialoghiFileQt dialoghi;
  DialoghiFile::ImpostaServizio(&dialoghi);

  // Stays 1 when Avvia gives no window; otherwise the event loop's result replaces it.
  int codice = 1;
  {
    ContestoSecondaLinea c(ModGlobFunct::EstraiCartellaPadre(cartellaProgramma));
    FabbricaZU740 fabbrica(c);
    std::unique_ptr<FrmZU315> finestra;
    // Declared after `finestra`, so it is destroyed first and its handler never sees a dead
    // pointer.
    const std::unique_ptr<QSocketNotifier> notifica = AscoltaFineDalSistema(finestra);
    finestra = Avvia(c, fabbrica);
    // Asked during the start-up: the window closes at once.
    if (finestra && FineDalSistemaQt::InCorso()) finestra->FineDalSistema();
    if (finestra) {
      // Queued, so that quit runs from the event loop after the window's closing code has
      // returned.
      QObject::connect(finestra.get(), &FrmZU315::FinestraChiusa, qApp, &QCoreApplication::quit,
                       Qt::QueuedConnection);
      servizio.ImpostaGenitore(finestra.get());
      dialoghi.ImpostaGenitore(finestra.get());
      codice = app.exec();
      // Both services let go of the window before it is destroyed, so no later box gets a dangling
      // parent.
      dialoghi.ImpostaGenitore(nullptr);
      servizio.ImpostaGenitore(nullptr);
      finestra.reset();
    }
  }
  Messaggi::ImpostaServizio(nullptr);
  DialoghiFile::ImpostaServizio(nullptr);
  Pompa::Imposta(nullptr);
  Piattaforma::ImpostaAtteseFini(false);
  return codice;
}

}  // namespace ZU740
