// ZU740's compensation tables window and its petrol and gas time comparison window as
// the program builds them (its own factory, opened from the Modeling page, no hook
// bound by the test): every key, box, list, button and slider offline; then, with the
// window's timers running the tool's own link on a pseudo-terminal against the
// simulated second-line ECU, edits that reach the ECU's memory and only there.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "common/Numeri.h"
#include "common/ui/Twips.h"
#include "secondline/calibration/FrmModellazione.h"
#include "secondline/dialogs/FrmCompensaTbl.h"
#include "secondline/dialogs/FrmSampleTara.h"
#include "secondline/files/ModDiz.h"
#include "secondline/shell/GrigliaZU740.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/support/ControlloTesti.h"
#include "tools/ecusim/MemoriaTabelleSecondaLinea.h"

using namespace BancoZU740;
namespace L = LogicaCompensazioni;
using L::Griglia;
using Mem = SimEcu::MemoriaTabelleSecondaLinea;

namespace {

struct Finestre {
  Banco& b;
  FrmModellazione* p = nullptr;

  explicit Finestre(Banco& banco) : b(banco) {}
  // The Modeling page's tables button, as the installer presses it.
  FrmCompensaTbl* Apri() {
    p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
    if (!p) return nullptr;
    Clicca(p->CmdTableComp);
    return b.f->findChild<FrmCompensaTbl*>("FrmCompensaTbl");
  }
};

// A key pressed on a grid and released: at once (one step) or after `ripetizioni`
// repeats of the held key's 150 ms timer.
void Tasto(FrmCompensaTbl& w, GrigliaZU740& g, Qt::Key k, Qt::KeyboardModifiers m = {}, int ripetizioni = 0) {
  QTest::keyPress(&g, k, m);
  for (int i = 0; i < ripetizioni; ++i) QMetaObject::invokeMethod(w.TmrTasto, "timeout", Qt::DirectConnection);
  QTest::keyRelease(&g, k, m);
}

int Marcatore(FrmCompensaTbl& w, Griglia g) { return Twips::DaPixel(w.MarcatoreDi(g)->x()); }

// The bench with the dictionary file installed and stored as the installer's choice,
// loaded as the start-up loads it.
BancoZU740::Opzioni InLingua(const std::string& dizionario) {
  BancoZU740::Opzioni o;
  o.FileLng = {"Italiano.diz"};
  o.PrimaDelSimulatore = [dizionario](BancoZU740::Banco& b) {
    b.cartella.Scrivi("ZU740/LNG/diz.con", b.radice + "\\lng\\" + dizionario + "\r\n");
  };
  return o;
}

// What the caption-and-covered-control check finds in a window: "" when nothing.
std::string Difetti(const QWidget& w) {
  return ControlloTesti::Elenco(ControlloTesti::TestiTagliati(w)) +
         ControlloTesti::Elenco(ControlloTesti::PulsantiCoperti(w));
}

}  // namespace

