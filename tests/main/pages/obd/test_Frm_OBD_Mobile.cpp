// The floating OBD window over the main window's bench: captions, the first sample
// read, the blinking frame of the working cell, the sampled rows and the completion,
// the correction mode's hook and averages, the close. A picture lands in
// <build>/test-output/main_pages_obd/.
#include <gtest/gtest.h>

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <memory>

#include "main/link/ComandiPendenti.h"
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
    f.DisegnaGrafici = [this] { ++disegni; };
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
  int disegni = 0;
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
  EXPECT_EQ(disegni, 0);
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
  EXPECT_FALSE(form->LBL_AVE[0][0]->isVisible());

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
  K().SlotComandoPendente = CP_SCRIVI_BLOCCO2;
  form->show();
  form->AggiornaOBDMobile();
  EXPECT_EQ(disegni, 1);
  EXPECT_FALSE(form->LBL_AVE[2][14]->isHidden());
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);  // busy: the read waits
  K().SlotComandoPendente = 0;
  form->AggiornaOBDMobile();
  EXPECT_EQ(K().SlotComandoPendente, CP_LEGGI_CAMPIONI);
  form->close();
  EXPECT_FALSE(stato.ObdMobileAttivo);
}

}  // namespace
