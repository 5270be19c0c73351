// The launcher window laid out from its settings (offscreen): the tool boxes where the
// layout puts them, disabled and shown with their captions; the logger, bar and stop
// box; full screen kept maximized; the two timers' steps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "common/ui/PulsanteGsk.h"
#include "launcher/FrmSuite.h"
#include "launcher/ModMain.h"
#include "launcher/ProgressBar.h"
#include "tests/support/CartellaTemporanea.h"

using namespace Corvane;

namespace {

QApplication& App() {
  static int argc = 1;
  static char nome[] = "test";
  static char* argv[] = {nome, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

struct Finestra {
  CartellaTemporanea t;
  StatoLauncher stato;
  std::unique_ptr<FrmSuite> frm;
  explicit Finestra(int strumenti) {
    App();
    stato.Cartella = t.Percorso();
    for (int i = 0; i < strumenti; ++i) {
      RecStrumentoSuite s;
      s.Titolo = "Tool " + std::to_string(i);
      stato.Strumenti.push_back(s);
    }
  }
  void Imposta() {
    frm = std::make_unique<FrmSuite>(stato);
    frm->show();
    frm->CreaLeCheckBox(static_cast<uint8_t>(stato.Strumenti.size() - 1), stato.ImpostazioniSuite.NumeroFotogrammi);
    ModMain::ImpostaFinestraSuite(*frm, stato.ImpostazioniSuite, stato.Strumenti, stato.Cartella);
  }
  std::string Png(const std::string& nome, int lato) {
    QImage i(lato, lato, QImage::Format_RGB32);
    i.fill(Qt::red);
    const std::string p = t.File(nome);
    i.save(QString::fromStdString(p), "PNG");
    return p;
  }
};

QRect Px(const RettangoloTwips& r) {
  return QRect(static_cast<int>(std::lround(r.Left / 15)), static_cast<int>(std::lround(r.Top / 15)),
               static_cast<int>(std::lround(r.Width / 15)), static_cast<int>(std::lround(r.Height / 15)));
}

}  // namespace

TEST(FrmSuite, DisposizioneDalleImpostazioni) {
  Finestra f(3);
  f.t.Scrivi("Tool 1", "# caption file\r\nFrom the file\r\n");
  f.stato.ImpostazioniSuite.PosizioneBarra = 1;
  f.stato.ImpostazioniSuite.Nome = "Suite X";
  f.Imposta();
  FrmSuite& w = *f.frm;
  EXPECT_EQ(w.windowTitle().toStdString(), "Suite X - V.0.0 [V1.2.3]");
  const GeometriaSuite g =
      CalcolaGeometria(f.stato.ImpostazioniSuite, f.stato.Strumenti, ModMain::MisuraIngresso(w, f.stato.ImpostazioniSuite));
  ASSERT_EQ(w.CHK_Command.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(w.CHK_Command[i]->geometry(), Px(g.Strumenti[i].Comando)) << i;
    EXPECT_FALSE(w.CHK_Command[i]->Enabled());
    EXPECT_TRUE(w.CHK_Command[i]->isVisible());
    EXPECT_EQ(w.CHK_Command[i]->BackColor(), 0u);
    EXPECT_EQ(w.CHK_Command[i]->ForeColor(), 0xFFFFFFu);
  }
  EXPECT_EQ(w.CHK_Command[0]->Caption(), "Tool 0");
  EXPECT_EQ(w.CHK_Command[1]->Caption(), "From the file");
  EXPECT_TRUE(w.LAB_Logger->isVisible());
  EXPECT_TRUE(w.LAB_Logger->text().isEmpty());
  EXPECT_EQ(w.LAB_Logger->font().pointSize(), 10);
  EXPECT_TRUE(w.ProgBar->isVisible());
  EXPECT_TRUE(w.ProgBar->Smooth());
  EXPECT_EQ(w.ProgBar->geometry(), Px(g.Barra));
  EXPECT_TRUE(w.CHK_StopSearch->isVisible());
  EXPECT_EQ(w.CHK_StopSearch->geometry(), Px(g.Stop));
  EXPECT_EQ(w.CHK_StopSearch->BackColor(), 0u);         // the bar's colour
  EXPECT_EQ(w.CHK_StopSearch->ForeColor(), 0xFFFFFFu);  // the bar's background
  EXPECT_FALSE(w.TMR_KeyAnimate.isActive());
  EXPECT_FALSE(w.IMG_Logo->isVisible());
  // The stop box shows stop while up, play once pressed or disabled.
  EXPECT_EQ(w.CHK_StopSearch->Picture().toImage(), w.PIC_STOP.toImage());
  w.CHK_StopSearch->Clicca();
  EXPECT_FALSE(f.stato.RicercaAttiva);
  EXPECT_FALSE(w.CHK_StopSearch->Enabled());
  EXPECT_EQ(w.CHK_StopSearch->Picture().toImage(), w.PIC_PLAY.toImage());
}

TEST(FrmSuite, LogoIconeEChiavi) {
  Finestra f(2);
  RecImpostazioniSuite& s = f.stato.ImpostazioniSuite;
  s.FileLogo = f.Png("logo.png", 40);
  s.PosizioneLogo = 1;
  f.stato.Strumenti[0].FileIcona = f.Png("icon.png", 16);
  f.stato.Strumenti[0].ChiaveAnimata = true;
  s.NumeroFotogrammi = 3;
  s.FileFotogrammi[0] = f.Png("k0.png", 8);
  s.FileFotogrammi[1] = f.Png("k1.png", 9);
  s.FotogrammaFinale = 7;  // past the last frame: rests on the last one
  s.TempoFotogramma = 250;
  f.Imposta();
  FrmSuite& w = *f.frm;
  EXPECT_TRUE(w.IMG_Logo->isVisible());
  EXPECT_EQ(w.IMG_Logo->size(), QSize(40 + BORDO_MISURA_PX, 40 + BORDO_MISURA_PX));
  EXPECT_TRUE(w.SHP_Contorno->isVisible());
  EXPECT_EQ(w.SHP_Contorno->geometry(), w.IMG_Logo->geometry());
  EXPECT_TRUE(w.PIC_Command[0]->isVisible());
  EXPECT_FALSE(w.PIC_Command[1]->isVisible());
  EXPECT_TRUE(w.PIC_Key[0]->isVisible());
  EXPECT_FALSE(w.PIC_Key[1]->isVisible());
  // One key step ran at once; the timer runs at the frame time.
  EXPECT_EQ(f.stato.IndiceFotogramma, 0);
  EXPECT_TRUE(w.TMR_KeyAnimate.isActive());
  EXPECT_EQ(w.TMR_KeyAnimate.interval(), 250);
  ASSERT_EQ(w.PIC_Key_Ref.size(), 3u);
  EXPECT_TRUE(w.PIC_Key_Ref[2].isNull());  // "{NULL}": no picture
  // Cycling while searching; after a find it runs on to its resting frame and stays.
  w.TMR_KeyAnimate_Timer();
  w.TMR_KeyAnimate_Timer();
  w.TMR_KeyAnimate_Timer();
  EXPECT_EQ(f.stato.IndiceFotogramma, 0);
  f.stato.AnimazioneAttiva = false;
  for (int i = 0; i < 5; ++i) w.TMR_KeyAnimate_Timer();
  EXPECT_EQ(f.stato.IndiceFotogramma, 2);
}

TEST(FrmSuite, TimerDellaBarraESchermoIntero) {
  Finestra f(1);
  f.stato.ImpostazioniSuite.PosizioneBarra = 5;
  f.stato.ImpostazioniSuite.SchermoIntero = true;
  f.Imposta();
  FrmSuite& w = *f.frm;
  EXPECT_TRUE(w.isMaximized());
  EXPECT_FALSE(w.ProgBar->Smooth());
  // One step a tick, back to the minimum past the maximum; full on a find.
  for (int i = 0; i < 20; ++i) w.TMR_ProgBar_Timer();
  EXPECT_EQ(w.ProgBar->Position(), 20);
  w.TMR_ProgBar_Timer();
  EXPECT_EQ(w.ProgBar->Position(), 0);
  f.stato.StrumentoTrovato = true;
  w.TMR_ProgBar_Timer();
  EXPECT_EQ(w.ProgBar->Position(), 20);
  // Full screen: a window that leaves the maximized state is maximized again.
  w.showNormal();
  QApplication::processEvents();
  EXPECT_TRUE(w.isMaximized());
  // The close button only asks for the end; the window stays until the run is over.
  EXPECT_TRUE(w.QueryUnload(FrmSuite::CHIUSURA_UTENTE));
  EXPECT_TRUE(f.stato.FineCiclo);
  EXPECT_TRUE(w.isHidden());
}
