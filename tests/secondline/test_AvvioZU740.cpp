// ZU740's start-up through the program's own factory, in the order of its steps: the
// dictionary picked in FrmDiz by the test, the nozzle table and the settings read
// after it, then the window that runs the link against the simulated ECU on COM1,
// and its close.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <functional>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/files/ModDiz.h"
#include "secondline/link/ModComm.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/TestiDialoghiQt.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace {
using BancoZU740::argc;
using BancoZU740::argv;
using BancoZU740::Attendi;
using BancoZU740::DATI;
using BancoZU740::Leggi;

// The tool's tree as a fresh installation has it, unlike the bench's: the settings as
// shipped and no dictionary chosen yet, so the start-up shows its choice window.
struct AlberoZU740 {
  CartellaTemporanea cartella;
  CartellePorte porte{cartella};
  std::string radice = cartella.Cartella("ZU740");
  explicit AlberoZU740(bool dizionari = true) {
    cartella.Scrivi("ZU740/BIN/SetCom.ini", Leggi(DATI + "/BIN/SetCom.ini"));
    cartella.Scrivi("ZU740/LNG/TabNoz.txt", Leggi(DATI + "/LNG/TabNoz.txt"));
    cartella.Scrivi("ZU740/LNG/ConfigScale.ini", Leggi(DATI + "/LNG/ConfigScale.ini"));
    if (dizionari) {
      cartella.Scrivi("ZU740/LNG/English.diz", Leggi(DATI + "/LNG/English.diz"));
      cartella.Scrivi("ZU740/LNG/Italiano.diz", Leggi(DATI + "/LNG/Italiano.diz"));
    }
  }
};

void Clic(QListWidget& lista, int riga) {
  QWidget* area = lista.viewport();
  const QPoint p = lista.visualItemRect(lista.item(riga)).center();
  QMouseEvent premuto(QEvent::MouseButtonPress, p, area->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
  QMouseEvent rilasciato(QEvent::MouseButtonRelease, p, area->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
  QApplication::sendEvent(area, &premuto);
  QApplication::sendEvent(area, &rilasciato);
}

}  // namespace

class AvvioZU740 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  void SetUp() override { Pompa::Imposta(&pompa_); }
  void TearDown() override { Pompa::Imposta(nullptr); }
  PompaMessaggiQt pompa_;
};

TEST_F(AvvioZU740, PassiInOrdineFinoAlCollegamentoEChiusura) {
  AlberoZU740 a;
  MessaggiFinti messaggi;
  SimEcu::OpzioniSimulatore o;
  o.Famiglia = SimEcu::FamigliaEcu::SecondaLinea;
  SimEcu::SimulatoreEcu sim(o);
  std::string e;
  ASSERT_TRUE(sim.Avvia(&e)) << e;
  ASSERT_TRUE(sim.CollegaCom(a.porte.Com, 1, &e)) << e;

  ContestoSecondaLinea c(a.radice);
  FabbricaZU740 fabbrica(c);

  // The choice window is the first thing shown: the separator is read by then, the
  // table file, the nozzle table and the settings file are not yet.
  int volte = 0;
  std::string separatore;
  bool costantiLette = true;
  bool profiloLetto = true;
  size_t righeTabNoz = 99;
  double attesaLetta = -1;
  QTimer risposta;
  risposta.setInterval(10);
  QObject::connect(&risposta, &QTimer::timeout, [&] {
    auto* d = qobject_cast<FrmDiz*>(QApplication::activeModalWidget());
    if (!d) return;
    ++volte;
    separatore = c.SeparatoreDecimale;
    costantiLette = !c.Tabelle.CodiceEsperto0.empty();
    profiloLetto = !(c.TabelleEcu.ProfiloTaratura.RigheGpl == RigheProfilo{});
    righeTabNoz = c.TabNoz.size();
    attesaLetta = c.Comm.AttesaGlobaleDefault_usec;
    EXPECT_FALSE(d->CmdEsc->isVisible());
    ASSERT_EQ(d->FileList->count(), 2);
    Clic(*d->FileList, 0);  // English.diz
  });
  risposta.start();

  std::unique_ptr<FrmZU315> finestra = ZU740::Avvia(c, fabbrica);
  ASSERT_TRUE(finestra);
  EXPECT_EQ(volte, 1);
  EXPECT_EQ(separatore, ".");  // the tests' fixed locale
  EXPECT_FALSE(costantiLette);
  EXPECT_FALSE(profiloLetto);
  EXPECT_EQ(righeTabNoz, 0u);
  EXPECT_EQ(attesaLetta, 0);
  EXPECT_EQ(Leggi(a.radice + "/LNG/diz.con"), a.radice + "\\lng\\English.diz\r\n");

  // After the dictionary: the table file, the nozzle table, the settings, the LPG
  // calibration profile, the first flag, the window.
  EXPECT_EQ(ModDiz::TestoDizionario(c, 0), "ZU740");
  EXPECT_FALSE(c.Tabelle.CodiceEsperto0.empty());
  EXPECT_EQ(c.TabNoz.size(), 8u);
  EXPECT_EQ(c.Comm.AttesaGlobaleDefault_usec, 4000000);
  EXPECT_EQ(c.Comm.ComPort(), 1);
  EXPECT_FALSE(c.TabelleEcu.ProfiloTaratura.RigheGpl == RigheProfilo{});
  EXPECT_EQ(c.DefaultDaCaricare, 1);
  EXPECT_TRUE(finestra->isVisible());
  EXPECT_TRUE(finestra->Timer1->isActive());
  EXPECT_TRUE(finestra->Timer2->isActive());
  EXPECT_EQ(Messaggi::TitoloProgramma(), "ZU740 - Release  ver 02.02.00 - 14/12/2010 ");
  EXPECT_NE(Leggi(a.radice + "/BIN/RxTx.TXT").find(" O Release  ver 02.02.00 - 14/12/2010  ZU740 "), std::string::npos);

  // The window's timers run the link: the ECU on COM1 answers.
  ASSERT_TRUE(Attendi([&] { return c.Comm.ComState == COM_LIBERA && !c.Comm.WDogPresente; }, 5000))
      << Leggi(a.radice + "/BIN/RxTx.TXT");
  // The link's state, its reply-wait dots turning while an exchange awaits its reply.
  EXPECT_TRUE(Attendi(
      [&] {
        static const QRegularExpression comOk("^COM OK[ .]{3}$");
        return comOk.match(finestra->TxtStatusBar[1]->text()).hasMatch();
      },
      1000))
      << finestra->TxtStatusBar[1]->text().toStdString();
  // Its identity read, the ECU is accepted and the polling reads its blocks.
  ASSERT_TRUE(Attendi([&] { return c.Richieste.EcuVerificata; }, 3000));
  std::string identita, blocco3;
  sim.Accedi([&](SimEcu::ModelloEcu& m) {
    identita = m.SecondaLinea().Identita();
    blocco3 = m.SecondaLinea().Blocco3();
  });
  EXPECT_EQ(c.Comm.FirmwareEcu.substr(0, 12), ModGlobFunct::ConvertiTestoInEsadecimale(identita.substr(0, 6)));
  EXPECT_TRUE(Attendi([&] { return !c.Dati.Blocco3.Risposta.empty() && !c.Dati.Blocco2.Risposta.empty(); }, 3000));
  EXPECT_EQ(ModComm::EstraiDatiRisposta(c.Dati.Blocco3.Risposta), blocco3);

  // The close box: the window unloads at the 14 ms timer's next tick.
  bool chiusa = false;
  QObject::connect(finestra.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });
  finestra->close();
  EXPECT_TRUE(Attendi([&] { return chiusa; }, 2000));
  EXPECT_EQ(c.Comm.ComState, COM_OFFLINE);
  EXPECT_FALSE(c.Comm.IsOpen());
  EXPECT_FALSE(finestra->Timer1->isActive());
  EXPECT_FALSE(finestra->Timer2->isActive());
  // The installed tree has no firmware file: the one box says so.
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_NE(messaggi.Mostrati()[0].Testo.find("EcuInj905.frh"), std::string::npos) << messaggi.Mostrati()[0].Testo;
}

