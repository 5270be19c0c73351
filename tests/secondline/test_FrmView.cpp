// ZU740's viewer as the program builds it (its own factory, no hook bound by the test),
// opened from the General page's view button and driven while it is shown modally:
// every control offline, then a recording through the tool's own link on a
// pseudo-terminal against the simulated second-line ECU; and the cost of a redraw.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/PompaMessaggi.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/Twips.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/dialogs/FrmView.h"
#include "secondline/dialogs/TestoFrmView.h"
#include "secondline/files/ModDiz.h"
#include "secondline/shell/ControlliZU740.h"
#include "tests/secondline/dialogs/TracceFrmView.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/secondline/support/TestiFinestreZU740.h"
#include "tests/support/DialoghiFinti.h"
#include "tests/support/LimitiTempo.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace {

using BancoZU740::argc;
using BancoZU740::argv;
using BancoZU740::Attendi;

const char* const DOMANDA = "DO YOU WANT SAVE LAST DATA?";

// Reads a path written the tool's way (backslashes).
std::string Leggi(const std::string& percorso) {
  std::string t;
  Piattaforma::LeggiFile(Piattaforma::PercorsoNativo(percorso), t);
  return t;
}

// Boxes answered from a queue (then with their first button); at the save question
// the test may look at the viewer as it stands.
struct Messaggi final : ServizioMessaggi {
  std::vector<std::string> testi;
  std::deque<RispostaMessaggio> risposte;
  std::function<void()> allaDomanda;
  Messaggi() { ::Messaggi::ImpostaServizio(this); }
  ~Messaggi() override { ::Messaggi::ImpostaServizio(nullptr); }
  RispostaMessaggio Mostra(const std::string& testo, PulsantiMessaggio p, IconaMessaggio, const std::string&) override {
    testi.push_back(testo);
    if (testo == DOMANDA && allaDomanda) allaDomanda();
    if (risposte.empty()) return ::Messaggi::PrimoPulsante(p);
    const RispostaMessaggio r = risposte.front();
    risposte.pop_front();
    return r;
  }
  int Quante(const std::string& t) const { return static_cast<int>(std::count(testi.begin(), testi.end(), t)); }
};

// The bench with the boxes above and the file dialogs answered by the test, the
// tool's decimal point (the shared writers' default left at the comma: the viewer
// writes with the tool's); the simulated ECU on COM1, its engine running, unless
// offline.
struct Banco : BancoZU740::Banco {
  Messaggi messaggi;
  DialoghiFinti dialoghi;

  explicit Banco(bool conEcu) : BancoZU740::Banco(conEcu ? 1 : 0, OpzioniBanco()) {
    c->SeparatoreDecimale = ".";
    if (sim)
      sim->Accedi([](SimEcu::ModelloEcu& m) { m.SecondaLinea().AvviaMotore(Piattaforma::MicrosecondiMonotoni); });
  }
  ~Banco() override { Ferma(); }
  static BancoZU740::Opzioni OpzioniBanco() {
    BancoZU740::Opzioni o;
    o.FileLng = {"Italiano.diz"};
    o.PrimaDelSimulatore = [](BancoZU740::Banco&) { ModGlobFunct::ImpostaSeparatoreDecimale(","); };
    return o;
  }
  std::string Percorso(const std::string& relativo) const { return radice + "\\" + relativo; }

