// The misc settings page's production-data editor as the program builds it, through
// the real bridge to the simulated ECU: a confirmed edit writes block 5 (0x2C), saves
// the flash (0x15) and reads the block back, changing only the element asked. Its port
// options, with ECUs on COM3 and COM5: a chosen port is remembered and connected to,
// the search forgets it and connects to the first port that answers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/settings/misc/FrmExpert.h"
#include "main/pages/settings/misc/FrmMisc.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/GestoTastiera.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;
using SupportoEcu::Ricevute;

namespace {

class MiscSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    p = std::make_unique<BancoPonteVero>(&fabbrica);
    InstallaServizi();
    pagina = dynamic_cast<FrmMisc*>(F().Form(IdForm::FrmMisc));
    ASSERT_NE(pagina, nullptr);
    ASSERT_TRUE(MostraEConnetti());
    F().SelezioneScheda(SCHEDA_AVANZATE);
    p->b.messaggi.Svuota();
  }
  void Conferma(int k, const char* testo) {
    QFocusEvent dentro(QEvent::FocusIn);
    QApplication::sendEvent(pagina->Text1[k], &dentro);
    pagina->Text1[k]->setText(testo);
    QKeyEvent giu(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pagina->Text1[k], &giu);
    QKeyEvent su(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(pagina->Text1[k], &su);
  }

  FrmMisc* pagina = nullptr;
};

// Two ECUs told apart by their production week: 11 on COM3, 33 on COM5.
class MiscPorte : public ::testing::Test {
 protected:
  void SetUp() override {
    p = std::make_unique<BancoPonteVero>(&fabbrica, SupportoEcu::Tempi{},
                                         std::vector<RecPorta>{{5, TIPO_PORTA_SERIALE}, {3, TIPO_PORTA_SERIALE}});
    sim5 = SupportoEcu::Sim(p->porte.Com, 5);
    p->Imposta(BLOCCO_COLLAUDO, 2, 11);
    sim5->Accedi([](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaElemento(BLOCCO_COLLAUDO, 2, 33)); });
    servizi = std::make_unique<ServiziPagineProgramma>(F(), fabbrica);
    C().Pagine.ImpostaServizi(servizi.get());
    pagina = dynamic_cast<FrmMisc*>(F().Form(IdForm::FrmMisc));
    ASSERT_NE(pagina, nullptr);
    F().resize(1280, 900);
    F().show();
    ASSERT_TRUE(ConnessaA(3, 30000));
    F().SelezioneScheda(SCHEDA_AVANZATE);
  }
  void TearDown() override {
    C().Pagine.ImpostaServizi(nullptr);
    p.reset();
    sim5.reset();
  }
  MDIFrm& F() { return *p->b.finestra; }
  ContestoPrincipale& C() { return *p->b.c; }
  // Connected through the bridge on that port, with that ECU's block 5 loaded.
  bool ConnessaA(int com, int ms) {
    const int settimana = com == 5 ? 33 : 11;
    return GiraFinche(
        [&] {
          return C().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA && C().Pipe.StatoPonte.Porta == com &&
                 C().Modello.TabellaBlocchi[BLOCCO_COLLAUDO].Valore(2) == settimana;
        },
        ms);
  }
  std::string FilePorta() {
    std::string s;
    Piattaforma::LeggiFile(C().Percorsi.PercorsoPortCom, s);
    return s;
  }
  QRadioButton* Opzione(const char* didascalia) {
    for (QRadioButton* o : pagina->OptCom)
      if (o->isVisibleTo(pagina) && o->text() == didascalia) return o;
    ADD_FAILURE() << "no option " << didascalia;
    return nullptr;
  }
  static void Premi(QWidget* w) {
    const QPointF c = QRectF(w->rect()).center();
    QMouseEvent giu(QEvent::MouseButtonPress, c, w->mapToGlobal(c), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &giu);
    QMouseEvent su(QEvent::MouseButtonRelease, c, w->mapToGlobal(c), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &su);
  }

  FabbricaPagine fabbrica;
  std::unique_ptr<BancoPonteVero> p;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim5;
  std::unique_ptr<ServiziPagineProgramma> servizi;
  FrmMisc* pagina = nullptr;
};

}  // namespace

