// The per-injector offsets window as the program opens it, connected through the real
// bridge to the simulated ECU: the minus, plus and zero buttons of each row change that
// injector's offset in the ECU by one step (or to 0), and the bank boxes tie ticked
// rows together through configuration byte 14. A block-3 write redraws the window
// while it is on screen, and the pages behind show the block when they open.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <string>

#include "common/ElementiBlocchi/Configurazione.h"
#include "main/FabbricaPagine.h"
#include "main/pages/injection/FrmInjSetPopUp.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/MemoriaEcuSimulata.h"

using namespace BancoPonte;
using namespace ElementiBlocchi;

namespace {

class IniettoriSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    AvviaBanco([](SimEcu::ModelloEcu& m) {
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI, 4));
      for (int k = 0; k < 8; ++k)
        ASSERT_TRUE(m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, Configurazione::CORREZIONE_INIETTORE - k, 5 + k));
    });
    InstallaServizi();
    ASSERT_TRUE(MostraEConnetti());
    F().SelezioneScheda(SCHEDA_DIAGNOSI_INIETTORI);
    popup = dynamic_cast<FrmInjSetPopUp*>(F().Form(IdForm::FrmInjSetPopUp));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Libera());
    ASSERT_TRUE(GiraFinche([&] { return popup->isVisible() && popup->HScrTime_P[3]->isVisible(); }, 5000));
  }
  bool Libera() { return GiraFinche([&] { return K().SlotComandoPendente == 0 && !popup->InAggiornamento; }, 15000); }
  int64_t Offset(int riga) { return Ecu(BLOCCO_CONFIGURAZIONE, Configurazione::CORREZIONE_INIETTORE - riga); }
  void Premi(QAbstractButton* b) {
    b->click();
    ASSERT_TRUE(Libera()) << b->objectName().toStdString();
  }

  FrmInjSetPopUp* popup = nullptr;
};

}  // namespace

TEST_F(IniettoriSimulatore, MenoPiuEZeroCambianoSoloLOffsetDellaRiga) {
  using namespace Configurazione;
  for (int riga = 0; riga < 4; ++riga) {
    SCOPED_TRACE(riga);
    const int64_t inizio = Offset(riga);
    struct Passo {
      QToolButton* tasto;
      int64_t atteso;
    };
    for (const Passo& k : {Passo{popup->HScrTime_P[static_cast<size_t>(riga)], inizio + 1},
                           Passo{popup->HScrTime_M[static_cast<size_t>(riga)], inizio},
                           Passo{popup->HScrTime_M[static_cast<size_t>(riga)], inizio - 1},
                           Passo{popup->CmdDefaultTime[static_cast<size_t>(riga)], 0}}) {
      const std::string prima = DatiEcu(BLOCCO_CONFIGURAZIONE);
      Premi(k.tasto);
      EXPECT_EQ(Offset(riga), k.atteso) << k.tasto->objectName().toStdString();
      SoloElementi(BLOCCO_CONFIGURAZIONE, prima, {CORREZIONE_INIETTORE - riga});
    }
  }
}

TEST_F(IniettoriSimulatore, LeCaselleDelBancoLeganoLeRighe) {
  // Rows 0 and 2 ticked: byte 14 holds their bits in the ECU.
  const ByteConfigurazione config = MemoriaEcuSimulata::Leggi(*p->sim).Configurazione();
  for (int riga : {0, 2}) {
    if (!popup->ChkBank[static_cast<size_t>(riga)]->isChecked()) Premi(popup->ChkBank[static_cast<size_t>(riga)]);
  }
  ByteConfigurazione attesa = config;
  attesa[14] = static_cast<uint8_t>(config[14] | 0x05);
  EXPECT_EQ(MemoriaEcuSimulata::Leggi(*p->sim).Configurazione(), attesa);

  // Plus on row 0 moves row 2 to the same offset; rows 1 and 3 stay.
  const int64_t uno = Offset(1), tre = Offset(3);
  const int64_t atteso = Offset(0) + 1;
  Premi(popup->HScrTime_P[0]);
  EXPECT_EQ(Offset(0), atteso);
  EXPECT_EQ(Offset(2), atteso);
  EXPECT_EQ(Offset(1), uno);
  EXPECT_EQ(Offset(3), tre);

  // Row 2 unticked: its bit alone goes, and row 0's steps leave it.
  Premi(popup->ChkBank[2]);
  attesa[14] = static_cast<uint8_t>(attesa[14] & ~0x04);
  EXPECT_EQ(MemoriaEcuSimulata::Leggi(*p->sim).Configurazione(), attesa);
  Premi(popup->HScrTime_P[0]);
  EXPECT_EQ(Offset(0), atteso + 1);
  EXPECT_EQ(Offset(2), atteso);
}

