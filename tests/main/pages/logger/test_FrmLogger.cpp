// The logger page as the program builds it (its page factory and page services, the
// shipped dictionary, channel set-up and variable list), without an ECU: the load,
// every button, the run's file, save, open and export with their dialogs answered,
// the channel controls and the set-up file they rewrite, and the page's questions
// before it replaces a run or a file.
#include "main/pages/logger/FrmLogger.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <deque>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "common/DialoghiFile.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModBlck.h"
#include "main/link/TrameLog.h"
#include "main/pages/logger/AreaTracce.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/ContaDisegni.h"
#include "tests/support/ControlloTesti.h"
#include "tests/support/DialoghiFinti.h"
#include "tests/support/LimitiTempo.h"

namespace {

const std::string LNG = std::string(GSK_SOURCE_DIR) + "/data/lng/";

void Premi(QWidget* w, Qt::MouseButton tasto = Qt::LeftButton) {
  const QPointF c = QRectF(w->rect()).center();
  QMouseEvent giu(QEvent::MouseButtonPress, c, w->mapToGlobal(c), tasto, tasto, Qt::NoModifier);
  QApplication::sendEvent(w, &giu);
  QMouseEvent su(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), tasto, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &su);
}

std::string Testo(const QLabel* l) { return TestoQt::AByte(l->text()); }

class PaginaLogger : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    o.PrimaDellaFinestra = [](BancoFinestra& b) {
      b.marchio.Nomi.EstensioneConfigurazione = "cbm";
      std::string testo;
      Piattaforma::LeggiFile(LNG + "OsciSetBM.ini", testo);
      b.c->Percorsi.PercorsoOsciSet = b.t.Scrivi("gsk/lng/OsciSetBM.ini", testo);
      Piattaforma::LeggiFile(LNG + "OsciList.ini", testo);
      b.c->Percorsi.PercorsoOsciList = b.t.Scrivi("gsk/lng/OsciList.ini", testo);
      b.c->Percorsi.PercorsoLogger = b.t.File("gsk/bin/Logger.tmp");
      b.c->CartellaDati = b.t.Cartella("dati") + "/";
      b.c->Decodifica.Installa();
    };
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    pagina = dynamic_cast<FrmLogger*>(F().Form(IdForm::FrmLogger));
    ASSERT_NE(pagina, nullptr);
    C().Decodifica.Orologio = [this] { return orologioUs; };
    F().resize(1280, 900);
    F().show();
    F().SelezioneScheda(SCHEDA_LOGGER);
    QApplication::processEvents();
  }
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    banco.reset();
  }
  MDIFrm& F() { return *banco->finestra; }
  ContestoPrincipale& C() { return *banco->c; }
  ComandiPendenti& K() { return F().Sessione().Comandi; }
  StatoLogger& L() { return C().Logger; }
  std::string Dati(const std::string& nome) { return C().CartellaDati + nome; }

  // One block-1 reply through the block decoder, ms after the previous one: with
  // element 32 (a period, rpm once decoded) and element 33 (gas pressure).
  void Campione(double ms, int32_t pressione, int32_t periodo = 0) {
    orologioUs += ms * 1000.0;
    RecBloccoEcu r = C().Modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
    for (int32_t k = 0; k < r.NumeroVariabili(); ++k) r.ImpostaValore(k, 0);
    r.ImpostaValore(33, pressione);
    r.ImpostaValore(32, periodo);
    r.ImpostaValore(37, periodo ? 1 : 0);
    const std::string trama = ModBlck::CodificaBloccoComeRisposta(r, 0x0C);
    ASSERT_FALSE(trama.empty());
    RecBloccoEcu& b = C().Modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
    b.UltimaRisposta = trama;
    ModBlck::DecodificaBlocco(trama, b, C().Modello);
  }
  // A stopped run of n samples 50 ms apart, pressure 1000 + 10 k.
  void Registra(int n) {
    pagina->OptRun[0]->Clicca();
    ASSERT_EQ(L().StatoRegistrazione, REGISTRAZIONE_IN_CORSO);
    for (int k = 0; k < n; ++k) Campione(50, 1000 + 10 * k);
    pagina->OptRun[1]->Clicca();
    ASSERT_EQ(L().StatoRegistrazione, REGISTRAZIONE_FERMATA);
  }
  // A run saved as name (offline).
  void Salvato(const std::string& nome, int n) {
    Registra(n);
    dialoghi.risposte.push_back(Dati(nome));
    pagina->CmdSaveLogOsc->Clicca();
    ASSERT_EQ(L().StatoRegistrazione, REGISTRAZIONE_NESSUNA);
  }

  // The page's own text k in the dictionary's current language.
  std::string Voce(int k) {
    const ClsLingue& d = C().Lingue.Dizionario;
    return ModLingue::VoceDopoMarcatore(d, ModLingue::TrovaMarcatore(d, FrmLogger::MARCATORE), k);
  }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  DialoghiFinti dialoghi;
  FrmLogger* pagina = nullptr;
  double orologioUs = 100'000'000.0;
};

}  // namespace