// The editor reached as the installer reaches it: the gesture, as the X server sends it,
// shows it and it stays; an edited box confirmed with Enter reaches block 5, that
// byte alone.
TEST_F(MiscSimulatore, DatoDiProduzioneScrittoSalvatoERiletto) {
  ASSERT_FALSE(pagina->FrmLotto->isVisible());
  GestoTastiera::CtrlShiftAlt(pagina);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  ASSERT_TRUE(pagina->FrmLotto->isVisible());
  ASSERT_TRUE(pagina->Text1[2]->isVisible() && pagina->Text1[2]->isEnabled());
  const std::string prima = DatiEcu(BLOCCO_COLLAUDO);
  ASSERT_EQ(prima.size(), 16u);
  const size_t scritture = Ricevute(*p->sim, 0x2C), salvataggi = Ricevute(*p->sim, 0x15);
  const size_t letture = Ricevute(*p->sim, 0x30);
  p->b.messaggi.Rispondi(RispostaMessaggio::Si);
  Conferma(2, "12");  // Week, one byte at data byte 4
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_COLLAUDO);
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0 && Ricevute(*p->sim, 0x30) > letture; }, 10000));
  EXPECT_EQ(Ricevute(*p->sim, 0x2C), scritture + 1);
  EXPECT_EQ(Ricevute(*p->sim, 0x15), salvataggi + 1);
  const std::string dopo = DatiEcu(BLOCCO_COLLAUDO);
  for (size_t i = 0; i < dopo.size(); ++i)
    EXPECT_EQ(static_cast<uint8_t>(dopo[i]), i == 4 ? 12 : static_cast<uint8_t>(prima[i])) << "byte " << i;
  EXPECT_EQ(C().Modello.TabellaBlocchi[BLOCCO_COLLAUDO].Valore(2), 12);
}

// The write question as a box on screen gives it: it takes the focus from the box
// while it is up. The box shows the value asked about meanwhile; No puts back what
// the ECU holds and writes nothing, Yes writes the value shown.
TEST_F(MiscSimulatore, LaDomandaMostraIlNuovoValore) {
  class DomandaSulloSchermo final : public ServizioMessaggi {
   public:
    DomandaSulloSchermo(QLineEdit* casella, RispostaMessaggio risposta) : casella_(casella), risposta_(risposta) {}
    RispostaMessaggio Mostra(const std::string&, PulsantiMessaggio, IconaMessaggio, const std::string&) override {
      QFocusEvent fuori(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
      QApplication::sendEvent(casella_, &fuori);
      Mostrato = casella_->text().toStdString();
      QFocusEvent dentro(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
      QApplication::sendEvent(casella_, &dentro);
      return risposta_;
    }
    std::string Mostrato;

   private:
    QLineEdit* casella_;
    RispostaMessaggio risposta_;
  };
  GestoTastiera::CtrlShiftAlt(pagina);
  ASSERT_TRUE(pagina->FrmLotto->isVisible());
  QLineEdit* casella = pagina->Text1[2];  // Week, one byte at data byte 4
  const std::string prima = DatiEcu(BLOCCO_COLLAUDO);
  const std::string letto = casella->text().toStdString();
  ASSERT_NE(letto, "12");
  const size_t scritture = Ricevute(*p->sim, 0x2C);

  DomandaSulloSchermo no(casella, RispostaMessaggio::No);
  Messaggi::ImpostaServizio(&no);
  Conferma(2, "12");
  Messaggi::ImpostaServizio(&p->b.messaggi);
  EXPECT_EQ(no.Mostrato, "12");
  EXPECT_EQ(casella->text().toStdString(), letto);
  EXPECT_EQ(K().SlotComandoPendente, 0);

  DomandaSulloSchermo si(casella, RispostaMessaggio::Si);
  Messaggi::ImpostaServizio(&si);
  Conferma(2, "12");
  Messaggi::ImpostaServizio(&p->b.messaggi);
  EXPECT_EQ(si.Mostrato, "12");
  EXPECT_EQ(casella->text().toStdString(), "12");
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_COLLAUDO);
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000));
  EXPECT_EQ(Ricevute(*p->sim, 0x2C), scritture + 1);
  const std::string dopo = DatiEcu(BLOCCO_COLLAUDO);
  for (size_t i = 0; i < dopo.size(); ++i)
    EXPECT_EQ(static_cast<uint8_t>(dopo[i]), i == 4 ? 12 : static_cast<uint8_t>(prima[i])) << "byte " << i;
}

