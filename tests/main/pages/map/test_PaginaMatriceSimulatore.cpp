// The full map editor as the program builds it, connected through the real bridge to
// the simulated ECU holding a full map: the switch to the line writes the line built
// from the map and marks the ECU's configuration as a line, the small-map box flips
// its bit, and the "-/+ 0,5" box changes nothing in the ECU.
#include <gtest/gtest.h>

#include "common/ElementiBlocchi/Servizio.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/link/ModRetta.h"
#include "main/pages/map/FrmMatrix.h"
#include "main/session/SessioneProgramma.h"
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