TEST_F(PaginaLogger, CaricamentoDaiFileSpediti) {
  // Channels from the shipped set-up, names and units from the variable list.
  ASSERT_EQ(pagina->CanaliOscillo.size(), 8u);
  EXPECT_EQ(pagina->CanaliOscillo[7].IdGrandezza, 32);
  EXPECT_EQ(pagina->CanaliOscillo[7].Nome, "Giri motore");
  EXPECT_EQ(pagina->CanaliOscillo[2].Unita, "bar");
  EXPECT_FLOAT_EQ(pagina->CanaliOscillo[2].Scala, 0.001f);
  EXPECT_EQ(Testo(pagina->LblSignal[2]), "Pressione gas");
  EXPECT_EQ(pagina->LstVar->count(), static_cast<int>(pagina->ListaVariabiliOscillo.size()));
  EXPECT_EQ(pagina->CanaleSelezionato, 0);
  // Channel 0 is selected but looks like the others until a label is pressed.
  const auto sfondo = [&](int i) { return pagina->LblSignal[static_cast<size_t>(i)]->palette().color(QPalette::Window); };
  EXPECT_EQ(sfondo(0), QColor(Qt::black));
  Premi(pagina->LblSignal[1]);
  EXPECT_NE(sfondo(1), QColor(Qt::black));
  EXPECT_EQ(sfondo(0), QColor(Qt::black));
  // Texts by the dictionary's section.
  EXPECT_GE(pagina->IndiceVoceLogger, 0);
  EXPECT_EQ(TestoQt::AByte(pagina->CmdOpen->toolTip()), "Apri una registrazione");
  EXPECT_EQ(TestoQt::AByte(pagina->CmdNext->toolTip()), "Finestra successiva");
  // Buttons at load and at entry with the session not offline.
  EXPECT_FALSE(pagina->CmdSaveLogOsc->isEnabled());
  EXPECT_TRUE(pagina->OptRun[1]->Value());
  EXPECT_TRUE(pagina->OptRun[0]->isEnabled());
  EXPECT_TRUE(pagina->CmdEsporta->isVisible());
  EXPECT_FALSE(pagina->CmdEsporta->isEnabled());
  EXPECT_FALSE(pagina->ScrlTime->isVisible());

  // The English names when the language is 1.
  const RecVariabileOscillo& v = pagina->ListaVariabiliOscillo[0];
  EXPECT_EQ(FrmLogger::NomeVariabileInLingua(v, 1), "Engine speed");
  EXPECT_EQ(FrmLogger::NomeVariabileInLingua(v, 0), "Giri motore");
}

TEST_F(PaginaLogger, RegistrazioneNelFileDiLavoro) {
  // The decoder's last block-1 reply is the first record of the run.
  Campione(0, 700);
  const std::string prima = ModGlobFunct::ConvertiTestoInEsadecimale(C().TempoRealeFiltrato.UltimaRisposta);
  pagina->OptRun[0]->Clicca();
  EXPECT_EQ(L().StatoRegistrazione, REGISTRAZIONE_IN_CORSO);
  for (PulsanteGsk* b : {pagina->CmdNext, pagina->CmdPrev, pagina->CmdZin, pagina->CmdZOut, pagina->CmdSaveLogOsc,
                         pagina->CmdOpen, pagina->CmdEsporta})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  pagina->OptRun[0]->Clicca();  // already recording: nothing
  Campione(50, 1000);
  Campione(50, 1010);
  pagina->OptRun[1]->Clicca();
  EXPECT_EQ(L().StatoRegistrazione, REGISTRAZIONE_FERMATA);
  EXPECT_TRUE(pagina->CmdSaveLogOsc->isEnabled());
  EXPECT_TRUE(pagina->CmdOpen->isEnabled());

  const std::string testo = LeggiTutto(C().Percorsi.PercorsoLogger);
  const std::string testata = "0 TimerApi_uSec 100000 Now ";
  ASSERT_EQ(testo.substr(0, testata.size()), testata);
  const size_t dopo = testo.find("\r\n") + 2;
  EXPECT_EQ(testo.substr(dopo, testo.find("\r\n", dopo + 40) + 2 - dopo),
            "CMD_READ_MEM1\r\n0 T 4102032161\r\n0 R " + prima + "\r\n");
  EXPECT_NE(testo.find("\r\nCMD_READ_MEM1\r\n50 T 4102032161\r\n50 R 4201630C00"), std::string::npos);
  EXPECT_NE(testo.find("\r\n100 R 4201630C00"), std::string::npos);
  EXPECT_EQ(L().IndiceCampioneLogger, 2);
}

