// The main loop behind the pages' dialogs, as the program runs: the main window with
// the program's page factory and services and its message pump, connected through the
// real bridge to the simulated ECU, whose reducer temperature changes all the time.
// The installer's click or key comes through the window system, also while the main
// loop's tick waits for a reply; the dialog it opens (once) lets the exchanges with
// the ECU and the live strip go on at their own pace, and Esc in the axis editor
// closes the editor alone. The small map window's file dialog never opens inside the
// main loop's tick; the port search's stop, inside it, is served at once, and the
// installer's other clicks between its attempts. The connect's notices (no firmware
// image installed, axes that do not ascend, defaults-file values it could not take) let
// the polling go on behind them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "common/DialoghiFile.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/PompaMessaggi.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/ServizioMessaggiQt.h"
#include "common/ui/TestoQt.h"
#include "main/pages/adaptive/FrmMappetta.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/pages/map/FrmChangeAxis.h"
#include "main/pages/settings/misc/FrmMisc.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "main/shell/FRM_GSKDashBoard.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/shell/FRM_GSKMenu.h"
#include "main/shell/FRM_GSKPortSearch.h"
#include "main/startup/ApplicaFont.h"
#include "tests/support/AvvisoSenzaImmagine.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/ControlloTesti.h"
#include "tests/support/GestoTastiera.h"
#include "tests/support/IngressoSistema.h"
#include "tests/support/LimitiTempo.h"

using namespace BancoPonte;

namespace {

struct Ritmo {
  double Scambi = 0;  // the ECU's exchanges a second
  double Cambi = 0;   // the live strip's changes a second
};

// What goes on over a stretch of time, counted by a timer of its own (so also inside
// a dialog's loop): the exchanges the ECU gets, the changes of the live strip's texts.
class Campionatore {
 public:
  Campionatore(SimEcu::SimulatoreEcu& sim, FRM_GSKDashBoard& striscia) : sim_(sim), striscia_(striscia) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const std::string t = Testi();
      if (t != ultimo_) ++cambi_;
      ultimo_ = t;
    });
  }
  void Avvia() {
    inizio_ = Piattaforma::MicrosecondiMonotoni();
    scambi_ = sim_.NumeroScambi();
    cambi_ = 0;
    ultimo_ = Testi();
    timer_.start();
  }
  Ritmo Ferma() {
    timer_.stop();
    const double s = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - inizio_) / 1e6;
    return {static_cast<double>(sim_.NumeroScambi() - scambi_) / s, cambi_ / s};
  }

 private:
  std::string Testi() const {
    std::string t;
    for (const auto* righe : {&striscia_.LABDXH, &striscia_.LABDXL})
      for (QLabel* l : *righe)
        if (l) t += l->text().toStdString() + "|";
    return t;
  }
  SimEcu::SimulatoreEcu& sim_;
  FRM_GSKDashBoard& striscia_;
  QTimer timer_;
  int64_t inizio_ = 0;
  size_t scambi_ = 0;
  int cambi_ = 0;
  std::string ultimo_;
};

class DialoghiCicloSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    // The program's pump: its waits run the event loop.
    Pompa::Imposta(&pompa_);
    SupportoEcu::Tempi attese;
    attese.Globale = 400000;  // a loaded machine fails no exchange
    // No adaptivity running: a map edit asks no suspension.
    AvviaBanco([](SimEcu::ModelloEcu& m) { EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0)); }, attese);
    InstallaServizi();
    for (IdForm id : {IdForm::FRM_GSKCarburazione, IdForm::FrmMisc}) F().Form(id)->CaricaLingua();
    ASSERT_TRUE(MostraEConnetti(1280, 800));
    // As a window manager: the main window has the focus whenever no dialog is open.
    gestore_.setInterval(5);
    QObject::connect(&gestore_, &QTimer::timeout, [this] {
      if (!QApplication::activeModalWidget() && !Aperto("FrmEnterValue") &&
          QGuiApplication::focusWindow() != F().windowHandle())
        F().activateWindow();
    });
    gestore_.start();
    ASSERT_TRUE(GiraFinche([&] { return QGuiApplication::focusWindow() == F().windowHandle(); }, 2000));
    // Each read of block 1 brings the strip news.
    temperatura_.setInterval(7);
    QObject::connect(&temperatura_, &QTimer::timeout, [this] {
      gradi_ = gradi_ >= 90 ? 20 : gradi_ + 1;
      p->Imposta(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::TEMP, gradi_);
    });
    temperatura_.start();
  }
  void TearDown() override {
    gestore_.stop();
    temperatura_.stop();
    BancoPaginaPonte::TearDown();
    Pompa::Imposta(nullptr);
  }

  // The rates with no dialog open, over a dialog's stretch.
  Ritmo Riferimento() {
    Campionatore c(*p->sim, *F().Cruscotto());
    c.Avvia();
    GiraFinche([] { return false; }, DURATA_MS);
    return c.Ferma();
  }

  // The dialog of the class named on screen (modal or not), if any.
  static QWidget* Aperto(const char* classe) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->inherits(classe)) return w;
    return nullptr;
  }

  // Runs `azione`, which leads to a dialog of the class named; once it is open, counts
  // the rates behind it for DURATA_MS and closes it with `chiudi`. The number of times
  // such a dialog opened (a click served twice opens it twice).
  int MisuraDietro(const char* classe, const std::function<void()>& azione, const std::function<void(QWidget&)>& chiudi,
                   Ritmo& ritmo) {
    Campionatore c(*p->sim, *F().Cruscotto());
    int aperture = 0;
    QWidget* aperto = nullptr;
    bool chiusura = false;
    int64_t da = 0;
    QTimer guardia;
    guardia.setInterval(10);
    QObject::connect(&guardia, &QTimer::timeout, [&] {
      QWidget* m = Aperto(classe);
      if (!m) {
        aperto = nullptr;
        return;
      }
      if (m != aperto) {
        aperto = m;
        chiusura = false;
        if (++aperture == 1) {
          da = Piattaforma::MicrosecondiMonotoni();
          c.Avvia();
        }
        return;
      }
      if (chiusura || (aperture == 1 && Piattaforma::MicrosecondiMonotoni() - da < int64_t{DURATA_MS} * 1000)) return;
      if (aperture == 1) ritmo = c.Ferma();
      chiusura = true;
      chiudi(*m);
    });
    guardia.start();
    azione();
    // Closed, and not opened again by the same click or key.
    GiraFinche([&] { return aperture > 0 && !Aperto(classe); }, 15000);
    GiraFinche([&] { return Aperto(classe) != nullptr; }, 400);
    GiraFinche([&] { return !Aperto(classe); }, 5000);
    return aperture;
  }

  // Runs `azione` as soon as the main loop's tick waits for a reply of the bridge.
  void DentroUnaRisposta(const std::function<void()>& azione) {
    bool fatto = false;
    QTimer spia;
    spia.setInterval(0);
    QObject::connect(&spia, &QTimer::timeout, [&] {
      if (fatto || F().Timer1Occupato() != 1 || !C().Pipe.InScambio) return;
      fatto = true;
      azione();
    });
    spia.start();
    GiraFinche([&] { return fatto; }, 5000);
    spia.stop();
    EXPECT_TRUE(fatto) << "no reply awaited";
  }

  static constexpr int DURATA_MS = 1500;
  PompaMessaggiQt pompa_;
  QTimer gestore_;
  QTimer temperatura_;
  int32_t gradi_ = 20;
};

// A key pressed and released on the control with the focus, at once (outside any tick).
void TastoSubito(QWidget& w, int tasto) {
  for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(tipo, tasto, Qt::NoModifier, tasto == Qt::Key_Return ? "\r" : "");
    QApplication::sendEvent(&w, &e);
  }
}

