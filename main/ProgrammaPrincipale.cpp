#include "main/ProgrammaPrincipale.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <cstdlib>
#include <memory>

#include "common/PompaMessaggi.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/RichiestaUscita.h"
#include "common/ui/DialoghiFileQt.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/ServizioMessaggiQt.h"
#include "main/FabbricaPagine.h"
#include "main/shell/MDIFrm.h"
#include "main/startup/AvvioPrincipale.h"
#include "main/startup/ContestoPrincipale.h"

namespace ModMain {
namespace {

// The desktop asks the program to end: the exit request of the session, served by the
// main window's next tick (or by its first one, during start-up). A dialog that holds
// start-up (the language choice, a message box) is closed so start-up can go on.
void RichiestaUscitaDalSistema(ContestoPrincipale& c) {
  c.Sessione.RichiestaUscita = 1;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    // done() and not close(): a dialog that refuses its close box must still let go.
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal()) d->done(QDialog::Rejected);
  }
}

}  // namespace

int EseguiProgramma(int argc, char** argv, const DatiMarchio& marchio) {
  const int ascolto = Piattaforma::AvviaAscoltoRichiestaUscita();
  QApplication app(argc, argv);
  // The splash and the dialogs of start-up come and go before the main window: the
  // program ends with the main window, not with the last window on screen.
  app.setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName(QString::fromStdString(marchio.NomeProgramma));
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
    std::unique_ptr<QSocketNotifier> notifica;
    if (ascolto >= 0) {
      notifica = std::make_unique<QSocketNotifier>(ascolto, QSocketNotifier::Read);
      QObject::connect(notifica.get(), &QSocketNotifier::activated, [&c] {
        if (Piattaforma::ConsumaRichiestaUscita()) RichiestaUscitaDalSistema(c);
      });
    }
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