TEST_F(PaginaLogger, SalvaApriEsporta) {
  C().Sessione.RichiestaConnessione = 0;
  C().Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  Registra(3);
  // Save: the dialog's filter, the copy, the parse, the review buttons; offline no
  // configuration is posted.
  dialoghi.risposte.push_back(Dati("run1.vfl"));
  pagina->CmdSaveLogOsc->Clicca();
  ASSERT_EQ(dialoghi.chieste.size(), 1u);
  EXPECT_TRUE(dialoghi.chieste[0].Salva);
  EXPECT_EQ(dialoghi.chieste[0].Filtro, "View Files|*.vfl");
  EXPECT_EQ(LeggiTutto(Dati("run1.vfl")), LeggiTutto(C().Percorsi.PercorsoLogger));
  EXPECT_EQ(pagina->FileLogAperto, Dati("run1.vfl"));
  EXPECT_EQ(L().StatoRegistrazione, REGISTRAZIONE_NESSUNA);
  // The first record (an empty reply before any decode) is skipped: three records.
  ASSERT_EQ(pagina->SerieLog.size(), 27u);
  EXPECT_EQ(pagina->SerieLog[0], 50);
  EXPECT_EQ(pagina->SerieLog[3], 1000);  // channel 2 shows element 33
  EXPECT_EQ(pagina->SerieLog[18 + 3], 1020);
  EXPECT_FALSE(pagina->CmdSaveLogOsc->isEnabled());
  for (PulsanteGsk* b : {pagina->CmdPrev, pagina->CmdZin, pagina->CmdZOut}) EXPECT_TRUE(b->isEnabled());
  EXPECT_FALSE(pagina->CmdEsporta->isEnabled());
  EXPECT_FALSE(pagina->ScrlTime->isHidden());
  EXPECT_EQ(K().SlotComandoPendente, 0);
  pagina->CmdSaveLogOsc->Clicca();  // nothing to save any more: no dialog
  EXPECT_EQ(dialoghi.chieste.size(), 1u);

  // Open without a companion configuration: the message, and the tick's open.
  C().Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  banco->messaggi.Svuota();
  dialoghi.risposte.push_back(Dati("run1.vfl"));
  pagina->CmdOpen->Clicca();
  EXPECT_EQ(dialoghi.chieste.back().Filtro, "View Files|*.vfl|Text Files|*.txt");
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Icona, IconaMessaggio::Critico);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find("trovata"), std::string::npos);
  EXPECT_EQ(F().Sessione().Dati.RichiestaApriLogger, 1);
  EXPECT_EQ(C().Sessione.RichiestaStop, 0);  // already offline
  F().Sessione().Dati.RichiestaApriLogger = 0;
  C().Pagine.Servizi().ApriLogScelto();
  EXPECT_TRUE(pagina->CmdEsporta->isEnabled());
  EXPECT_EQ(pagina->SerieLog.size(), 27u);

  // Export: the table, and a question before an existing file is replaced.
  pagina->CanaliOscillo[3].Visibile = false;
  dialoghi.risposte.push_back(Dati("run1.txt"));
  pagina->CmdEsporta->Clicca();
  EXPECT_EQ(dialoghi.chieste.back().Filtro, "Mod Files|*.txt");
  const std::string tabella = LeggiTutto(Dati("run1.txt"));
  EXPECT_EQ(tabella, ModOscillo::TestoEsportazione(pagina->CanaliOscillo, pagina->SerieLog, pagina->SerieObd));
  EXPECT_EQ(std::count(tabella.begin(), tabella.end(), '\n'), 4);
  EXPECT_EQ(tabella.substr(0, tabella.find("\r\n")),
            "Tempo # Tempo benzina 1 # Tempo gas 1 # Pressione gas # Pressione MAP # Sonda lambda 1 # Temp. riduttore "
            "# Temp. gas # Giri motore # pid 03 # pid 06 # pid 07 # pid 11 # STAPOPEN ");
  banco->messaggi.Svuota();
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(Dati("run1.txt"), "kept"));
  dialoghi.risposte.push_back(Dati("run1.txt"));
  pagina->CmdEsporta->Clicca();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Voce(FrmLogger::VOCE_SOSTITUISCI));
  EXPECT_EQ(LeggiTutto(Dati("run1.txt")), "kept");
  // A file that cannot be written is reported.
  banco->messaggi.Svuota();
  dialoghi.risposte.push_back(Dati("manca/run1.txt"));
  pagina->CmdEsporta->Clicca();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find(Voce(FrmLogger::VOCE_NON_SCRITTO)), std::string::npos);
  // Cancelled dialogs change nothing.
  pagina->CmdEsporta->Clicca();
  pagina->CmdOpen->Clicca();
  EXPECT_EQ(F().Sessione().Dati.RichiestaApriLogger, 0);
}

TEST_F(PaginaLogger, ConfigurazioneDellaCentralinaAccantoAlLog) {
  // Online save: code 8 with the companion's name; with the slot busy it waits for the
  // first free tick; once offline it can no longer be read, and the installer is told.
  // Connected, with a command under way: the main loop's ticks, which the parse lets
  // run, carry out no command of this bench.
  C().Sessione.RichiestaConnessione = 0;
  C().Sessione.StatoSessioneAttuale = SESSIONE_OCCUPATA;
  Registra(2);
  dialoghi.risposte.push_back(Dati("run2.vfl"));
  pagina->CmdSaveLogOsc->Clicca();
  EXPECT_EQ(K().SlotComandoPendente, CP_SALVA_CONFIGURAZIONE);
  EXPECT_EQ(K().FileDaSalvare, Dati("run2.vfl") + ".cbm");
  K().SlotComandoPendente = 0;
  K().FileDaSalvare.clear();

  Registra(2);
  K().SlotComandoPendente = CP_LEGGI_BLOCCO3;
  dialoghi.risposte.push_back(Dati("run3.vfl"));
  pagina->CmdSaveLogOsc->Clicca();
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_BLOCCO3);
  EXPECT_TRUE(K().FileDaSalvare.empty());
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_BLOCCO3);
  // Served by the page's own 100 ms timer, which runs only while a request waits and
  // also with another page open.
  F().SelezioneScheda(SCHEDA_MENU);
  QTimer* timer = pagina->findChild<QTimer*>("TmrAttesaSlot", Qt::FindDirectChildrenOnly);
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  K().SlotComandoPendente = 0;
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, CP_SALVA_CONFIGURAZIONE);
  EXPECT_EQ(K().FileDaSalvare, Dati("run3.vfl") + ".cbm");
  EXPECT_FALSE(timer->isActive());
  F().SelezioneScheda(SCHEDA_LOGGER);
  K().SlotComandoPendente = 0;

  Registra(2);
  K().SlotComandoPendente = CP_LEGGI_BLOCCO3;
  dialoghi.risposte.push_back(Dati("run4.vfl"));
  pagina->CmdSaveLogOsc->Clicca();
  C().Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  banco->messaggi.Svuota();
  pagina->AggiornaRealTime();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Voce(FrmLogger::VOCE_CONFIGURAZIONE_NON_SALVATA));
  pagina->AggiornaRealTime();
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 1u);

  // Open of a log with its companion, online: the stop, then code 18 on a free slot,
  // the log's open raised with it (never before the configuration is posted).
  K().SlotComandoPendente = 0;
  C().Sessione.StatoSessioneAttuale = SESSIONE_OCCUPATA;
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(Dati("run2.vfl.cbm"), "x"));
  EXPECT_FALSE(ModGlobFunct::EsisteFile(Dati("run2.cbm")));
  K().SlotComandoPendente = CP_LEGGI_BLOCCO3;
  dialoghi.risposte.push_back(Dati("run2.vfl"));
  pagina->CmdOpen->Clicca();
  EXPECT_EQ(C().Sessione.RichiestaStop, 1);
  EXPECT_EQ(F().Sessione().Dati.RichiestaApriLogger, 0);
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_BLOCCO3);  // the waiting code is kept
  K().SlotComandoPendente = 0;
  pagina->AggiornaRealTime();
  EXPECT_EQ(K().SlotComandoPendente, CP_CARICA_CONFIGURAZIONE);
  EXPECT_EQ(K().FileDaCaricare, Dati("run2.vfl.cbm"));
  EXPECT_EQ(F().Sessione().Dati.RichiestaApriLogger, 1);
  EXPECT_EQ(pagina->FileLogAperto, Dati("run2.vfl"));
}