// The program's window with no ECU on its one port: the search goes on inside the main
// loop's tick until it is stopped. The test's own steps run from a timer (the spy),
// since the search holds the event loop until it ends.
struct RicercaSenzaEcu {
  struct PompaAttiva {
    PompaMessaggiQt qt;
    PompaAttiva() { Pompa::Imposta(&qt); }
    ~PompaAttiva() { Pompa::Imposta(nullptr); }
  } pompa;
  FabbricaPagine fabbrica;
  BancoPonteVero p{&fabbrica, {}, {{7, TIPO_PORTA_SERIALE}}};
  MDIFrm& f = *p.b.finestra;
  ContestoPrincipale& c = *p.b.c;
  ~RicercaSenzaEcu() { c.Pagine.ImpostaServizi(nullptr); }
  // The window shown, the spy running, until the session is offline (the search over).
  bool FinoAllaFine(QTimer& spia, int ms) {
    spia.start();
    f.resize(1280, 800);
    f.show();
    const bool finita = GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE; }, ms);
    spia.stop();
    return finita;
  }
};

}  // namespace

// The axis editor from the small map page's AXIS, the cell value dialog from Enter on
// a cell of its grid, and the question of the production data from Enter in one of
// its boxes (the misc page, its hidden frame shown), each from a click or key served
// at once and from one that comes while the tick waits for a reply: opened once, with
// the ECU polled and the strip refreshed behind it as with no dialog; cancelled,
// nothing is posted.
TEST_F(DialoghiCicloSimulatore, DietroIDialoghiIlCicloEIlCruscottoVannoAvanti) {
  const Ritmo rif = Riferimento();
  ASSERT_GT(rif.Scambi, 5);
  ASSERT_GT(rif.Cambi, 2);
  ServizioMessaggiQt messaggi;
  messaggi.ImpostaGenitore(&F());
  Messaggi::ImpostaServizio(&messaggi);

  auto* carburazione = dynamic_cast<FRM_GSKCarburazione*>(F().Form(IdForm::FRM_GSKCarburazione));
  auto* misc = dynamic_cast<FrmMisc*>(F().Form(IdForm::FrmMisc));
  ASSERT_NE(carburazione, nullptr);
  ASSERT_NE(misc, nullptr);
  enum Dialogo { ASSI, VALORE, COLLAUDO };
  struct Caso {
    const char* nome;
    bool nelTick;
    Dialogo dialogo;
  };
  for (const Caso& k :
       {Caso{"axis editor", false, ASSI}, Caso{"axis editor from a tick", true, ASSI},
        Caso{"cell value", false, VALORE}, Caso{"cell value from a tick", true, VALORE},
        Caso{"production data", false, COLLAUDO}, Caso{"production data from a tick", true, COLLAUDO}}) {
    SCOPED_TRACE(k.nome);
    std::function<void()> azione;
    std::function<void(QWidget&)> chiudi;
    const char* classe = nullptr;
    QLineEdit* casella = misc->Text1[0];
    if (k.dialogo == ASSI) {
      F().SelezioneScheda(SCHEDA_CARBURAZIONE);
      classe = "FrmChangeAxis";
      azione = [&] {
        if (k.nelTick)
          DentroUnaRisposta([&] { IngressoSistema::Clic(*carburazione->CmdChgAxis); });
        else
          ControlloTesti::ClicAlCentro(*carburazione->CmdChgAxis);
      };
      chiudi = [](QWidget& d) { static_cast<FrmChangeAxis&>(d).CmdAnnulla->click(); };
    } else if (k.dialogo == VALORE) {
      F().SelezioneScheda(SCHEDA_CARBURAZIONE);
      QTableWidget* griglia = carburazione->GrdSmall;
      QWidget* cella = griglia->viewport();
      classe = "FrmEnterValue";
      azione = [&, griglia, cella] {
        // A click on the grid's middle cell, then Enter.
        if (k.nelTick) {
          DentroUnaRisposta([cella] {
            IngressoSistema::Clic(*cella);
            IngressoSistema::Tasto(Qt::Key_Return);
          });
        } else {
          ControlloTesti::ClicAlCentro(*cella);
          TastoSubito(*griglia, Qt::Key_Return);
        }
      };
      chiudi = [](QWidget& d) { static_cast<FrmEnterValue&>(d).Annulla(); };
    } else {
      F().SelezioneScheda(SCHEDA_AVANZATE);
      if (misc->FrmLotto->isHidden()) GestoTastiera::CtrlShiftAlt(misc);
      ASSERT_TRUE(misc->FrmLotto->isVisible());
      casella->setFocus();
      QApplication::processEvents();
      casella->setText("12");
      classe = "QMessageBox";
      azione = [&] {
        if (k.nelTick)
          DentroUnaRisposta([] { IngressoSistema::Tasto(Qt::Key_Return); });
        else
          TastoSubito(*casella, Qt::Key_Return);
      };
      chiudi = [](QWidget& d) { static_cast<QMessageBox&>(d).button(QMessageBox::No)->click(); };
    }
    QApplication::processEvents();
    Ritmo dietro;
    EXPECT_EQ(MisuraDietro(classe, azione, chiudi, dietro), 1);
    EXPECT_GE(dietro.Scambi, 0.6 * rif.Scambi) << "reference " << rif.Scambi;
    EXPECT_GE(dietro.Cambi, 0.6 * rif.Cambi) << "reference " << rif.Cambi;
    EXPECT_EQ(K().SlotComandoPendente, 0);
  }
  Messaggi::ImpostaServizio(&p->b.messaggi);
}

