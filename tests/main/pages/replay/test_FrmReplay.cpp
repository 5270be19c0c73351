// The replay window as the program opens it: the misc page's replay button with the
// program's page factory and services, a saved log in the recorder's form, and each
// of the window's buttons and its slider.
#include "main/pages/replay/FrmReplay.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

#include "common/DialoghiFile.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModBlck.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/pages/settings/misc/FrmMisc.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/DialoghiFinti.h"

namespace {

void Premi(QWidget* w) {
  const QPointF c = QRectF(w->rect()).center();
  QMouseEvent giu(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &giu);
  QMouseEvent su(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &su);
}

bool Attendi(const std::function<bool()>& condizione, int ms) {
  const int64_t fine = Piattaforma::MicrosecondiMonotoni() + int64_t{ms} * 1000;
  while (Piattaforma::MicrosecondiMonotoni() < fine) {
    if (condizione()) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return condizione();
}

class FinestraReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &fabbrica;
    o.TabelleInstallate = true;
    banco = std::make_unique<BancoFinestra>(o);
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    misc = dynamic_cast<FrmMisc*>(F().Form(IdForm::FrmMisc));
    ASSERT_NE(misc, nullptr);
    F().resize(1280, 900);
    F().show();
    F().SelezioneScheda(SCHEDA_AVANZATE);
    banco->messaggi.Svuota();
  }
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    banco.reset();
  }
  MDIFrm& F() { return *banco->finestra; }
  ContestoPrincipale& C() { return *banco->c; }
  RecBloccoEcu& B(int32_t n) { return C().Modello.TabellaBlocchi[static_cast<size_t>(n)]; }

  // A block-1 reply whose element 0 is v, in hexadecimal.
  std::string TempoReale(int32_t v) {
    RecBloccoEcu b = B(BLOCCO_TEMPO_REALE);
    std::fill(b.Valori.begin(), b.Valori.end(), 0);
    b.Valori[0] = v;
    const std::string h = ModGlobFunct::ConvertiTestoInEsadecimale(ModBlck::CodificaBloccoComeRisposta(b, 0x0C));
    EXPECT_EQ(h.substr(0, 8), "4201630C");
    return h;
  }
  // The short OBD reply (58 data bytes) with elements 26..33 = v, v + 1, ...
  std::string Obd(int32_t v) {
    RecBloccoEcu b = B(BLOCCO_OBD_DATA);
    std::fill(b.Valori.begin(), b.Valori.end(), 0);
    for (int k = 0; k < 8; ++k) b.Valori[static_cast<size_t>(26 + k)] = v + k;
    const std::string dati = ModBlck::CodificaBlocco(b).substr(0, 58);
    const std::string h = ModGlobFunct::ConvertiTestoInEsadecimale(TramaEcu::CostruisciRisposta(0x44, 0, dati));
    EXPECT_EQ(h.substr(0, 8), "42013E44");
    return h;
  }
  // A log as the recorder writes it: header, then name, request and reply lines.
  std::string Log(const std::vector<std::pair<int32_t, std::string>>& risposte) {
    std::string s = "0 TimerApi_uSec 81234 Now 19/12/2026 14:00:00\r\n";
    for (const auto& [t, h] : risposte) {
      const bool obd = h.rfind("42013E44", 0) == 0;
      s += obd ? "CMD_READ_OBD_DATA\r\n" : "CMD_READ_MEM1\r\n";
      s += std::to_string(t) + " T " + (obd ? "4102034404" : "4102032161") + "\r\n";
      s += std::to_string(t) + " R " + h + "\r\n";
    }
    return s;
  }
  // The misc page's replay button with this log chosen; the window it opened.
  FrmReplay* Apri(const std::string& log) {
    const std::string file = banco->t.File("giro.vfl");
    EXPECT_TRUE(Piattaforma::ScriviFileAtomico(file, log));
    dialoghi.risposte = {file};
    Premi(misc->CmdReplay);
    // The bench has no bridge to take offline: the stop request is only looked at.
    stopRichiesto = C().Sessione.RichiestaStop;
    C().Sessione.RichiestaStop = 0;
    return servizi->FinestraReplay();
  }
  std::string Traccia() {
    std::string t;
    Piattaforma::LeggiFile(C().CartellaRadice + "/bin/LogReplay.txt", t);
    return t;
  }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FrmMisc* misc = nullptr;
  DialoghiFinti dialoghi;
  uint8_t stopRichiesto = 0;
};

}  // namespace

