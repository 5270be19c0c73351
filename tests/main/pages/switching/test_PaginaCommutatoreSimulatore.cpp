// The on-screen fuel switch as the program builds it, connected through the real
// bridge to the simulated ECU: a press with the engine running switches the ECU's fuel
// (the press bit pushed and released again), a press with the engine stopped sends
// nothing, a press with Shift sets the switch bit of block 15.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "common/ElementiBlocchi/Servizio.h"
#include "main/FabbricaPagine.h"
#include "main/pages/switching/FrmCommutatore.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoPaginaPonte.h"

using namespace BancoPonte;
using namespace ElementiBlocchi;

namespace {

class CommutatoreSimulatore : public BancoPaginaPonte {
 protected:
  void Avvia(bool inMoto) {
    AvviaBanco([&](SimEcu::ModelloEcu& m) {
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 0, 0));
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 1, 0));
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_TEMPO_REALE, 37, inMoto ? 1 : 0));
    });
    InstallaServizi();
    ASSERT_TRUE(MostraEConnetti());
    commutatore = dynamic_cast<FrmCommutatore*>(F().Form(IdForm::FrmCommutatore));
    ASSERT_NE(commutatore, nullptr);
    ASSERT_TRUE(GiraFinche([&] { return (C().Modello.Valore(BLOCCO_TEMPO_REALE, 37) & 1) == (inMoto ? 1 : 0); }, 5000));
    ASSERT_TRUE(Libera());
  }
  bool Libera() { return GiraFinche([&] { return K().SlotComandoPendente == 0; }, 20000); }
  void Premi(Qt::KeyboardModifiers tasti) {
    QMouseEvent giu(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, tasti);
    QApplication::sendEvent(commutatore->ImgLogoS, &giu);
    QMouseEvent su(QEvent::MouseButtonRelease, QPointF(10, 10), QPointF(10, 10), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(commutatore->ImgLogoS, &su);
  }

  FrmCommutatore* commutatore = nullptr;
};

}  // namespace

TEST_F(CommutatoreSimulatore, ConIlMotoreInMotoLaPressioneCommutaAGas) {
  Avvia(true);
  const std::string prima = DatiEcu(BLOCCO_STATO);
  Premi(Qt::NoModifier);
  ASSERT_NE(K().SlotComandoPendente, 0);
  ASSERT_TRUE(Libera());
  EXPECT_EQ(Ecu(BLOCCO_STATO, 0), 3);                // gas asked
  EXPECT_EQ(Ecu(BLOCCO_STATO, 2) & 1, 0);            // the press released again
  SoloElementi(BLOCCO_STATO, prima, {0});
}

TEST_F(CommutatoreSimulatore, AMotoreFermoNienteConShiftIlBitDelCommutatore) {
  Avvia(false);
  const std::string stato = DatiEcu(BLOCCO_STATO), servizio = DatiEcu(BLOCCO_SERVIZIO);
  Premi(Qt::NoModifier);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  ASSERT_TRUE(Libera());
  EXPECT_EQ(DatiEcu(BLOCCO_STATO), stato);

  Premi(Qt::ShiftModifier);
  ASSERT_TRUE(Libera());
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::OPZIONI) & Servizio::BIT_COMMUTATORE, Servizio::BIT_COMMUTATORE);
  SoloElementi(BLOCCO_SERVIZIO, servizio, {Servizio::OPZIONI});
  EXPECT_EQ(DatiEcu(BLOCCO_STATO), stato);
}