TEST_F(AvvioZU740, SenzaDizionarioNessunaFinestra) {
  AlberoZU740 a(false);
  MessaggiFinti messaggi;
  ContestoSecondaLinea c(a.radice);
  FabbricaZU740 fabbrica(c);
  EXPECT_FALSE(ZU740::Avvia(c, fabbrica));
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_NE(messaggi.Mostrati()[0].Testo.find("No dictionary (*.diz file)"), std::string::npos);
  EXPECT_TRUE(c.TabNoz.empty());  // the start-up went no further
}

// Qt's own texts (a box's buttons, the Open dialog) come up in the dictionary's
// language: the one picked in the choice window, the one stored at a later start.
TEST_F(AvvioZU740, ITestiDiQtNellaLinguaDelDizionario) {
  AlberoZU740 a;
  MessaggiFinti messaggi;
  QTimer risposta;
  risposta.setInterval(10);
  QObject::connect(&risposta, &QTimer::timeout, [&] {
    auto* d = qobject_cast<FrmDiz*>(QApplication::activeModalWidget());
    if (d && d->FileList->count() == 2) Clic(*d->FileList, 1);  // Italiano.diz
  });
  risposta.start();
  auto avvia = [&] {
    ContestoSecondaLinea c(a.radice);
    FabbricaZU740 fabbrica(c);
    std::unique_ptr<FrmZU315> finestra = ZU740::Avvia(c, fabbrica);
    ASSERT_TRUE(finestra);
    finestra->Timer1->stop();
    finestra->Timer2->stop();
    finestra->Timer3->stop();
    c.Comm.ComState = COM_OFFLINE;
    c.Comm.CloseComPort();
  };
  avvia();
  EXPECT_EQ(Leggi(a.radice + "/LNG/diz.con"), a.radice + "\\lng\\Italiano.diz\r\n");
  EXPECT_EQ(TestiDialoghiQt::PulsantiDomanda(), TestiDialoghiQt::DomandaItaliano());
  EXPECT_EQ(TestiDialoghiQt::TestiApri(), TestiDialoghiQt::ApriItaliano());
  a.cartella.Scrivi("ZU740/LNG/diz.con", a.radice + "\\lng\\English.diz\r\n");
  avvia();
  EXPECT_EQ(TestiDialoghiQt::PulsantiDomanda(), TestiDialoghiQt::DomandaInglese());
  EXPECT_EQ(TestiDialoghiQt::TestiApri(), TestiDialoghiQt::ApriInglese());
}