TEST_F(FinestraReplay, IlPulsanteDelLaPaginaCaricaEApre) {
  C().Sessione.RichiestaStop = 0;
  FrmReplay* w = Apri(Log({{0, TempoReale(1)}, {40, TempoReale(2)}, {80, Obd(10)}, {120, TempoReale(3)}}));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(dialoghi.chieste.size(), 1u);
  EXPECT_EQ(dialoghi.chieste[0].Filtro, "View Files  (*.vfl)|*.vfl|Text Files  (*.txt)|*.txt");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->parentWidget(), &F());
  EXPECT_EQ(stopRichiesto, 1);
  EXPECT_EQ(C().Replay.NumeroTrame(), 4);
  EXPECT_EQ(C().Replay.TempiReplay, (std::vector<int32_t>{0, 40, 80, 120}));
  EXPECT_EQ(w->Slider1->minimum(), 1);
  EXPECT_EQ(w->Slider1->maximum(), 199);
  EXPECT_EQ(w->Slider1->value(), 100);
  EXPECT_FALSE(w->Timer1->isActive());
  // The trace's header: the main window's caption, the date, the columns.
  const std::string testa = F().Titolo() + " - ";
  EXPECT_EQ(Traccia().substr(0, testa.size()), testa);
  EXPECT_NE(Traccia().find("\r\n#Tempo #Pid03 #Pid06 #Pid07 #Pid08 #Pid09 #Pid11 #Pid14 #Pid15\r\n"),
            std::string::npos);
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());

  // Play: frames 1 and 2, at their pace; the end stops and rewinds.
  const int64_t inizio = Piattaforma::MicrosecondiMonotoni();
  Premi(w->CmdP);
  EXPECT_TRUE(w->Timer1->isActive());
  ASSERT_TRUE(Attendi([&] { return w->windowTitle() == "40"; }, 3000));
  EXPECT_GE(Piattaforma::MicrosecondiMonotoni() - inizio, 40000);
  EXPECT_EQ(B(BLOCCO_TEMPO_REALE).Valori[0], 2);
  ASSERT_TRUE(Attendi([&] { return !w->Timer1->isActive(); }, 3000));
  EXPECT_GE(Piattaforma::MicrosecondiMonotoni() - inizio, 120000);
  EXPECT_EQ(w->windowTitle(), "0");
  EXPECT_EQ(C().Replay.IndiceReplay, 0);
  EXPECT_EQ(B(BLOCCO_OBD_DATA).Valore(26), 10);
  // The last frame only closed the last wait.
  EXPECT_EQ(B(BLOCCO_TEMPO_REALE).Valori[0], 2);
  EXPECT_NE(Traccia().find("\r\n#80 #10 #11 #12 #13 #14 #15 #16 #17\r\n"), std::string::npos);

  // Closed, then shown again: the trace is made anew.
  w->close();
  EXPECT_FALSE(w->Caricata());
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(C().CartellaRadice + "/bin/LogReplay.txt", "old"));
  EXPECT_TRUE(C().Pagine.Servizi().MostraReplay());
  EXPECT_EQ(servizi->FinestraReplay(), w);
  EXPECT_TRUE(w->Caricata());
  EXPECT_EQ(Traccia().substr(0, F().Titolo().size() + 3), F().Titolo() + " - ");
  // The main window's close unloads it.
  C().Pagine.Servizi().ChiudiReplay();
  EXPECT_FALSE(w->isVisible());
}

