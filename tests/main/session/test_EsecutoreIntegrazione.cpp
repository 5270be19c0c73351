// The executor through the real bridge executable and the real pipe client, against
// the simulated ECU on a pseudo-terminal: block writes with their verification, a
// command transfer, the chain of a follow-on code and a failure the ECU makes.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "common/ProtocolloPipe.h"
#include "tests/support/BancoPonteVero.h"

using namespace SupportoEcu;

TEST(EsecutoreIntegrazione, CodiciAttraversoIlPonteVero) {
  BancoVero b;
  // A block-3 write: the ECU holds the new bit, the table shows the read-back.
  b.comandi.ListaScritturaBlocco3 = {{1, 33, 0x20}};
  EXPECT_EQ(b.Esegui(CP_SCRIVI_BLOCCO3), 0);
  EXPECT_TRUE(b.p.messaggi.Mostrati().empty());
  EXPECT_EQ(b.Elemento(3, 33) & 0x20, 0x20);
  EXPECT_EQ(b.modello.Valore(3, 33) & 0x20, 0x20);

  // Block 14 twice, then block 3 follows as code 7.
  b.comandi.ListaScritturaObd = {{7, 30, 0}};
  EXPECT_EQ(b.Esegui(CP_SCRIVI_TEMPI_OBD_BLOCCO3), CP_SCRIVI_BLOCCO3);
  EXPECT_EQ(b.Elemento(14, 30), 7);
  EXPECT_EQ(b.Esegui(CP_SCRIVI_BLOCCO3), 0);

  // The configuration bytes of zone 5 from the pages' copy.
  b.modello.ByteConfigModificati[2] = 0x5A;
  EXPECT_EQ(b.Esegui(CP_SCRIVI_CONFIG_MAPPA), 0);
  EXPECT_EQ(b.modello.ByteConfig[2], 0x5A);

  // The ECU refuses every block-2 write: box 29, the slot free, the ECU unchanged.
  const int64_t prima = b.Elemento(2, 2);
  b.sim->GuastoComando(CMD_WRT_MEM2, SimEcu::Guasto::ConEsito(254));
  b.comandi.ListaScritturaBlocco2 = {{1, 2, 0x40}};
  EXPECT_EQ(b.Esegui(CP_SCRIVI_BLOCCO2), 0);
  ASSERT_EQ(b.p.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.p.messaggi.Mostrati()[0].Testo, "E29");
  EXPECT_EQ(b.Elemento(2, 2), prima);
}

TEST(EsecutoreIntegrazione, RipristinoETabellaAdattivita) {
  BancoVero b;
  // The copies an auto-calibration takes before it starts: fresh reads.
  for (int n : {2, 3, 9, 15}) ASSERT_TRUE(b.blocchi.LeggiBlocco(n)) << n;
  CopieTaratura& t = b.datiEsecutore.Taratura;
  t.CopiaTaraturaBlocco2 = b.modello.TabellaBlocchi[2];
  t.CopiaTaraturaBlocco3 = b.modello.TabellaBlocchi[3];
  t.CopiaTaraturaBlocco9 = b.modello.TabellaBlocchi[9];
  t.CopiaTaraturaBlocco15 = b.modello.TabellaBlocchi[15];
  t.CopiaTaraturaZona5 = std::string(16, '\x03');
  // The calibration changed block 3 meanwhile; the restore puts the copy back.
  t.CopiaTaraturaBlocco3.ImpostaValore(33, 0x11);
  b.sim->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaElemento(3, 33, 0x44); });
  EXPECT_TRUE(b.esecutore->Ripristina()) << b.trasferimenti.UltimoErrore;
  EXPECT_EQ(b.Elemento(3, 33), 0x11);
  EXPECT_EQ(b.modello.ByteConfig[7], 3);
  EXPECT_EQ(b.p.d.StatoPonte.Modo, MODO_POLLING_PERIODICO);
  EXPECT_TRUE(b.p.messaggi.Mostrati().empty());

  // Code 38 with a map file: the table goes to the ECU, the mode comes back.
  std::string t0 = std::string("\x42\x01", 2) + static_cast<char>(125) + '\x20' + '\0' + '\0' + std::string(120, '\x06');
  t0.push_back(static_cast<char>(ModBlck::CalcolaXor(t0)));
  b.comandi.FileDaCaricare =
      b.p.cartella.Scrivi("m.tun", "[TRisult]\r\n" + ModGlobFunct::ConvertiTestoInEsadecimale(t0) + "\r\n");
  EXPECT_EQ(b.Esegui(CP_CARICA_MAPPE_VCM), 0);
  EXPECT_TRUE(b.p.messaggi.Mostrati().empty());
  EXPECT_EQ(Ricevute(*b.sim, CMD_WRIT_ADAT), 1u);
  EXPECT_EQ(b.Elemento(2, 2) & 0x28, 0x08);
  EXPECT_EQ(b.p.d.StatoPonte.Modo, MODO_POLLING_PERIODICO);
}
