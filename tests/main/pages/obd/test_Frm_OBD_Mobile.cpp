// The floating OBD window over the main window's bench: captions, the first sample
// read, the blinking frame of the working cell, the sampled rows and the completion,
// the correction mode's hook and averages, the close. A picture lands in
// <build>/test-output/main_pages_obd/.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <memory>

#include "common/ModGlobFunct.h"
#include "main/link/ComandiPendenti.h"
#include "main/pages/obd/GraficiCorrezioniObd.h"
#include "main/pages/obd/Frm_OBD_Mobile.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"

namespace {

class FinestraObdMobile : public ::testing::Test {
 protected:
  void SetUp() override {
    BancoFinestra::Opzioni o;
    o.ConForme = false;
    banco = std::make_unique<BancoFinestra>(o);
    FontiObdMobile f;
    f.SogliaRpmL = [] { return 3; };
    f.SogliaRpmH = [] { return 5; };
    f.RigaMap = [this] { return riga; };
    f.FasciaGiri = [this] { return fascia; };
    f.SoglieVuoto = [] { return std::vector<std::string>{"10", "20", "30"}; };
    f.StringaTBenz = [this] { return tbenz; };
    f.OrologioUs = [this] { return adesso; };
    f.StringaTRisult = [this] { return trisult; };
    f.MassimaCorrezione = [] { return 10; };
    form = std::make_unique<Frm_OBD_Mobile>(*banco->finestra, stato, f);
  }
  void TearDown() override {
    form.reset();
    banco.reset();
  }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  void Cella(int r, int b) { tbenz[6 + static_cast<size_t>(r * 8 + b)] = 1; }

  int32_t riga = 6, fascia = 4;
  double adesso = 1000;
  std::string tbenz = std::string(127, '\0');
  std::string trisult;
  StatoObdMobile stato;
  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<Frm_OBD_Mobile> form;
};

TEST_F(FinestraObdMobile, SampleCollectionMarksRowsBlinksTheWorkingCellAndCompletes) {
  const ClsLingue& d = banco->c->Lingue.Dizionario;
  const int16_t t = ModLingue::TrovaMarcatore(d, "[Frm_Tuning]");
  EXPECT_EQ(form->LblRpmL->text(), "2000 (RPM)");
  EXPECT_EQ(form->LblRpmH->text(), "3100 (RPM)");
  EXPECT_EQ(form->LBL_Corrections->text().toStdString(), ModLingue::VoceDopoMarcatore(d, t, 1));

  stato.ModoRaccoltaCampioni = LogicaObdMobile::RACCOLTA_TARGET;
  Cella(2, 0);
  Cella(2, 2);
  Cella(9, 7);
  form->show();
  form->AggiornaOBDMobile();
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_CAMPIONI);  // the first refresh reads at once
  EXPECT_TRUE(form->Grafici->isHidden());  // the charts are the other mode's
  // Band 4, row 6: only the middle chart's frame of row 6 blinks.
  for (int g = 0; g < 3; ++g)
    for (int j = 0; j < 15; ++j) EXPECT_EQ(form->CorniceGialla(g, j), g == 1 && j == 6) << g << "/" << j;
  form->AggiornaOBDMobile();
  EXPECT_FALSE(form->CorniceGialla(1, 6));
  EXPECT_EQ(form->LBL_CARRICO->text(), "---");
  EXPECT_TRUE(form->Marcata(0, 2));
  EXPECT_TRUE(form->Marcata(2, 9));
  EXPECT_FALSE(form->Marcata(1, 2));
  EXPECT_FALSE(form->BarreRiga[0][2]->isHidden());
  EXPECT_TRUE(form->BarreRiga[0][3]->isHidden());

  // Ten cells are not enough; the eleventh completes on the next refresh.
  for (int b = 0; b < 7; ++b) Cella(12, b);
  form->AggiornaOBDMobile();
  EXPECT_FALSE(stato.CampioniSufficienti);
  Cella(14, 7);
  form->AggiornaOBDMobile();
  EXPECT_TRUE(stato.CampioniSufficienti);