TEST_F(PaginaLogger, UnRunNonSalvatoNonSiPerdeSenzaDomanda) {
  Registra(2);
  const std::string fermato = LeggiTutto(C().Percorsi.PercorsoLogger);
  // A new run: No keeps the stopped run and the stop selected.
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  pagina->OptRun[0]->Clicca();
  EXPECT_EQ(banco->messaggi.Mostrati().back().Testo, Voce(FrmLogger::VOCE_RUN_NON_SALVATO));
  EXPECT_EQ(L().StatoRegistrazione, REGISTRAZIONE_FERMATA);
  EXPECT_TRUE(pagina->OptRun[1]->Value());
  EXPECT_EQ(LeggiTutto(C().Percorsi.PercorsoLogger), fermato);
  // Open: No ends it before the dialog.
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  pagina->CmdOpen->Clicca();
  EXPECT_TRUE(dialoghi.chieste.empty());
  // Yes replaces it.
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  pagina->OptRun[0]->Clicca();
  EXPECT_EQ(L().StatoRegistrazione, REGISTRAZIONE_IN_CORSO);
  pagina->OptRun[1]->Clicca();

  // A working file that cannot be created: told, no run.
  C().Percorsi.PercorsoLogger = banco->t.File("manca/Logger.tmp");
  banco->messaggi.Svuota();
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  pagina->OptRun[0]->Clicca();
  EXPECT_NE(banco->messaggi.Mostrati().back().Testo.find(Voce(FrmLogger::VOCE_NON_AVVIATO)), std::string::npos);
  EXPECT_NE(L().StatoRegistrazione, REGISTRAZIONE_IN_CORSO);
  EXPECT_TRUE(pagina->OptRun[1]->Value());
}

// The page's questions and messages in the installer's language, from the shipped
// dictionary: a stopped run about to be replaced, a file about to be overwritten, a
// file that cannot be written.
TEST_F(PaginaLogger, DomandeNellaLinguaDellInstallatore) {
  const struct {
    int16_t Lingua;
    const char* RunNonSalvato;
    const char* Sostituisci;
    const char* NonScritto;
  } casi[] = {
      {0, "La registrazione fermata non \xE8 stata salvata e andr\xE0 persa. Continuare?",
       "Il file esiste gi\xE0. Sostituirlo?", "Non \xE8 stato possibile scrivere il file ("},
      {1, "The stopped recording has not been saved and will be lost. Continue?",
       "The file already exists. Replace it?", "The file could not be written ("},
  };
  C().Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  for (const auto& c : casi) {
    SCOPED_TRACE(c.Lingua);
    ASSERT_TRUE(C().Lingue.Dizionario.IdLingua(c.Lingua));
    pagina->CaricaLingua();
    Registra(2);
    banco->messaggi.Svuota();
    banco->messaggi.Rispondi(RispostaMessaggio::No);
    pagina->OptRun[0]->Clicca();
    ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, c.RunNonSalvato);

    ASSERT_TRUE(Piattaforma::ScriviFileAtomico(Dati("esiste.vfl"), "kept"));
    banco->messaggi.Svuota();
    banco->messaggi.Rispondi(RispostaMessaggio::No);
    dialoghi.risposte.push_back(Dati("esiste.vfl"));
    pagina->CmdSaveLogOsc->Clicca();
    ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, c.Sostituisci);
    EXPECT_EQ(LeggiTutto(Dati("esiste.vfl")), "kept");

    banco->messaggi.Svuota();
    dialoghi.risposte.push_back(Dati("manca/run.vfl"));
    pagina->CmdSaveLogOsc->Clicca();
    ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo.rfind(c.NonScritto, 0), 0u) << banco->messaggi.Mostrati()[0].Testo;
    // The stopped run is dropped for the next language's turn.
    banco->messaggi.Rispondi(RispostaMessaggio::Si);
    pagina->OptRun[0]->Clicca();
    pagina->OptRun[1]->Clicca();
    L().StatoRegistrazione = REGISTRAZIONE_NESSUNA;
  }
  C().Lingue.Dizionario.IdLingua(0);
}

TEST_F(PaginaLogger, IngressoSenzaCentralinaFermaLaRegistrazione) {
  pagina->OptRun[0]->Clicca();
  ASSERT_EQ(L().StatoRegistrazione, REGISTRAZIONE_IN_CORSO);
  C().Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  F().SelezioneScheda(SCHEDA_MENU);
  F().SelezioneScheda(SCHEDA_LOGGER);
  EXPECT_EQ(L().StatoRegistrazione, REGISTRAZIONE_FERMATA);
  EXPECT_TRUE(pagina->OptRun[1]->Value());
  EXPECT_FALSE(pagina->OptRun[0]->isEnabled());
  EXPECT_TRUE(pagina->CmdSaveLogOsc->isEnabled());
}