TEST_F(MiscSimulatore, SalvataggioRifiutatoDallaCentralina) {
  p->sim->GuastoComando(0x15, SimEcu::Guasto::ConEsito(254), -1);
  p->b.messaggi.Rispondi(RispostaMessaggio::Si);
  Conferma(3, "26");
  ASSERT_EQ(K().SlotComandoPendente, CP_SCRIVI_COLLAUDO);
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 10000));
  // Every flash save refused; the executor tells the installer: the question, then its message.
  EXPECT_GE(p->b.messaggi.Mostrati().size(), 2u);
  ASSERT_GE(p->b.messaggi.Mostrati().size(), 2u);
  EXPECT_NE(p->b.messaggi.Mostrati()[1].Testo, p->b.messaggi.Mostrati()[0].Testo);
}

TEST_F(MiscPorte, PortaSceltaRicordataEConnessa) {
  // The first connect searched the list in port order and the bridge remembered COM3.
  EXPECT_EQ(FilePorta(), " 3 \r\n");
  QRadioButton* com5 = Opzione("Com 05");
  ASSERT_NE(com5, nullptr);
  Premi(com5);
  // Exactly the option's Tag, before the main loop's next tick acts on the request.
  EXPECT_EQ(FilePorta(), "5\r\n");
  EXPECT_EQ(C().Sessione.RichiestaConnessione, 1);
  EXPECT_TRUE(com5->isChecked());
  ASSERT_TRUE(ConnessaA(5, 30000));
  EXPECT_EQ(FilePorta(), " 5 \r\n");
  EXPECT_GT(SupportoEcu::Ricevute(*sim5, 0x21), 0u);
}

TEST_F(MiscPorte, RicercaDimenticaLaPortaERiparteDallaPrima) {
  Premi(Opzione("Com 05"));
  ASSERT_TRUE(ConnessaA(5, 30000));
  Premi(pagina->CmdSearchCom);
  EXPECT_EQ(FilePorta(), "\r\n");
  EXPECT_EQ(C().Sessione.RichiestaConnessione, 1);
  // No remembered port: the list from its first entry, COM3, although COM5 still answers.
  ASSERT_TRUE(ConnessaA(3, 30000));
  EXPECT_EQ(FilePorta(), " 3 \r\n");
}

// The live-data window on the ECU's real-time block, over the monitor page: STOP holds the list while the ECU's
// value changes; released, the list follows the ECU again.
TEST_F(MiscSimulatore, FinestraDatiSegueLaCentralinaEStopLaFerma) {
  // The monitor page, where the window is opened from, reads the real-time block.
  F().SelezioneScheda(SCHEDA_MONITOR);
  p->Imposta(BLOCCO_TEMPO_REALE, 7, 1200);
  // Opened by the monitor's gesture, as the installer opens it.
  FormPagina* monitor = F().Form(IdForm::FRM_GSKMain);
  ASSERT_NE(monitor, nullptr);
  const Qt::KeyboardModifiers gesto = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  QKeyEvent giu(QEvent::KeyPress, Qt::Key_X, gesto), su(QEvent::KeyRelease, Qt::Key_X, gesto);
  QApplication::sendEvent(monitor, &giu);
  QApplication::sendEvent(monitor, &su);
  FrmExpert* dati = servizi->FinestraDatiLive();
  ASSERT_NE(dati, nullptr);
  EXPECT_TRUE(dati->isVisible());
  auto testo = [&] { return dati->Text1->toPlainText().toStdString(); };
  ASSERT_TRUE(GiraFinche([&] { return testo().rfind("RIS_INJ_N0: 1200\n", 0) == 0; }, 15000)) << testo();
  dati->Check1->click();
  const std::string fermo = testo();
  p->Imposta(BLOCCO_TEMPO_REALE, 7, 5);
  ASSERT_TRUE(GiraFinche([&] { return C().Modello.Valore(BLOCCO_TEMPO_REALE, 7) == 5; }, 15000));
  GiraFinche([] { return false; }, 1500);
  EXPECT_EQ(testo(), fermo);
  dati->Check1->click();
  EXPECT_TRUE(GiraFinche([&] { return testo().rfind("RIS_INJ_N0: 5\n", 0) == 0; }, 15000)) << testo();
}