  // The view button as the installer reaches it (Ctrl+Shift+Alt+W shows it), pressed;
  // `guida` runs on the viewer once it is shown modally and must close it.
  void ApriVisualizzatore(const std::function<void(FrmView&)>& guida) {
    QTest::keyClick(f.get(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    auto* cmdView = dynamic_cast<QPushButton*>(ControlliZU740::Trova(*f, "CmdView"));
    ASSERT_TRUE(cmdView);
    ASSERT_TRUE(cmdView->isVisibleTo(f.get()));
    if (c->Comm.ComState != COM_OFFLINE) ASSERT_TRUE(Attendi([&] { return c->Comm.ComState == COM_LIBERA; }, 5000));
    bool guidato = false;
    std::function<void()> cerca;
    cerca = [&] {
      auto* v = dynamic_cast<FrmView*>(QApplication::activeModalWidget());
      // The test waits for seconds inside: never from within a wait of the viewer's
      // tick or of the link's own send or restart, which would hold them up meanwhile.
      const uint8_t stato = c->Comm.ComState;
      if (!v || !v->isVisible() || v->Logica().TickInCorso || stato == COM_INVIO || stato == COM_RIAVVIO) {
        QTimer::singleShot(10, cerca);
        return;
      }
      guidato = true;
      guida(*v);
      if (v->isVisible()) v->close();
      if (v->isVisible()) v->done(0);  // a failed check must not leave the test waiting
    };
    QTimer::singleShot(0, cerca);
    cmdView->click();
    EXPECT_TRUE(guidato);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
};

void Clicca(QWidget* w, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(w, b, {}, w->rect().center()); }

double Altezza(QWidget* w) { return Twips::GeometriaTwips(*w).height(); }

}  // namespace

// The viewer in either language, a trace loaded: no text cut, no button covered, at
// its minimum size and at 1280 x 1000.
TEST(FrmView, TestiInteriNelleDueLingue) {
  for (const std::string& lingua : TestiFinestreZU740::LINGUE) {
    Banco b(false);
    TestiFinestreZU740::ScegliLingua(b, lingua);
    b.c->Comm.ComState = COM_OFFLINE;
    b.f = b.fabbrica->CreaFinestraPrincipale();
    b.f->show();
    QApplication::processEvents();
    b.cartella.Scrivi("ZU740/SAMPLES/a.vfl", TracceFrmView::Traccia(40));
    b.ApriVisualizzatore([&](FrmView& v) {
      b.dialoghi.risposte.push_back(b.Percorso("SAMPLES\\a.vfl"));
      Clicca(v.CmdOpen);
      TestiFinestreZU740::ControllaAlleDueMisure(*b.f, v, lingua + ", viewer");
    });
  }
}

// Offline, opened from the General page through the program's factory: a fresh trace
// with the old one kept, viewing only; every button and box of the window pressed.
TEST(FrmView, OgniControlloOffline) {
  Banco b(false);
  b.c->Comm.ComState = COM_OFFLINE;
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  b.c->Dati.Blocco3.Cilindri = 7;
  b.c->Dati.Blocco3.Bobine = 4;
  QApplication::processEvents();
  b.cartella.Scrivi("ZU740/BIN/RxTx.TXT", "\"old trace\"\r\n");
  const std::string file = b.cartella.Scrivi("ZU740/SAMPLES/a.vfl", TracceFrmView::Traccia(40));
  b.c->Dati.CostanteGiri = 12345;
  const double costante = b.c->Dati.CostanteGiri;

  b.ApriVisualizzatore([&](FrmView& v) {
    LogicaFrmView& l = v.Logica();
    // The trace started afresh, the previous one kept; viewing only.
    EXPECT_EQ(Leggi(b.Percorso("BIN\\RxTx_Last.TXT")), "\"old trace\"\r\n");
    const std::string traccia = Leggi(b.Percorso("BIN\\RxTx.TXT"));
    EXPECT_NE(traccia.find(" O Release  ver 02.02.00"), std::string::npos) << traccia;
    EXPECT_EQ(traccia.find("\r\n"), traccia.size() - 2);
    EXPECT_TRUE(v.OptRun[1]->isChecked());
    EXPECT_FALSE(v.OptRun[0]->isEnabled());
    EXPECT_FALSE(v.OptRun[1]->isEnabled());
    EXPECT_EQ(v.LblSecDiv->text(), "5.00 s");
    EXPECT_EQ(Altezza(v.LblSignal[0]), 690);
    // The channel names the main window handed over.
    EXPECT_FALSE(l.Canali[5].Nome.empty());
    EXPECT_EQ(v.LblSignal[5]->text().toStdString(), l.Canali[5].Nome);

    // Open: the trace is read and drawn; a repaint copies the image, no trace again.
    b.dialoghi.risposte.push_back(b.Percorso("SAMPLES\\a.vfl"));
    Clicca(v.CmdOpen);
    EXPECT_EQ(l.Campioni.size(), 40u);
    EXPECT_EQ(v.windowTitle().toStdString(), "View 1.1 - [" + b.Percorso("SAMPLES\\a.vfl") + "]");
    const int64_t linee = v.Grafico().LineeDisegnate;
    EXPECT_GT(linee, 0);
    const int ridisegni = v.PctSignal->Ridisegni;
    v.PctSignal->repaint();
    EXPECT_GT(v.PctSignal->Ridisegni, ridisegni);
    EXPECT_EQ(v.Grafico().LineeDisegnate, linee);
    EXPECT_NE(v.PctSignal->Immagine().pixel(2, 2), 0);  // not all black
    EXPECT_FALSE(v.Barra().Visibile);

    // The cursor follows the mouse and names the time.
    QMouseEvent mossa(QEvent::MouseMove, QPointF(40, 100), v.PctSignal->mapToGlobal(QPointF(40, 100)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v.PctSignal, &mossa);
    EXPECT_EQ(v.PctSignal->XCursore(), 600);
    EXPECT_EQ(v.LblOffsetTime->text().toStdString().substr(0, 4), " 0: ");

    // Time base: 5 -> 7.5, then down to 1 where "-" only disables itself.
    Clicca(v.CmdSecDivP);
    EXPECT_EQ(v.LblSecDiv->text(), "7.50 s");
    for (int i = 0; i < 3; ++i) Clicca(v.CmdSecDivM);
    EXPECT_EQ(v.LblSecDiv->text(), "1.00 s");
    EXPECT_FALSE(v.CmdSecDivM->isEnabled());
    EXPECT_TRUE(v.CmdSecDivP->isEnabled());

    // The slider moves the window's start.
    const int64_t primo = l.IndiceCampione;
    v.SldSample->setValue(200);
    EXPECT_GT(l.IndiceCampione, primo);

    // Vertical scale of the selected channel.
    Clicca(v.LblSignal[3]);
    EXPECT_EQ(l.CanaleSelezionato, 3);
    EXPECT_TRUE(v.LblSignal[3]->font().bold());
    EXPECT_FALSE(v.LblSignal[0]->font().bold());
    EXPECT_EQ(ControlliZU740::Tag(*v.LblCN), "3");
    l.OffsetCanale[3] = -50;
    Clicca(v.CmdUp);
    EXPECT_EQ(l.OffsetCanale[3], -105);
    EXPECT_EQ(v.LblOffset->text(), "-105");
    Clicca(v.CmdDw);
    EXPECT_EQ(l.OffsetCanale[3], -105 + 73.125);
    l.ZoomCanale[3] = 1500;
    Clicca(v.CmdZoomIn);
    EXPECT_EQ(l.ZoomCanale[3], 2048);
    EXPECT_EQ(v.LblZoomChl->text(), "2048");
    l.ZoomCanale[3] = 0.2;
    Clicca(v.CmdZoomOut);
    EXPECT_EQ(v.LblZoomChl->text(), "0.125");
    Clicca(v.CmdReset);
    EXPECT_EQ(l.OffsetCanale[3], 3405);
    EXPECT_EQ(l.ZoomCanale[3], 0.5);
    EXPECT_NE(Leggi(b.Percorso("LNG\\OsciConfig.ini")).find("[Press]"), std::string::npos);

    // Injector list.
    v.CmbChnInj->setCurrentIndex(3);
    emit v.CmbChnInj->activated(3);
    EXPECT_EQ(l.IniettoreSelezionato, 3);

    // Show boxes: the last shown channel cannot be hidden.
    for (int ch = 0; ch < 8; ++ch) {
      if (ch != 4 && l.Canali[ch].Mostrato()) Clicca(v.PctMostra[ch]);
    }
    EXPECT_FALSE(v.LblZero[0]->isVisibleTo(&v));
    b.messaggi.testi.clear();
    Clicca(v.PctMostra[4]);
    EXPECT_EQ(b.messaggi.Quante("NO CHECK!"), 1);
    EXPECT_TRUE(l.Canali[4].Mostrato());
    Clicca(v.PctMostra[0]);
    EXPECT_TRUE(l.Canali[0].Mostrato());
    EXPECT_TRUE(v.LblZero[0]->isVisibleTo(&v));

    // The Setting frame opens with Ctrl+Shift+Alt+S only.
    QTest::keyClick(&v, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(v.Frame1->isVisibleTo(&v));
    QTest::keyClick(&v, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    ASSERT_TRUE(v.Frame1->isVisibleTo(&v));
    b.messaggi.testi.clear();
    for (int ch = 7; ch >= 1; --ch) Clicca(v.ChkSignal[ch]);
    EXPECT_EQ(b.messaggi.Quante("NO CHECK!"), 0);
    Clicca(v.ChkSignal[0]);  // the last one: checked again
    EXPECT_EQ(b.messaggi.Quante("NO CHECK!"), 1);
    EXPECT_TRUE(v.ChkSignal[0]->isChecked());
    Clicca(v.CmdEscSet);
    EXPECT_FALSE(v.Frame1->isVisibleTo(&v));
    EXPECT_EQ(Altezza(v.LblSignal[0]), 6195);
    EXPECT_FALSE(v.LblSignal[3]->isVisibleTo(&v));
    EXPECT_EQ(l.CanaleSelezionato, 0);
    QTest::keyClick(&v, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    for (int ch = 1; ch < 8; ++ch) Clicca(v.ChkSignal[ch]);
    Clicca(v.CmdEscSet);
    EXPECT_EQ(Altezza(v.LblSignal[7]), 690);

    // The cylinder and coil frame: 7 cylinders preselect "8"; the constant follows.
    Clicca(v.LblSignal[5], Qt::RightButton);
    ASSERT_TRUE(v.Frame2->isVisibleTo(&v));
    EXPECT_EQ(v.CmbCyl->currentText(), "8");
    EXPECT_EQ(v.CmbCoil->currentText(), "4");
    v.CmbCoil->setCurrentIndex(1);  // 2 coils
    Clicca(v.CmdEscCylCoil);
    EXPECT_FALSE(v.Frame2->isVisibleTo(&v));
    EXPECT_EQ(b.c->Dati.CostanteGiri, 2.0 * 240'000'000 / (8 * 16));
    EXPECT_EQ(v.NumeroCilindri(), 8);

    // "CYLINDER" shows the seek buttons; a small file has one window only.
    Clicca(v.Label1);
    EXPECT_TRUE(v.CmdSeekNext->isVisibleTo(&v));
    Clicca(v.CmdSeekNext);
    EXPECT_EQ(l.PosizioneFinestra, 1);
    Clicca(v.Label1);
    EXPECT_FALSE(v.CmdSeekNext->isVisibleTo(&v));

    // Save: a copy that reads back equal; reload reads the shown file again.
    const std::vector<RecCampioneLive> letti = l.Campioni;
    b.dialoghi.risposte.push_back(b.Percorso("SAMPLES\\b.vfl"));
    Clicca(v.CmdSaveLogOsc);
    EXPECT_EQ(l.FileVisualizzato, b.Percorso("SAMPLES\\b.vfl"));
    Clicca(v.CmdReload);
    ASSERT_EQ(l.Campioni.size(), letti.size());
    for (size_t i = 0; i < letti.size(); ++i) EXPECT_EQ(TracceFrmView::Differenze(letti[i], l.Campioni[i]), "") << i;
  });
  // Closed at once (not recording); the main window's rpm constant is back.
  EXPECT_EQ(b.c->Dati.CostanteGiri, costante);
  EXPECT_EQ(b.messaggi.Quante(DOMANDA), 0);
  EXPECT_TRUE(b.f->Timer2->isActive());
}

namespace {

// The requests the ECU received since n, by command.
std::vector<uint8_t> Comandi(const SimEcu::SimulatoreEcu& sim, size_t da) {
  std::vector<uint8_t> r;
  const std::vector<SimEcu::Scambio> s = sim.Scambi();
  for (size_t i = da; i < s.size(); ++i)
    if (s[i].Richiesta.size() > 3) r.push_back(static_cast<uint8_t>(s[i].Richiesta[3]));
  return r;
}

}  // namespace

// Online: the viewer records at once through the tool's link; each exchange gives one
// sample, stored and drawn; stop with No reads the trace back into the same samples;
// a close while recording asks once and closes; nothing but live-data reads reaches
// the ECU, and the main window gets its rpm constant back.
TEST(FrmView, RegistraDallaEcu) {
  Banco b(true);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.EcuVerificata && b.c->Comm.ComState == COM_LIBERA; }, 5000));
  ASSERT_TRUE(Attendi([&] { return !b.c->Richieste.RICH_LEGGI_BLOCCO2 && !b.c->Richieste.RICH_LEGGI_BLOCCO3; }, 5000));
  const double costante = b.c->Dati.CostanteGiri;
  const std::string blocchi = b.sim->DatiBlocco(2) + b.sim->DatiBlocco(3) + b.sim->DatiBlocco(7);
  size_t primoScambio = 0;

  b.ApriVisualizzatore([&](FrmView& v) {
    primoScambio = b.sim->NumeroScambi();
    LogicaFrmView& l = v.Logica();
    EXPECT_TRUE(v.OptRun[0]->isChecked());
    EXPECT_TRUE(v.Timer1->isActive());
    EXPECT_FALSE(v.CmdOpen->isEnabled());
    EXPECT_FALSE(v.SldSample->isVisibleTo(&v));
    EXPECT_EQ(v.windowTitle(), "View 1.1 - [- - -]");
    ASSERT_TRUE(Attendi([&] { return l.IndiceCampione >= 12; }, 5000))
        << l.IndiceCampione << " state " << static_cast<int>(b.c->Comm.ComState) << " wdog " << b.c->Comm.WDogPresente
        << " timer " << v.Timer1->isActive() << " tick " << l.TickInCorso << " main " << b.f->Timer1->isActive();
    EXPECT_GT(v.Grafico().LineeDisegnate, 12 * 2);
    // The trace: the opening line, "[K_gm]" and the constant, then the link's lines.
    const std::string traccia = Leggi(b.Percorso("BIN\\RxTx.TXT"));
    const std::vector<std::string_view> righe = TestoFrmView::DividiRighe(traccia);
    ASSERT_GT(righe.size(), 6u);
    EXPECT_NE(righe[0].find(" O Release  ver 02.02.00"), std::string::npos);
    EXPECT_EQ(righe[1], "\"[K_gm]\"");
    EXPECT_EQ(righe[2], " " + Numeri::TestoBreve(b.c->Dati.CostanteGiri, ".") + " ");
    EXPECT_NE(traccia.find("\"CMD_READ_MEM1\"\r\n", traccia.find(std::string(righe[2]))), std::string::npos);

    // Stop, No: what was recorded is read back from the trace, sample for sample
    // (sample 0 was read before the trace started again).
    std::vector<RecCampioneLive> registrati;
    b.messaggi.allaDomanda = [&] {
      registrati.assign(l.Campioni.begin() + 1, l.Campioni.begin() + l.IndiceCampione + 1);
    };
    b.messaggi.risposte.push_back(RispostaMessaggio::No);
    Clicca(v.OptRun[1]);
    ASSERT_TRUE(Attendi([&] { return !v.Timer1->isActive(); }, 3000));
    EXPECT_EQ(b.messaggi.Quante(DOMANDA), 1);
    EXPECT_TRUE(v.CmdOpen->isEnabled());
    EXPECT_TRUE(v.SldSample->isVisibleTo(&v));
    ASSERT_GE(registrati.size(), 12u);
    ASSERT_EQ(l.Campioni.size(), registrati.size());
    for (size_t i = 0; i < registrati.size(); ++i) {
      RecCampioneLive atteso = registrati[i];
      EXPECT_NEAR(l.Campioni[i].TempoCampione, atteso.TempoCampione, 4.0 * LimitiTempo::LENTEZZA) << i;
      atteso.TempoCampione = l.Campioni[i].TempoCampione;
      atteso.Riservato87 = atteso.ErroriPresenti = atteso.Byte90 = 0;
      EXPECT_EQ(TracceFrmView::Differenze(atteso, l.Campioni[i]), "") << i;
    }

    // Recording again, then the window closed: one question, saved, then it closes.
    b.messaggi.allaDomanda = nullptr;
    Clicca(v.OptRun[0]);
    EXPECT_TRUE(v.Timer1->isActive());
    ASSERT_TRUE(Attendi([&] { return l.IndiceCampione >= 3; }, 3000));
    b.messaggi.risposte.push_back(RispostaMessaggio::Si);
    b.dialoghi.risposte.push_back(b.Percorso("SAMPLES\\rec.vfl"));
    v.close();
    EXPECT_TRUE(v.isVisible());  // the next tick ends the recording
    ASSERT_TRUE(Attendi([&] { return !v.isVisible(); }, 3000));
    EXPECT_EQ(b.messaggi.Quante(DOMANDA), 2);
  });
  EXPECT_EQ(b.c->Dati.CostanteGiri, costante);
  EXPECT_TRUE(b.f->Timer2->isActive());
  // The saved copy reads back as the trace it was made from (which the main window's
  // polling, running again, may have lengthened since).
  LogicaFrmView traccia(*b.c), salvata(*b.c);
  EXPECT_EQ(traccia.ApriFile(b.Percorso("BIN\\RxTx.TXT")), TipoFileDati::Traccia);
  EXPECT_EQ(salvata.ApriFile(b.Percorso("SAMPLES\\rec.vfl")), TipoFileDati::Traccia);
  ASSERT_GE(salvata.Campioni.size(), 3u);
  ASSERT_LE(salvata.Campioni.size(), traccia.Campioni.size());
  for (size_t i = 0; i < salvata.Campioni.size(); ++i)
    EXPECT_EQ(TracceFrmView::Differenze(traccia.Campioni[i], salvata.Campioni[i]), "") << i;
  b.c->Dati.CostanteGiri = costante;
  const std::vector<uint8_t> comandi = Comandi(*b.sim, primoScambio);
  ASSERT_FALSE(comandi.empty());
  for (uint8_t k : comandi) EXPECT_TRUE(k == CMD_READ_MEM1 || k == CMD_GET_ECO) << static_cast<int>(k);
  EXPECT_EQ(b.sim->DatiBlocco(2) + b.sim->DatiBlocco(3) + b.sim->DatiBlocco(7), blocchi);
}

// A stored cylinder count the list does not hold (above 8) is kept by the frame.
TEST(FrmView, CilindriOltreOtto) {
  Banco b(false);
  b.c->Comm.ComState = COM_OFFLINE;
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  b.c->Dati.Blocco3.Cilindri = 12;
  b.c->Dati.Blocco3.Bobine = 2;
  b.ApriVisualizzatore([&](FrmView& v) {
    Clicca(v.LblSignal[5], Qt::RightButton);
    EXPECT_EQ(v.CmbCyl->currentIndex(), -1);
    EXPECT_EQ(v.CmbCoil->currentText(), "2");
    Clicca(v.CmdEscCylCoil);
    EXPECT_EQ(v.NumeroCilindri(), 12);
    EXPECT_EQ(v.NumeroBobine(), 2);
  });
}

// Opening a file with no samples: one of no kind (empty) is not read, and the file
// shown before stays whole (caption, samples, plot, slider) with a box naming both;
// a trace without replies is read: its name in the caption, the plot cleared.
TEST(FrmView, FileSenzaCampioni) {
  Banco b(false);
  b.c->Comm.ComState = COM_OFFLINE;
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  const std::string buona = b.cartella.Scrivi("ZU740/SAMPLES/a.vfl", TracceFrmView::Traccia(40));
  const std::string vuota = b.cartella.Scrivi("ZU740/SAMPLES/vuota.vfl", "");
  const std::string senza = b.cartella.Scrivi("ZU740/SAMPLES/senza.vfl",
                                              TracceFrmView::Inizio(0) +
                                                  "\"1 C 7\"\r\n\"CMD_READ_MEM1\"\r\n\"2 T 4102030C4C\"\r\n"
                                                  "\"3 C 1\"\r\n");
  b.ApriVisualizzatore([&](FrmView& v) {
    LogicaFrmView& l = v.Logica();
    b.dialoghi.risposte.push_back(b.Percorso("SAMPLES\\a.vfl"));
    Clicca(v.CmdOpen);
    ASSERT_EQ(l.Campioni.size(), 40u);
    v.SldSample->setValue(200);
    const QString titolo = v.windowTitle();
    const QImage immagine = v.PctSignal->Immagine().copy();
    const int64_t linee = v.Grafico().LineeDisegnate;
    const int valore = v.SldSample->value();

    b.messaggi.testi.clear();
    b.dialoghi.risposte.push_back(b.Percorso("SAMPLES\\vuota.vfl"));
    Clicca(v.CmdOpen);
    EXPECT_EQ(b.messaggi.testi, (std::vector<std::string>{"The file " + vuota +
                                                          " holds no samples: the file shown "
                                                          "before, " +
                                                          buona + ", stays shown."}));
    EXPECT_EQ(v.windowTitle(), titolo);
    EXPECT_EQ(l.Campioni.size(), 40u);
    EXPECT_EQ(v.Grafico().LineeDisegnate, linee);
    EXPECT_EQ(v.PctSignal->Immagine(), immagine);
    EXPECT_EQ(v.SldSample->value(), valore);
    EXPECT_FALSE(v.Barra().Visibile);

    b.messaggi.testi.clear();
    b.dialoghi.risposte.push_back(b.Percorso("SAMPLES\\senza.vfl"));
    Clicca(v.CmdOpen);
    EXPECT_EQ(b.messaggi.testi, (std::vector<std::string>{"The file " + senza + " holds no samples."}));
    EXPECT_EQ(v.windowTitle().toStdString(), "View 1.1 - [" + b.Percorso("SAMPLES\\senza.vfl") + "]");
    EXPECT_EQ(l.Campioni.size(), 1u);
    EXPECT_EQ(v.Grafico().LineeDisegnate, linee);  // nothing drawn: a clear plot
    EXPECT_NE(v.PctSignal->Immagine(), immagine);
  });
}

// A silent ECU: the band shows the no-answer text and nothing is stored.
TEST(FrmView, EcuMuta) {
  Banco b(true);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(Attendi([&] { return b.c->Richieste.EcuVerificata && b.c->Comm.ComState == COM_LIBERA; }, 5000));
  b.ApriVisualizzatore([&](FrmView& v) {
    LogicaFrmView& l = v.Logica();
    ASSERT_TRUE(Attendi([&] { return l.IndiceCampione >= 2; }, 3000));
    b.sim->ImpostaMuto(true);
    ASSERT_TRUE(Attendi([&] { return b.c->Comm.WDogPresente && v.Barra().Visibile; }, 5000));
    EXPECT_EQ(v.Barra().Testo, ModDiz::TestoDizionario(*b.c, 43));
    const int64_t fermo = l.IndiceCampione;
    Attendi([] { return false; }, 300);
    EXPECT_EQ(l.IndiceCampione, fermo);
    b.messaggi.risposte.push_back(RispostaMessaggio::No);
    v.close();
    ASSERT_TRUE(Attendi([&] { return !v.isVisible(); }, 3000));
  });
  b.sim->ImpostaMuto(false);
}

// A full redraw of one screen at 20 s per division (12,160 samples 10 ms apart, all
// eight channels) and a live sweep step, into the window's kept image.
TEST(FrmView, PrestazioniRidisegno) {
  if (!QApplication::instance()) new QApplication(argc, argv);
  BancoFrmView b;
  RegoleFrmView::BarraCaricamento barra;
  PctSignalView plot(barra, nullptr);
  LogicaGraficoFrmView g(b.c, b.v, plot);
  b.v.SecondiPerDivisione = 20;
  b.v.Campioni.assign(12'200, RecCampioneLive{});
  for (size_t i = 0; i < b.v.Campioni.size(); ++i) {
    RecCampioneLive& s = b.v.Campioni[i];
    s.TempoCampione = 1000 + 10.0 * static_cast<double>(i);
    s.Rpm = 800 + static_cast<double>(i % 300) * 10;
    s.TempoGas.fill(3 + static_cast<double>(i % 7) * 0.1);
    s.TempoBenzina.fill(4 + static_cast<double>(i % 5) * 0.1);
    s.PressioneMappa = 400 + static_cast<double>(i % 50);
    s.PressioneGas = 1100 + static_cast<double>(i % 40);
    s.TensioneSonda = static_cast<float>(i % 2) * 0.8f;
    s.TempGas = 30;
    s.TempRiduttore = 70;
  }
  QElapsedTimer t;
  t.start();
  g.DrawLinee();
  const double ridisegnoMs = static_cast<double>(t.nsecsElapsed()) / 1e6;
  EXPECT_GT(g.LineeDisegnate, 12'000 * 16);

  b.v.Campioni.assign(LogicaGraficoFrmView::ULTIMO_CAMPIONE_LIVE + 1, RecCampioneLive{});
  for (size_t i = 0; i < b.v.Campioni.size(); ++i) {
    b.v.Campioni[i].TempoCampione = 1000 + 10.0 * static_cast<double>(i);
    b.v.Campioni[i].Rpm = 800 + static_cast<double>(i);
  }
  constexpr int PASSI = 2000;
  t.restart();
  for (int64_t i = 1; i <= PASSI; ++i) {
    int64_t k = i;
    g.DrawLineeRunMode(k);
  }
  const double passoMs = static_cast<double>(t.nsecsElapsed()) / 1e6 / PASSI;
  std::printf("viewer: full redraw at 20 s/div %.1f ms, sweep step %.3f ms\n", ridisegnoMs, passoMs);
  EXPECT_LT(ridisegnoMs, 100 * LimitiTempo::LENTEZZA);
  EXPECT_LT(passoMs, 2 * LimitiTempo::LENTEZZA);
}
