// The logger page as the program builds it, connected through the real bridge to the
// simulated ECU: a run records the ECU's block 1 on every tick and block 12 on every
// sixth while the ECU reports OBD, and draws them live; the save writes the log and,
// beside it, the configuration read from the ECU; the open goes offline, loads that
// configuration into the block table without touching the ECU, and shows the log; a
// run that lost the link halfway opens up to the cut.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <deque>
#include <functional>
#include <filesystem>

#include <QLabel>
#include "common/DialoghiFile.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/FabbricaPagine.h"
#include "main/link/TrameLog.h"
#include "main/pages/logger/AreaTracce.h"
#include "main/pages/logger/FrmLogger.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileConfigurazione.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestraPonte.h"
#include "tests/support/DialoghiFinti.h"
#include "tests/support/MemoriaEcuSimulata.h"

using namespace BancoPonte;
namespace fs = std::filesystem;

namespace {

struct RecordLetti {
  int Blocco1 = 0;
  int Obd = 0;
  int Scartati = 0;              // replies that fail the frame check
  std::vector<int64_t> Tempi;    // of the block-1 records, in file order
};

RecordLetti Conta(const std::string& testo) {
  RecordLetti r;
  std::vector<std::string> righe;
  size_t inizio = 0;
  while (inizio < testo.size()) {
    const size_t fine = testo.find("\r\n", inizio);
    if (fine == std::string::npos) break;
    righe.push_back(testo.substr(inizio, fine - inizio));
    inizio = fine + 2;
  }
  for (size_t i = 0; i + 2 < righe.size(); ++i) {
    const bool b1 = righe[i] == TrameLog::NOME_BLOCCO1;
    if (!b1 && righe[i] != TrameLog::NOME_OBD) continue;
    TrameLog::CampiRiga campi;
    if (!TrameLog::LeggiRigaRecord(righe[i + 2], campi) ||
        TrameLog::ControllaTrama(campi.Dati, b1 ? TrameLog::TESTA_BLOCCO1 : TrameLog::TESTA_OBD) !=
            TrameLog::EsitoTrama::Valida) {
      ++r.Scartati;
      continue;
    }
    if (b1) {
      ++r.Blocco1;
      r.Tempi.push_back(TrameLog::TempoRecord(campi.Tempo));
    } else {
      ++r.Obd;
    }
  }
  return r;
}

class LoggerSimulatore : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<BancoPonteVero>(&fabbrica);
    p->b.marchio.Nomi.EstensioneConfigurazione = "cbm";
    dati = p->b.t.File("dati") + "/";
    fs::create_directories(dati);
    C().CartellaDati = dati;
    C().Percorsi.PercorsoLogger = p->b.t.File("gsk/bin/Logger.tmp");
    C().Percorsi.PercorsoOsciSet = p->b.t.File("gsk/lng/OsciSetBM.ini");
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    pagina = dynamic_cast<FrmLogger*>(F().Form(IdForm::FrmLogger));
    ASSERT_NE(pagina, nullptr);
    // The engine as the ECU reports it, with OBD enabled.
    p->Imposta(BLOCCO_TEMPO_REALE, 33, 1234);
    p->Imposta(BLOCCO_TEMPO_REALE, 48, 456);
    p->Imposta(BLOCCO_OBD_DATA, 30, 140);
    const int64_t stato = *MemoriaEcuSimulata::Leggi(*p->sim).Elemento(BLOCCO_STATO, 2);
    p->Imposta(BLOCCO_STATO, 2, stato | ElementiBlocchi::Stato::BIT_ADATTIVITA_OBD);
    // Channel 0 shows the gas pressure, channel 1 the MAP pressure.
    pagina->CanaliOscillo[0].IdGrandezza = 33;
    pagina->CanaliOscillo[1].IdGrandezza = 48;
    F().resize(1280, 900);
    F().show();
    ASSERT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000));
    F().SelezioneScheda(SCHEDA_LOGGER);
  }
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    p.reset();
  }
  MDIFrm& F() { return *p->b.finestra; }
  ContestoPrincipale& C() { return *p->b.c; }
  ComandiPendenti& K() { return F().Sessione().Comandi; }
  void Gira(int ms) { GiraFinche([] { return false; }, ms); }

  // A run of about ms through the program's own ticks.
  void Registra(int ms) {
    pagina->OptRun[0]->Clicca();
    ASSERT_EQ(C().Logger.StatoRegistrazione, REGISTRAZIONE_IN_CORSO);
    Gira(ms);
    pagina->OptRun[1]->Clicca();
    ASSERT_EQ(C().Logger.StatoRegistrazione, REGISTRAZIONE_FERMATA);
  }
  // Saves the stopped run online under the name typed into the dialog and lets the
  // program read and write its configuration beside the log (nome: the log's file).
  void SalvaOnline(const std::string& nome, const std::string& digitato = {}) {
    dialoghi.risposte.push_back(dati + (digitato.empty() ? nome : digitato));
    pagina->CmdSaveLogOsc->Clicca();
    ASSERT_EQ(K().SlotComandoPendente, CP_SALVA_CONFIGURAZIONE);
    std::string quanto;
    ASSERT_TRUE(MemoriaEcuSimulata::DopoAzione(
                    *p->sim, K(), [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); }, 30000, 600,
                    [&](const MemoriaEcuSimulata::Istantanea&) { return fs::exists(dati + nome + ".cbm"); }, &quanto)
                    .has_value())
        << quanto;
  }
  // Every block and the map of the ECU's memory, to see that nothing was written.
  static std::vector<std::string> Memoria(const MemoriaEcuSimulata::Istantanea& m) {
    std::vector<std::string> v;
    for (int b = 0; b < NUMERO_BLOCCHI; ++b)
      if (b != BLOCCO_TEMPO_REALE && b != BLOCCO_OBD_DATA) v.push_back(m.Ecu.DatiBlocco(b));
    const MatriceMappa mappa = m.Mappa();
    v.emplace_back(reinterpret_cast<const char*>(&mappa), sizeof(mappa));
    return v;
  }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoPonteVero> p;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  DialoghiFinti dialoghi;
  FrmLogger* pagina = nullptr;
  std::string dati;
};

}  // namespace

