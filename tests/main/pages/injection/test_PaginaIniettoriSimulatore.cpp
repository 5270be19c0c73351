// The per-injector offsets window as the program opens it, connected through the real
// bridge to the simulated ECU: the minus, plus and zero buttons of each row change that
// injector's offset in the ECU by one step (or to 0), and the bank boxes tie ticked
// rows together through configuration byte 14.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QToolButton>
#include <string>

#include "common/ElementiBlocchi/Configurazione.h"
#include "main/FabbricaPagine.h"
#include "main/pages/injection/FrmInjSetPopUp.h"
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