TEST_F(PaginaLogger, GuadagnoLineaDiZeroEAzzeramento) {
  struct Caso {
    int32_t grandezza, zoom;
    bool aumenta;
    int32_t atteso;
  };
  const Caso casi[] = {
      {35, 100, false, 100}, {35, 150, false, 50},  {35, 50, false, 100},   {35, 950, true, 1000},
      {42, 2000, false, 2000}, {42, 18000, true, 20000}, {43, 20000, true, 20000}, {42, 5000, false, 3000},
      {33, 10, false, 10},   {33, 100, false, 90},  {33, 995, true, 1000},  {32, 100, true, 110},
  };
  for (const Caso& c : casi) {
    pagina->CanaliOscillo[0].IdGrandezza = c.grandezza;
    pagina->CanaliOscillo[0].Zoom = c.zoom;
    (c.aumenta ? pagina->CmdZoomIn : pagina->CmdZoomOut)->Clicca();
    EXPECT_EQ(pagina->CanaliOscillo[0].Zoom, c.atteso) << c.grandezza << " " << c.zoom << " " << c.aumenta;
  }
  // Every change is in the set-up file at once.
  std::vector<RecCanaleOscillo> letti = ModOscillo::CanaliDefault();
  ASSERT_TRUE(ModOscillo::LeggiImpostazioniCanali(C().Percorsi.PercorsoOsciSet, letti));
  EXPECT_EQ(letti[0].Zoom, 110);

  // Zero line of the selected channel, held to 0..98; the arrow follows.
  Premi(pagina->LblSignal[3]);
  EXPECT_EQ(pagina->CanaleSelezionato, 3);
  pagina->CanaliOscillo[3].OffsetAltezza = 1;
  pagina->CmdUp->Clicca();
  pagina->CmdUp->Clicca();
  EXPECT_EQ(pagina->CanaliOscillo[3].OffsetAltezza, 0);
  pagina->CanaliOscillo[3].OffsetAltezza = 97;
  pagina->CmdDw->Clicca();
  pagina->CmdDw->Clicca();
  EXPECT_EQ(pagina->CanaliOscillo[3].OffsetAltezza, 98);
  const int altezza = pagina->Pct->Altezza();
  EXPECT_NEAR(pagina->LblFreccia[3]->y() * 15 + 112, altezza * 98 / 100, 15);

  // Reset: the visible channels spread over the area, none below it.
  for (size_t i = 0; i < 8; ++i) pagina->CanaliOscillo[i].Visibile = i % 2 == 0;
  pagina->CanaliOscillo[1].OffsetAltezza = 40;
  pagina->CmdReset->Clicca();
  EXPECT_EQ(pagina->CanaliOscillo[0].OffsetAltezza, 20);
  EXPECT_EQ(pagina->CanaliOscillo[2].OffsetAltezza, 40);
  EXPECT_EQ(pagina->CanaliOscillo[4].OffsetAltezza, 60);
  EXPECT_EQ(pagina->CanaliOscillo[6].OffsetAltezza, 80);
  EXPECT_EQ(pagina->CanaliOscillo[1].OffsetAltezza, 40);
  for (auto& c : pagina->CanaliOscillo) c.Visibile = true;
  pagina->CmdReset->Clicca();
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(pagina->CanaliOscillo[i].OffsetAltezza, 11 * static_cast<int>(i + 1));

  // A set-up file that cannot be written is told once; the settings stay in force.
  C().Percorsi.PercorsoOsciSet = banco->t.File("manca/OsciSetBM.ini");
  banco->messaggi.Svuota();
  pagina->CmdZoomIn->Clicca();
  pagina->CmdZoomIn->Clicca();
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find(Voce(FrmLogger::VOCE_IMPOSTAZIONI)), std::string::npos);
  EXPECT_EQ(pagina->CanaliOscillo[3].Zoom, 120);
}

TEST_F(PaginaLogger, AsseDeiTempiEFinestre) {
  Salvato("lungo.vfl", 1200);  // 60 s of samples 50 ms apart
  pagina->ApriFileLogger();
  EXPECT_EQ(pagina->ZoomTempo, 100);
  // Zoom steps and their buttons.
  const int32_t passi[] = {50, 20, 10};
  for (int32_t z : passi) {
    pagina->CmdZin->Clicca();
    EXPECT_EQ(pagina->ZoomTempo, z);
  }
  EXPECT_FALSE(pagina->CmdZin->isEnabled());
  pagina->CmdZOut->Clicca();
  pagina->CmdZOut->Clicca();
  EXPECT_EQ(pagina->ZoomTempo, 50);
  EXPECT_TRUE(pagina->CmdZin->isEnabled());
  pagina->CmdZOut->Clicca();
  EXPECT_EQ(pagina->ZoomTempo, 100);
  EXPECT_FALSE(pagina->CmdZOut->isEnabled());

  // Next: the window starts at the whole second after half a window; previous goes back.
  const int32_t primo = pagina->SerieLog[0];
  const int32_t destra = pagina->XDestraTracce;
  ASSERT_GT(destra, 1000);
  pagina->CmdNext->Clicca();
  const int32_t atteso = static_cast<int32_t>((destra / 100.0 * 50 + primo) / 1000) * 1000;
  EXPECT_EQ(pagina->InizioFinestraMs, atteso);
  const size_t r = static_cast<size_t>(pagina->IndiceInizioFinestra);
  EXPECT_GT(pagina->SerieLog[r], atteso);
  EXPECT_LE(pagina->SerieLog[r - 9], atteso);
  EXPECT_EQ(pagina->ScrlTime->value(), pagina->IndiceInizioFinestra / 90);
  // The first time label: the window start in whole seconds since the first record.
  EXPECT_EQ(Testo(pagina->LblRifTempo[0]), std::to_string((atteso - primo + 500) / 1000) + "s");
  EXPECT_EQ(Testo(pagina->LblRifTempo[1]), "+1s");
  for (int k = 0; k < 5; ++k) pagina->CmdPrev->Clicca();
  EXPECT_EQ(Testo(pagina->LblRifTempo[0]), "0s");
  EXPECT_EQ(pagina->InizioFinestraMs, primo);
  EXPECT_EQ(pagina->IndiceInizioFinestra, 0);
  // The next button goes off once the drawing reaches the end of the log; the last
  // record is never drawn.
  int pagine = 0;
  while (pagina->CmdNext->isEnabled() && pagine < 50) {
    pagina->CmdNext->Clicca();
    ++pagine;
  }
  EXPECT_GT(pagine, 3) << pagina->XDestraTracce << " " << pagina->InizioFinestraMs << " " << pagina->IndiceInizioFinestra
                       << " " << pagina->IndiceFineFinestra << " " << pagina->Pct->Larghezza();
  EXPECT_FALSE(pagina->CmdNext->isEnabled());
  EXPECT_EQ(static_cast<size_t>(pagina->IndiceFineFinestra), pagina->SerieLog.size() - 18);
  // Paging on from there (the scroll bar's track does): the window starts one record
  // past the last and shows no trace.
  while (static_cast<size_t>(pagina->IndiceInizioFinestra) < pagina->SerieLog.size()) pagina->CmdNext_Click();
  EXPECT_EQ(static_cast<size_t>(pagina->IndiceInizioFinestra), pagina->SerieLog.size());
  EXPECT_EQ(pagina->XCampioni.size(), 1u);

  // The scroll bar: a drag to v shows the window from record v x 90 with its label.
  pagina->ScrlTime->setSliderPosition(2);
  pagina->ScrlTime_Scroll();
  EXPECT_TRUE(pagina->LblTempoScroll->isVisible());
  EXPECT_EQ(Testo(pagina->LblTempoScroll), FrmLogger::TestoScorrimento(pagina->SerieLog[180]));
  pagina->ScrlTime->setValue(2);
  EXPECT_FALSE(pagina->LblTempoScroll->isVisible());
  EXPECT_EQ(pagina->IndiceInizioFinestra, 180);
  EXPECT_EQ(pagina->InizioFinestraMs, pagina->SerieLog[180]);
  EXPECT_EQ(pagina->ScrlTime->maximum(), ModOscillo::MassimoScorrimento(pagina->SerieLog));

  struct Caso {
    int64_t ms;
    const char* testo;
  };
  for (const Caso& c : {Caso{3725000, "1'02"}, Caso{65 * 60000, "1'05"}, Caso{59000, "0'00"}, Caso{0, "0'00"}})
    EXPECT_EQ(FrmLogger::TestoScorrimento(c.ms), c.testo) << c.ms;
}

