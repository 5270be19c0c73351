#include "main/ProgrammaPrincipale.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cstdlib>
#include <memory>

#include "common/PompaMessaggi.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/RichiestaUscita.h"
#include "common/ui/DialoghiFileQt.h"
#include "common/ui/FineDalSistemaQt.h"
#include "common/ui/FontSistema.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/ServizioMessaggiQt.h"
#include "main/FabbricaPagine.h"
#include "main/shell/MDIFrm.h"
#include "main/startup/AvvioPrincipale.h"
#include "main/startup/ContestoPrincipale.h"

namespace ModMain {
namespace {

// The desktop asks the program to end: the exit request of the session, served by the
// main window's next tick (or by its first one, during start-up). No dialog waits for
// a person from now on: one that holds start-up (the language choice, a message box)
// or the close is closed with its cancel answer, so the program ends in any case.
void RichiestaUscitaDalSistema(ContestoPrincipale& c) {
  c.Sessione.RichiestaUscita = 1;
  FineDalSistemaQt::Avvia();
}

}  // namespace

std::unique_ptr<QSocketNotifier> AscoltaFineDalSistema(ContestoPrincipale& c) {
  const int ascolto = Piattaforma::AvviaAscoltoRichiestaUscita();
  if (ascolto < 0) return nullptr;
  auto notifica = std::make_unique<QSocketNotifier>(ascolto, QSocketNotifier::Read);
  QObject::connect(notifica.get(), &QSocketNotifier::activated, [&c] {
    if (Piattaforma::ConsumaRichiestaUscita()) RichiestaUscitaDalSistema(c);
  });
  return notifica;
}

int EseguiProgramma(int argc, char** argv, const DatiMarchio& marchio) {
  const int ascolto = Piattaforma::AvviaAscoltoRichiestaUscita();
  QApplication app(argc, argv);
  // The splash and the dialogs of start-up come and go before the main window: the
  // program ends with the main window, not with the last window on screen.
  app.setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName(QString::fromStdString(marchio.NomeProgramma));
  FontSistema::SostituisciFacceWindows();
  Messaggi::ImpostaTitoloProgramma(marchio.NomeProgramma);

  PompaMessaggiQt pompa;
  Pompa::Imposta(&pompa);
  ServizioMessaggiQt servizio;
  const char* suStderr = std::getenv("GSK_MESSAGGI_STDERR");
  if (!suStderr || !*suStderr) Messaggi::ImpostaServizio(&servizio);
  DialoghiFileQt dialoghi;
  DialoghiFile::ImpostaServizio(&dialoghi);

  int codice = 1;
  {
    ContestoPrincipale c(marchio, AmbienteProgramma::DalSistema());
    // (Listened to since before the application object: a request that came
    // meanwhile is served now.)
    const std::unique_ptr<QSocketNotifier> notifica = ascolto >= 0 ? AscoltaFineDalSistema(c) : nullptr;
    FabbricaPagine fabbrica;
    std::unique_ptr<MDIFrm> finestra;
    std::unique_ptr<ServiziPagineProgramma> servizi;
    EsitoMain esito = Main(c, [&](ContestoPrincipale& contesto) {
      finestra = std::make_unique<MDIFrm>(contesto, &fabbrica);
      servizi = std::make_unique<ServiziPagineProgramma>(*finestra, fabbrica);
      contesto.Pagine.ImpostaServizi(servizi.get());
      QObject::connect(finestra.get(), &MDIFrm::FinestraChiusa, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
      finestra->MDIForm_Load();
      // Designed maximised: the layout follows the screen's width.
      finestra->showMaximized();
    });
    if (esito == EsitoMain::Avviato) {
      servizio.ImpostaGenitore(finestra.get());
      dialoghi.ImpostaGenitore(finestra.get());
      codice = app.exec();
      dialoghi.ImpostaGenitore(nullptr);
      servizio.ImpostaGenitore(nullptr);
    }
    c.Pagine.ImpostaServizi(nullptr);
    finestra.reset();
    servizi.reset();
    if (c.Prima) delete c.Prima.data();
  }
  Messaggi::ImpostaServizio(nullptr);
  DialoghiFile::ImpostaServizio(nullptr);
  Pompa::Imposta(nullptr);
  return codice;
}

}  // namespace ModMain
