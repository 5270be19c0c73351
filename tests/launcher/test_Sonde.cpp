// The two ECU probes against simulated ECUs on pseudo-terminals, reached through the
// test's own port folders: which port answers, the request each protocol mode sends,
// the scrambled protocol, several FTDI devices served together, and no port left
// open afterwards.
#include <gtest/gtest.h>

#include "common/ModCript.h"
#include "common/platform/DispositiviFtdi.h"
#include "common/platform/PortaSeriale.h"
#include "launcher/ModCom.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/SupportoEcu.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

using namespace Corvane;
using SupportoEcu::Da;

namespace {

// The installed bridge settings' identities, with a short reply wait.
std::string SetComStrumento(const std::string& protocollo) {
  std::string t = "[AttesaGlobale_usec]\r\n120000\r\n[AttesaByteTx_usec]\r\n100\r\n";
  if (!protocollo.empty()) t += "[CRIPT PROTO]\r\n" + protocollo + "\r\n";
  const auto righe = SupportoEcu::Righe("SetCom.ini");
  for (size_t i = 0; i + 1 < righe.size(); ++i) {
    if (righe[i] == "[FIRMWARE]" || righe[i] == "[VersioneEcuFault]") t += righe[i] + "\r\n" + righe[i + 1] + "\r\n";
  }
  return t;
}

struct Banco {
  CartellaTemporanea t;
  CartellePorte porte{t};
  StatoSonde stato;
  std::string SetCom(const std::string& protocollo = "0") { return t.Scrivi("SetCom.ini", SetComStrumento(protocollo)); }
};

size_t Identificazioni(const SimEcu::SimulatoreEcu& s) { return SupportoEcu::Ricevute(s, 0x21); }

}  // namespace

TEST(SondaCentralinaCom, PrimaPortaCheRispondeInOrdineDiElenco) {
  Banco b;
  const std::string file = b.SetCom();
  auto com3 = SupportoEcu::Sim(b.porte.Com, 3);
  auto com7 = SupportoEcu::Sim(b.porte.Com, 7);
  com3->ImpostaMuto(true);
  EXPECT_EQ(ModCom::SondaCentralinaCom(file, b.stato), 7);
  EXPECT_EQ(b.stato.ElencoPorteCom, (std::vector<RecPorta>{{0, 0}, {3, 1}, {7, 1}}));
  // The request went out whole: 59 bytes, command 0x21 with 54 zero bytes.
  ASSERT_TRUE(com7->AttendiScambi(1, 1'000'000));
  EXPECT_EQ(com7->Scambi()[0].Richiesta, ModCom::RichiestaIdentificazione(0));
  // Every port is closed again: each opens now.
  for (int n : {3, 7}) {
    Piattaforma::PortaSeriale p;
    EXPECT_EQ(p.Apri(n), Piattaforma::EsitoSeriale::Ok) << n;
  }
  // With COM3 answering, COM7 is not asked.
  com3->ImpostaMuto(false);
  com7->AzzeraScambi();
  EXPECT_EQ(ModCom::SondaCentralinaCom(file, b.stato), 3);
  EXPECT_EQ(Identificazioni(*com7), 0u);
  // An ECU of another family does not match this tool.
  auto altra = SupportoEcu::Sim(b.porte.Com, 3, SupportoEcu::Famiglia(SimEcu::FamigliaEcu::SecondaLinea));
  com7->ImpostaMuto(true);
  EXPECT_EQ(ModCom::SondaCentralinaCom(file, b.stato), -1);
}

