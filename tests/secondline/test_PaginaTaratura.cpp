// ZU740's Calibration page as the program builds it (its own factory, no hook bound by
// the test): Yes and Esc through the abort question, and a calibration started with
// the key off that the window's own tick aborts ten ticks later, back to idle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/CampiSecondaLinea.h"
#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/TestoQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/calibration/FrmTaratura.h"
#include "secondline/link/ModDiz.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/MessaggiFinti.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace {

int argc = 1;
char nome[] = "test_secondline_pagina_taratura";
char* argv[] = {nome, nullptr};

const std::string DATI = std::string(GSK_SOURCE_DIR) + "/data/ZU740";

std::string Leggi(const std::string& percorso) {
  std::string t;
  Piattaforma::LeggiFile(percorso, t);
  return t;
}

bool Attendi(const std::function<bool()>& cond, int ms) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    Piattaforma::Dormi(1000);
  }
  return true;
}

// The installed tree with English chosen, a short reply wait and idle gap; offline,
// or (simPorta above 0) connected to the simulated ECU on its own port, its engine
// standing with the key off.
struct Banco {
  CartellaTemporanea cartella;
  CartellePorte porte{cartella};
  std::string radice = cartella.Cartella("ZU740");
  MessaggiFinti messaggi;
  PompaMessaggiQt pompa;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
  std::unique_ptr<ContestoSecondaLinea> c;
  std::unique_ptr<FabbricaZU740> fabbrica;
  std::unique_ptr<FrmZU315> f;

  explicit Banco(int simPorta = 0) {
    if (!QApplication::instance()) new QApplication(argc, argv);
    Pompa::Imposta(&pompa);
    std::string setCom = Leggi(DATI + "/BIN/SetCom.ini");
    auto sostituisci = [&](const std::string& da, const std::string& a) {
      const size_t p = setCom.find(da);
      ASSERT_NE(p, std::string::npos) << da;
      setCom.replace(p, da.size(), a);
    };
    sostituisci("[AttesaGlobale_usec]\r\n4000000\r\n", "[AttesaGlobale_usec]\r\n200000\r\n");
    sostituisci("[NumResend]\r\n10\r\n", "[NumResend]\r\n2\r\n");
    sostituisci("[Idle_usec]\r\n100000\r\n", "[Idle_usec]\r\n5000\r\n");
    cartella.Scrivi("ZU740/BIN/SetCom.ini", setCom);
    for (const char* n : {"TabNoz.txt", "English.diz", "ico.img", "Default.Xar", "ConfigScale.ini"})
      cartella.Scrivi(std::string("ZU740/LNG/") + n, Leggi(DATI + "/LNG/" + n));
    cartella.Scrivi("ZU740/LNG/diz.con", radice + "\\lng\\English.diz\r\n");
    if (simPorta > 0) {
      SimEcu::OpzioniSimulatore o;
      o.Famiglia = SimEcu::FamigliaEcu::SecondaLinea;
      sim = std::make_unique<SimEcu::SimulatoreEcu>(o);
      std::string e;
      EXPECT_TRUE(sim->Avvia(&e)) << e;
      EXPECT_TRUE(sim->CollegaCom(porte.Com, simPorta, &e)) << e;
    }
    c = std::make_unique<ContestoSecondaLinea>(radice);
    fabbrica = std::make_unique<FabbricaZU740>(*c);
    if (simPorta > 0) {
      f = ZU740::Avvia(*c, *fabbrica);
      return;
    }
    c->Comm.ComState = COM_OFFLINE;
    EXPECT_TRUE(ModDiz::CaricaDizionarioAvvio(*c));  // the stored choice, English
    f = fabbrica->CreaFinestraPrincipale();
    f->show();
    QApplication::processEvents();
  }
  ~Banco() {
    if (!f) return;
    f->Timer1->stop();
    f->Timer2->stop();
    f->Timer3->stop();
    c->Comm.ComState = COM_OFFLINE;
    c->Comm.CloseComPort();
    f.reset();
    Pompa::Imposta(nullptr);
  }
  bool Collegato() {
    return Attendi([&] { return c->Richieste.EcuVerificata && c->Comm.ComState == COM_LIBERA; }, 5000) &&
           Attendi([&] { return !c->Richieste.RICH_LEGGI_BLOCCO2 && !c->Richieste.RICH_LEGGI_BLOCCO3; }, 5000);
  }
  FrmTaratura* Pagina() {
    QTest::keyClick(f.get(), Qt::Key_F5);
    auto* p = dynamic_cast<FrmTaratura*>(f->Pagina(IdPagina::Taratura));
    EXPECT_EQ(f->SstMain->currentWidget(), p);
    return p;
  }
  RecStatoTaratura& T() { return f->Stato().Taratura; }
  std::string Testo(size_t voce) const { return c->Dizionario.TestiDizionario.at(voce); }
};

void Clicca(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

}  // namespace

