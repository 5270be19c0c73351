#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/platform/Processi.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

using namespace ModGlobFunct;

TEST(VersioneWindows, Nomi) {
  struct Caso {
    int p, maj, min;
    const char* nome;
  } casi[] = {
      {0, 9, 9, "Win32s on Windows 3.1"},   {1, 4, 0, "Windows 95"},        {1, 4, 90, "Windows ME"},
      {1, 4, 10, "Windows 98"},             {2, 3, 51, "Windows NT 3.5"},   {2, 4, 0, "Windows NT 4.0"},
      {2, 5, 0, "Windows 2000"},            {2, 5, 1, "Windows XP"},        {2, 5, 2, "Windows Server 2003"},
      {2, 6, 0, "Windows Vista/Server 2008"}, {2, 6, 1, "Windows 7/Server 2008 R2"},
      {2, 6, 2, "Windows 8/Server 2012 R2"}, {2, 6, 3, "Windows NT"},        {2, 10, 0, "Windows NT"},
      {2, 5, 3, "Windows NT"},              {7, 1, 1, "as it was"},
  };
  for (const auto& c : casi) EXPECT_EQ(NomeVersioneWindows(c.p, c.maj, c.min, "as it was"), c.nome);
}

TEST(VersioneWindows, SistemaInEsecuzione) {
  RecVersioneWindows v;
  EXPECT_EQ(LeggiVersioneWindows(v), "");
  EXPECT_EQ(v.IdPiattaforma, -1);
  EXPECT_FALSE(v.Nome.empty());
  EXPECT_EQ(v.Nome.find("Windows"), std::string::npos);
}

TEST(Processi, ElencoContieneQuestoProgramma) {
  auto nomi = ElencaProcessi();
  ASSERT_GE(nomi.size(), 2u);
  EXPECT_EQ(nomi.back(), "");
  EXPECT_NE(std::find(nomi.begin(), nomi.end(), "test_common"), nomi.end());
  EXPECT_TRUE(Piattaforma::ProcessoEsiste(Piattaforma::IdProcessoCorrente()));
  EXPECT_FALSE(Piattaforma::ProcessoEsiste(0));
}

TEST(MostraErrore, Testo) {
  struct Caso {
    int64_t numero;
    bool sistema;
    const char* atteso;
  } casi[] = {
      {0, false, "WhereErrorWhat:\r"},
      {11, false, "WhereErrorWhat:\r\r11 - desc"},
      {99999, false, "WhereErrorWhat:\r\r99999 - desc"},
      {100000, false, "WhereErrorWhat:\r\r = &H000186A0 - desc"},
      {-1, false, "WhereErrorWhat:\r\r = &HFFFFFFFF - desc"},
      {3146, false, "WhereErrorWhat:\r"},
      {3146, true, "WhereErrorWhat:\r\r3146 - desc"},
  };
  for (const auto& c : casi) EXPECT_EQ(TestoErrore("What", "Where", c.numero, "desc", c.sistema), c.atteso);

  MessaggiFinti m;
  Messaggi::ImpostaTitoloProgramma("Brimora");
  MostraErrore("Error 009 - Update ", "Comunication error", false, {5, "Invalid call"});
  ASSERT_EQ(m.Mostrati().size(), 1u);
  EXPECT_EQ(m.Mostrati()[0].Testo, "Comunication errorErrorError 009 - Update :\r\r5 - Invalid call");
  EXPECT_EQ(m.Mostrati()[0].Titolo, "Brimora: Error");
  EXPECT_EQ(m.Mostrati()[0].Icona, IconaMessaggio::Avviso);
}

TEST(File, PercorsiWindowsSenzaMaiuscole) {
  CartellaTemporanea t;
  t.Scrivi("LNG/dbm.diz", "x");
  // "\lng\DBM.DIZ" finds the file written as LNG/dbm.diz.
  std::string p = t.Percorso() + "\\lng\\DBM.DIZ";
  EXPECT_EQ(Piattaforma::PercorsoNativo(p), t.Percorso() + "/LNG/dbm.diz");
  EXPECT_TRUE(EsisteFile(p));
  EXPECT_TRUE(EsisteCartella(t.Percorso() + "\\Lng"));
  EXPECT_FALSE(EsisteFile(t.Percorso() + "\\lng"));  // a folder is not a file
  EXPECT_FALSE(EsisteFile(t.Percorso() + "\\lng\\missing.txt"));
  // A missing name keeps its spelling, in a folder found without case.
  EXPECT_EQ(Piattaforma::PercorsoNativo(t.Percorso() + "\\lng\\New.txt"), t.Percorso() + "/LNG/New.txt");

  EXPECT_TRUE(CreaCartella(t.Percorso() + "\\Data"));
  EXPECT_TRUE(CreaCartella(t.Percorso() + "\\data"));  // already there
  std::string errore;
  EXPECT_FALSE(CreaCartella(t.Percorso() + "\\a\\b\\c", &errore));
  EXPECT_FALSE(errore.empty());
}

TEST(File, FileNonLeggibile) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  CartellaTemporanea t;
  std::string p = t.Scrivi("chiuso.txt", "x");
  chmod(p.c_str(), 0);
  EXPECT_FALSE(EsisteFile(p));
}

TEST(File, ScritturaAtomica) {
  CartellaTemporanea t;
  std::string p = t.File("conf.cbm");
  EXPECT_TRUE(Piattaforma::ScriviFileAtomico(p, "prima"));
  EXPECT_TRUE(Piattaforma::ScriviFileAtomico(p, "seconda"));
  EXPECT_EQ(LeggiTutto(p), "seconda");
  // No temporary is left beside it.
  EXPECT_EQ(Piattaforma::FileInCartella(t.Percorso()), std::vector<std::string>{"conf.cbm"});
  // A folder that does not exist: failure with a reason, nothing written.
  std::string errore;
  EXPECT_FALSE(Piattaforma::ScriviFileAtomico(t.File("nessuna/conf.cbm"), "x", &errore));
  EXPECT_FALSE(errore.empty());

  EXPECT_FALSE(Piattaforma::CopiaFile(p, p, false));
  EXPECT_TRUE(Piattaforma::CopiaFile(p, t.File("copia.cbm"), false));
  EXPECT_EQ(LeggiTutto(t.File("copia.cbm")), "seconda");
}