  // Blanking whitens the bars; rows without samples in the reply hide again.
  form->Sbiancante();
  tbenz.clear();
  form->AggiornaOBDMobile();
  EXPECT_FALSE(form->Marcata(0, 2));
  riga = 1;
  form->AggiornaOBDMobile();
  EXPECT_EQ(form->LBL_CARRICO->text(), "20%");

  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_pages_obd");
  QDir().mkpath(cartella);
  EXPECT_TRUE(form->grab().save(cartella + "/Frm_OBD_Mobile.png"));
}

TEST_F(FinestraObdMobile, CorrectionModeDrawsTheChartsShowsTheAveragesAndTheCloseEndsIt) {
  stato.ObdMobileAttivo = true;
  // Row 6: bands 0..2 hold 5, -2 and 3 (low chart +2), bands 3 and 4 hold 2 and 3
  // (middle chart +2,5 with a decimal comma), band 7 holds -3 (high chart -1).
  trisult = std::string(127, '\0');
  const char celle[8] = {5, -2, 3, 2, 3, 0, 0, -3};
  for (int b = 0; b < 8; ++b) trisult[static_cast<size_t>(6 + 6 * 8 + b)] = celle[b];
  K().SlotComandoPendente = CP_SCRIVI_BLOCCO2;
  form->show();
  form->AggiornaOBDMobile();
  const std::string sep = ModGlobFunct::SeparatoreDecimale();
  EXPECT_FALSE(form->Grafici->isHidden());
  EXPECT_TRUE(form->CorniciRiga[0][0]->isHidden());  // the sample view is away
  EXPECT_EQ(form->Grafici->Grafici[0].Etichette[6]->text().toStdString(), "+2");
  EXPECT_EQ(form->Grafici->Grafici[1].Etichette[6]->text().toStdString(), "+2" + sep + "5");
  EXPECT_EQ(form->Grafici->Grafici[2].Etichette[6]->text().toStdString(), "-1");
  EXPECT_EQ(form->Grafici->Grafici[0].Etichette[5]->text().toStdString(), "+0");
  // The working point (row 6, band 4) marks the middle chart only.
  EXPECT_EQ(form->Grafici->Grafici[1].ColoreCornice[6], 0x00FFFFu);
  EXPECT_EQ(form->Grafici->Grafici[0].ColoreCornice[6], 0u);
  EXPECT_EQ(form->Grafici->Grafici[2].ColoreCornice[6], 0u);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);  // busy: the read waits
  K().SlotComandoPendente = 0;
  form->AggiornaOBDMobile();
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_CAMPIONI);
  EXPECT_EQ(form->Grafici->Grafici[1].ColoreCornice[6], 0u);  // it blinks
  form->close();
  EXPECT_FALSE(stato.ObdMobileAttivo);
}

TEST_F(FinestraObdMobile, TheCloseEndsACollectionAndAResizeScalesTheControls) {
  // Closed by the installer while collecting: no mode is left behind.
  stato.ModoRaccoltaCampioni = LogicaObdMobile::RACCOLTA_DIFFERENZA_MINIMA;
  stato.CampioniSufficienti = true;
  form->show();
  form->close();
  EXPECT_EQ(stato.ModoRaccoltaCampioni, LogicaObdMobile::RACCOLTA_NESSUNA);
  EXPECT_FALSE(stato.CampioniSufficienti);
  EXPECT_FALSE(stato.ObdMobileAttivo);

  // Twice as wide: every place and width, and the fonts, twice as large.
  form->show();
  const QRect prima = form->LblRpmH->geometry();
  const int punti = form->LblRpmH->font().pointSize();
  form->resize(form->width() * 2, form->height());
  QApplication::processEvents();
  EXPECT_NEAR(form->LblRpmH->x(), 2 * prima.x(), 2);
  EXPECT_NEAR(form->LblRpmH->width(), 2 * prima.width(), 2);
  EXPECT_EQ(form->LblRpmH->height(), prima.height());
  if (punti > 0) {
    EXPECT_EQ(form->LblRpmH->font().pointSize(), 2 * punti);
  }
  form->close();
}

}  // namespace
