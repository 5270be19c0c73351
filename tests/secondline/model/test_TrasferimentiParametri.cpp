// The main window's transfers over its view: the file choice, the reads at once with
// their tries, and the layout of the live-values frame.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "secondline/model/TrasferimentiParametri.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tests/secondline/support/VistaFinta.h"
#include "tests/support/DialoghiFinti.h"

using namespace BancoSecondaLinea;

namespace {

constexpr const char* SENZA_RINVII =
    "[Comport]\r\n1\r\n[AttesaGlobale_usec]\r\n60000\r\n[Idle_usec]\r\n20000\r\n[NumResend]\r\n0\r\n";

size_t Inviate(const PortaFinta& p, uint8_t comando) {
  size_t n = 0;
  for (const std::string& r : p.Richieste) n += static_cast<uint8_t>(r[3]) == comando;
  return n;
}

}  // namespace

TEST(TrasferimentiParametri, FrameParametriA10455Twips) {
  const GeometriaFrameParametri g = TrasferimentiParametri::DisponiFrameParametri(10455, 15000);
  EXPECT_DOUBLE_EQ(g.ImgLogoSLeft, 9525);
  EXPECT_DOUBLE_EQ(g.ShpLevelSLeft, 9480);
  EXPECT_DOUBLE_EQ(g.ShpCalCommLeft, 9420);
  EXPECT_NEAR(g.LarghezzaBox, 1247.14, 0.005);
  const double box[] = {60, 1397.14, 2734.29, 4071.43, 5408.57, 6745.71, 8082.86};
  for (size_t k = 0; k < 7; ++k) {
    EXPECT_NEAR(g.BoxLeft[k], box[k], 0.005) << k;
    EXPECT_NEAR(g.EtichettaLeft[k], box[k] - 30, 0.005) << k;
  }
  EXPECT_NEAR(g.LarghezzaEtichetta, 1307.14, 0.005);
  EXPECT_EQ(g.FontEtichette, 10);
  EXPECT_EQ(g.FontBox, 16);
  const GeometriaFrameParametri larga = TrasferimentiParametri::DisponiFrameParametri(10455, 15360);
  EXPECT_EQ(larga.FontEtichette, 12);
  EXPECT_EQ(larga.FontBox, 20);
}

TEST(TrasferimentiParametri, SceltaDelFile) {
  BancoCollegamento b;
  VistaFinta vista;
  DialoghiFinti dialoghi;
  TrasferimentiParametri t(b.c, vista);
  dialoghi.risposte.push_back(b.c.CartellaRadice + "/auto.tzv");
  b.c.Comm.UnloadWDogSend();
  EXPECT_EQ(t.ScegliFileConfigurazione(), b.c.CartellaRadice + "/auto.tzv");
  EXPECT_TRUE(b.c.Comm.CkWDogSend());  // the time in the dialog is no missing reply
  EXPECT_EQ(t.ScegliFileConfigurazione(), "");  // cancelled
  ASSERT_EQ(dialoghi.chieste.size(), 2u);
  EXPECT_FALSE(dialoghi.chieste[0].Salva);
  EXPECT_EQ(dialoghi.chieste[0].Cartella, b.c.CartellaRadice);
  EXPECT_EQ(dialoghi.chieste[0].Filtro, "Mod Files (*.tzv)|*.tzv");
}

// Three tries with a 1 s reply wait each, then the usual wait again.
TEST(TrasferimentiParametri, RiletturaConTreTentativi) {
  BancoCollegamento b(SENZA_RINVII);
  VistaFinta vista;
  TrasferimentiParametri t(b.c, vista);
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  // An ECU that answers block 2 after 800 ms: inside the wait of the read at once.
  b.porta.Ecu = [&](const std::string& r) {
    b.porta.RitardoRispostaUs = static_cast<uint8_t>(r[3]) == CMD_READ_MEM2 ? 800000 : 0;
    return Eco(r);
  };
  t.RileggiMem2();
  EXPECT_EQ(Inviate(b.porta, CMD_READ_MEM2), 1u);
  EXPECT_EQ(b.c.Comm.AttesaGlobale_usec, 60000);

  // An ECU that does not answer the live data: three tries, then silence.
  b.porta.Ecu = [&](const std::string& r) {
    b.porta.RitardoRispostaUs = 0;
    return static_cast<uint8_t>(r[3]) == CMD_READ_MEM1 ? std::string() : Eco(r);
  };
  t.RileggiMem1();
  EXPECT_EQ(Inviate(b.porta, CMD_READ_MEM1), 3u);
  EXPECT_EQ(b.c.Comm.AttesaGlobale_usec, 60000);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
}