// Esc in the axis editor, pressed and released as on a keyboard: the editor closes
// and the page stays (the focus back on the main window as the editor goes), whether
// the editor opened from a click served at once or from one that came while the tick
// waited for a reply.
TEST_F(DialoghiCicloSimulatore, EscNellEditorDegliAssiChiudeSoloLEditor) {
  auto* carburazione = dynamic_cast<FRM_GSKCarburazione*>(F().Form(IdForm::FRM_GSKCarburazione));
  ASSERT_NE(carburazione, nullptr);
  for (bool nelTick : {false, true}) {
    SCOPED_TRACE(nelTick ? "opened from a tick" : "opened at once");
    F().SelezioneScheda(SCHEDA_CARBURAZIONE);
    QApplication::processEvents();
    Ritmo r;
    const int aperture = MisuraDietro(
        "FrmChangeAxis",
        [&] {
          if (nelTick)
            DentroUnaRisposta([&] { IngressoSistema::Clic(*carburazione->CmdChgAxis); });
          else
            ControlloTesti::ClicAlCentro(*carburazione->CmdChgAxis);
        },
        [](QWidget&) { IngressoSistema::Tasto(Qt::Key_Escape, 80); }, r);
    EXPECT_EQ(aperture, 1);
    GiraFinche([] { return false; }, 300);
    EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_CARBURAZIONE);
    EXPECT_TRUE(carburazione->isVisible());
  }
}

// The small map window's Save: its file dialog (answered here, cancelled) is asked from
// the window's own timer, which keeps it out of the main loop's tick, click after click.
TEST_F(DialoghiCicloSimulatore, IlDialogoDellaMappettaNonSiApreNelCiclo) {
  class DialoghiRegistrati final : public ServizioDialoghiFile {
   public:
    explicit DialoghiRegistrati(MDIFrm& f) : f_(f) { DialoghiFile::ImpostaServizio(this); }
    ~DialoghiRegistrati() override { DialoghiFile::ImpostaServizio(nullptr); }
    std::string Scegli(const RichiestaDialogoFile&) override {
      nelCiclo.push_back(f_.Timer1Occupato() == 1);
      return {};
    }
    std::vector<bool> nelCiclo;

   private:
    MDIFrm& f_;
  } dialoghi(F());
  servizi->MostraMappetta();
  auto* mappetta = dynamic_cast<FrmMappetta*>(Aperto("FrmMappetta"));
  ASSERT_NE(mappetta, nullptr);
  for (size_t i = 1; i <= 8; ++i) {
    ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 5000));
    mappetta->CmdMappaSave->Clicca();
    ASSERT_TRUE(GiraFinche([&] { return dialoghi.nelCiclo.size() == i; }, 5000));
  }
  EXPECT_EQ(dialoghi.nelCiclo, std::vector<bool>(8, false));
  mappetta->close();
}