TEST_F(LoggerSimulatore, RegistraSalvaERiapreConLaConfigurazione) {
  // ---- A run of three seconds; the cursor over the sweep reads the ring.
  RecCanaleOscillo& pressione = pagina->CanaliOscillo[0];
  pressione.Nome = "P";
  pressione.Unita = "bar";
  pressione.Scala = 0.001f;
  pressione.Zoom = 100;
  pagina->OptRun[0]->Clicca();
  Gira(3000);
  ASSERT_GE(pagina->XCampioni.size(), 3u);
  pagina->MostraValoriCursore(pagina->XCampioni[1] - 1);
  EXPECT_EQ(TestoQt::AByte(pagina->LblSignal[0]->text()), "P [x100]\r\n1,23 bar");
  pagina->OptRun[1]->Clicca();
  ASSERT_EQ(C().Logger.StatoRegistrazione, REGISTRAZIONE_FERMATA);
  const std::string registrato = LeggiTutto(C().Percorsi.PercorsoLogger);
  const RecordLetti r = Conta(registrato);
  EXPECT_EQ(r.Scartati, 0);  // the start's record too: the decoder's last block-1 reply
  EXPECT_GE(r.Blocco1, 20);
  ASSERT_GE(r.Obd, 3);
  // Block 12 on every sixth tick: about one OBD record per six block-1 records.
  EXPECT_NEAR(static_cast<double>(r.Blocco1) / r.Obd, 6.0, 1.5) << r.Blocco1 << " / " << r.Obd;
  for (size_t i = 1; i < r.Tempi.size(); ++i) EXPECT_GE(r.Tempi[i], r.Tempi[i - 1]);
  // Every sample is in the rings, and the sweep drew them (one column a sample but the first).
  const int campioni = r.Blocco1 - 1 + r.Obd;
  EXPECT_EQ(C().Logger.IndiceCampioneLogger, campioni);
  EXPECT_EQ(pagina->NumeroColonneRun, campioni - 1);
  EXPECT_FALSE(pagina->Pct->Operazioni().empty());

  // ---- Save online under a name typed without extension: the log takes the save
  // dialog's one, and its companion is read from the ECU.
  const MemoriaEcuSimulata::Istantanea ecu = MemoriaEcuSimulata::Leggi(*p->sim);
  SalvaOnline("run1.vfl", "run1");
  EXPECT_FALSE(fs::exists(dati + "run1"));
  EXPECT_EQ(LeggiTutto(dati + "run1.vfl"), registrato);
  const std::optional<FileConfigurazione::SezioniLette> letto = FileConfigurazione::LeggiSezioni(dati + "run1.vfl.cbm");
  ASSERT_TRUE(letto.has_value());
  const int s3 = FileConfigurazione::SezioneDelBlocco(BLOCCO_CONFIGURAZIONE);
  ASSERT_TRUE(letto->Presente(s3));
  const int s15 = FileConfigurazione::SezioneDelBlocco(BLOCCO_SERVIZIO);
  ASSERT_TRUE(letto->Presente(s15));
  EXPECT_EQ(FileConfigurazione::DatiSezione(letto->Valore(s15)), ecu.Ecu.DatiBlocco(BLOCCO_SERVIZIO));
  // The review shows the run: gas pressure on channel 0, MAP on channel 1.
  ASSERT_GE(pagina->SerieLog.size(), 18u);
  EXPECT_EQ(pagina->SerieLog[1], 1234);
  EXPECT_EQ(pagina->SerieLog[2], 456);
  EXPECT_EQ(pagina->SerieLog.size() / 9, static_cast<size_t>(r.Blocco1 + r.Obd));
  const auto serieSalvata = pagina->SerieLog;
  const auto obdSalvato = pagina->SerieObd;

  // ---- The ECU moves away from the saved configuration; the open loads the saved one
  // into the block table offline and writes nothing into the ECU.
  const int k = ElementiBlocchi::Configurazione::PRESSIONE_FINE_GAS;
  const int64_t salvato = *ecu.Elemento(BLOCCO_CONFIGURAZIONE, k);
  p->Imposta(BLOCCO_CONFIGURAZIONE, k, salvato == 1200 ? 1400 : 1200);
  Gira(300);
  const std::vector<std::string> prima = Memoria(MemoriaEcuSimulata::Leggi(*p->sim));
  // The open dialog lists it under its first filter, and the installer picks it there.
  dialoghi.daElenco.push_back("run1.vfl");
  pagina->CmdOpen->Clicca();
  ASSERT_FALSE(dialoghi.chieste.back().Salva);
  EXPECT_EQ(DialoghiFinti::Elenco(dialoghi.chieste.back()), std::vector<std::string>{"run1.vfl"});
  ASSERT_TRUE(GiraFinche(
      [&] { return F().Sessione().Dati.RichiestaApriLogger == 0 && C().Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE &&
                   K().SlotComandoPendente == 0; },
      10000));
  Gira(300);
  EXPECT_EQ(C().Modello.Valore(BLOCCO_CONFIGURAZIONE, k), salvato);
  EXPECT_EQ(Memoria(MemoriaEcuSimulata::Leggi(*p->sim)), prima);
  EXPECT_EQ(pagina->FileLogAperto, dati + "run1.vfl");
  EXPECT_EQ(pagina->SerieLog, serieSalvata);  // the run as it was saved
  EXPECT_EQ(pagina->SerieObd, obdSalvato);
  EXPECT_TRUE(pagina->CmdEsporta->isEnabled());
  EXPECT_EQ(C().Logger.StatoRegistrazione, REGISTRAZIONE_NESSUNA);
}

