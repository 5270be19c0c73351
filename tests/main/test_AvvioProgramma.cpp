// The whole start sequence in this process, for both brands, against a bridge that
// records what it is asked: the order of the requests, the language dialog on the
// first run, the main window at the end, and the bridge ended at the close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QTimer>
#include <memory>
#include <unistd.h>

#include "common/platform/File.h"
#include "common/platform/Processi.h"
#include "common/ui/TraduzioniQt.h"
#include "main/Marchi.h"
#include "main/link/ModBlck.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/MDIFrm.h"
#include "main/startup/AvvioPrincipale.h"
#include "main/startup/FrmLingua.h"
#include "tests/main/AlberoMarchio.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/TestiDialoghiQt.h"

namespace {
int argc = 1;
char nome[] = "test_main_avvio";
char* argv[] = {nome, nullptr};

const std::string DATI = std::string(GSK_SOURCE_DIR) + "/data";

// What the recording bridge was asked, its start line left out.
std::vector<std::string> Richieste(const AlberoMarchio& a) {
  std::vector<std::string> r = RigheFile(a.registro);
  if (!r.empty() && r[0].rfind("AVVIO ", 0) == 0) r.erase(r.begin());
  return r;
}

pid_t PidPonte(const AlberoMarchio& a) {
  std::vector<std::string> r = RigheFile(a.registro);
  return r.empty() || r[0].rfind("AVVIO ", 0) != 0 ? 0 : static_cast<pid_t>(std::stol(r[0].substr(6)));
}

// Answers the language dialog with the language given as soon as it is up.
class RispostaLingua {
 public:
  explicit RispostaLingua(int lingua) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this, lingua] {
      if (auto* d = qobject_cast<FrmLingua*>(QApplication::activeModalWidget())) {
        ++mostrato_;
        d->Option1[static_cast<size_t>(lingua)]->click();
      }
    });
    timer_.start();
  }
  int Mostrato() const { return mostrato_; }

 private:
  QTimer timer_;
  int mostrato_ = 0;
};

// The program's path in the tree: a name no running process has (the tools started
// by other tests run under the brand's name), so the watchdog name is never found.
std::string Eseguibile(const AlberoMarchio& a, const DatiMarchio& m) {
  return a.bin + "/" + m.NomeProgramma + "-prova-" + std::to_string(getpid());
}

std::string NomeMarchio(const ::testing::TestParamInfo<std::string>& i) { return i.param; }

}  // namespace

class AvvioProgramma : public ::testing::TestWithParam<std::string> {
 protected:
  static const DatiMarchio& Marchio() { return GetParam() == "Brimora" ? Marchi::Brimora() : Marchi::Tessaro(); }

  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};

INSTANTIATE_TEST_SUITE_P(Marchi, AvvioProgramma, ::testing::Values("Brimora", "TessaroNew"), NomeMarchio);

