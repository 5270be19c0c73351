#include <gtest/gtest.h>

#include "common/ModCript.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/ScritturaCriptata.h"

using ModCript::LeggiFileCriptato;
using ModCript::LeggiFileInChiaro;
using ModCript::VerificaFileCriptato;

TEST(ModCript, Tabelle) {
  ModCript::ImpostaTabelleProtocollo(false);
  for (int b = 0; b < 256; ++b) ASSERT_EQ(ModCript::TabellaTx()[b], b);
  ModCript::ImpostaTabelleProtocollo(true);
  int fissi = 0;
  for (int b = 0; b < 256; ++b) {
    ASSERT_EQ(ModCript::TabellaRx()[ModCript::TabellaTx()[b]], b);
    fissi += ModCript::TabellaTx()[b] == b;
  }
  EXPECT_LT(fissi, 256);
  ModCript::ImpostaTabelleProtocollo(false);
  EXPECT_EQ(ModCript::TabellaRx()[0x42], 0x42);
}

TEST(ModCript, DecodificaGruppi) {
  // Groups are read after reversal: stored "1310" reads "0131" = 131 -> 65.
  EXPECT_EQ(ModCript::DecodificaRiga("1310", true), "A");
  EXPECT_EQ(ModCript::DecodificaRiga("0310", true), "A");
  EXPECT_EQ(ModCript::DecodificaRiga("", true), "");
  EXPECT_EQ(ModCript::DecodificaRiga("2150", true), std::nullopt);  // 0512 / 2 = 256
  EXPECT_EQ(ModCript::DecodificaRiga("x310", true), std::nullopt);
  // A shorter last group is used whole: "13" -> "31" -> 15.
  EXPECT_EQ(ModCript::DecodificaRiga("13" "0310", true), std::string("A\x0F"));
  for (bool basso : {false, true})
    EXPECT_EQ(ModCript::DecodificaRiga(ScritturaCriptata::CodificaRiga("[NumResend]\xFF", basso), true),
              "[NumResend]\xFF");
}

TEST(ModCript, FileCriptatoEInChiaro) {
  CartellaTemporanea t;
  MessaggiFinti m;
  std::vector<std::string> tre = {"a", "b", "c"};

  std::string conFinale = t.Scrivi("con.ini", ScritturaCriptata::CodificaFile(tre, true));
  std::string senzaFinale = t.Scrivi("senza.ini", ScritturaCriptata::CodificaFile(tre, false));
  std::string soloTesta = t.Scrivi("testa.ini", ScritturaCriptata::CodificaFile({}, false));
  std::string testaACapo = t.Scrivi("testa2.ini", ScritturaCriptata::CodificaFile({}, true));
  std::string minuscola = t.Scrivi("min.ini", ScritturaCriptata::CodificaFile(tre, true, "gskcifrat"));
  std::string cifre = t.Scrivi("cifre.ini", "12345678\r\n[X]\r\n");
  std::string vuoto = t.Scrivi("vuoto.ini", "");
  std::string lf = t.Scrivi("lf.ini", "[A]\n1\n");

  EXPECT_TRUE(VerificaFileCriptato(conFinale));
  EXPECT_EQ(LeggiFileCriptato(conFinale), (std::vector<std::string>{"a", "b", "c", ""}));
  EXPECT_EQ(LeggiFileCriptato(senzaFinale), tre);
  EXPECT_EQ(LeggiFileCriptato(soloTesta), std::vector<std::string>{});
  EXPECT_EQ(LeggiFileCriptato(testaACapo), std::vector<std::string>{""});

  // Not scrambled: read as plain text.
  EXPECT_FALSE(VerificaFileCriptato(minuscola));
  EXPECT_FALSE(VerificaFileCriptato(cifre));
  EXPECT_EQ(ModCript::LeggiFileImpostazioni(cifre), (std::vector<std::string>{"12345678", "[X]", ""}));
  EXPECT_FALSE(VerificaFileCriptato(vuoto));
  EXPECT_EQ(LeggiFileInChiaro(vuoto), std::vector<std::string>{});
  EXPECT_EQ(LeggiFileInChiaro(lf), (std::vector<std::string>{"[A]", "1", ""}));
  EXPECT_TRUE(m.Mostrati().empty());

  // Missing file.
  EXPECT_FALSE(VerificaFileCriptato(t.File("manca.ini")));
  EXPECT_EQ(LeggiFileCriptato(t.File("manca.ini")), std::nullopt);
  EXPECT_EQ(LeggiFileInChiaro(t.File("manca.ini")), std::nullopt);

  // The scrambled reader on a file with a wrong header says so and gives nothing.
  EXPECT_EQ(LeggiFileCriptato(minuscola), std::nullopt);
  ASSERT_EQ(m.Mostrati().size(), 1u);
  EXPECT_EQ(m.Mostrati()[0].Testo, "HEADER WRONG ");
  EXPECT_EQ(m.Mostrati()[0].Titolo, "FileExist");

  // The same content reads the same, plain or scrambled.
  std::string piano = "[AttesaPipe_usec]\r\n1500000\r\n[NumResend]\r\n3\r\n";
  std::string p1 = t.Scrivi("piano.ini", piano);
  std::string p2 = t.Scrivi("criptato.ini", ScritturaCriptata::CodificaTesto(piano));
  EXPECT_EQ(ModCript::LeggiFileImpostazioni(p1), ModCript::LeggiFileImpostazioni(p2));
}