TEST_F(IniettoriSimulatore, LaScritturaDelBlocco3RidisegnaLaFinestraAVideoELePagineAllIngresso) {
  using namespace Configurazione;
  auto* commutazione = dynamic_cast<FRM_GSKCommutazione*>(F().Form(IdForm::FRM_GSKCommutazione));
  ASSERT_NE(commutazione, nullptr);
  // The switching page's lists, as the program's start fills them; then page 3 again.
  commutazione->CaricaLingua();
  commutazione->RiempiCmbSwtch();
  F().SelezioneScheda(SCHEDA_COMMUTAZIONE);
  QComboBox* temperatura = commutazione->CmbSwtchTemp;
  ASSERT_GT(temperatura->count(), 3);
  const int scelta = temperatura->currentIndex() == 1 ? 2 : 1;
  const int32_t gradi = std::stoi(temperatura->itemText(scelta).toStdString());
  F().SelezioneScheda(SCHEDA_DIAGNOSI_INIETTORI);
  ASSERT_TRUE(Libera());
  ASSERT_TRUE(popup->isVisible());
  // Something else changes the ECU behind the program's back (a drive value and the
  // switching temperature); the window cannot know yet.
  auto cambiaPilotaggio = [&] {
    const int64_t v = Ecu(BLOCCO_CONFIGURAZIONE, PILOTAGGIO_1);
    const int64_t nuovo = v < 100 ? v + 3 : v - 3;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, PILOTAGGIO_1, static_cast<int32_t>(nuovo)));
    });
    return nuovo;
  };
  const int64_t pilotaggio = cambiaPilotaggio();
  p->sim->Accedi([&](SimEcu::ModelloEcu& m) {
    EXPECT_TRUE(m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, TEMPERATURA_COMMUTAZIONE, gradi));
  });
  EXPECT_NE(popup->TxtMinTimePPG->text().toLongLong(), pilotaggio);

  // A step of row 0 writes block 3: the window on screen shows the block as the ECU
  // holds it after the write.
  Premi(popup->HScrTime_P[0]);
  EXPECT_EQ(popup->TxtMinTimePPG->text().toLongLong(), pilotaggio);

  // The switching page, hidden during the write, shows the ECU's temperature at entry.
  F().SelezioneScheda(SCHEDA_COMMUTAZIONE);
  EXPECT_TRUE(popup->isHidden());
  EXPECT_EQ(temperatura->currentIndex(), scelta);

  // A write from that page leaves the hidden window alone; page 3 shows it afresh.
  const int64_t secondo = cambiaPilotaggio();
  const int altra = scelta == 1 ? 3 : 1;
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 15000));
  temperatura->setCurrentIndex(altra);
  emit temperatura->activated(altra);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_TEMPERATURA_COMMUTAZIONE);
  ASSERT_TRUE(GiraFinche([&] { return K().SlotComandoPendente == 0; }, 15000));
  EXPECT_EQ(Ecu(BLOCCO_CONFIGURAZIONE, TEMPERATURA_COMMUTAZIONE),
            std::stoi(temperatura->itemText(altra).toStdString()));
  EXPECT_EQ(popup->TxtMinTimePPG->text().toLongLong(), pilotaggio);
  F().SelezioneScheda(SCHEDA_DIAGNOSI_INIETTORI);
  ASSERT_TRUE(Libera());
  EXPECT_EQ(popup->TxtMinTimePPG->text().toLongLong(), secondo);
}
