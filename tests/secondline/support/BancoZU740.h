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

#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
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

  // The simulated ECU on COM simPorta when it is above 0.
  explicit Banco(int simPorta) {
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
  }
  ~Banco() {
    if (f) {
      f->Timer1->stop();
      f->Timer2->stop();
      f->Timer3->stop();
      c->Comm.ComState = COM_OFFLINE;
      c->Comm.CloseComPort();
      f.reset();
    }
    Pompa::Imposta(nullptr);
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
};

}  // namespace BancoZU740