// With no ECU on the port the search goes on inside the main loop's tick; its stop,
// clicked meanwhile, ends it at once: the session goes offline.
TEST(RicercaPorteConPompa, LoStopDellaRicercaEServitoDentroIlCiclo) {
  RicercaSenzaEcu r;
  MDIFrm& f = r.f;
  ContestoPrincipale& c = r.c;
  // A stop not served is given the session after 5 s, so that the test ends.
  int64_t cliccatoA = 0;
  bool salvato = false;
  QTimer spia;
  spia.setInterval(20);
  QObject::connect(&spia, &QTimer::timeout, [&] {
    const int64_t ora = Piattaforma::MicrosecondiMonotoni();
    const bool inRicerca = c.Sessione.StatoSessioneAttuale == SESSIONE_RICERCA && f.Timer1Occupato() == 1;
    if (cliccatoA == 0 && inRicerca && f.RicercaPorte()->isVisible()) {
      cliccatoA = ora;
      IngressoSistema::Clic(*f.RicercaPorte()->BUT_STOP);
    } else if (cliccatoA != 0 && inRicerca && ora - cliccatoA > 5000000 && !salvato) {
      salvato = true;
      c.Sessione.RichiestaStop = 1;
    }
  });
  EXPECT_TRUE(r.FinoAllaFine(spia, 15000));
  EXPECT_NE(cliccatoA, 0);
  EXPECT_FALSE(salvato) << "the stop was not served inside the search";
}

// With no ECU the search goes on until STOP; what the installer clicks meanwhile is
// served between its attempts, while the search goes on, never kept for after it: a
// language flag of the home menu puts the search strip into that language, the home
// menu's Monitor opens its page, and STOP still ends the search.
TEST(RicercaPorteConPompa, IClicDuranteLaRicercaSonoServitiPrimaDelloStop) {
  RicercaSenzaEcu r;
  MDIFrm& f = r.f;
  ContestoPrincipale& c = r.c;
  ClsLingue& d = c.Lingue.Dizionario;
  ASSERT_GE(d.UboundLingue(), 1);
  const int16_t altra = d.IdLingua() == 1 ? 0 : 1;
  auto inRicerca = [&] {
    return c.Sessione.StatoSessioneAttuale == SESSIONE_RICERCA && f.Timer1Occupato() == 1 &&
           f.RicercaPorte()->isVisible();
  };
  struct Clic {
    const char* nome;
    std::function<QWidget*()> controllo;
    std::function<bool()> servito;
  };
  const Clic clic[] = {
      {"language flag", [&]() -> QWidget* { return f.BarraLingue()->BUT_Lang[static_cast<size_t>(altra)]; },
       [&] {
         // Its "searching" text, which each attempt writes in the current language.
         const QString cerca = ModLingue::TestoSchermo(c.Lingue.Font, d.VoceDizionario(altra, 48));
         return d.IdLingua() == altra && f.RicercaPorte()->LAB_MSG->text().startsWith(cerca);
       }},
      {"Monitor", [&]() -> QWidget* { return f.Menu()->BUT_Round[1]; },
       [&] { return c.Pagine.SchedaCorrente == SCHEDA_MONITOR && f.Form(IdForm::FRM_GSKMain)->isVisible(); }},
  };
  // A click not served is given up after 5 s, and the session stopped, so that the
  // test ends.
  size_t passo = 0;
  int64_t cliccatoA = 0;
  // From each click to its effect, seen while the search still runs, in ms.
  std::vector<int64_t> attese;
  bool stopCliccato = false;
  QTimer spia;
  spia.setInterval(10);
  QObject::connect(&spia, &QTimer::timeout, [&] {
    const int64_t ora = Piattaforma::MicrosecondiMonotoni();
    if (stopCliccato || !inRicerca()) return;
    if (passo == std::size(clic)) {
      // The page opened, with the search's strip over the live strip's place.
      f.grab().save(QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/ricerca_porte_monitor.png"));
      stopCliccato = true;
      IngressoSistema::Clic(*f.RicercaPorte()->BUT_STOP);
      return;
    }
    const Clic& k = clic[passo];
    if (cliccatoA == 0) {
      QWidget* w = k.controllo();
      if (!w || !w->isVisible()) return;
      cliccatoA = ora;
      IngressoSistema::Clic(*w);
    } else if (k.servito()) {
      attese.push_back((ora - cliccatoA) / 1000);
      cliccatoA = 0;
      ++passo;
    } else if (ora - cliccatoA > 5000000) {
      stopCliccato = true;
      c.Sessione.RichiestaStop = 1;
    }
  });
  EXPECT_TRUE(r.FinoAllaFine(spia, 30000));
  ASSERT_EQ(attese.size(), std::size(clic)) << "a click waited for the end of the search";
  for (size_t i = 0; i < attese.size(); ++i) {
    SCOPED_TRACE(clic[i].nome);
    // Served between two attempts: the search's pause after each pass over the list
    // (half a second) serves it at once, and an attempt on a port that is not there
    // is short.
    EXPECT_LE(attese[i], 1000 * LimitiTempo::LENTEZZA);
  }
  EXPECT_TRUE(stopCliccato);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_MONITOR);
  d.IdLingua(altra == 1 ? 0 : 1);
}