TEST_F(PaginaLogger, CanaliVisibilitaEQuantita) {
  Salvato("canali.vfl", 5);
  // The tick toggles the channel; the label shows the gain, and the file keeps it.
  Premi(pagina->PctMostra[1]);
  EXPECT_FALSE(pagina->CanaliOscillo[1].Visibile);
  EXPECT_EQ(Testo(pagina->LblSignal[1]), "");
  EXPECT_TRUE(pagina->LblFreccia[1]->isHidden());
  Premi(pagina->PctMostra[1]);
  EXPECT_TRUE(pagina->CanaliOscillo[1].Visibile);
  EXPECT_EQ(Testo(pagina->LblSignal[1]), "Tempo gas 1 [x50]");
  std::vector<RecCanaleOscillo> letti = ModOscillo::CanaliDefault();
  ASSERT_TRUE(ModOscillo::LeggiImpostazioniCanali(C().Percorsi.PercorsoOsciSet, letti));
  EXPECT_TRUE(letti[1].Visibile);

  // A right click opens the list on the channel's quantity; a choice re-parses the log
  // for the new quantity of that channel only.
  const std::vector<int32_t> prima = pagina->SerieLog;
  Premi(pagina->LblSignal[0], Qt::RightButton);
  EXPECT_EQ(pagina->CanaleSelezionato, 0);
  ASSERT_TRUE(pagina->LstVar->isVisible());
  EXPECT_EQ(TestoQt::AByte(pagina->LstVar->currentItem()->text()), "Tempo benzina 1");
  int pressione = -1;
  for (size_t i = 0; i < pagina->ListaVariabiliOscillo.size(); ++i)
    if (pagina->ListaVariabiliOscillo[i].Id == 33) pressione = static_cast<int>(i);
  ASSERT_GE(pressione, 0);
  pagina->LstVar->setCurrentRow(pressione);
  pagina->LstVar_Click();
  EXPECT_FALSE(pagina->LstVar->isVisible());
  EXPECT_EQ(pagina->CanaliOscillo[0].IdGrandezza, 33);
  EXPECT_EQ(Testo(pagina->LblSignal[0]), "Pressione gas");
  ASSERT_EQ(pagina->SerieLog.size(), prima.size());
  for (size_t i = 0; i < prima.size(); ++i) {
    if (i % 9 == 1)
      EXPECT_EQ(pagina->SerieLog[i], prima[i + 2]) << i;  // channel 0 now shows channel 2's quantity
    else
      EXPECT_EQ(pagina->SerieLog[i], prima[i]) << i;
  }

  // Esc closes the list and leaves the page.
  Premi(pagina->LblSignal[0], Qt::RightButton);
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(pagina, &esc);
  EXPECT_FALSE(pagina->LstVar->isVisible());
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_MENU);
}