TEST_P(AvvioProgramma, PrimoAvvioFinoAllaFinestraPrincipaleEChiusura) {
  const DatiMarchio& m = Marchio();
  MessaggiFinti messaggi;
  AlberoMarchio a(m, DATI, GSK_PONTE_REGISTRATORE);
  auto c = std::make_unique<ContestoPrincipale>(
      m, AmbienteProgramma{Eseguibile(a, m), a.runtime, std::optional<std::string>(a.documenti)});
  ConnessioneCentralina connessioneNulla;
  std::unique_ptr<MDIFrm> finestra;
  RispostaLingua risposta(1);
  auto esito = ModMain::Main(*c, [&](ContestoPrincipale& ctx) {
    // Start-up has done everything else by now.
    EXPECT_EQ(Richieste(a).size(), 3u);
    finestra = std::make_unique<MDIFrm>(ctx);
    // The stand-in bridge reaches no ECU: the search would only go round the ports
    // until the close, so the loop's null connect stands in for it.
    finestra->Sessione().Collegamenti().Connessione = &connessioneNulla;
    finestra->Sessione().ApplicaCollegamenti();
    finestra->MDIForm_Load();
    finestra->show();
  });
  ASSERT_EQ(esito, ModMain::EsitoMain::Avviato);
  EXPECT_TRUE(messaggi.Mostrati().empty()) << messaggi.Mostrati()[0].Testo;

  // The language was asked for once and stored.
  EXPECT_EQ(risposta.Mostrato(), 1);
  EXPECT_EQ(c->Lingue.Dizionario.IdLingua(), 1);
  EXPECT_EQ(LeggiTutto(a.radice + "/lng/" + m.Nomi.FileLinguaCorrente), "1\r\n");

  // The bridge beside the program was started, recorded, and asked in this order.
  // The tool's name is not among the processes here, so the watchdog name is empty.
  EXPECT_TRUE(c->Pipe.Ponte.InVita());
  EXPECT_EQ(PidPonte(a), c->Pipe.Ponte.Pid());
  EXPECT_EQ(Richieste(a), (std::vector<std::string>{"PIPE_PROCESSO_PADRE ", "PIPE_CHIUDI_PORTA 00",
                                                     "PIPE_ELENCA_USB 00"}));
  const std::string registroPonte = ModMain::PercorsoRegistroPonte(a.runtime, a.ponte);
  EXPECT_NE(LeggiTutto(registroPonte).find("pid=" + std::to_string(c->Pipe.Ponte.Pid()) + "\n"), std::string::npos);

  // What start-up has set.
  EXPECT_FALSE(c->Globali.InAvvio);
  EXPECT_EQ(c->Globali.NessunaConnessioneDaAvvio, 1);
  EXPECT_EQ(c->Globali.FirmwareAtteso, std::string(36, '0'));  // no firmware image shipped
  EXPECT_EQ(c->Globali.IdBootLoader, std::string("\x42\x01\x04\x21\x00\x66", 6));
  EXPECT_EQ(c->Globali.CodicePc.size(), 8u);
  EXPECT_TRUE(Piattaforma::FileLeggibile(a.documenti + "/sdk_id.ini"));
  EXPECT_EQ(c->CartellaRadice, a.radice);
  EXPECT_EQ(c->CartellaDati, a.documenti + "\\GSK_Data\\");
  EXPECT_TRUE(Piattaforma::CartellaEsiste(a.documenti + "/GSK_Data"));
  EXPECT_GE(c->Modello.TabellaBlocchi.size(), static_cast<size_t>(NUMERO_BLOCCHI));
  EXPECT_FALSE(c->Modello.TabellaBlocchi[BLOCCO_SERVIZIO].Tipi.empty());  // the settings file was read
  EXPECT_EQ(c->TempoRealeFiltrato, c->Modello.TabellaBlocchi[BLOCCO_TEMPO_REALE]);
  EXPECT_EQ(c->Modello.Valore(BLOCCO_CONFIGURAZIONE, 4), 2);
  EXPECT_FALSE(c->Tabelle.TabellaTipiInj.empty());

  // The main window's load.
  ASSERT_TRUE(finestra);
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_TRUE(finestra->Timer1.isActive());
  EXPECT_EQ(finestra->Timer1.interval(), 50);
  EXPECT_TRUE(finestra->Timer2.isActive());
  EXPECT_EQ(finestra->Timer2.interval(), 100);
  EXPECT_EQ(c->Pagine.SchedaCorrente, SCHEDA_MENU);
  EXPECT_EQ(c->Sessione.RichiestaConnessione, 1);
  EXPECT_EQ(c->Sessione.RichiestaUscita, 0);
  EXPECT_EQ(c->Modello.Valore(BLOCCO_CONFIGURAZIONE, 0), 8);
  EXPECT_EQ(c->Modello.Valore(BLOCCO_CONFIGURAZIONE, 1), 8);
  EXPECT_EQ(c->Modello.Valore(BLOCCO_CONFIGURAZIONE, 42), 1);
  EXPECT_EQ(c->Modello.Valore(BLOCCO_COLLAUDO, 6), 8);
  EXPECT_EQ(c->Modello.CostanteGiri, 15000000.0f);
  ASSERT_FALSE(c->Prima.isNull());
  EXPECT_TRUE(c->Prima->FADEME);
  EXPECT_FALSE(finestra->windowIcon().isNull());
  EXPECT_EQ(finestra->windowIcon().cacheKey(), c->Prima->IconaMarchio().cacheKey());
  // The splash fades (here: closes at once) on its own timer.
  QPointer<FrmPrima> prima = c->Prima;
  EXPECT_TRUE(AttendiFinche([&] {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return prima.isNull();
  }, 3000));

  // The program's close tells the bridge to quit and ends it.
  const pid_t pid = c->Pipe.Ponte.Pid();
  finestra->ChiudiDaProgramma();
  EXPECT_TRUE(finestra->Chiusa());
  EXPECT_EQ(Richieste(a).back(), "FINE");
  EXPECT_EQ(Richieste(a)[3], "PIPE_ESCI ");
  EXPECT_FALSE(Piattaforma::ProcessoEsiste(pid));
  EXPECT_FALSE(Piattaforma::FileLeggibile(registroPonte));
}

TEST_P(AvvioProgramma, LinguaGiaSceltaNessunaDomanda) {
  const DatiMarchio& m = Marchio();
  MessaggiFinti messaggi;
  AlberoMarchio a(m, DATI, GSK_PONTE_REGISTRATORE);
  a.ScegliLingua(m, 0);
  ContestoPrincipale c(m, AmbienteProgramma{Eseguibile(a, m), a.runtime, std::optional<std::string>()});
  RispostaLingua risposta(1);
  bool caricata = false;
  ASSERT_EQ(ModMain::Main(c, [&](ContestoPrincipale&) { caricata = true; }), ModMain::EsitoMain::Avviato);
  EXPECT_TRUE(caricata);
  EXPECT_EQ(risposta.Mostrato(), 0);
  EXPECT_EQ(c.Lingue.Dizionario.IdLingua(), 0);
  // Without a Documents folder the data stay in the installation.
  EXPECT_EQ(c.CartellaDati, a.radice + "\\Data\\");
  EXPECT_TRUE(Piattaforma::CartellaEsiste(a.radice + "/Data"));
}