TEST_F(FinestraReplay, StopTieneLaPosizioneELaMappa) {
  // The map the installer loaded, in memory and in the map editor's grid.
  for (int c = 0; c < COLONNE_MAPPA; ++c)
    for (int r = 0; r < RIGHE_MAPPA; ++r) C().Memorie.MappaGas[c][r] = static_cast<uint8_t>(100 + (c + r) % 50);
  const MatriceMappa mappa = C().Memorie.MappaGas;
  C().Pagine.Servizi().MappaGasCambiata();
  auto* editor = dynamic_cast<FrmMatrix*>(F().Form(IdForm::FrmMatrix));
  ASSERT_NE(editor, nullptr);
  auto griglia = [&] {
    std::vector<QString> v;
    for (int r = 0; r < editor->GrdInj->rowCount(); ++r)
      for (int c = 0; c < editor->GrdInj->columnCount(); ++c)
        v.push_back(editor->GrdInj->item(r, c) ? editor->GrdInj->item(r, c)->text() : QString());
    return v;
  };
  const std::vector<QString> celle = griglia();
  ASSERT_EQ(celle[static_cast<size_t>(editor->GrdInj->columnCount() + 1)], "100");

  std::vector<std::pair<int32_t, std::string>> log;
  for (int i = 0; i < 6; ++i) log.emplace_back(i * 400, TempoReale(i));
  FrmReplay* w = Apri(Log(log));
  ASSERT_NE(w, nullptr);
  Premi(w->CmdP);
  ASSERT_TRUE(Attendi([&] { return C().Replay.IndiceReplay == 1; }, 3000));
  Premi(w->CmdS);
  EXPECT_FALSE(w->Timer1->isActive());
  EXPECT_TRUE(w->CmdSpeed->Enabled());
  Attendi([] { return false; }, 500);
  EXPECT_EQ(C().Replay.IndiceReplay, 1);
  EXPECT_EQ(w->windowTitle(), "400");
  EXPECT_EQ(C().Memorie.MappaGas, mappa);
  EXPECT_EQ(griglia(), celle);

  // Fast play goes on from frame 2 through the end without waiting, the slider aside.
  w->Slider1->setValue(199);
  const int64_t inizio = Piattaforma::MicrosecondiMonotoni();
  Premi(w->CmdSpeed);
  EXPECT_FALSE(w->CmdSpeed->Enabled());
  // No frame waits for its time.
  ASSERT_TRUE(Attendi([&] { return w->CmdSpeed->Enabled(); }, 3000));
  EXPECT_LT(Piattaforma::MicrosecondiMonotoni() - inizio, 1000000);
  EXPECT_EQ(B(BLOCCO_TEMPO_REALE).Valori[0], 4);
  EXPECT_EQ(C().Replay.IndiceReplay, 0);
  EXPECT_FALSE(w->Timer1->isActive());
  EXPECT_EQ(C().Memorie.MappaGas, mappa);
  EXPECT_EQ(griglia(), celle);
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
}

TEST_F(FinestraReplay, StopDuranteLaRiproduzioneVeloce) {
  std::vector<std::pair<int32_t, std::string>> log;
  for (int i = 0; i < 3000; ++i) log.emplace_back(i, TempoReale(i));
  FrmReplay* w = Apri(Log(log));
  ASSERT_NE(w, nullptr);
  // Fast play runs inside one tick of the window's clock, letting the messages
  // through between frames: the installer's clicks come from there.
  int32_t fermataA = -1, chiusaA = -1;
  QTimer spia;
  spia.setInterval(0);
  QObject::connect(&spia, &QTimer::timeout, [&] {
    if (fermataA < 0 && C().Replay.IndiceReplay > 10) {
      fermataA = C().Replay.IndiceReplay;
      Premi(w->CmdS);
    } else if (chiusaA < 0 && fermataA > 0 && C().Replay.IndiceReplay > fermataA + 10) {
      chiusaA = C().Replay.IndiceReplay;
      w->close();
    }
  });
  spia.start();
  Premi(w->CmdSpeed);
  ASSERT_TRUE(Attendi([&] { return fermataA > 0 && w->CmdSpeed->Enabled(); }, 5000));
  Attendi([] { return false; }, 100);
  // The stop leaves the position where the loop was.
  EXPECT_EQ(C().Replay.IndiceReplay, fermataA);
  EXPECT_EQ(B(BLOCCO_TEMPO_REALE).Valori[0], fermataA);
  EXPECT_FALSE(w->Timer1->isActive());

  // Closing the window ends fast play there.
  Premi(w->CmdSpeed);
  ASSERT_TRUE(Attendi([&] { return chiusaA > 0; }, 5000));
  Attendi([] { return false; }, 100);
  EXPECT_EQ(C().Replay.IndiceReplay, chiusaA);
  EXPECT_FALSE(w->Timer1->isActive());
  EXPECT_LT(chiusaA, 2990);
}