TEST_F(PaginaLogger, LetturaAlCursore) {
  struct Caso {
    int64_t ms;
    const char* testo;
  };
  for (const Caso& c : {Caso{83456, "Time: 1'23\"456"}, Caso{5007, "Time: 0'5\"7"}, Caso{59999, "Time: 0'59\"999"},
                        Caso{60000, "Time: 1'0\"0"}})
    EXPECT_EQ(FrmLogger::TestoTempo(c.ms), c.testo);

  RecCanaleOscillo& c = pagina->CanaliOscillo[0];
  c.Nome = "N";
  c.Unita = "u";
  c.Zoom = 100;
  c.Scala = 0.1f;
  c.IdGrandezza = 7;
  EXPECT_EQ(pagina->TestoCanale(0, 1234), "N [x100]\r\n123,4 u");
  c.Scala = 1.0f;
  EXPECT_EQ(pagina->TestoCanale(0, 1234), "N [x100]\r\n1234 u");
  c.IdGrandezza = 34;  // the battery's own factor, whatever the scale
  EXPECT_EQ(pagina->TestoCanale(0, 100), "N [x100]\r\n3,28 u");

  // Review: the cursor on a record's x takes the next record; the OBD label by status.
  Salvato("cursore.vfl", 6);
  pagina->ApriFileLogger();
  ASSERT_GE(pagina->XCampioni.size(), 3u);
  pagina->SerieObd[9 + 1] = 0x10;
  pagina->SerieObd[9 + 2] = 0x04;
  pagina->SerieObd[9 + 7] = 1;
  pagina->MostraValoriCursore(pagina->XCampioni[1]);
  EXPECT_NE(Testo(pagina->LblSignal[2]).find("1,01 bar"), std::string::npos);  // record 1: 1010 mbar
  EXPECT_EQ(Testo(pagina->LblObdVal), "Banco 1\r\nAnello chiuso ; 0 ; 0\r\nBanco 2\r\nAnello aperto ; 0 ; 0");
  // The widest read-out stays whole: both states' names, three-digit trims.
  for (size_t k = 3; k < 7; ++k) pagina->SerieObd[9 + k] = 255;
  pagina->MostraValoriCursore(pagina->XCampioni[1]);
  QApplication::processEvents();
  for (const std::string& t : ControlloTesti::TestiTagliati(*pagina))
    EXPECT_EQ(t.find("LblObdVal"), std::string::npos) << t;
  pagina->MostraValoriCursore(pagina->XCampioni[2]);
  EXPECT_NE(Testo(pagina->LblSignal[2]).find("\r\n1,02 bar"), std::string::npos);
  EXPECT_EQ(Testo(pagina->LblObdVal), "Banco 1\r\n -- ; -- ; -- \r\nBanco 2\r\n -- ; -- ; -- ");
  EXPECT_EQ(Testo(pagina->LblTime2), "Time: 0'0\"50");
  // Right of the last drawn record: only the cursor line moves.
  pagina->MostraValoriCursore(pagina->XCampioni.back() + 10);
  EXPECT_NE(Testo(pagina->LblSignal[2]).find("\r\n1,02 bar"), std::string::npos);
  EXPECT_EQ(pagina->LneCursor->x(), (pagina->XCampioni.back() + 10 + 7) / 15);
  // The first record of a log lies on the left edge: the edge shows the record after it.
  pagina->MostraValoriCursore(150);
  EXPECT_NE(Testo(pagina->LblSignal[2]).find("\r\n1,01 bar"), std::string::npos);
  EXPECT_EQ(Testo(pagina->LblTime2), "Time: 0'0\"0");
}

namespace {

// Lines of one colour, in drawing order.
std::vector<AreaTracce::Operazione> Linee(const AreaTracce& a, uint32_t colore) {
  std::vector<AreaTracce::Operazione> v;
  for (const auto& o : a.Operazioni())
    if (o.Cosa == AreaTracce::Tipo::Linea && o.Colore == colore) v.push_back(o);
  return v;
}

}  // namespace

TEST_F(PaginaLogger, GeometriaDelleTracce) {
  // Records 50 ms apart; channel 0 at gain 100 shows 0, 1000, -500, 0, 0.
  for (auto& c : pagina->CanaliOscillo) c.Visibile = false;
  RecCanaleOscillo& c0 = pagina->CanaliOscillo[0];
  c0.Visibile = true;
  c0.Zoom = 100;
  const uint32_t colore = static_cast<uint32_t>(c0.Colore) & 0xFFFFFF;
  const int32_t valori[] = {0, 1000, -500, 0, 0};
  pagina->SerieLog.clear();
  for (int r = 0; r < 5; ++r) {
    pagina->SerieLog.push_back(50 * r);
    pagina->SerieLog.push_back(valori[r]);
    pagina->SerieLog.insert(pagina->SerieLog.end(), 7, 0);
  }
  pagina->SerieObd.assign(pagina->SerieLog.size(), 0);
  pagina->InizioFinestraMs = 0;
  pagina->IndiceInizioFinestra = 0;
  const double y0 = pagina->LblFreccia[0]->y() * 15.0 + 135.0;

  struct Caso {
    int32_t zoom;
    double passo;  // twips between records
  };
  for (const Caso& caso : {Caso{100, 50}, Caso{50, 25}, Caso{20, 10}, Caso{10, 5}}) {
    pagina->ZoomTempo = caso.zoom;
    pagina->PlottaFinestra();
    const std::vector<AreaTracce::Operazione> l = Linee(*pagina->Pct, colore);
    // The first record from the left edge, then a horizontal and a vertical per record;
    // the last record (the fifth) is not drawn.
    ASSERT_EQ(l.size(), 1u + 2u * 3u) << caso.zoom;
    EXPECT_EQ(l[0], (AreaTracce::Operazione{AreaTracce::Tipo::Linea, 150, std::round(y0), 150, std::round(y0), colore}));
    for (int r = 1; r <= 3; ++r) {
      const double xp = 150 + caso.passo * (r - 1);
      const double xn = 150 + caso.passo * r;
      const double yn = std::round(y0 - valori[r] / 10.0);  // gain 100: 1000 is 100 twips up
      const double yp = std::round(y0 - valori[r - 1] / 10.0);
      EXPECT_EQ(l[2 * r - 1], (AreaTracce::Operazione{AreaTracce::Tipo::Linea, xp, yn, xn, yn, colore})) << r;
      EXPECT_EQ(l[2 * r], (AreaTracce::Operazione{AreaTracce::Tipo::Linea, xp, yp, xp, yn, colore})) << r;
    }
    EXPECT_EQ(pagina->XCampioni, (std::vector<int32_t>{150, 150, static_cast<int32_t>(150 + caso.passo),
                                                       static_cast<int32_t>(150 + 2 * caso.passo)}));
  }
  // A hidden channel draws nothing and its arrow is hidden.
  c0.Visibile = false;
  pagina->PlottaFinestra();
  EXPECT_TRUE(Linee(*pagina->Pct, colore).empty());
  EXPECT_TRUE(pagina->LblFreccia[0]->isHidden());
}

