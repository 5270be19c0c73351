// The program's page factory and page services in the main window: the pages built
// into the program take their places, and the services reach them.
#include <gtest/gtest.h>

#include "main/FabbricaPagine.h"
#include "main/pages/compensation/FrmCompensa.h"
#include "main/pages/injection/FRM_GSKGestione.h"
#include "main/pages/injection/FrmInjSetPopUp.h"
#include "main/pages/injection/FrmSeqInj.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/pages/map/FrmRetta.h"
#include "main/pages/obd/FrmObd.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/pages/switching/FrmCommutatore.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/BancoFinestra.h"

TEST(FabbricaPagine, LePagineDelProgrammaNellaFinestraEIServiziLeRaggiungono) {
  FabbricaPagine fabbrica;
  BancoFinestra::Opzioni o;
  o.Fabbrica = &fabbrica;
  o.TabelleInstallate = true;
  BancoFinestra b(o);
  MDIFrm& f = *b.finestra;
  EXPECT_NE(dynamic_cast<FRM_GSKCommutazione*>(f.Form(IdForm::FRM_GSKCommutazione)), nullptr);
  EXPECT_NE(dynamic_cast<FrmCommutatore*>(f.Form(IdForm::FrmCommutatore)), nullptr);
  EXPECT_NE(dynamic_cast<FRM_GSKGestione*>(f.Form(IdForm::FRM_GSKGestione)), nullptr);
  auto* sequenza = dynamic_cast<FrmSeqInj*>(f.Form(IdForm::FrmSeqInj));
  ASSERT_NE(sequenza, nullptr);
  EXPECT_NE(dynamic_cast<FrmInjSetPopUp*>(f.Form(IdForm::FrmInjSetPopUp)), nullptr);
  EXPECT_NE(dynamic_cast<FrmMatrix*>(f.Form(IdForm::FrmMatrix)), nullptr);
  EXPECT_NE(dynamic_cast<FRM_GSKCarburazione*>(f.Form(IdForm::FRM_GSKCarburazione)), nullptr);
  EXPECT_NE(dynamic_cast<FrmRetta*>(f.Form(IdForm::FrmRetta)), nullptr);
  EXPECT_NE(dynamic_cast<FrmObd*>(f.Form(IdForm::FrmObd)), nullptr);
  EXPECT_NE(dynamic_cast<FrmCompensa*>(f.Form(IdForm::FrmCompensa)), nullptr);
  // The rest are still the window's placeholders.
  EXPECT_NE(dynamic_cast<FormSegnaposto*>(f.Form(IdForm::FRM_GSKLambda)), nullptr);

  // The program's services over the window's own.
  ServiziPagineProgramma servizi(f, fabbrica.Mappa);
  b.c->Pagine.ImpostaServizi(&servizi);
  sequenza->CaricaLingua();
  EXPECT_EQ(servizi.FrmSeqInj_STR_IMPOSSIBILE(), sequenza->STR_IMPOSSIBILE);
  EXPECT_FALSE(servizi.FrmSeqInj_STR_IMPOSSIBILE().empty());
  // The line correction: the table read back from the map it was packed into.
  MemorieEcu& m = b.c->Memorie;
  m.TabellaRetta.fill(0.0f);
  m.TabellaRetta[10] = 37.0f;
  servizi.ModRetta_CompattaTabellaInMatrice();
  m.TabellaRetta[10] = 0.0f;
  servizi.ModRetta_EstraiTabellaDaMatrice();
  EXPECT_EQ(m.TabellaRetta[10], 37.0f);
  // Each page shown through the window's page change.
  for (int32_t scheda : {SCHEDA_COMMUTAZIONE, SCHEDA_GESTIONE, SCHEDA_MATRICE, SCHEDA_CARBURAZIONE, SCHEDA_RETTA,
                         SCHEDA_OBD}) {
    f.SelezioneScheda(scheda);
    EXPECT_EQ(b.c->Pagine.SchedaCorrente, scheda);
  }
  b.Fotografa("programma_pagine");
  b.c->Pagine.ImpostaServizi(nullptr);
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.messaggi.Mostrati()[0].Testo;
}