TEST(SondaCentralinaCom, ModiDelProtocollo) {
  Banco b;
  // Mode 2: the 16-byte plain request.
  {
    auto com1 = SupportoEcu::Sim(b.porte.Com, 1);
    EXPECT_EQ(ModCom::SondaCentralinaCom(b.SetCom("2"), b.stato), 1);
    ASSERT_TRUE(com1->AttendiScambi(1, 1'000'000));
    EXPECT_EQ(com1->Scambi()[0].Richiesta, ModCom::RichiestaIdentificazione(2));
    EXPECT_EQ(com1->Scambi()[0].Richiesta.size(), 16u);
  }
  // A scrambled ECU: found with mode 1 and with a file without the key, not in plain.
  auto com2 = SupportoEcu::Sim(b.porte.Com, 2, SupportoEcu::Criptato());
  EXPECT_EQ(ModCom::SondaCentralinaCom(b.SetCom("1"), b.stato), 2);
  EXPECT_EQ(ModCom::SondaCentralinaCom(b.SetCom(""), b.stato), 2);
  EXPECT_EQ(ModCom::SondaCentralinaCom(b.SetCom("0"), b.stato), -1);
  EXPECT_EQ(ModCom::SondaCentralinaCom(b.SetCom("2"), b.stato), -1);
  // A tool without its settings file is never found, and asks no port.
  com2->AzzeraScambi();
  EXPECT_EQ(ModCom::SondaCentralinaCom(b.t.File("missing.ini"), b.stato), -1);
  EXPECT_EQ(ModCom::SondaCentralinaUsb(b.t.File("missing.ini"), b.stato), -1);
  EXPECT_TRUE(b.stato.Impostazioni.FirmwareAttesi.empty());
}

TEST(SondaCentralinaCom, ElencoPorteNonLeggibileAvvisaUnaVoltaSola) {
  CartellaTemporanea t;
  setenv("GSK_PORTE_DIR", t.File("missing").c_str(), 1);
  setenv("GSK_FTDI_DIR", t.Cartella("ftdi").c_str(), 1);
  MessaggiFinti m;
  StatoSonde stato;
  const std::string file = t.Scrivi("SetCom.ini", SetComStrumento("0"));
  EXPECT_EQ(ModCom::SondaCentralinaCom(file, stato), -1);
  EXPECT_EQ(ModCom::SondaCentralinaCom(file, stato), -1);
  ASSERT_EQ(m.Mostrati().size(), 1u);
  EXPECT_EQ(m.Mostrati()[0].Titolo, "Error Getting Device List");
  EXPECT_EQ(m.Mostrati()[0].Icona, IconaMessaggio::Critico);
  ASSERT_EQ(stato.ElencoPorteCom.size(), 100u);
  EXPECT_EQ(stato.ElencoPorteCom[99], (RecPorta{99, 1}));
  unsetenv("GSK_PORTE_DIR");
  unsetenv("GSK_FTDI_DIR");
}

TEST(SondaCentralinaUsb, DispositiviServitiInsieme) {
  Banco b;
  const std::string file = b.SetCom();
  EXPECT_EQ(ModCom::SondaCentralinaUsb(file, b.stato), -1);  // no device at all
  auto ft0 = SupportoEcu::SimFtdi(b.porte.Ftdi, 0, "USB Serial", "A0");
  auto ft1 = SupportoEcu::SimFtdi(b.porte.Ftdi, 1, "USB Serial", "A1");
  EXPECT_EQ(ModCom::SondaCentralinaUsb(file, b.stato), 0);
  // Both got the request, byte by byte: the second was not left for a second pass.
  ASSERT_TRUE(ft1->AttendiScambi(1, 1'000'000));
  EXPECT_EQ(ft0->Scambi()[0].Richiesta, ModCom::RichiestaIdentificazione(0));
  EXPECT_EQ(ft1->Scambi()[0].Richiesta, ModCom::RichiestaIdentificazione(0));
  ft0->ImpostaMuto(true);
  EXPECT_EQ(ModCom::SondaCentralinaUsb(file, b.stato), 1);
  // Closed again: both open now.
  for (uint32_t i : {0u, 1u}) {
    Piattaforma::DispositivoFtdi d;
    EXPECT_EQ(d.Apri(i), Piattaforma::FT_OK) << i;
  }
  ft1->ImpostaMuto(true);
  EXPECT_EQ(ModCom::SondaCentralinaUsb(file, b.stato), -1);
  // The scrambled protocol through the tables both ways.
  auto cr = SupportoEcu::SimFtdi(b.porte.Ftdi, 0, "USB Serial", "A0", SupportoEcu::Criptato());
  EXPECT_EQ(ModCom::SondaCentralinaUsb(b.SetCom("1"), b.stato), 0);
  ModCript::ImpostaTabelleProtocollo(false);
}
