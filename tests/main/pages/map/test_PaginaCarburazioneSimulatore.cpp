// The small-map page as the program builds it, connected through the real bridge to
// the simulated ECU holding a small map: the easy gain buttons, undo, the map reset
// from the default calibration and the two option boxes, each read back from the
// ECU's own memory.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/map/FRM_GSKCarburazione.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/MemoriaEcuSimulata.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

using namespace BancoPonte;

namespace {

class CarburazioneSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    AvviaBanco([&](SimEcu::ModelloEcu& m) {
      mappaDefault = m.DatiZona(SimEcu::Zona::MappaGas);
      // A small map whose factors rise by column; no adaptivity running.
      config = {};
      config[15] = 0x08;
      ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, std::string(config.begin(), config.end())));
      std::string mappa(BYTE_MAPPA, '\0');
      for (int r = 0; r < RIGHE_MAPPA; ++r)
        for (int c = 0; c < COLONNE_MAPPA; ++c) mappa[static_cast<size_t>(23 * r + c)] = static_cast<char>(100 + 3 * c);
      ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::MappaGas, 0, mappa));
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
    });
    C().Tabelle.PercorsoDefaultLpg = CartellaLingue() + "06 LPG_LVR21-MAPPA.xbm";
    InstallaServizi();
    ASSERT_TRUE(MostraEConnetti());
    F().SelezioneScheda(SCHEDA_CARBURAZIONE);
    piccola = dynamic_cast<FRM_GSKCarburazione*>(F().Form(IdForm::FRM_GSKCarburazione));
    ASSERT_NE(piccola, nullptr);
    ASSERT_TRUE(Libera());
  }
  bool Libera() { return GiraFinche([&] { return K().SlotComandoPendente == 0; }, 15000); }
  MemoriaEcuSimulata::Istantanea Memoria() { return MemoriaEcuSimulata::Leggi(*p->sim); }
  std::string MappaEcu() { return DatiZona(SimEcu::Zona::MappaGas); }
  std::string DatiZona(SimEcu::Zona z) {
    std::string d;
    p->sim->Accedi([&](SimEcu::ModelloEcu& m) { d = m.DatiZona(z); });
    return d;
  }

  ByteConfigurazione config{};
  std::string mappaDefault;
  FRM_GSKCarburazione* piccola = nullptr;
};

}  // namespace

// The easy buttons wait for the enable button; up raises the map in the ECU (no
// factor lower, some higher), undo brings the ECU's map back byte for byte, down
// lowers it.
TEST_F(CarburazioneSimulatore, GuadagnoFacileEAnnulla) {
  piccola->CmdAbilModifica->Clicca();
  EXPECT_TRUE(piccola->CmdUpEasy->isEnabled());
  EXPECT_TRUE(piccola->CmdDwEasy->isEnabled());

  const MatriceMappa prima = Memoria().Mappa();
  const std::string primaByte = MappaEcu();
  struct Passo {
    PulsanteGsk* pulsante;
    int verso;  // +1 up, -1 down, 0 back to the start
  };
  for (const Passo& k : {Passo{piccola->CmdUpEasy, 1}, Passo{piccola->CmdUndo, 0}, Passo{piccola->CmdDwEasy, -1}}) {
    SCOPED_TRACE(k.pulsante->objectName().toStdString());
    ASSERT_TRUE(GiraFinche([&] { return k.pulsante->isEnabled(); }, 5000));
    k.pulsante->Clicca();
    ASSERT_TRUE(GiraFinche([&] { return MappaEcu() != (k.verso == 0 ? std::string() : primaByte); }, 15000));
    ASSERT_TRUE(Libera());
    if (k.verso == 0) {
      EXPECT_EQ(MappaEcu(), primaByte);
      continue;
    }
    const MatriceMappa dopo = Memoria().Mappa();
    int cambiati = 0;
    for (size_t c = 0; c < dopo.size(); ++c)
      for (size_t r = 0; r < dopo[c].size(); ++r) {
        if (dopo[c][r] == prima[c][r]) continue;
        ++cambiati;
        EXPECT_EQ(dopo[c][r] > prima[c][r], k.verso > 0) << c << "," << r;
      }
    EXPECT_GT(cambiati, 0);
    EXPECT_EQ(Memoria().Configurazione(), config);  // the configuration stays
  }
}

// The flattening box flips bit 0 of byte 15 in the ECU, both ways (the small-map box
// beside it stays hidden on this page); the sound box only sounds and writes nothing.
TEST_F(CarburazioneSimulatore, LeCaselleCambianoIlLoroBitDelByte15) {
  EXPECT_FALSE(piccola->ChkSIM->isVisible());
  for (int volta = 0; volta < 2; ++volta) {
    SCOPED_TRACE(volta);
    ByteConfigurazione atteso = Memoria().Configurazione();
    atteso[15] = static_cast<uint8_t>(atteso[15] ^ 0x01);
    piccola->ChkSpiana->click();
    ASSERT_TRUE(GiraFinche([&] { return Memoria().Configurazione()[15] == atteso[15]; }, 15000));
    ASSERT_TRUE(Libera());
    EXPECT_EQ(Memoria().Configurazione(), atteso);
    EXPECT_EQ(piccola->ChkSpiana->isChecked(), (atteso[15] & 0x01) != 0);
  }
  const std::string zona = DatiZona(SimEcu::Zona::Zona5), mappa = MappaEcu();
  piccola->CHK_Audio->click();
  ASSERT_TRUE(Libera());
  EXPECT_EQ(DatiZona(SimEcu::Zona::Zona5), zona);
  EXPECT_EQ(MappaEcu(), mappa);
}

// The map reset asks first; a Yes loads the default calibration's map into the ECU.
TEST_F(CarburazioneSimulatore, IlRipristinoCaricaLaMappaPredefinita) {
  const std::string prima = MappaEcu();
  p->b.messaggi.Rispondi(RispostaMessaggio::No);
  piccola->CmdResetMap->Clicca();
  ASSERT_TRUE(Libera());
  EXPECT_EQ(MappaEcu(), prima);

  p->b.messaggi.Rispondi(RispostaMessaggio::Si);
  piccola->CmdResetMap->Clicca();
  ASSERT_TRUE(GiraFinche([&] { return MappaEcu() != prima; }, 20000));
  ASSERT_TRUE(Libera());
  EXPECT_EQ(MappaEcu(), mappaDefault);
}