TEST_F(PaginaLogger, SpazzataDalVivo) {
  for (auto& c : pagina->CanaliOscillo) c.Visibile = false;
  RecCanaleOscillo& c2 = pagina->CanaliOscillo[2];  // gas pressure
  c2.Visibile = true;
  c2.Zoom = 100;
  const uint32_t colore = static_cast<uint32_t>(c2.Colore) & 0xFFFFFF;
  pagina->OptRun[0]->Clicca();
  ASSERT_EQ(C().Pagine.SchedaCorrente, SCHEDA_LOGGER);
  Campione(50, 1000);
  EXPECT_EQ(pagina->NumeroColonneRun, 0);  // one sample: nothing drawn
  Campione(50, 2000);
  ASSERT_EQ(pagina->NumeroColonneRun, 1);
  EXPECT_EQ(pagina->XCampioni[0], 200);
  EXPECT_EQ(pagina->IndiciRunPerX[0], 1);
  EXPECT_EQ(pagina->XCorrenteRun, 200);
  const double y0 = pagina->LblFreccia[2]->y() * 15.0 + 135.0;
  std::vector<AreaTracce::Operazione> l = Linee(*pagina->Pct, colore);
  ASSERT_GE(l.size(), 2u);
  EXPECT_EQ(l[l.size() - 2], (AreaTracce::Operazione{AreaTracce::Tipo::Linea, 200, y0 - 200, 150, y0 - 200, colore}));
  EXPECT_EQ(l.back(), (AreaTracce::Operazione{AreaTracce::Tipo::Linea, 150, y0 - 200, 150, y0 - 100, colore}));
  // The cursor over the sweep reads the ring slot of the column under it.
  pagina->MostraValoriCursore(180);
  EXPECT_NE(Testo(pagina->LblSignal[2]).find("\r\n2 bar"), std::string::npos);
  EXPECT_EQ(Testo(pagina->LblTime2), "Time: 0'0\"100");

  // Past the picture's width the next sample starts a new sweep at the left edge.
  pagina->XCorrenteRun = pagina->Pct->Larghezza() + 1;
  Campione(300, 1500);
  EXPECT_EQ(pagina->NumeroColonneRun, 1);
  EXPECT_EQ(pagina->XCampioni[0], 450);
  EXPECT_EQ(pagina->XCorrenteRun, 450);
  pagina->OptRun[1]->Clicca();
}

// On screen, a live sample repaints the strip of the picture it drew on, not the
// picture; what shows then is what the picture paints whole.
TEST_F(PaginaLogger, UnCampioneDalVivoRidisegnaSoloLaSuaStriscia) {
  pagina->OptRun[0]->Clicca();
  for (int k = 0; k < 5; ++k) Campione(50, 1000 + 200 * k);
  QApplication::processEvents();
  ContaDisegni disegni;
  Campione(50, 1500);
  QApplication::processEvents();
  EXPECT_EQ(disegni.Di(pagina->Pct), 1);
  EXPECT_LT(disegni.QuotaMassima(pagina->Pct), 0.1);
  const QRect area(pagina->Pct->mapTo(&F(), QPoint(0, 0)), pagina->Pct->size());
  const QImage schermo = QApplication::primaryScreen()->grabWindow(F().winId()).toImage().copy(area);
  EXPECT_EQ(schermo.convertToFormat(QImage::Format_RGB32),
            pagina->Pct->grab().toImage().convertToFormat(QImage::Format_RGB32));
  pagina->OptRun[1]->Clicca();
}

double MsProcessore() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

TEST_F(PaginaLogger, TempiDelCampioneEDelRidisegno) {
  // One live sample: the decoder's block-1 step, the rings, the file and the sweep.
  pagina->OptRun[0]->Clicca();
  for (int k = 0; k < 50; ++k) Campione(50, 1000 + k);
  const int n = 2000;
  auto inizio = std::chrono::steady_clock::now();
  for (int k = 0; k < n; ++k) Campione(50, 1000 + k % 300, 20000);
  const double msCampione = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inizio).count() / n;
  pagina->OptRun[1]->Clicca();
  std::printf("one recorded and drawn sample: %.3f ms\n", msCampione);
  EXPECT_LT(msCampione, 1.0);

  // A full window at time zoom 10: as many records as fit (50 ms apart).
  Salvato("pieno.vfl", 10);
  pagina->ApriFileLogger();
  pagina->SerieLog.clear();
  for (int r = 0; r < 4000; ++r) {
    pagina->SerieLog.push_back(50 * r);
    for (int c = 0; c < 8; ++c) pagina->SerieLog.push_back((r * 37 + c * 101) % 3000);
  }
  pagina->SerieObd.assign(pagina->SerieLog.size(), 0);
  pagina->ZoomTempo = 10;
  pagina->PlottaFinestra();
  // The thread's processor time, best of five: a busy machine stretches wall-clock
  // runs, not the drawing's own cost.
  double msFinestra = 1e9;
  for (int k = 0; k < 5; ++k) {
    const double t0 = MsProcessore();
    pagina->PlottaFinestra();
    msFinestra = std::min(msFinestra, MsProcessore() - t0);
  }
  std::printf("full window at zoom 10 (%zu records): %.1f ms\n", pagina->XCampioni.size(), msFinestra);
  EXPECT_GT(pagina->XCampioni.size(), 1000u);
  EXPECT_LT(msFinestra, 50.0 * LimitiTempo::LENTEZZA);
}