// Qt's own texts (a box's buttons, the Open dialog) come up in the dictionary's
// language: the one chosen in the dialog of the first start, the one stored at a later
// start.
TEST_P(AvvioProgramma, ITestiDiQtNellaLinguaDelDizionario) {
  const DatiMarchio& m = Marchio();
  MessaggiFinti messaggi;
  auto avvia = [&](int scelta, int memorizzata) {
    AlberoMarchio a(m, DATI, GSK_PONTE_REGISTRATORE);
    if (memorizzata >= 0) a.ScegliLingua(m, memorizzata);
    ContestoPrincipale c(m, AmbienteProgramma{Eseguibile(a, m), a.runtime, std::optional<std::string>()});
    RispostaLingua risposta(scelta);
    ASSERT_EQ(ModMain::Main(c, [](ContestoPrincipale&) {}), ModMain::EsitoMain::Avviato);
    EXPECT_EQ(risposta.Mostrato(), memorizzata >= 0 ? 0 : 1);
  };
  avvia(0, -1);  // Italiano, chosen
  EXPECT_EQ(TestiDialoghiQt::PulsantiDomanda(), TestiDialoghiQt::DomandaItaliano());
  EXPECT_EQ(TestiDialoghiQt::TestiApri(), TestiDialoghiQt::ApriItaliano());
  avvia(0, 1);  // English, stored
  EXPECT_EQ(TestiDialoghiQt::PulsantiDomanda(), TestiDialoghiQt::DomandaInglese());
  EXPECT_EQ(TestiDialoghiQt::TestiApri(), TestiDialoghiQt::ApriInglese());
  avvia(0, 0);  // Italiano, stored
  EXPECT_EQ(TestiDialoghiQt::PulsantiDomanda(), TestiDialoghiQt::DomandaItaliano());
  TraduzioniQt::Imposta("");
}

TEST_P(AvvioProgramma, SenzaPonteUnSoloMessaggioELaFinestraChiudeAlPrimoTick) {
  const DatiMarchio& m = Marchio();
  MessaggiFinti messaggi;
  AlberoMarchio a(m, DATI, "");
  Piattaforma::CancellaFile(a.ponte);
  a.ScegliLingua(m, 1);
  ContestoPrincipale c(m, AmbienteProgramma{Eseguibile(a, m), a.runtime, std::optional<std::string>()});
  std::unique_ptr<MDIFrm> finestra;
  ASSERT_EQ(ModMain::Main(c,
                          [&](ContestoPrincipale& ctx) {
                            finestra = std::make_unique<MDIFrm>(ctx);
                            finestra->MDIForm_Load();
                          }),
            ModMain::EsitoMain::Avviato);
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(messaggi.Mostrati()[0].Testo, "Error 005 - Can't create process");
  EXPECT_EQ(c.Sessione.RichiestaUscita, 1);
  EXPECT_FALSE(Piattaforma::FileLeggibile(ModMain::PercorsoRegistroPonte(a.runtime, a.ponte)));
  EXPECT_TRUE(AttendiFinche([&] {
    QApplication::processEvents();
    return finestra->Chiusa();
  }, 3000));
  EXPECT_EQ(c.Sessione.StatoSessioneAttuale, SESSIONE_USCITA);
}

TEST_P(AvvioProgramma, UnPonteLasciatoDaUnCrashVieneTerminato) {
  const DatiMarchio& m = Marchio();
  MessaggiFinti messaggi;
  AlberoMarchio a(m, DATI, GSK_PONTE_REGISTRATORE);
  a.ScegliLingua(m, 1);
  // The bridge of a run that crashed: still running, still recorded.
  Piattaforma::ProcessoFiglio lasciato;
  ASSERT_EQ(lasciato.Avvia(a.ponte, {}), Piattaforma::EsitoAvvio::Ok);
  ASSERT_TRUE(AttendiFinche([&] { return PidPonte(a) == lasciato.Pid(); }, 5000));
  ASSERT_TRUE(ModMain::RegistraPonte(a.runtime, a.ponte, lasciato.Pid()));

  ContestoPrincipale c(m, AmbienteProgramma{Eseguibile(a, m), a.runtime, std::optional<std::string>()});
  ASSERT_EQ(ModMain::Main(c, {}), ModMain::EsitoMain::Avviato);
  EXPECT_FALSE(lasciato.InVita());
  EXPECT_TRUE(c.Pipe.Ponte.InVita());
  EXPECT_NE(c.Pipe.Ponte.Pid(), lasciato.Pid());
  // A second tool of the same installation is refused and touches nothing.
  ContestoPrincipale secondo(m, AmbienteProgramma{Eseguibile(a, m), a.runtime, std::optional<std::string>()});
  ASSERT_EQ(ModMain::Main(secondo, {}), ModMain::EsitoMain::AltraIstanza);
  EXPECT_EQ(messaggi.Mostrati().back().Testo, ModMain::TestoAltraIstanza(secondo));
  EXPECT_EQ(secondo.Pipe.Ponte.Pid(), 0);
  EXPECT_TRUE(c.Pipe.Ponte.InVita());
}
