#include "launcher/ProgrammaLauncher.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <memory>

#include "common/PompaMessaggi.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/RichiestaUscita.h"
#include "common/ui/FineDalSistemaQt.h"
#include "common/ui/FontSistema.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/ServizioMessaggiQt.h"
#include "launcher/ModMain.h"

namespace Corvane {

int EseguiProgramma(int argc, char** argv, const std::string& cartella) {
  const int ascolto = Piattaforma::AvviaAscoltoRichiestaUscita();
  std::unique_ptr<QApplication> app;
  if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName("Corvane");
  FontSistema::SostituisciFacceWindows();
  Messaggi::ImpostaTitoloProgramma("Corvane");

  PompaMessaggiQt pompa;
  PompaMessaggi* pompaPrima = Pompa::Attuale();
  Pompa::Imposta(&pompa);
  ServizioMessaggiQt servizio;
  const char* suStderr = std::getenv("GSK_MESSAGGI_STDERR");
  const bool suSchermo = !suStderr || !*suStderr;
  if (suSchermo) Messaggi::ImpostaServizio(&servizio);

  {
    Launcher launcher(cartella);
    std::unique_ptr<QSocketNotifier> notifica;
    if (ascolto >= 0) {
      notifica = std::make_unique<QSocketNotifier>(ascolto, QSocketNotifier::Read);
      QObject::connect(notifica.get(), &QSocketNotifier::activated, [&launcher] {
        if (!Piattaforma::ConsumaRichiestaUscita()) return;
        // No dialog waits for a person from now on (see FineDalSistemaQt).
        FineDalSistemaQt::Avvia();
        launcher.RichiestaUscitaDalSistema();
      });
    }
    launcher.EseguiLauncher();
  }

  if (suSchermo) Messaggi::ImpostaServizio(nullptr);
  Pompa::Imposta(pompaPrima);
  return 0;
}

}  // namespace Corvane