TEST_F(LoggerSimulatore, UnaRegistrazioneCheHaPersoIlCollegamentoSiApreFinoAlTaglio) {
  pagina->OptRun[0]->Clicca();
  Gira(1500);
  // The link goes (the session goes offline halfway): no more samples, the run goes on.
  C().Sessione.RichiestaStop = 1;
  ASSERT_TRUE(GiraFinche([&] { return C().Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE; }, 10000));
  const int32_t campioni = C().Logger.IndiceCampioneLogger;
  Gira(500);
  EXPECT_EQ(C().Logger.StatoRegistrazione, REGISTRAZIONE_IN_CORSO);
  EXPECT_EQ(C().Logger.IndiceCampioneLogger, campioni);
  // Entering the logger page offline stops the run.
  F().SelezioneScheda(SCHEDA_MENU);
  F().SelezioneScheda(SCHEDA_LOGGER);
  ASSERT_EQ(C().Logger.StatoRegistrazione, REGISTRAZIONE_FERMATA);
  dialoghi.risposte.push_back(dati + "cut.vfl");
  pagina->CmdSaveLogOsc->Clicca();
  EXPECT_EQ(K().SlotComandoPendente, 0);  // offline: no configuration
  EXPECT_FALSE(fs::exists(dati + "cut.vfl.cbm"));
  const RecordLetti r = Conta(LeggiTutto(dati + "cut.vfl"));
  ASSERT_GE(r.Blocco1, 5);
  EXPECT_EQ(pagina->SerieLog.size() / 9, static_cast<size_t>(r.Blocco1 + r.Obd));

  // The file cut in the middle of its last reply (as a crash would leave it) opens up
  // to the cut: the damaged record is left out, the rest is shown, and the installer
  // is told where the file was cut (the cut record's first line).
  std::string testo = LeggiTutto(dati + "cut.vfl");
  const size_t risposta = testo.rfind(" R 4201");
  testo.resize(risposta + 40);
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(dati + "cut2.vfl", testo));
  const size_t riga = static_cast<size_t>(std::count(testo.begin(), testo.begin() + static_cast<long>(risposta), '\n')) + 1 - 2;
  const size_t attesi = static_cast<size_t>(Conta(testo + "\r\n").Blocco1 + Conta(testo + "\r\n").Obd);
  dialoghi.risposte.push_back(dati + "cut2.vfl");
  p->b.messaggi.Svuota();
  pagina->CmdOpen->Clicca();  // no companion: the installer is told, the log opens
  EXPECT_EQ(p->b.messaggi.Mostrati().size(), 1u);
  ASSERT_TRUE(GiraFinche([&] { return F().Sessione().Dati.RichiestaApriLogger == 0; }, 5000));
  EXPECT_EQ(pagina->SerieLog.size() / 9, attesi);
  EXPECT_EQ(pagina->SerieLog.size() / 9, static_cast<size_t>(r.Blocco1 + r.Obd - 1));
  ASSERT_EQ(p->b.messaggi.Mostrati().size(), 2u);
  const std::string taglio = p->b.messaggi.Mostrati()[1].Testo;
  EXPECT_NE(taglio.find(dati + "cut2.vfl"), std::string::npos) << taglio;
  EXPECT_NE(taglio.find(" " + std::to_string(riga) + ":"), std::string::npos) << riga << ": " << taglio;
  const QString valore0 = pagina->LblSignal[0]->text();
  ASSERT_TRUE(valore0.contains('\n')) << valore0.toStdString();  // a value under the cursor

  // A file without a valid record: the read-out and the traces are emptied, and the
  // installer is told once, the file named.
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(dati + "vuoto.vfl", testo.substr(0, testo.find("\r\n") + 2) +
                                                                        "CMD_READ_MEM1\r\n5 T 4102030C4C\r\n5 R 42XX\r\n"));
  dialoghi.risposte.push_back(dati + "vuoto.vfl");
  p->b.messaggi.Svuota();
  pagina->CmdOpen->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return F().Sessione().Dati.RichiestaApriLogger == 0; }, 5000));
  Gira(300);
  EXPECT_EQ(pagina->SerieLog.size(), 1u);  // no record
  ASSERT_EQ(p->b.messaggi.Mostrati().size(), 2u);  // the companion, then the log
  const std::string vuoto = p->b.messaggi.Mostrati()[1].Testo;
  EXPECT_NE(vuoto.find(dati + "vuoto.vfl"), std::string::npos) << vuoto;
  std::string attesa =
      ModLingue::VoceDopoMarcatore(C().Lingue.Dizionario, pagina->IndiceVoceLogger, FrmLogger::VOCE_NESSUN_RECORD);
  ASSERT_NE(attesa.find("%1"), std::string::npos);
  EXPECT_EQ(vuoto, attesa.replace(attesa.find("%1"), 2, dati + "vuoto.vfl"));
  for (int c = 0; c < NUMERO_CANALI_OSCILLO; ++c)
    EXPECT_FALSE(pagina->LblSignal[static_cast<size_t>(c)]->text().contains('\n')) << c;
  EXPECT_TRUE(pagina->LblTime2->text().isEmpty());
  EXPECT_TRUE(pagina->LblObdVal->text().contains("--"));
}

