// The full map editor as the program builds it, connected through the real bridge to
// the simulated ECU holding a full map: the switch to the line writes the line built
// from the map and marks the ECU's configuration as a line, the small-map box flips
// its bit, the "-/+ 0,5" box changes nothing in the ECU, and a copied cell pasted on
// another changes that cell alone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTableWidget>

#include "common/ElementiBlocchi/Servizio.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModRetta.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/AvvisoSenzaImmagine.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/MemoriaEcuSimulata.h"

using namespace BancoPonte;
using namespace ElementiBlocchi;

namespace {

class MatriceSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    AvviaBanco([](SimEcu::ModelloEcu& m) {
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_SERVIZIO, Servizio::OFFSET_RETTA, 64));
    });
    InstallaServizi();
    ASSERT_TRUE(MostraEConnetti());
    ASSERT_EQ(ModRetta::TipoMappaEcu(C().Modello.ByteConfig), TipoMappa::Matrice);
    F().SelezioneScheda(SCHEDA_MATRICE);
    matrice = dynamic_cast<FrmMatrix*>(F().Form(IdForm::FrmMatrix));
    ASSERT_NE(matrice, nullptr);
    ASSERT_TRUE(Libera());
  }
  bool Libera() { return GiraFinche([&] { return K().SlotComandoPendente == 0; }, 20000); }
  ByteConfigurazione Config() { return MemoriaEcuSimulata::Leggi(*p->sim).Configurazione(); }
  // The boxes shown, but the connect's notice of the firmware image not shipped.
  std::vector<std::string> Messaggi() {
    std::vector<std::string> t;
    for (const auto& m : p->b.messaggi.Mostrati())
      if (!AvvisoSenzaImmagine(m.Testo)) t.push_back(m.Testo);
    return t;
  }

  FrmMatrix* matrice = nullptr;
};

}  // namespace

TEST_F(MatriceSimulatore, IlPassaggioAllaRettaScriveLaRettaEApreLEditore) {
  ByteConfigurazione atteso = Config();
  atteso[15] = static_cast<uint8_t>(atteso[15] | 0x04);
  matrice->CmdSwictMap->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return Config()[15] == atteso[15]; }, 20000));
  ASSERT_TRUE(Libera());
  EXPECT_EQ(Config(), atteso);
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::OFFSET_RETTA), 0);
  EXPECT_EQ(C().Pagine.SchedaCorrente, SCHEDA_RETTA);
  // The ECU's map now carries the line's table, which the line editor shows.
  TabellaCorrezioni nellEcu = MemoriaEcuSimulata::Leggi(*p->sim).TabellaRetta();
  EXPECT_EQ(nellEcu[ModRetta::VOCE_ALFA], C().Memorie.ModelloMappa.Retta.AlfaRetta);
}

TEST_F(MatriceSimulatore, LeCaselleDellEditore) {
  // "-/+ 0,5" has no effect on the map or the ECU.
  const std::string mappa = MemoriaEcuSimulata::Leggi(*p->sim).Ecu.DatiZona(SimEcu::Zona::MappaGas);
  const ByteConfigurazione prima = Config();
  matrice->Chk64->Clicca();
  for (int i = 0; i < 30; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(Libera());
  EXPECT_EQ(Config(), prima);
  EXPECT_EQ(MemoriaEcuSimulata::Leggi(*p->sim).Ecu.DatiZona(SimEcu::Zona::MappaGas), mappa);

  // The small-map box: bit 3 of byte 15 alone.
  ByteConfigurazione atteso = prima;
  atteso[15] = static_cast<uint8_t>(atteso[15] ^ 0x08);
  matrice->ChkSIM->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return Config()[15] == atteso[15]; }, 15000));
  ASSERT_TRUE(Libera());
  EXPECT_EQ(Config(), atteso);
}

TEST_F(MatriceSimulatore, UnaCellaCopiataEIncollataSuUnAltraCambiaNellEcuSoloQuella) {
  auto tasto = [&](int t) {
    for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent e(tipo, t, Qt::ControlModifier);
      QApplication::sendEvent(matrice->GrdInj, &e);
    }
  };
  auto mappa = [&] { return MemoriaEcuSimulata::Leggi(*p->sim).Mappa(); };
  // The source cell (grid 3, 4) made different from the target (grid 10, 12).
  matrice->ImpostaSelezione(3, 4, 3, 4);
  matrice->CmdUp->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return mappa()[2][3] == C().Memorie.MappaGas[2][3]; }, 20000));
  ASSERT_TRUE(Libera());
  const MatriceMappa prima = mappa();
  ASSERT_NE(prima[2][3], prima[9][11]);

  tasto(Qt::Key_C);
  // The copy keeps its headings for other programs.
  const std::string copiato = TestoQt::AByte(QApplication::clipboard()->text());
  EXPECT_EQ(copiato, "\t" + TestoQt::AByte(matrice->GrdInj->item(0, 4)->text()) + "\r\n" +
                         TestoQt::AByte(matrice->GrdInj->item(3, 0)->text()) + "\t" + std::to_string(prima[2][3]) +
                         "\t");
  matrice->ImpostaSelezione(10, 12, 10, 12);
  tasto(Qt::Key_V);
  MatriceMappa atteso = prima;
  atteso[9][11] = prima[2][3];
  ASSERT_TRUE(GiraFinche([&] { return mappa() == atteso; }, 20000));
  ASSERT_TRUE(Libera());
  EXPECT_EQ(mappa(), atteso);
  EXPECT_EQ(TestoQt::AByte(matrice->GrdInj->item(10, 12)->text()), std::to_string(prima[2][3]));
  EXPECT_EQ(Messaggi(), std::vector<std::string>{});

  // The undo takes the paste back in the ECU.
  matrice->CmdUndo->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return mappa() == prima; }, 20000));
  ASSERT_TRUE(Libera());

  // A block that does not fit from the selected cell changes nothing and says why.
  QApplication::clipboard()->setText(QStringLiteral("\t50\t60\r\n2,0\t1\t2\r\n2,5\t3\t4\t"));
  matrice->ImpostaSelezione(23, 24, 23, 24);
  tasto(Qt::Key_V);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  ASSERT_EQ(Messaggi().size(), 1u);
  // (in the bench's Italian)
  EXPECT_NE(Messaggi()[0].find("(righe: 2, colonne: 2)"), std::string::npos) << Messaggi()[0];
  EXPECT_EQ(C().Memorie.MappaGas, prima);
  EXPECT_EQ(mappa(), prima);
}
