#pragma once
// ZU740 as the program builds it, for the tests of its pages and windows: the
// installed tree in a temporary folder with English chosen, a short reply wait and
// idle gap, the boxes answered by the test, the program's own factory; the simulated
// second-line ECU on its own pseudo-terminal port when asked for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/FontSistema.h"
#include "common/ui/PompaMessaggiQt.h"
#include "secondline/FabbricaZU740.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/MessaggiFinti.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace BancoZU740 {

inline int argc = 1;
inline char nome[] = "test_secondline";
inline char* argv[] = {nome, nullptr};

inline const std::string DATI = std::string(GSK_SOURCE_DIR) + "/data/ZU740";

inline std::string Leggi(const std::string& percorso) {
  std::string t;
  Piattaforma::LeggiFile(percorso, t);
  return t;
}

// Runs the event loop until cond holds; false after ms milliseconds.
inline bool Attendi(const std::function<bool()>& cond, int ms) {
  QElapsedTimer t;
  t.start();
  while (!cond()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    Piattaforma::Dormi(1000);
  }
  return true;
}

inline void Pausa(int ms) {
  QEventLoop ciclo;
  QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
  ciclo.exec();
}

inline void Clicca(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

struct Banco;

// What one test program's bench differs in.
struct Opzioni {
  // Installed besides the usual ones, from the source tree's LNG and BIN folders.
  std::vector<std::string> FileLng;
  std::vector<std::string> FileBin;
  // Changes SetCom.ini's text after the short wait, resend count and idle gap are set.
  std::function<void(std::string&)> SetCom;
  // Changes the simulator's options before it is made.
  std::function<void(SimEcu::OpzioniSimulatore&)> Simulatore;
  // Runs once the tree is installed, before the simulator starts.
  std::function<void(Banco&)> PrimaDelSimulatore;
  // Closes the factory's windows when the bench stops.
  bool ChiudiFinestre = false;
  // The port calls the tool makes, in place of the system's (kept by the test; they
  // must outlive the bench).
  AccessoPorta* Porte = nullptr;
};

struct Banco {
  CartellaTemporanea cartella;
  CartellePorte porte{cartella};
  std::string radice = cartella.Cartella("ZU740");
  MessaggiFinti messaggi;
  PompaMessaggiQt pompa;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
  OrologioSistema orologio;  // the clock of a context over Opzioni::Porte
  std::unique_ptr<ContestoSecondaLinea> c;
  std::unique_ptr<FabbricaZU740> fabbrica;
  std::unique_ptr<FrmZU315> f;
  Opzioni opzioni;

  // The simulated ECU on COM simPorta when it is above 0.
  explicit Banco(int simPorta, Opzioni o = {}) : opzioni(std::move(o)) {
    if (!QApplication::instance()) {
      new QApplication(argc, argv);
      // The faces as the program gets them.
      FontSistema::SostituisciFacceWindows();
    }
    Pompa::Imposta(&pompa);
    Installa();
    if (opzioni.PrimaDelSimulatore) opzioni.PrimaDelSimulatore(*this);
    if (simPorta > 0) {
      SimEcu::OpzioniSimulatore so;
      so.Famiglia = SimEcu::FamigliaEcu::SecondaLinea;
      if (opzioni.Simulatore) opzioni.Simulatore(so);
      sim = std::make_unique<SimEcu::SimulatoreEcu>(so);
      std::string e;
      EXPECT_TRUE(sim->Avvia(&e)) << e;
      EXPECT_TRUE(sim->CollegaCom(porte.Com, simPorta, &e)) << e;
    }
    if (opzioni.Porte)
      c = std::make_unique<ContestoSecondaLinea>(radice, orologio, *opzioni.Porte);
    else
      c = std::make_unique<ContestoSecondaLinea>(radice);
    fabbrica = std::make_unique<FabbricaZU740>(*c);
  }
  Banco(const Banco&) = delete;
  Banco& operator=(const Banco&) = delete;
  virtual ~Banco() {
    Ferma();
    Pompa::Imposta(nullptr);
  }
  // Stops the window's timers, closes the port and drops the window; a bench that
  // adds services of its own calls it first in its destructor.
  void Ferma() {
    if (!f) return;
    f->Timer1->stop();
    f->Timer2->stop();
    f->Timer3->stop();
    c->Comm.ComState = COM_OFFLINE;
    c->Comm.CloseComPort();
    if (opzioni.ChiudiFinestre) fabbrica->ChiudiFinestre();
    f.reset();
  }
  // The page chosen as its tab does.
  template <class P>
  P* Pagina(IdPagina id) {
    f->SstMain->setCurrentIndex(static_cast<int>(id));
    auto* p = dynamic_cast<P*>(f->Pagina(id));
    EXPECT_EQ(f->SstMain->currentWidget(), p);
    return p;
  }
  std::string UltimoMessaggio() const {
    return messaggi.Mostrati().empty() ? std::string() : messaggi.Mostrati().back().Testo;
  }

 private:
  void Installa() {
    std::string setCom = Leggi(DATI + "/BIN/SetCom.ini");
    auto sostituisci = [&](const std::string& da, const std::string& a) {
      const size_t p = setCom.find(da);
      ASSERT_NE(p, std::string::npos) << da;
      setCom.replace(p, da.size(), a);
    };
    sostituisci("[AttesaGlobale_usec]\r\n4000000\r\n", "[AttesaGlobale_usec]\r\n200000\r\n");
    sostituisci("[NumResend]\r\n10\r\n", "[NumResend]\r\n2\r\n");
    sostituisci("[Idle_usec]\r\n100000\r\n", "[Idle_usec]\r\n5000\r\n");
    if (opzioni.SetCom) opzioni.SetCom(setCom);
    cartella.Scrivi("ZU740/BIN/SetCom.ini", setCom);
    std::vector<std::string> lng{"TabNoz.txt", "English.diz", "ico.img", "Default.Xar", "ConfigScale.ini"};
    lng.insert(lng.end(), opzioni.FileLng.begin(), opzioni.FileLng.end());
    for (const std::string& n : lng) cartella.Scrivi("ZU740/LNG/" + n, Leggi(DATI + "/LNG/" + n));
    for (const std::string& n : opzioni.FileBin) cartella.Scrivi("ZU740/BIN/" + n, Leggi(DATI + "/BIN/" + n));
    cartella.Scrivi("ZU740/LNG/diz.con", radice + "\\lng\\English.diz\r\n");
  }
};

}  // namespace BancoZU740