// The view buttons on a saved run under review: each changes its part of the view
// (the channel's zoom and height, the time zoom, the window's start); the ECU is not
// written.
TEST_F(LoggerSimulatore, IPulsantiDellaVistaCambianoSoloLaVista) {
  Registra(1500);
  SalvaOnline("vista.vfl");
  ASSERT_GE(pagina->SerieLog.size(), 18u);  // the review shows the run
  const std::vector<std::string> prima = Memoria(MemoriaEcuSimulata::Leggi(*p->sim));
  RecCanaleOscillo& c = pagina->CanaliOscillo[static_cast<size_t>(pagina->CanaleSelezionato)];
  ASSERT_EQ(c.IdGrandezza, 33);  // zoom steps of 10
  struct Passo {
    PulsanteGsk* tasto;
    std::function<int32_t()> valore;
    int32_t atteso;  // the value's change
  };
  const std::vector<Passo> passi = {
      {pagina->CmdZoomIn, [&] { return c.Zoom; }, 10},
      {pagina->CmdZoomOut, [&] { return c.Zoom; }, -10},
      {pagina->CmdDw, [&] { return c.OffsetAltezza; }, c.OffsetAltezza < 98 ? 1 : 0},
      {pagina->CmdUp, [&] { return c.OffsetAltezza; }, -1},
      {pagina->CmdZin, [&] { return pagina->ZoomTempo; }, -50},
      {pagina->CmdZOut, [&] { return pagina->ZoomTempo; }, 50},
  };
  ASSERT_EQ(pagina->ZoomTempo, 100);
  ASSERT_LT(c.Zoom, 990);
  for (const Passo& k : passi) {
    SCOPED_TRACE(k.tasto->objectName().toStdString());
    ASSERT_TRUE(k.tasto->isEnabled());
    const int32_t v = k.valore();
    k.tasto->Clicca();
    EXPECT_EQ(k.valore(), v + k.atteso);
  }
  // Ten times the time zoom: the short run ends on screen, so the step forward is not
  // offered, and the step back keeps the window at the run's start.
  for (int i = 0; i < 3; ++i) pagina->CmdZin->Clicca();
  ASSERT_EQ(pagina->ZoomTempo, 10);
  EXPECT_FALSE(pagina->CmdZin->isEnabled());
  EXPECT_FALSE(pagina->CmdNext->isEnabled());
  pagina->CmdPrev->Clicca();
  EXPECT_EQ(pagina->InizioFinestraMs, pagina->SerieLog.empty() ? 0 : pagina->SerieLog[0]);
  Gira(300);
  EXPECT_EQ(Memoria(MemoriaEcuSimulata::Leggi(*p->sim)), prima);
}