TEST(PaginaTaratura, SiEdEscDellaFabbrica) {
  Banco b;
  FrmTaratura* p = b.Pagina();
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->Segnaposto());
  EXPECT_TRUE(p->CmdCalStart->isEnabled());
  EXPECT_FALSE(p->CmdCalCancel->isEnabled());
  EXPECT_EQ(TestoQt::AByte(p->LblCalMsg->text()), b.Testo(49));  // how to start
  RecStatoTaratura& t = b.T();

  Clicca(p->CmdCalStart);  // Yes on an idle page starts a calibration
  EXPECT_EQ(t.Stato, TARA_INIZIO);
  EXPECT_TRUE(b.f->Timer3->isActive());
  b.f->Timer3->stop();  // the steps below are the buttons' alone
  p->CmdCalCancel->setEnabled(true);
  t.Stato = TARA_ATTESA_MINIMO;

  Clicca(p->CmdCalCancel);  // Esc asks
  EXPECT_EQ(t.Stato, TARA_CHIEDI_ANNULLA);
  EXPECT_EQ(t.StatoSalvato, TARA_ATTESA_MINIMO);
  Clicca(p->CmdCalStart);  // Yes goes on where it stood
  EXPECT_EQ(t.Stato, TARA_ATTESA_MINIMO);
  Clicca(p->CmdCalCancel);
  Clicca(p->CmdCalCancel);  // Esc twice: the abort
  EXPECT_EQ(t.Stato, TARA_ANNULLA);
  EXPECT_EQ(t.Annulla, 1);

  t.Stato = TARA_FINE;  // Esc, Esc on the end screen take the result back too
  t.Annulla = 0;
  Clicca(p->CmdCalCancel);
  Clicca(p->CmdCalCancel);
  EXPECT_EQ(t.Stato, TARA_ANNULLA);
  t.Stato = TARA_RISULTATO;  // Yes on the limit result: the end screen
  Clicca(p->CmdCalStart);
  EXPECT_EQ(t.Stato, TARA_FINE);
}

TEST(PaginaTaratura, ChiaveSpentaAnnullaDopoDieciPassi) {
  Banco b(1);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(b.Collegato());
  FrmTaratura* p = b.Pagina();
  ASSERT_TRUE(p);
  RecStatoTaratura& t = b.T();
  b.f->Timer3->setInterval(5);  // the window's own tick, faster
  Clicca(p->CmdCalStart);
  ASSERT_TRUE(b.f->Timer3->isActive());
  // The simulated engine stands with the key off: entry 66, and the abort ten ticks on.
  ASSERT_TRUE(Attendi([&] { return t.ContatoreAttesa > 0; }, 10000));
  EXPECT_EQ(TestoQt::AByte(p->LblCalMsg->text()), b.Testo(66));
  EXPECT_NE(b.Testo(66), "");
  const bool fermo = Attendi([&] { return !b.f->Timer3->isActive(); }, 15000);
  ASSERT_TRUE(fermo) << int(t.Stato) << " " << t.ContatoreAttesa << " " << int(t.Annulla);
  EXPECT_EQ(t.Stato, TARA_RIPOSO);
  EXPECT_EQ(TestoQt::AByte(p->LblCalMsg->text()), b.Testo(49));
  EXPECT_EQ(b.c->Dati.Blocco2.ModoEcu, 0);
  EXPECT_TRUE(p->CmdCalStart->isEnabled());
  EXPECT_FALSE(p->CmdCalCancel->isEnabled());
}

// Closing the window mid-calibration runs the abort first: the simulated ECU is back in
// run mode with its block 2 as before the start, then the window unloads. (About 7 s:
// the start and the abort wait as long as they do on a car.)
TEST(PaginaTaratura, ChiusuraDuranteLaTaraturaAnnullaPrima) {
  Banco b(1);
  ASSERT_TRUE(b.f);
  b.sim->Accedi([](SimEcu::ModelloEcu& e) {
    e.SecondaLinea().ImpostaMotoreTaratura(SimEcu::ModelloSecondaLinea::MotoreTaratura{});
    e.SecondaLinea().Blocco2()[CampiSecondaLinea::Blocco2::OPZIONI] = 0x11;
  });
  ASSERT_TRUE(b.Collegato());
  std::string prima;
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) { prima = e.SecondaLinea().Blocco2(); });
  FrmTaratura* p = b.Pagina();
  ASSERT_TRUE(p);
  RecStatoTaratura& t = b.T();
  b.f->Timer3->setInterval(20);
  Clicca(p->CmdCalStart);
  ASSERT_TRUE(Attendi([&] { return t.Stato == TARA_PREPARAZIONE; }, 8000));
  SimEcu::ModelloSecondaLinea::Modo modo{};
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) { modo = e.SecondaLinea().ModoEcu(); });
  EXPECT_EQ(modo, SimEcu::ModelloSecondaLinea::Slave);

  bool chiusa = false;
  QObject::connect(b.f.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });
  b.f->close();  // (the close's own message pump may already run the abort)
  ASSERT_TRUE(Attendi([&] { return chiusa; }, 15000));
  EXPECT_EQ(t.Stato, TARA_RIPOSO);
  std::string dopo;
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) {
    modo = e.SecondaLinea().ModoEcu();
    dopo = e.SecondaLinea().Blocco2();
  });
  EXPECT_EQ(modo, SimEcu::ModelloSecondaLinea::Run);
  EXPECT_EQ(static_cast<uint8_t>(dopo[CampiSecondaLinea::Blocco2::OPZIONI]), 0x11);
  EXPECT_EQ(dopo[CampiSecondaLinea::Blocco2::CARBURANTE_RICHIESTO],
            prima[CampiSecondaLinea::Blocco2::CARBURANTE_RICHIESTO]);
}