TEST_F(FinestraReplay, TramaDanneggiataENienteDaRiprodurre) {
  std::string rotta = TempoReale(7);
  rotta[rotta.size() - 1] = rotta.back() == '0' ? '1' : '0';
  FrmReplay* w = Apri(Log({{0, TempoReale(1)}, {5, rotta}, {10, TempoReale(3)}, {15, TempoReale(4)}}));
  ASSERT_NE(w, nullptr);
  Premi(w->CmdSpeed);
  ASSERT_TRUE(Attendi([&] { return !banco->messaggi.Mostrati().empty(); }, 3000));
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, std::string("1") + FrmReplay::TESTO_TRAME_SCARTATE);
  // The damaged frame never reached the block.
  EXPECT_EQ(B(BLOCCO_TEMPO_REALE).Valori[0], 3);
  banco->messaggi.Svuota();

  // A log of one frame: both play buttons say there is nothing to play.
  w = Apri(Log({{0, TempoReale(1)}}));
  ASSERT_NE(w, nullptr);
  for (PulsanteGsk* b : {w->CmdP, w->CmdSpeed}) {
    Premi(b);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(w->CmdSpeed->Enabled());
  }
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 2u);
  for (const auto& m : banco->messaggi.Mostrati()) EXPECT_EQ(m.Testo, FrmReplay::TESTO_NIENTE_DA_RIPRODURRE);
}

TEST_F(FinestraReplay, SenzaFileDiTracciaSiRiproduceLoStesso) {
  // The trace's name is taken by a folder.
  ASSERT_TRUE(Piattaforma::CreaCartella(C().CartellaRadice + "/bin/LogReplay.txt"));
  FrmReplay* w = Apri(Log({{0, TempoReale(1)}, {5, Obd(20)}, {10, TempoReale(3)}}));
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find("cannot be created"), std::string::npos);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find(FrmReplay::TESTO_SENZA_TRACCIA), std::string::npos);
  Premi(w->CmdP);
  ASSERT_TRUE(Attendi([&] { return !w->Timer1->isActive(); }, 3000));
  EXPECT_EQ(B(BLOCCO_OBD_DATA).Valore(26), 20);
}

TEST_F(FinestraReplay, LogIlleggibileNonCambiaNulla) {
  FrmReplay* w = Apri(Log({{0, TempoReale(1)}, {5, TempoReale(2)}, {10, TempoReale(3)}}));
  ASSERT_NE(w, nullptr);
  C().Sessione.RichiestaStop = 0;
  banco->messaggi.Svuota();
  const std::string file = banco->t.File("rotto.vfl");
  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(file, "0 R 42G1\r\n"));
  dialoghi.risposte = {file};
  Premi(misc->CmdReplay);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_NE(banco->messaggi.Mostrati()[0].Testo.find("rotto.vfl"), std::string::npos);
  EXPECT_EQ(C().Replay.NumeroTrame(), 3);
  EXPECT_EQ(C().Sessione.RichiestaStop, 0);  // a failed load leaves the session
  // A missing file likewise.
  dialoghi.risposte = {banco->t.File("manca.vfl")};
  Premi(misc->CmdReplay);
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 2u);
  EXPECT_EQ(C().Replay.NumeroTrame(), 3);
}
