// The table file: its constants with their defaults, the ten lists, and the three type
// tables with their look-ups, from files written for each case.
#include <gtest/gtest.h>

#include "common/ModGlobFunct.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"
#include "tests/secondline/link/BancoCollegamento.h"

namespace {

struct TabellaFile {
  CartellaTemporanea cartella;
  MessaggiFinti messaggi;
  OrologioVirtuale orologio;
  PortaFinta porta{orologio};
  ContestoSecondaLinea c{cartella.Percorso(), orologio, porta};
  TabellaFile() { ModGlobFunct::ImpostaSeparatoreDecimale(","); }
  ~TabellaFile() { ModGlobFunct::ImpostaSeparatoreDecimale(","); }
  void Scrivi(const std::string& testo) { cartella.Scrivi("LNG/ConfigScale.ini", testo); }
};

}  // namespace

TEST(ConfigScale, CostantiEDefault) {
  TabellaFile t;
  ModZU315::CaricaCostantiConfigScale(t.c);  // no file
  const TabelleConfigScale& k = t.c.Tabelle;
  EXPECT_DOUBLE_EQ(k.PassoIniezione, 0.008);
  EXPECT_DOUBLE_EQ(k.PassoPwm, 1.0);
  EXPECT_DOUBLE_EQ(k.PassoTimer, 0.025);
  EXPECT_DOUBLE_EQ(k.PassoAlimentazione, 0.0328125);
  EXPECT_EQ(k.KmOra, 50);
  EXPECT_EQ(k.TickOra, 4);
  EXPECT_EQ(k.ListaBadBit, std::vector<std::string>{""});
  EXPECT_EQ(t.c.Dati.CostanteGiri, 1.0);

  t.Scrivi(
      "; a comment line\r\n"
      "[K_Time_Inj_us]\r\n8,5\r\n"
      "[K_Time_Pwm_us]\r\n 250 \r\n"
      "[K_Map_In_mBar]\r\n0\r\n"          // a zero step keeps its default
      "[K_Temp_c]\r\n0.5\r\n"             // a point: not a number to this reader
      "[K_Timer_Gen_us]\r\n12,5\r\n"
      "[KmOra] \r\n99\r\n"                // a trailing blank: not the key
      "[TickOra]\r\nsei\r\n"
      "[Versione_Blocco_7_Vers_Anno_Mese]\r\n3|10|6\r\n"
      "[Versione_smagrimento_accelerazione]\r\n207\r\n"
      "[PassWord00]\r\n  ab 12\r\n"
      "[Sens Temp]\r\nNTC 1| NTC 2||x\r\n"
      "[CmbSwtchSovra]\r\n0|1|2\r\n"
      "[CmbSwtchSovra]\r\n5\r\n"          // the later value wins
      "[Max power]\r\n");                 // no value line
  ModZU315::CaricaCostantiConfigScale(t.c);
  EXPECT_DOUBLE_EQ(k.PassoIniezione, 0.0085);
  EXPECT_DOUBLE_EQ(k.PassoPwm, 0.25);
  EXPECT_DOUBLE_EQ(k.PassoPressione, 1.0);
  EXPECT_DOUBLE_EQ(k.PassoTemperatura, 1.0);
  EXPECT_DOUBLE_EQ(k.PassoTimer, 0.0125);
  EXPECT_EQ(k.KmOra, 50);
  EXPECT_EQ(k.TickOra, 4);
  EXPECT_EQ(k.VersioneBlocco7, (std::array<int32_t, 3>{3, 10, 6}));
  EXPECT_EQ(k.VersioneSmagrimento, 207);
  EXPECT_EQ(k.CodiceEsperto0, "  ab 12");
  EXPECT_EQ(k.CodiceEsperto1, "");
  EXPECT_EQ(k.ListaSensTemp, (std::vector<std::string>{"NTC 1", " NTC 2", "", "x"}));
  EXPECT_EQ(k.ListaSwtchSovra, std::vector<std::string>{"5"});
  EXPECT_EQ(k.ListaMaxPotenza, std::vector<std::string>{""});

  // Under a locale with a decimal point "8.5" is a number, but the table file's
  // numbers are written with a comma: it reads as 0, and the step keeps its default.
  ModGlobFunct::ImpostaSeparatoreDecimale(".");
  t.Scrivi("[K_Time_Inj_us]\r\n8.5\r\n[Versione_Blocco_7_Vers_Anno_Mese]\r\n3|10\r\n");
  ModZU315::CaricaCostantiConfigScale(t.c);
  EXPECT_DOUBLE_EQ(k.PassoIniezione, 0.008);
  EXPECT_EQ(k.VersioneBlocco7, (std::array<int32_t, 3>{0, 0, 0}));
}

