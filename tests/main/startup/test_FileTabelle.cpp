/*
 * Writes small configuration texts, in memory or in a temporary folder, runs the startup readers
 * on them and checks what lands in a TabelleFile. A text first becomes a vector of lines, through
 * LeggiRigheFile, DividiRighe or the local Righe; the readers then look up bracketed keys in those
 * lines and take the lines below as values. The table reader returns its problems as a list and
 * also shows them in one message, which MessaggiFinti gathers, so the tests compare both. Fields
 * with no usable value keep a default, and much of what is checked here is which default that is.
 * The decimal separator is process-wide state, so the test that changes it sets it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/ScritturaCriptata.h"

using namespace std::string_literals;

namespace {

// Splits on the line feed alone: a carriage return would stay at the end of its line, so the texts
// passed here use bare "\n". A final line end adds no empty last line, unlike LeggiRigheFile,
// which gives one.
std::vector<std::string> Righe(std::string_view testo) {
  std::vector<std::string> r;
  std::stringstream s{std::string(testo)};
  std::string riga;
  while (std::getline(s, riga)) r.push_back(riga);
  return r;
}

// One injector entry of the table file: name, then Dato1, Dato3, Dato2, Dato4,
// Dato6, Dato5, Dato7 and the fuel kind as its value lines 2 to 9.
std::string Iniettore(std::string_view chiave, std::string_view nome, int base, int carburante) {
  // The blanks around the name are deliberate input: the reader has to trim them for "Rail IG1" to
  // compare equal.
  std::string s = std::string(chiave) + "\n " + std::string(nome) + " \n";
  // Consecutive numbers make a swapped field visible. With base 100 the lines hold 101 to 107, so
  // 102, the second number, must turn up in Dato3 and 103 in Dato2.
  for (int k = 1; k <= 7; ++k) s += std::to_string(base + k) + "\n";
  return s + std::to_string(carburante) + "\n";
}

// Gives ten value lines: the name, the id again, six thresholds, the options value 32 and the
// family, which decides the table or tables the record goes into.
std::string Livello(std::string_view chiave, int id, int famiglia) {
  return std::string(chiave) + "\nSensore " + std::to_string(id) + "\n" + std::to_string(id) +
         "\n10\n20\n30\n40\n50\n60\n32\n" + std::to_string(famiglia) + "\n";
}

}  // namespace

TEST(FileTabelle, RigheDelFile) {
  CartellaTemporanea c;
  // Starts with a line already in it, to show that the reader replaces the content instead of
  // adding to it. A missing file gives the single line "NULLA", which other tests pass directly to
  // mean "no file".
  std::vector<std::string> righe{"vecchia"};
  ModMain::LeggiRigheFile(c.File("manca.ini"), righe);
  EXPECT_EQ(righe, std::vector<std::string>{"NULLA"});

  // The text ends with a line end, so the split leaves an empty third element after "5".
  ModMain::LeggiRigheFile(c.Scrivi("t.ini", "[K_Lambda]\r\n5\r\n"), righe);
  EXPECT_EQ(righe, (std::vector<std::string>{"[K_Lambda]", "5", ""}));
  // The same call reads an encoded file, and the caller gets plain lines without saying which form
  // the file has.
  ModMain::LeggiRigheFile(c.Scrivi("s.ini", ScritturaCriptata::CodificaFile({"[K_Lambda]", "4"})), righe);
  EXPECT_EQ(righe[1], "4");
}

TEST(FileTabelle, VersioniEPreset) {
  TabelleFile t;
  ModMain::LeggiVersioniEDeffo(Righe("[VER NEW HW3]\n0104\n[VER DATI IN]\n  0105  \n[VER 2ND GEN HW3]\nzz\n"
                                     "[VER 2ND GEN HW5]\n0a01\n"
                                     "[SetDeffoOBD]\n1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|18|19|20|99\n"
                                     "[SetDeffoMAP]\n1|2|3\n"),
                               t);
  // The digits are hexadecimal: "0104" is 0x104, that is 1 * 256 + 4 = 260. Read as decimal it
  // would give 104.
  EXPECT_EQ(t.VersioneNuovoHw3, 260);
  EXPECT_EQ(t.VersioneDatiInstallatore, 0x105);
  EXPECT_EQ(t.VersioneSecondaGenerazione[0], 0x105);  // not hexadecimal: the default stays
  EXPECT_EQ(t.VersioneSecondaGenerazione[1], 0xA01);
  EXPECT_EQ(t.DeffoObd[0], 1);
  // The preset line carries 21 numbers for 20 places: the first twenty are taken and the 99 is
  // dropped without spoiling the rest.
  EXPECT_EQ(t.DeffoObd[19], 20);
  // Three numbers are not a preset: the whole default stays.
  EXPECT_EQ(t.DeffoMap, (std::array<int32_t, 20>{4, 4, 4, 4, 4, 4, 6, 6, 6, 8, 8, 8, 10, 10, 10, 0, 0, 8, 3, 50}));

  // With no key to find, the object keeps the defaults it was built with, so these expectations
  // pin the initial values of TabelleFile.
  TabelleFile vuoto;
  ModMain::LeggiVersioniEDeffo({"NULLA"}, vuoto);
  EXPECT_EQ(vuoto.VersioneNuovoHw3, 0x103);
  EXPECT_EQ(vuoto.VersioneSecondaGenerazione[1], 0x300);
  EXPECT_EQ(vuoto.DeffoObd[19], 30);
  ModMain::LeggiVersioniEDeffo({"[VER NEW HW3]"}, vuoto);  // key on the last line
  EXPECT_EQ(vuoto.VersioneNuovoHw3, 0x103);
}

TEST(FileTabelle, FattoriK) {
  // The accepted range is 1 to 10: 0 and -4 are raised to 1 and 25 is lowered to 10, while 7
  // passes unchanged. A word is not a number, so the default 10 stays.
  const std::pair<std::string, int> casi[] = {{"0", 1}, {"25", 10}, {"-4", 1}, {"parola", 10}, {"7", 7}};
  for (const auto& [valore, atteso] : casi) {
    TabelleFile t;
    ModMain::LeggiFattoriK({"[K_Lambda]", valore, "[K_Pressure]", valore}, t);
    EXPECT_EQ(t.K_Lambda, atteso) << valore;
    EXPECT_EQ(t.K_Pressure, atteso) << valore;
  }
  TabelleFile t;
  // Keys are matched with their case: the lower-case key is not found, and the 3 below it is not
  // used.
  ModMain::LeggiFattoriK({"[k_lambda]", "3"}, t);
  EXPECT_EQ(t.K_Lambda, 10);
}

TEST(FileTabelle, TabelleDeiSensori) {
  MessaggiFinti messaggi;
  // The injector numbers are out of order, 12, 7 and 103, because the table must follow the file
  // and not the ids. The stray line between two entries has to be passed over without a problem
  // being reported.
  std::string file = Iniettore("[InjType_012]", "Rail IG1", 100, 1) + "riga qualunque\n" +
                     Iniettore("[InjType_007]", "Keihin", 200, 2) + Iniettore("[InjType_103]", "Hana", 300, 0) +
                     Livello("[GasLevel_01]", 1, 0) + Livello("[GasLevel_02]", 2, 1) + Livello("[GasLevel_03]", 3, 2) +
                     Livello("[GasLevel_04]", 4, 3) +
                     "[Lambda_00]\nZirconia\n0\n1000\n100\n450\n550\n900\n"
                     "[SensTemp_03]\nNTC 4k7\n2\n"
                     "[SommaTempoInj_usec]\n12.5\n"
                     "[Path Default]\n\\lng\\mio LPG.xbm\n"
                     "[Path Default CNG]\nrelativo.xbm\n"
                     "[FinestraDisabilitaProcessoAdattativo]\n1\n";
  TabelleFile t;
  auto problemi = ModBlck::LeggiTipo_Inj_SensLevel_Lambda(Righe(file), t, "/opt/gsk", "ConfigScBrm.ini");
  EXPECT_TRUE(problemi.empty());
  EXPECT_TRUE(messaggi.Mostrati().empty());

  ASSERT_EQ(t.TabellaTipiInj.size(), 3u);
  const RecTipoInj& a = t.TabellaTipiInj[0];
  EXPECT_EQ(a.Nome, "Rail IG1");
  // The number comes from the key as decimal digits: the leading zero of "012" does not make it
  // octal, which would give 10.
  EXPECT_EQ(a.Id, 12);
  EXPECT_EQ(a.Dato1, 101);
  EXPECT_EQ(a.Dato3, 102);
  EXPECT_EQ(a.Dato2, 103);
  EXPECT_EQ(a.Dato4, 104);
  EXPECT_EQ(a.Dato6, 105);
  EXPECT_EQ(a.Dato5, 106);
  EXPECT_EQ(a.Dato7, 107);
  EXPECT_EQ(a.Carburante, 1);
  EXPECT_EQ(t.TabellaTipiInj[1].Id, 7);
  EXPECT_EQ(t.TabellaTipiInj[2].Nome, "Hana");

  // Family 0 both tables, 1 Hw3 only, 2 Hw5 only, 3 neither.
  ASSERT_EQ(t.TabellaSensLevelHw3.size(), 2u);
  ASSERT_EQ(t.TabellaSensLevelHw5.size(), 2u);
  // Ids 1 to 4 carry families 0 to 3. Hw3 therefore holds ids 1 and 2 and Hw5 ids 1 and 3, so
  // position 1 differs between the two tables, and id 4 is in neither.
  EXPECT_EQ(t.TabellaSensLevelHw3[1].Id, 2);
  EXPECT_EQ(t.TabellaSensLevelHw5[1].Id, 3);
  EXPECT_EQ(t.TabellaSensLevelHw3[0].Soglia, (std::array<int32_t, 6>{10, 20, 30, 40, 50, 60}));
  EXPECT_EQ(t.TabellaSensLevelHw3[0].Opzioni, 32);

  ASSERT_EQ(t.TabellaLambda.size(), 1u);
  EXPECT_EQ(t.TabellaLambda[0].Id, 0);
  EXPECT_EQ(t.TabellaLambda[0].ScalaB, 1000);
  EXPECT_EQ(t.TabellaLambda[0].Livello, (std::array<int32_t, 4>{100, 450, 550, 900}));
  EXPECT_EQ(t.TabellaSensTemp[0].Id, 3);
  EXPECT_EQ(t.TabellaSensTemp[0].Valore, 2);
  EXPECT_FLOAT_EQ(t.SommaTempoInj_usec, 12.5f);
  // The folder is put straight in front of the configured text, and the backslashes stay as
  // written.
  EXPECT_EQ(t.PercorsoDefaultLpg, "/opt/gsk\\lng\\mio LPG.xbm");
  EXPECT_EQ(t.PercorsoDefaultCng, "/opt/gskrelativo.xbm");  // no separator added
  EXPECT_TRUE(t.ChiediSospensioneAdattivita);

  EXPECT_EQ(ModBlck::TrovaIndiceSondaLambda(t, 0), 0);
  EXPECT_EQ(ModBlck::TrovaIndiceSondaLambda(t, 1), -1);
  // The search returns a position, not an id: id 3 is the second record of the Hw5 table, hence 1.
  // An id that is not there gives -1, so a caller has to test the result before using it as an
  // index.
  EXPECT_EQ(ModBlck::TrovaIndiceSensoreLivello(t.TabellaSensLevelHw5, 3), 1);

  // No entries: one empty record each, which no id finds.
  TabelleFile vuoto;
  // Comes after the check that no message was shown, since a file without entries is itself a
  // reported problem.
  ModBlck::LeggiTipo_Inj_SensLevel_Lambda({"NULLA"}, vuoto, "", "");
  EXPECT_EQ(vuoto.TabellaTipiInj, std::vector<RecTipoInj>(1));
  EXPECT_EQ(vuoto.TabellaLambda.size(), 1u);
  EXPECT_EQ(ModBlck::TrovaIndiceSondaLambda(vuoto, 0), -1);
  EXPECT_EQ(ModBlck::TrovaIndiceSensoreLivello(vuoto.TabellaSensLevelHw3, 0), -1);
  EXPECT_FALSE(vuoto.ChiediSospensioneAdattivita);
}

TEST(FileTabelle, SommaTempoInjComunqueSiaIlSeparatore) {
  for (std::string sep : {",", "."}) {
    // Both separators are crossed with both spellings, so the value in the file must read the same
    // whatever separator is set for the program.
    ModGlobFunct::ImpostaSeparatoreDecimale(sep);
    for (std::string valore : {"12.5", "12,5", " 12,5 "}) {
      TabelleFile t;
      ModBlck::LeggiTipo_Inj_SensLevel_Lambda({"[SommaTempoInj_usec]", valore}, t, "", "");
      EXPECT_FLOAT_EQ(t.SommaTempoInj_usec, 12.5f) << sep << " " << valore;
    }
  }
  // The setting outlives the test: without this line, tests that run later in the same process
  // would find "." set.
  ModGlobFunct::ImpostaSeparatoreDecimale(",");
}

TEST(FileTabelle, VociDifettoseInUnSoloMessaggio) {
  MessaggiFinti messaggi;
  TabelleFile t;
  std::string file = "[InjType_0x5]\nSenza id\n1\n2\n3\n4\n5\n6\n7\n1\n"
                     "[Lambda_00]\nZirconia\n0\nmille\n100\n450\n550\n900\n"
                     "[SommaTempoInj_usec]\ndodici\n"
                     "[SensTemp_04]\nTroncato";
  auto problemi = ModBlck::LeggiTipo_Inj_SensLevel_Lambda(Righe(file), t, "", "/root/lng/ConfigScBrm.ini");
  ASSERT_EQ(problemi.size(), 4u);
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  const auto& m = messaggi.Mostrati()[0];
  EXPECT_EQ(m.Titolo, "Config sensor error");
  EXPECT_EQ(m.Icona, IconaMessaggio::Critico);
  // A search with rfind from position 0 can match only at the start, so this is a "begins with"
  // test.
  EXPECT_EQ(m.Testo.rfind("LeggiTipo_Inj_SensLevel_Lambda: /root/lng/ConfigScBrm.ini", 0), 0u);
  for (const char* voce : {"[InjType_0x5] (line 1)", "[Lambda_00] (line 11)", "\"mille\"", "[SommaTempoInj_usec]",
                           "[SensTemp_04] (line 21): value line 2 is missing"})
    EXPECT_NE(m.Testo.find(voce), std::string::npos) << voce;

  // The faulty fields keep 0 (an id -1); everything else is read.
  EXPECT_EQ(t.TabellaTipiInj[0].Id, -1);
  // An unreadable id does not discard the entry: its value lines are still read in their places,
  // down to the last number.
  EXPECT_EQ(t.TabellaTipiInj[0].Dato7, 7);
  EXPECT_EQ(t.TabellaLambda[0].ScalaB, 0);
  EXPECT_EQ(t.TabellaLambda[0].Livello[3], 900);
  EXPECT_EQ(t.TabellaSensTemp[0].Nome, "Troncato");
  EXPECT_EQ(t.TabellaSensTemp[0].Valore, 0);
  EXPECT_FLOAT_EQ(t.SommaTempoInj_usec, 0.0f);
}

// An entry cut short at the end of the file, for each of the four kinds: the key as
// the very last line, with or without a final line end, or a value line or two
// left. The walk stops at the end of the lines and the entry says what it misses.
TEST(FileTabelle, UltimaVoceTroncata) {
  const std::string davanti = "[SensTemp_01]\r\nNTC\r\n3\r\n";
  // The last key has neither number nor closing bracket. It still counts as an entry, since the
  // prefix is enough to recognise it, and it must give one problem, not one for the id and another
  // for the missing values.
  const std::string chiavi[] = {"[InjType_005]", "[GasLevel_05]", "[Lambda_00]", "[SensTemp_05]", "[Lambda_"};
  for (const std::string& chiave : chiavi) {
    for (const char* coda : {"", "\r\n", "\r\nNome", "\nNome"}) {
      // Created anew for each combination, so that the count of one message applies to that case
      // alone.
      MessaggiFinti messaggi;
      TabelleFile t;
      // Split with DividiRighe because the tails mix "\r\n" and "\n"; Righe would leave the
      // carriage returns in the lines.
      std::vector<std::string> righe = ModCript::DividiRighe(davanti + chiave + coda);
      auto problemi = ModBlck::LeggiTipo_Inj_SensLevel_Lambda(righe, t, "", "ConfigScBrm.ini");
      const std::string caso = chiave + " + \"" + coda + "\"";
      // The entry before is read whole; the cut one reports, in the one message.
      ASSERT_FALSE(t.TabellaSensTemp.empty()) << caso;
      EXPECT_EQ(t.TabellaSensTemp[0].Valore, 3) << caso;
      ASSERT_EQ(problemi.size(), 1u) << caso;
      EXPECT_NE(problemi[0].find(chiave + " (line 4)"), std::string::npos) << problemi[0];
      EXPECT_NE(problemi[0].find("is missing"), std::string::npos) << problemi[0];
      EXPECT_EQ(messaggi.Mostrati().size(), 1u) << caso;
    }
  }
  // The 8 bytes "[Lambda_" alone, no line end.
  MessaggiFinti messaggi;
  TabelleFile t;
  auto problemi = ModBlck::LeggiTipo_Inj_SensLevel_Lambda({"[Lambda_"}, t, "", "ConfigScBrm.ini");
  EXPECT_EQ(problemi.size(), 1u);
  EXPECT_EQ(t.TabellaLambda.size(), 1u);
}

// The page takes a probe's id (block 3 element 38) for its position in the list: a
// table that numbers its records otherwise is reported once, and still read.
TEST(FileTabelle, IdDelleSondeLambdaUgualiAllaPosizione) {
  // The second value line is 0 for each probe, so the ids reported below can come only from the
  // key. Each entry has a single "[", which lets the last check count the expected records.
  auto sonda = [](const char* chiave) { return std::string(chiave) + "\nSonda\n0\n1000\n100\n450\n550\n900\n"; };
  struct Caso {
    std::string file;
    // Fragments that must occur somewhere in the problems; an empty list means that nothing may be
    // reported. Swapping ids 0 and 1 puts two records out of place, hence two fragments, yet still
    // one message.
    std::vector<std::string> fuoriPosto;
  } casi[] = {
      {sonda("[Lambda_00]") + sonda("[Lambda_01]") + sonda("[Lambda_02]"), {}},
      {sonda("[Lambda_00]") + sonda("[Lambda_02]"), {"id 2 at position 1"}},
      {sonda("[Lambda_01]") + sonda("[Lambda_00]"), {"id 1 at position 0", "id 0 at position 1"}},
      {sonda("[Lambda_07]"), {"id 7 at position 0"}},
      // An id that cannot be read is that entry's own fault, told once.
      {sonda("[Lambda_00]") + sonda("[Lambda_0x]"), {"[Lambda_0x]"}},
  };
  for (const Caso& c : casi) {
    MessaggiFinti messaggi;
    TabelleFile t;
    auto problemi = ModBlck::LeggiTipo_Inj_SensLevel_Lambda(Righe(c.file), t, "", "ConfigScBrm.ini");
    // The problems are joined into one text, so a fragment may come from whichever of them holds
    // it.
    std::string tutti;
    for (const std::string& p : problemi) tutti += p + "\n";
    if (c.fuoriPosto.empty()) {
      EXPECT_TRUE(problemi.empty()) << tutti;
      EXPECT_TRUE(messaggi.Mostrati().empty());
      continue;
    }
    EXPECT_EQ(messaggi.Mostrati().size(), 1u) << c.file;
    for (const std::string& f : c.fuoriPosto) EXPECT_NE(tutti.find(f), std::string::npos) << f << " in " << tutti;
    EXPECT_NE(tutti.find("[Lambda_"), std::string::npos) << tutti;
    // The records stay as read: the probe type selection finds what the table holds.
    EXPECT_EQ(t.TabellaLambda.size(), static_cast<size_t>(std::count(c.file.begin(), c.file.end(), '[')));
  }
}

TEST(FileTabelle, ElenchiDiTraduzione) {
  // Blanks around a row and around the end key are accepted. The row with "x" and the one after
  // the end key are there to be refused.
  std::vector<std::string> righe = {"[CorrInjSTART]", " 5|17|23 ", "6|x|1", "8|9|10", "  [CorrInjEND] ", "9|1|2",
                                    "[CfgIndexSTART]", "3|30", "4|40|0", "[CfgIndexEND]"};
  // The row is found by its first number, and the last argument picks the column: for 5, -1 gives
  // the third number, 23, and 0 the second, 17.
  EXPECT_EQ(ModMain::LeggiCorrezioneIniettore(righe, 5, -1), 23);
  EXPECT_EQ(ModMain::LeggiCorrezioneIniettore(righe, 5, 0), 17);
  EXPECT_EQ(ModMain::LeggiCorrezioneIniettore(righe, 6, 0), 6);   // its line is not three numbers
  EXPECT_EQ(ModMain::LeggiCorrezioneIniettore(righe, 8, 0), 9);
  // An id with no usable row comes back unchanged, so "not found" looks the same as a row that
  // maps an id to itself. The 9 in the second column of "8|9|10" does not count as a match.
  EXPECT_EQ(ModMain::LeggiCorrezioneIniettore(righe, 9, 0), 9);   // after the end line
  EXPECT_EQ(ModMain::LeggiIndiceConfigurazione(righe, 3), 30);
  // This list wants exactly two numbers in a row; "4|40|0" has three, so 4 is returned as it came.
  EXPECT_EQ(ModMain::LeggiIndiceConfigurazione(righe, 4), 4);
  EXPECT_EQ(ModMain::LeggiIndiceConfigurazione({"NULLA"}, 3), 3);
  // A list without its end line stops at the next key.
  EXPECT_EQ(ModMain::LeggiCorrezioneIniettore({"[CorrInjSTART]", "1|2|3", "[Altro]", "4|5|6"}, 1, 0), 2);
  EXPECT_EQ(ModMain::LeggiCorrezioneIniettore({"[CorrInjSTART]", "1|2|3", "[Altro]", "4|5|6"}, 4, 0), 4);
}

TEST(FileTabelle, SensoriDiPressione) {
  TabelleFile t;
  // Names and values are two parallel lists, cut at "|", trimmed and paired by position.
  ModBlck::CaricaTabellaDaListe(" PS-02 | PS-04 |PS-CNG", "1|2| 3", t);
  ASSERT_EQ(t.TabellaSensPressione.size(), 3u);
  EXPECT_EQ(t.TabellaSensPressione[0].Nome, "PS-02");
  EXPECT_EQ(t.TabellaSensPressione[2].Valore, 3);
  // The same t is loaded again on purpose. The values were 1, 2, 3; now 7 and 8 replace the first
  // two, the third keeps 3 from the earlier load, and the new fourth record starts at 0.
  ModBlck::CaricaTabellaDaListe("A|B|C|D", "7|8", t);  // the missing values keep theirs
  EXPECT_EQ(t.TabellaSensPressione[1].Valore, 8);
  EXPECT_EQ(t.TabellaSensPressione[2].Valore, 3);
  EXPECT_EQ(t.TabellaSensPressione[3].Valore, 0);
  // A single name is not accepted as a list: the table falls back to one "no" record with value 0,
  // and the earlier four are gone.
  ModBlck::CaricaTabellaDaListe("Solo", "1|2", t);
  EXPECT_EQ(t.TabellaSensPressione, (std::vector<RecSensPressione>{{"no", 0}}));
}

TEST(FileTabelle, FileInjTest) {
  CartellaTemporanea c;
  MessaggiFinti messaggi;
  TabelleFile t;
  // Stands for the types already read from the table file, which this reader replaces only once it
  // has an entry of its own.
  t.TabellaTipiInj = {RecTipoInj{"Dal file", 3}};

  ModMain::LeggiFileInjTest(c.File("InjTest.txt"), t);  // missing: unchanged
  EXPECT_EQ(t.TabellaTipiInj[0].Nome, "Dal file");
  // A first line "NULLA" makes the file count as absent although a key follows. Neither this nor
  // the missing file shows a message, as the check on messaggi further down confirms.
  ModMain::LeggiFileInjTest(c.Scrivi("a.txt", "NULLA\r\n[InjType_001]\r\n"), t);
  EXPECT_EQ(t.TabellaTipiInj[0].Nome, "Dal file");

  std::string prova = c.Scrivi("InjTest.txt",
                               "intestazione\r\n[InjType_042]\r\n  Banco  \r\n11\r\n33\r\n22\r\n66\r\n77\r\n"
                               "[InjType_043]\r\nSecondo\r\n1\r\n1\r\n1\r\n1\r\n1\r\n");
  ModMain::LeggiFileInjTest(prova, t);
  // Only the first entry is used: 43 is ignored, and the earlier "Dal file" record is replaced,
  // not joined.
  ASSERT_EQ(t.TabellaTipiInj.size(), 1u);
  const RecTipoInj& r = t.TabellaTipiInj[0];
  // The numbers in the file are 11, 33, 22, 66 and 77. 33 and 22 change places as in the table
  // file, 66 fills two fields, and 10000 and 0 are set by the reader, since the file does not give
  // them.
  EXPECT_EQ(r, (RecTipoInj{"Banco", 42, 11, 22, 33, 66, 10000, 66, 77, 0}));
  EXPECT_TRUE(messaggi.Mostrati().empty());

  // A broken value: the field stays 0, and the problem is told once however often
  // the file is read.
  std::string rotto = c.Scrivi("rotto.txt", "[InjType_005]\r\nX\r\nuno\r\n2\r\n3\r\n4\r\n");
  ModMain::LeggiFileInjTest(rotto, t);
  ModMain::LeggiFileInjTest(rotto, t);
  EXPECT_EQ(t.TabellaTipiInj[0].Dato1, 0);
  EXPECT_EQ(t.TabellaTipiInj[0].Dato2, 3);
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_NE(messaggi.Mostrati()[0].Testo.find("value line 2 \"uno\" is not a whole number"), std::string::npos);
}

// An injector test file that gives no entry, or a folder in its place, keeps the
// table file's injector types and says so once.
TEST(FileTabelle, FileInjTestInutilizzabile) {
  CartellaTemporanea c;
  // The s suffix on the third text matters: it keeps the embedded zero bytes, where a plain
  // literal would end at the first one and leave just "[".
  const std::pair<std::string, std::string> casi[] = {
      {c.Scrivi("vuoto.txt", ""), "the file is empty"},
      {c.Scrivi("niente.txt", "niente\r\n[GasLevel_01]\r\n"), "no [InjType_ entry"},
      {c.Scrivi("utf16.txt", "[\0I\0n\0j\0T\0y\0p\0e\0_\0"s), "no [InjType_ entry"},
      {c.Cartella("InjTest.txt"), "it is a folder, not a file"},
  };
  for (const auto& [percorso, motivo] : casi) {
    MessaggiFinti messaggi;
    TabelleFile t;
    // Two records, so that a reader which emptied the table or cut it to one would be noticed.
    t.TabellaTipiInj = {RecTipoInj{"Dal file", 3}, RecTipoInj{"Altro", 4}};
    ModMain::LeggiFileInjTest(percorso, t);
    ModMain::LeggiFileInjTest(percorso, t);
    EXPECT_EQ(t.TabellaTipiInj.size(), 2u) << percorso;
    EXPECT_EQ(t.TabellaTipiInj[1].Nome, "Altro") << percorso;
    ASSERT_EQ(messaggi.Mostrati().size(), 1u) << percorso;
    EXPECT_NE(messaggi.Mostrati()[0].Testo.find(percorso), std::string::npos) << messaggi.Mostrati()[0].Testo;
    EXPECT_NE(messaggi.Mostrati()[0].Testo.find(motivo), std::string::npos) << messaggi.Mostrati()[0].Testo;
  }
}

// A table file that gives no entry at all is told, naming the file and why.
TEST(FileTabelle, FileTabelleInutilizzabile) {
  CartellaTemporanea c;
  // The second file does hold a key, but of a kind that fills no table, so it counts as giving no
  // entry.
  const std::pair<std::string, std::string> casi[] = {
      {c.Scrivi("vuoto.ini", ""), "no [InjType_, [GasLevel_, [Lambda_ or [SensTemp_ entry"},
      {c.Scrivi("caso.ini", "\x93\xff\x01garbage\r\n\0\0[K_Lambda]\r\n4\r\n"s), "no [InjType_"},
      {c.File("manca.ini"), "the file is missing"},
      {c.Cartella("ConfigScBrm.ini"), "it is a folder, not a file"},
  };
  for (const auto& [percorso, motivo] : casi) {
    MessaggiFinti messaggi;
    TabelleFile t;
    ModMain::LeggiRigheFile(percorso, t.RigheFileTabelle);
    // The lines belong to the same t that is being filled. A missing file reaches this call as the
    // line "NULLA", so the path goes along for the message to name.
    auto problemi = ModBlck::LeggiTipo_Inj_SensLevel_Lambda(t.RigheFileTabelle, t, "", percorso);
    ASSERT_EQ(problemi.size(), 1u) << percorso;
    EXPECT_NE(problemi[0].find(motivo), std::string::npos) << problemi[0];
    ASSERT_EQ(messaggi.Mostrati().size(), 1u) << percorso;
    EXPECT_NE(messaggi.Mostrati()[0].Testo.find(percorso), std::string::npos) << messaggi.Mostrati()[0].Testo;
    EXPECT_EQ(t.TabellaTipiInj.size(), 1u);  // the empty record the pages expect
  }
}

TEST(FileTabelle, RigaDopoChiave) {
  std::vector<std::string> righe = {"[Tipo sensore pressione]", "A|B", "1|2", "[Ultima]"};
  EXPECT_EQ(ModMain::RigaDopoChiave(righe, "[Tipo sensore pressione]"), "A|B");
  // A key with no line below it gives no value at all, which a caller can tell apart from an empty
  // line.
  EXPECT_EQ(ModMain::RigaDopoChiave(righe, "[Ultima]"), std::nullopt);
  EXPECT_EQ(ModMain::RigaDopoChiave(righe, "[tipo sensore pressione]"), std::nullopt);
}