// The connect's notices, each shown after a first connect and left open on screen:
// behind it the ECU is polled and the live strip refreshed as with no box open, until
// the installer presses OK. Each ECU brings one of them (and the notice that no
// firmware image is installed, which the bench's program has none of).
TEST(AvvisiConnessioneConPompa, DietroGliAvvisiDellaConnessioneIlPollingVaAvanti) {
  struct Caso {
    const char* nome;
    // The ECU, once it holds the shipped calibration, and the program before its start.
    std::function<void(SimEcu::ModelloEcu&)> ecu;
    std::function<void(BancoPonteVero&)> programma;
    // The notice, by its text in the program's language.
    std::function<bool(ContestoPrincipale&, const std::string&)> avviso;
  };
  const Caso casi[] = {
      {"no firmware image", {}, {}, [](ContestoPrincipale&, const std::string& t) { return AvvisoSenzaImmagine(t); }},
      {"axes that do not ascend",
       [](SimEcu::ModelloEcu& m) {
         // The rpm vector skips a breakpoint half-way.
         const std::string v = m.DatiZona(SimEcu::Zona::VettoreRpm);
         ASSERT_GT(v.size(), 64u);
         EXPECT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::VettoreRpm, 64, std::string(1, static_cast<char>(v[63] + 2))));
       },
       {},
       [](ContestoPrincipale& c, const std::string& t) {
         return t == c.Lingue.Dizionario.VoceDizionario(c.Lingue.Dizionario.IdLingua(), 66);
       }},
      {"defaults file missing",
       [](SimEcu::ModelloEcu& m) {
         // A firmware 01.02, which takes what it lacks from the defaults file.
         std::string id = m.Identita();
         id[0] = '\x01';
         id[1] = '\x02';
         EXPECT_TRUE(m.ImpostaIdentita(id));
       },
       [](BancoPonteVero& p) {
         p.b.c->Tabelle.PercorsoDefaultLpg = p.cartella.File("assente LPG.xbm");
         p.b.c->Tabelle.PercorsoDefaultCng = p.cartella.File("assente CNG.xbm");
       },
       [](ContestoPrincipale&, const std::string& t) {
         return t.find("could not be taken from the defaults file") != std::string::npos &&
                t.find("assente LPG.xbm") != std::string::npos;
       }},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    PompaMessaggiQt pompa;
    Pompa::Imposta(&pompa);
    {
      FabbricaPagine fabbrica;
      SupportoEcu::Tempi attese;
      attese.Globale = 400000;  // a loaded machine fails no exchange
      BancoPonteVero p(&fabbrica, attese);
      MDIFrm& f = *p.b.finestra;
      ContestoPrincipale& c = *p.b.c;
      // The ECU holds the shipped calibration.
      const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
      p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
        const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, lng + "06 LPG_LVR21-MAPPA.xbm");
        EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
        if (k.ecu) k.ecu(m);
      });
      if (k.programma) k.programma(p);
      ModMain::LeggiRigheFile(lng + "ConfigScBrm.ini", c.Tabelle.RigheFileTabelle);
      ServiziPagineProgramma servizi(f, fabbrica);
      c.Pagine.ImpostaServizi(&servizi);
      ServizioMessaggiQt messaggi;
      messaggi.ImpostaGenitore(&f);
      Messaggi::ImpostaServizio(&messaggi);
      // Each read of block 1 brings the strip news.
      int32_t gradi = 20;
      QTimer temperatura;
      temperatura.setInterval(7);
      QObject::connect(&temperatura, &QTimer::timeout, [&] {
        gradi = gradi >= 90 ? 20 : gradi + 1;
        p.Imposta(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::TEMP, gradi);
      });
      temperatura.start();

      // Looked at from a timer, which ticks in the box's own loop too.
      constexpr int DURATA_MS = 1500;
      Campionatore campione(*p.sim, *f.Cruscotto());
      Ritmo dietro;
      auto aperti = [] {
        std::vector<QMessageBox*> v;
        for (QWidget* w : QApplication::topLevelWidgets())
          if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible()) v.push_back(m);
        return v;
      };
      bool visto = false;
      int64_t apertoA = 0;
      bool chiuso = false;
      QTimer guardia;
      guardia.setInterval(10);
      auto chiudi = [](QMessageBox& m) {
        if (!m.buttons().isEmpty()) m.buttons().front()->click();
      };
      QObject::connect(&guardia, &QTimer::timeout, [&] {
        for (QMessageBox* m : aperti()) {
          const std::string t = TestoQt::AByte(m->text());
          if (chiuso) {
            chiudi(*m);  // also a notice that opens later
          } else if (k.avviso(c, t)) {
            if (!visto) {
              visto = true;
              apertoA = Piattaforma::MicrosecondiMonotoni();
              campione.Avvia();
            }
          } else if (!AvvisoSenzaImmagine(t)) {
            ADD_FAILURE() << "another box: " << t;
            chiudi(*m);
          }
        }
        if (chiuso || !visto || Piattaforma::MicrosecondiMonotoni() - apertoA < int64_t{DURATA_MS} * 1000) return;
        dietro = campione.Ferma();
        chiuso = true;
        for (QMessageBox* m : aperti()) chiudi(*m);
      });
      guardia.start();
      f.resize(1280, 800);
      f.show();
      EXPECT_TRUE(GiraFinche([&] { return chiuso; }, 30000)) << "no notice on screen";
      ASSERT_TRUE(GiraFinche([&] { return c.Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA && aperti().empty(); },
                             5000));
      // The same stretch with no box open (one that opens late is closed at once).
      campione.Avvia();
      GiraFinche([] { return false; }, DURATA_MS);
      const Ritmo rif = campione.Ferma();
      guardia.stop();
      ASSERT_GT(rif.Scambi, 5);
      ASSERT_GT(rif.Cambi, 2);
      EXPECT_GE(dietro.Scambi, 0.6 * rif.Scambi) << "reference " << rif.Scambi;
      EXPECT_GE(dietro.Cambi, 0.6 * rif.Cambi) << "reference " << rif.Cambi;
      temperatura.stop();
      Messaggi::ImpostaServizio(&p.b.messaggi);
      c.Pagine.ImpostaServizi(nullptr);
    }
    Pompa::Imposta(nullptr);
  }
}