TEST(ConfigScale, TabelleDeiTipi) {
  TabellaFile t;
  t.Scrivi(
      "[GasLevel_05]\r\n Serbatoio 5 \r\n7\r\nLivello a 5 soglie\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n0,5\r\n1\r\n"
      "[InjType_07]\r\nIniettore A\r\n2,5\r\n3\r\n4\r\n12,5\r\n1,5\r\n2345,6\r\nuno\r\ndue\r\n"
      "[InjType_02]\r\n  \r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n\r\n\r\n"
      "[Lambda_00]\r\nnome del file\r\n0\r\n100\r\n900\r\n"
      "[Lambda_02]\r\nWideband\r\n2\r\n0\r\n5000\r\n");
  t.c.Tabelle.PassoPwm = 2;
  ModZU315::CreaTabellaSensoriLivello(t.c);
  ModGlobFunct::IniziaLevelGasType(t.c);
  const auto& liv = t.c.Tabelle.TabellaSensoriLivello;
  ASSERT_EQ(liv.size(), 6u);
  EXPECT_EQ(liv[0].Soglie, (std::array<int16_t, 6>{0, 204, 409, 618, 823, 1023}));
  EXPECT_EQ(liv[3].Nome, "");
  EXPECT_EQ(liv[5].Nome, "Serbatoio 5");
  EXPECT_EQ(liv[5].Id, 7);
  EXPECT_EQ(liv[5].Soglie, (std::array<int16_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_DOUBLE_EQ(liv[5].Scala, 0.5);
  EXPECT_EQ(liv[5].Inverso, 1);
  EXPECT_EQ(ModZU315::TrovaIndiceSensoreLivello(t.c, 7), 5);
  EXPECT_EQ(ModZU315::TrovaIndiceSensoreLivello(t.c, 99), -1);

  // Read twice, as the model computation button does: the types are not listed twice.
  ModZU315::IniziaTipoInj(t.c);
  ModZU315::IniziaTipoInj(t.c);
  const auto& inj = t.c.Tabelle.TabellaTipiIniettore;
  ASSERT_EQ(inj.size(), 2u);
  EXPECT_EQ(inj[0].Id, 7);
  EXPECT_EQ(inj[0].Nome, "Iniettore A");
  EXPECT_DOUBLE_EQ(inj[0].TempoIniettore, 5.0);
  EXPECT_DOUBLE_EQ(inj[0].TempoPwm2, 6.0);
  EXPECT_DOUBLE_EQ(inj[0].TempoPwm1, 8.0);
  EXPECT_DOUBLE_EQ(inj[0].LimiteCurvaSuperiore, 12.5);
  EXPECT_DOUBLE_EQ(inj[0].LimiteCurvaInferiore, 1.5);
  EXPECT_FLOAT_EQ(inj[0].MinimoApertura, 2.346f);
  EXPECT_EQ(inj[0].Testo2, "due");
  EXPECT_EQ(ModZU315::NomeTipoIniettore(inj[1]), "- - -");
  EXPECT_EQ(ModZU315::TrovaIndiceTipoIniettore(t.c, 7), 0);
  EXPECT_EQ(ModZU315::TrovaIndiceTipoIniettore(t.c, 2), 1);
  EXPECT_EQ(ModZU315::TrovaIndiceTipoIniettore(t.c, 9), 0);

  ModZU315::IniziaTipoLambda(t.c, "Nessuna");
  const auto& lam = t.c.Tabelle.TabellaSondeLambda;
  ASSERT_EQ(lam.size(), 3u);
  EXPECT_EQ(lam[0].Nome, "Nessuna");
  EXPECT_EQ(lam[0].TensioneMax, 900);
  EXPECT_EQ(lam[2].Nome, "Wideband");
  EXPECT_EQ(ModZU315::TrovaIndiceSondaLambda(t.c, 2), 2);
  EXPECT_TRUE(t.messaggi.Mostrati().empty());
}

TEST(ConfigScale, FileSenzaTipiOConErrori) {
  TabellaFile t;
  ModZU315::IniziaTipoLambda(t.c, "Nessuna");  // no file
  ASSERT_EQ(t.c.Tabelle.TabellaSondeLambda.size(), 1u);
  EXPECT_EQ(t.c.Tabelle.TabellaSondeLambda[0].Nome, "NULL");
  EXPECT_EQ(t.c.Tabelle.TabellaSondeLambda[0].TensioneMax, 5000);
  EXPECT_EQ(ModZU315::TrovaIndiceSondaLambda(t.c, 0), 0);
  EXPECT_EQ(ModZU315::TrovaIndiceSondaLambda(t.c, 1), -1);
  EXPECT_EQ(ModZU315::TrovaIndiceTipoIniettore(t.c, 0), 0);  // no entries
  EXPECT_EQ(ModZU315::TrovaIndiceSensoreLivello(t.c, 0), -1);

  // A value that does not convert and a section cut short: one box each, the fields
  // keep what they held, the reader goes on.
  t.Scrivi("[Lambda_xx]\r\n[Lambda_01]\r\nLSU\r\nuno\r\n100\r\n");
  ModZU315::IniziaTipoLambda(t.c, "Nessuna");
  const auto& lam = t.c.Tabelle.TabellaSondeLambda;
  ASSERT_EQ(lam.size(), 2u);
  EXPECT_EQ(lam[0].Nome, "NULL");
  EXPECT_EQ(lam[1].Nome, "LSU");
  EXPECT_EQ(lam[1].Id, 0);
  EXPECT_EQ(lam[1].TensioneMin, 100);
  // One sentence each, naming the file (as the system writes its path) and the section.
  ASSERT_EQ(t.messaggi.Mostrati().size(), 3u);
  const std::string file = "In the table file " + t.c.CartellaRadice + "/LNG/ConfigScale.ini, ";
  EXPECT_EQ(t.messaggi.Mostrati()[0].Testo,
            file +
                "the section line \"[Lambda_xx]\" (lambda sensor types) has no two-digit number: the section is "
                "passed over.");
  EXPECT_EQ(t.messaggi.Mostrati()[1].Testo,
            file +
                "value 2 of section [Lambda_01] (lambda sensor types) holds \"uno\", which cannot be read: the "
                "built-in value is kept.");
  EXPECT_EQ(t.messaggi.Mostrati()[2].Testo,
            file +
                "value 4 of section [Lambda_01] (lambda sensor types) holds an empty line, which cannot be read: "
                "the built-in value is kept.");

  // A section the file ends in: said once, not once for every value it lacks.
  t.messaggi.Svuota();
  t.Scrivi("[GasLevel_01]\r\nSensore");
  ModGlobFunct::IniziaLevelGasType(t.c);
  ASSERT_EQ(t.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(t.messaggi.Mostrati()[0].Testo,
            file +
                "section [GasLevel_01] (level sensor types) ends with the file before its value 2: the values it "
                "lacks keep their built-in values.");
}

// Injector values too large for the tool to hold do not convert: one box each, the
// fields keep their defaults (a value a step turns infinite, a curve limit and an
// opening time past what they can hold).
TEST(ConfigScale, TipoIniettoreConValoriEnormi) {
  TabellaFile t;
  const std::string enorme = "1" + std::string(320, '0');
  t.Scrivi("[InjType_04]\r\nGrande\r\n1" + std::string(307, '0') + "\r\n1\r\n1\r\n" + enorme + "\r\n2\r\n" + "1" +
           std::string(45, '0') + "\r\n\r\n\r\n");
  t.c.Tabelle.PassoPwm = 1000;
  ModZU315::IniziaTipoInj(t.c);
  const auto& inj = t.c.Tabelle.TabellaTipiIniettore;
  ASSERT_EQ(inj.size(), 1u);
  const RecTipoIniettore predefinito;
  EXPECT_EQ(inj[0].TempoIniettore, predefinito.TempoIniettore);
  EXPECT_DOUBLE_EQ(inj[0].TempoPwm1, 1000.0);
  EXPECT_EQ(inj[0].LimiteCurvaSuperiore, predefinito.LimiteCurvaSuperiore);
  EXPECT_DOUBLE_EQ(inj[0].LimiteCurvaInferiore, 2.0);
  EXPECT_EQ(inj[0].MinimoApertura, predefinito.MinimoApertura);
  EXPECT_EQ(t.messaggi.Mostrati().size(), 3u);
}

// The files the installation ships: read without a fault box, with what the simulated
// ECU needs (block 7 for its identity, the zone of its identity).
TEST(ConfigScale, FileDellInstallazione) {
  MessaggiFinti messaggi;
  OrologioVirtuale o;
  PortaFinta porta{o};
  ContestoSecondaLinea c{std::string(GSK_SOURCE_DIR) + "/data/ZU740", o, porta};
  ModGlobFunct::ImpostaSeparatoreDecimale(",");
  ModZU315::CaricaCostantiConfigScale(c);
  ModZU315::CreaTabellaSensoriLivello(c);
  ModGlobFunct::IniziaLevelGasType(c);
  ModZU315::IniziaTipoInj(c);
  ModZU315::IniziaTipoLambda(c, "---");
  EXPECT_TRUE(messaggi.Mostrati().empty());
  const TabelleConfigScale& t = c.Tabelle;
  EXPECT_DOUBLE_EQ(t.PassoIniezione, 0.008);
  EXPECT_DOUBLE_EQ(t.PassoTimer, 10);
  EXPECT_FALSE(t.CodiceEsperto0.empty());
  EXPECT_NE(t.CodiceEsperto0, t.CodiceEsperto1);
  EXPECT_EQ(t.ListaSwtchSovra.size(), 16u);
  EXPECT_EQ(t.TabellaSensoriLivello.size(), 3u);
  EXPECT_EQ(t.TabellaTipiIniettore.size(), 3u);
  EXPECT_FLOAT_EQ(t.TabellaTipiIniettore[0].MinimoApertura, 1.2f);
  EXPECT_EQ(t.TabellaSondeLambda.size(), 3u);
  EXPECT_EQ(t.TabellaSondeLambda[0].Nome, "---");
  c.Comm.FirmwareEcu = "020514122010P905 CUSTA C0001";
  ModZU315::VerificaVersioneBlocco7(c);
  EXPECT_TRUE(c.Dati.Blocco7Supportato);
  c.Comm.ComState = COM_OFFLINE;
  std::string motivo;
  ASSERT_TRUE(ModComm::CaricaFlashIni(c, &motivo)) << motivo;
  EXPECT_EQ(c.Comm.BFlash[2][0], 0xFFE000);
  EXPECT_EQ(c.Comm.LargFlash, 0xFFFF);
}