// Offline: the tables shown at opening; the key edits with their steps, repeat, limits
// and the axis unlock; boxes, lists, the spreading buttons, the view switch, the sliders'
// settle; the markers; the gas temperature frame; closing turns the sampling off.
TEST(FinestreCompensazione, OgniControlloDellaFabbrica) {
  Banco b(0);
  b.c->Comm.ComState = COM_OFFLINE;
  TabelleSecondaLinea& t = b.c->TabelleEcu;
  for (int k = 0; k < 15; ++k) {
    t.CompPress[static_cast<size_t>(2 * k)] = 250 * k;
    t.CompTempRid[static_cast<size_t>(2 * k)] = 10 * k;
    t.CompSmag[static_cast<size_t>(2 * k)] = 125 * k;  // 1 ms apart
    t.CompPress[static_cast<size_t>(2 * k + 1)] = k;
  }
  t.CompPress[31] = 22;
  t.CompSmag[31] = 5;
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  Finestre fin(b);
  FrmCompensaTbl* w = fin.Apri();
  ASSERT_TRUE(w) << b.UltimoMessaggio();
  EXPECT_TRUE(w->isVisible());
  GrigliaZU740& pres = *w->GrigliaDi(Griglia::Pres);
  EXPECT_EQ(pres.Testo(0, 0), "mBar");
  EXPECT_EQ(pres.Testo(0, 3), "500");
  EXPECT_EQ(pres.Testo(1, 3), "2");
  EXPECT_EQ(w->GrigliaDi(Griglia::Smag)->Testo(0, 2), "1");
  EXPECT_EQ(w->CmbTempAttiva->currentText().toStdString(), "25");  // 22: the first entry not below
  EXPECT_EQ(w->CmbSmagAcc->currentText().toStdString(), "5");
  EXPECT_EQ(t.CompPress[31], 22);  // showing it changed nothing
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaCompensazioni, 0);
  // Below 20 the search starts at the second entry: 10 selects "25", 20 itself "20".
  for (const auto& [memorizzata, mostrata] : {std::pair{10, "25"}, std::pair{20, "20"}, std::pair{19, "25"}}) {
    t.CompPress[31] = memorizzata;
    QEvent attiva(QEvent::WindowActivate);
    QApplication::sendEvent(w, &attiva);
    EXPECT_EQ(w->CmbTempAttiva->currentText().toStdString(), mostrata) << memorizzata;
    EXPECT_EQ(t.CompPress[31], memorizzata);
  }
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaCompensazioni, 0);

  // A press shorter than the repeat: one step; the write waits for the release.
  ASSERT_TRUE(pres.ImpostaCellaCorrente(1, 3));
  QTest::keyPress(&pres, Qt::Key_F9);
  EXPECT_EQ(pres.Testo(1, 3), "3");
  EXPECT_TRUE(w->TastoPremuto());
  EXPECT_EQ(t.CompPress[5], 2);
  QTest::keyRelease(&pres, Qt::Key_F9);
  EXPECT_EQ(t.CompPress[5], 3);
  EXPECT_EQ(b.c->Richieste.CompensazioniDaScrivere, 3);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaCompensazioni, 6);
  // Held: a step every 150 ms; Shift alone the large step, Shift with Ctrl the small.
  Tasto(*w, pres, Qt::Key_F9, {}, 4);
  EXPECT_EQ(pres.Testo(1, 3), "8");
  Tasto(*w, pres, Qt::Key_Plus, Qt::ShiftModifier);
  EXPECT_EQ(pres.Testo(1, 3), "18");
  Tasto(*w, pres, Qt::Key_Minus, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(pres.Testo(1, 3), "17");
  Tasto(*w, pres, Qt::Key_Plus, Qt::ShiftModifier, 20);
  EXPECT_EQ(pres.Testo(1, 3), "100");  // held at the limit
  EXPECT_EQ(t.CompPress[5], 100);
  Tasto(*w, pres, Qt::Key_A);  // not an edit key
  EXPECT_EQ(pres.Testo(1, 3), "100");

  // The axis row only after Shift and a right press on the frame.
  EXPECT_FALSE(pres.ImpostaCellaCorrente(0, 3));
  QGroupBox* frame = w->FrameDi(Griglia::Pres);
  QTest::mousePress(frame, Qt::RightButton, Qt::ControlModifier, QPoint(5, 5));
  EXPECT_FALSE(pres.ImpostaCellaCorrente(0, 3));
  QTest::mousePress(frame, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
  ASSERT_TRUE(pres.ImpostaCellaCorrente(0, 3));
  Tasto(*w, pres, Qt::Key_F8);
  EXPECT_EQ(t.CompPress[4], 490);
  Tasto(*w, pres, Qt::Key_F9, Qt::ShiftModifier);
  EXPECT_EQ(t.CompPress[4], 590);
  // The lean-out axis in steps of 0.1 and 0.5 ms, shown with one decimal.
  GrigliaZU740& smag = *w->GrigliaDi(Griglia::Smag);
  QTest::mousePress(w->FrameDi(Griglia::Smag), Qt::RightButton, Qt::ShiftModifier, QPoint(200, 5));
  ASSERT_TRUE(smag.ImpostaCellaCorrente(0, 2));
  Tasto(*w, smag, Qt::Key_F9);
  EXPECT_EQ(smag.Testo(0, 2), "1,1");
  EXPECT_EQ(t.CompSmag[2], 138);  // 1.1 ms in 8 µs
  // Two tables edited before the write ran: every table goes.
  EXPECT_EQ(b.c->Richieste.CompensazioniDaScrivere, 0);
  ASSERT_TRUE(smag.ImpostaCellaCorrente(1, 2));
  EXPECT_EQ(smag.ColoreSfondo(1, 2), 0x00FFFFu);  // the current correction cell in yellow
  {
    // As drawn: yellow with black figures, no selection colour over it.
    const QImage cella = smag.viewport()->grab(smag.visualRect(smag.model()->index(1, 2))).toImage();
    ASSERT_FALSE(cella.isNull());
    int gialli = 0, scuri = 0, altri = 0;
    for (int y = 2; y < cella.height() - 2; ++y)
      for (int x = 2; x < cella.width() - 2; ++x) {
        const QColor k = cella.pixelColor(x, y);
        if (k.red() > 200 && k.green() > 200 && k.blue() < 80)
          ++gialli;
        else if (k.red() < 140 && k.green() < 140 && k.blue() < 140 && std::abs(k.red() - k.blue()) < 40)
          ++scuri;
        else if (k.blue() > k.red() + 60)
          ++altri;
      }
    EXPECT_GT(gialli, cella.width() * cella.height() / 2);
    EXPECT_GT(scuri, 0);
    EXPECT_EQ(altri, 0);
  }

  // Boxes and lists.
  b.c->Richieste.RitardoScritturaCompensazioni = 0;
  w->CheckDi(Griglia::Pres)->click();
  EXPECT_EQ(t.CompPress[30], 1);
  EXPECT_EQ(b.c->Richieste.CompensazioniDaScrivere, 3);
  w->CheckDi(Griglia::TempRid)->click();
  EXPECT_EQ(t.CompTempRid[30], 1);
  EXPECT_EQ(t.CompTempRid[31], 1);
  EXPECT_FALSE(w->CheckDi(Griglia::Temp)->isEnabled());
  EXPECT_FALSE(w->CheckDi(Griglia::Temp)->toolTip().isEmpty());
  w->CmbTempAttiva->setCurrentIndex(4);
  EXPECT_EQ(t.CompPress[31], 40);
  w->CmbSmagAcc->setCurrentIndex(9);
  EXPECT_EQ(t.CompSmag[31], 10);

  // The spreading buttons.
  b.c->Richieste.RitardoScritturaCompensazioni = 0;
  smag.ImpostaCellaCorrente(1, 15);
  Tasto(*w, smag, Qt::Key_F9, Qt::ShiftModifier, 2);  // column 15 at 30
  Clicca(w->CmdAutoMinMaxSmagPerc);
  EXPECT_EQ(t.CompSmag[2 * 7 + 1], 15);  // column 8: 7 x 30 / 14
  EXPECT_EQ(b.c->Richieste.CompensazioniDaScrivere, 4);
  Clicca(w->CmdAutoMinMaxSmagTInj);
  EXPECT_EQ(smag.Testo(0, 3), "2");
  EXPECT_EQ(t.CompSmag[2 * 14], 1750);  // column 15 stays 14 ms

  // The view switch, there and back, changes no table.
  const TabelleSecondaLinea::TabellaCompensazione primaVista = t.CompSmag;
  Clicca(w->CmdCambiaBarra);
  EXPECT_TRUE(smag.isHidden());
  EXPECT_FALSE(w->PctSlider->isHidden());
  EXPECT_FALSE(w->CmdCambiaBarra->isHidden());
  Clicca(w->CmdCambiaBarra);
  EXPECT_FALSE(smag.isHidden());
  EXPECT_TRUE(w->PctSlider->isHidden());
  EXPECT_EQ(t.CompSmag, primaVista);

  // The sliders settle for five ticks, then both apply.
  w->Timer1->stop();
  w->HSC_Correzione->setValue(-12);
  w->HSC_Permanenza->setValue(7);
  EXPECT_EQ(w->TXT_Correzione->text().toStdString(), "-12");
  for (int i = 0; i < 4; ++i) w->Timer1_Timer();
  EXPECT_NE(t.CompSmag[29], -12);
  w->Timer1_Timer();
  EXPECT_EQ(t.CompSmag[29], -12);
  EXPECT_EQ(t.CompSmag[2 * 7 + 1], Numeri::ScalaTronca(t.CompSmag[1] + 7 * (-12.0 - t.CompSmag[1]) / 14, 0));
  EXPECT_EQ(w->CmbSmagAcc->currentText().toStdString(), "7");
  EXPECT_EQ(t.CompSmag[31], 7);

  // The markers over the working point, the lean-out monitor.
  RecTempoReale& live = b.c->Dati.TempoReale;
  live.TempRiduttore = 25;   // axis 0, 10, 20, 30: column 4
  live.PressioneGas = 5000;  // past the last breakpoint
  live.Byte90 = 15;
  w->Timer1_Timer();
  const int sinistra = Twips::DaPixel(smag.x());
  EXPECT_NEAR(Marcatore(*w, Griglia::TempRid), L::SinistraMarcatore(sinistra, 4), 15);
  EXPECT_NEAR(Marcatore(*w, Griglia::Pres), L::SinistraMarcatore(sinistra, 15), 15);
  EXPECT_NEAR(Marcatore(*w, Griglia::Smag), L::SinistraMarcatore(sinistra, 15), 15);
  EXPECT_EQ(w->SHP_Interno->width(), w->SHP_Contorno->width());
  live.Byte90 = 0;
  w->Timer1_Timer();
  EXPECT_EQ(w->SHP_Interno->width(), 0);
  EXPECT_NEAR(Marcatore(*w, Griglia::Smag), L::SinistraMarcatore(sinistra, 1), 15);

  // Ctrl+Shift+Alt+X shows the gas temperature frame; without Alt nothing.
  QGroupBox* gas = w->FrameDi(Griglia::Temp);
  const int altezza = w->height();
  QTest::keyClick(w, Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(w->height(), altezza);
  QTest::keyClick(w, Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  EXPECT_GT(w->height(), gas->y());
  EXPECT_TRUE(gas->isEnabled());

  // Activated again, the window shows what the tables hold now.
  t.CompTempRid[1] = -33;
  fin.Apri();
  EXPECT_EQ(w->GrigliaDi(Griglia::TempRid)->Testo(1, 1), "-33");

  // The sampling view opens from its box; closing the compensation window turns it off.
  Clicca(fin.p->ChkSampleTara);
  ASSERT_TRUE(fin.p->ChkSampleTara->isChecked());
  QPointer<FrmSampleTara> campioni = b.f->findChild<FrmSampleTara*>("FrmSampleTara");
  ASSERT_TRUE(campioni);
  w->close();
  QApplication::processEvents();
  EXPECT_FALSE(fin.p->ChkSampleTara->isChecked());
  EXPECT_TRUE(fin.p->ChkSampleTara->isEnabled());
  EXPECT_TRUE(b.f->findChildren<FrmCompensaTbl*>().isEmpty() || !b.f->findChild<FrmCompensaTbl*>()->isVisible());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!campioni || !campioni->isVisible());
}

// Every text of the compensation and comparison windows whole and every button
// reachable, in both languages and with the main window at its minimum size and at
// 1280 x 1000: the lean-out frame in both views (in the slider view its grid marker
// is gone with the grid), the gas temperature frame shown.
TEST(FinestreCompensazione, TestiInteriEPulsantiScoperti) {
  for (const char* lingua : {"English.diz", "Italiano.diz"}) {
    Banco b(0, InLingua(lingua));
    ASSERT_TRUE(ModDiz::CaricaDizionarioAvvio(*b.c));
    b.c->Comm.ComState = COM_OFFLINE;
    TabelleSecondaLinea& t = b.c->TabelleEcu;
    for (int k = 0; k < 15; ++k) {
      t.CompPress[static_cast<size_t>(2 * k)] = 4000;
      t.CompTempRid[static_cast<size_t>(2 * k)] = -127;
      t.CompSmag[static_cast<size_t>(2 * k)] = 2500;  // 20 ms
      for (auto* tab : {&t.CompPress, &t.CompTempRid, &t.CompSmag, &t.CompTempGas})
        (*tab)[static_cast<size_t>(2 * k + 1)] = -100;
    }
    b.f = b.fabbrica->CreaFinestraPrincipale();
    b.f->show();
    QApplication::processEvents();
    for (const QSize dimensione : {b.f->minimumSize(), QSize(1280, 1000)}) {
      b.f->resize(dimensione);
      Pausa(30);
      ASSERT_EQ(b.f->SstMain->tabText(0).startsWith("Taratura"), std::string(lingua) == "Italiano.diz");
      const std::string dove = std::string(lingua) + " " + std::to_string(b.f->width()) + "x" +
                               std::to_string(b.f->height());
      Finestre fin(b);
      FrmCompensaTbl* w = fin.Apri();
      ASSERT_TRUE(w) << b.UltimoMessaggio();
      QApplication::processEvents();
      EXPECT_EQ(Difetti(*w), "") << dove << ", grid view";
      Clicca(w->CmdCambiaBarra);
      ASSERT_TRUE(w->PctSlider->isVisible());
      EXPECT_FALSE(w->MarcatoreDi(Griglia::Smag)->isVisible());
      EXPECT_EQ(Difetti(*w), "") << dove << ", slider view";
      Clicca(w->CmdCambiaBarra);
      EXPECT_TRUE(w->MarcatoreDi(Griglia::Smag)->isVisible());
      QTest::keyClick(w, Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
      EXPECT_EQ(Difetti(*w), "") << dove << ", gas temperature frame";
      w->close();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

      // The comparison window, as the factory opens it for its box.
      ASSERT_TRUE(b.fabbrica->MostraFinestra(IdFinestra::FrmSampleTara, b.f->Ambiente()));
      auto* confronto = b.f->findChild<FrmSampleTara*>("FrmSampleTara");
      ASSERT_TRUE(confronto && confronto->isVisible());
      EXPECT_EQ(Difetti(*confronto), "") << dove << ", comparison window";
      confronto->close();
    }
  }
}

// The comparison window: refreshed every fourth tick while its box is checked (the
// Modeling page's 4-tick step), RESET, the period entry, closed by its box.
TEST(FinestreCompensazione, ConfrontoTempiDallaPagina) {
  Banco b(0);
  b.c->Comm.ComState = COM_OFFLINE;
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  auto* p = b.Pagina<FrmModellazione>(IdPagina::Modellazione);
  ASSERT_TRUE(p);
  b.f->move(240, 130);
  QApplication::processEvents();
  Clicca(p->ChkSampleTara);
  auto* w = b.f->findChild<FrmSampleTara*>("FrmSampleTara");
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->isVisible());
  // 15 twips (one pixel) from the screen's corner, not from the main window's.
  EXPECT_EQ(w->frameGeometry().topLeft(), w->screen()->geometry().topLeft() + QPoint(1, 1));
  EXPECT_EQ(w->TxtDelay->text().toStdString(), "500");
  w->SldFiltro->setValue(10);
  // The General page keeps the smoothed petrol time: it is 0 until live data come, so
  // the petrol box shows 0 and the gas box stays as designed.
  p->Evento(EventoFinestra::Passo4, true);
  EXPECT_EQ(w->TxtTimePet[1]->text().toStdString(), "0,00");
  EXPECT_EQ(w->TxtTimePet[2]->text().toStdString(), "00,00");
  b.c->Dati.TempoReale.TempoGas[0] = 5;
  Clicca(w->CmdResetSample);
  // The period: 250 then Enter is taken, 6000 then Enter puts it back.
  w->TxtDelay->setFocus();
  w->TxtDelay->setText("250");
  EXPECT_TRUE(w->DelayInAttesa());
  QTest::keyClick(w->TxtDelay, Qt::Key_Return);
  EXPECT_FALSE(w->DelayInAttesa());
  EXPECT_DOUBLE_EQ(b.fabbrica->StatoCampioni().RitardoCampione, 250);
  w->TxtDelay->setText("6000");
  QTest::keyClick(w->TxtDelay, Qt::Key_Return);
  EXPECT_EQ(w->TxtDelay->text().toStdString(), "250");
  // On gas after the reset: the switch-over shows the held sample in the gas box.
  p->Evento(EventoFinestra::Passo4, true);
  EXPECT_EQ(w->TxtTimePet[2]->text(), w->TxtTimePet[0]->text());
  // The box turned off closes the window and hides the plot's markers.
  QPointer<FrmSampleTara> aperta = w;
  Clicca(p->ChkSampleTara);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(!aperta || !aperta->isVisible());
  for (const auto& m : p->Grafico().ShpSampleTara()) EXPECT_FALSE(m.visibile);
  EXPECT_EQ(b.fabbrica->StatoCampioni().UltimoCarburante, 1);  // the state outlives the window
}

// Online: an edit reaches the simulated ECU five slow steps later with its table's
// command, and only that table changes; two tables edited quickly both arrive; the
// window then shows what the ECU holds.
TEST(FinestreCompensazione, ModificheNellaMemoriaDellaEcu) {
  Banco b(1);
  b.f = ZU740::Avvia(*b.c, *b.fabbrica);
  ASSERT_TRUE(b.f);
  ASSERT_TRUE(Attendi(
      [&] {
        const RichiesteEcu& r = b.c->Richieste;
        return r.EcuVerificata && b.c->Comm.ComState == COM_LIBERA && !r.RICH_LEGGI_BLOCCO3 &&
               !r.RICH_LEGGI_COMPENSAZIONI && !b.c->Dati.RicaricaPagineBlocco3;
      },
      8000));
  ASSERT_TRUE(b.c->Dati.SmagrimentoSupportato);
  auto memoria = [&] {
    std::array<std::string, 4> m;
    b.sim->Accedi([&](SimEcu::ModelloEcu& e) {
      for (int i = 0; i < 4; ++i)
        m[static_cast<size_t>(i)] = e.SecondaLinea().Tabelle().DatiCompensazione(static_cast<Mem::Compensazione>(i));
    });
    return m;
  };
  const auto prima = memoria();
  Finestre fin(b);
  FrmCompensaTbl* w = fin.Apri();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->FrameDi(Griglia::Pres)->title().toStdString(), "Reducer pressure compensation");
  GrigliaZU740& pres = *w->GrigliaDi(Griglia::Pres);
  ASSERT_TRUE(pres.ImpostaCellaCorrente(1, 3));
  Tasto(*w, pres, Qt::Key_F9, Qt::ShiftModifier);  // +10 on point 3
  const auto parola = [](const std::string& d, size_t i) {
    return static_cast<int16_t>(static_cast<uint8_t>(d[2 * i]) | static_cast<uint8_t>(d[2 * i + 1]) << 8);
  };
  ASSERT_TRUE(
      Attendi([&] { return parola(memoria()[Mem::Pressione], 5) == parola(prima[Mem::Pressione], 5) + 10; }, 4000));
  auto dopo = memoria();
  EXPECT_EQ(dopo[Mem::TempGas], prima[Mem::TempGas]);
  EXPECT_EQ(dopo[Mem::TempRid], prima[Mem::TempRid]);
  EXPECT_EQ(dopo[Mem::Smagrimento], prima[Mem::Smagrimento]);
  std::string attesa = prima[Mem::Pressione];
  attesa[10] = static_cast<char>(parola(prima[Mem::Pressione], 5) + 10);
  EXPECT_EQ(dopo[Mem::Pressione], attesa);

  // The pressure table, then the lean-out table before the write ran: both arrive.
  Tasto(*w, pres, Qt::Key_F9);
  GrigliaZU740& smag = *w->GrigliaDi(Griglia::Smag);
  ASSERT_TRUE(smag.ImpostaCellaCorrente(1, 5));
  Tasto(*w, smag, Qt::Key_F8);
  ASSERT_TRUE(Attendi(
      [&] {
        const auto m = memoria();
        return parola(m[Mem::Smagrimento], 9) == -1 &&
               parola(m[Mem::Pressione], 5) == parola(prima[Mem::Pressione], 5) + 11;
      },
      5000));
  dopo = memoria();
  EXPECT_EQ(dopo[Mem::TempRid], prima[Mem::TempRid]);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaCompensazioni, 0);
}
