// The petrol page's rules where a wrong number reaches the ECU or the screen: the
// list matching of every field, the conversions of the edits, the strategy defaults,
// the table-file lists and the lamps.
#include <gtest/gtest.h>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "main/pages/injection/LogicaGestione.h"
#include "main/startup/FileConfigurazione.h"
#include "tests/support/CartellaTemporanea.h"

using namespace LogicaGestione;

namespace {

const std::string SEP = ",";

TEST(LogicaGestione, OgniCampoSceglieLaPrimaVoceDellaSuaRegola) {
  struct Caso {
    const char* nome;
    int (*regola)(const Voci&, int32_t, std::string_view);
    Voci voci;
    int32_t valore;
    int atteso;
  };
  // Byte rules take uint8_t; wrap them for the table.
  static auto inizio = [](const Voci& v, int32_t b, std::string_view s) { return InizioBanda(v, uint8_t(b), s); };
  static auto fine = [](const Voci& v, int32_t b, std::string_view s) { return FineBanda(v, uint8_t(b), s); };
  static auto soglia = [](const Voci& v, int32_t b, std::string_view s) {
    return SogliaTempoBenzina(v, uint8_t(b), s);
  };
  static auto passo32 = [](const Voci& v, int32_t b, std::string_view s) { return Passo32(v, uint8_t(b), s); };
  static auto minimo = [](const Voci& v, int32_t b, std::string_view s) { return GiriMinimo(v, uint8_t(b), s); };
  static auto giriA = [](const Voci& v, int32_t b, std::string_view s) { return GiriA(v, uint8_t(b), s); };
  const Caso casi[] = {
      {"isteresi: first not below", IsteresiDecelerazione, {"100", "200", "300"}, 150, 1},
      {"isteresi: equal", IsteresiDecelerazione, {"100", "200", "300"}, 200, 1},
      {"isteresi: above all", IsteresiDecelerazione, {"100", "200", "300"}, 350, -1},
      {"gas dead time exact", TempoMortoGas, {"1", "1,28", "1,5"}, 1280, 1},
      {"gas dead time no entry", TempoMortoGas, {"1", "1,28", "1,5"}, 1200, -1},
      {"band start exact only", inizio, {"2000", "2550", "3000"}, 25, -1},
      {"band start", inizio, {"2000", "2500", "3000"}, 25, 1},
      {"band end cut", fine, {"2000", "2550", "3000"}, 25, 1},
      {"threshold x1000/256 cut", soglia, {"5,12", "9,984", "12,8"}, 39, 1},
      {"threshold 10,2 cuts to 39", soglia, {"10,2"}, 39, 0},
      {"contribution x1000/32", passo32, {"0,64", "0,992", "1,28"}, 31, 1},
      {"petrol dead time 1,5 -> 46", passo32, {"1,28", "1,5"}, 46, 1},
      {"idle exact", minimo, {"700", "800", "900"}, 16, 1},
      {"idle no entry", minimo, {"700", "800", "900"}, 17, -1},
      {"idle never cuts: 1275 is not 25", minimo, {"1275"}, 25, -1},
      {"upper rpm cuts: 1275 is 25", giriA, {"1275"}, 25, 0},
      {"re-entry count", Uguale, {"0", "1", "2", "3"}, 3, 3},
      {"max duty time cut", TroncatoUguale, {"0", "96", "192"}, 192, 2},
      {"max duty time no entry", TroncatoUguale, {"0", "96", "192"}, 200, -1},
      {"a text that is no number is passed over", Uguale, {"x", "3"}, 3, 1},
  };
  for (const Caso& c : casi) EXPECT_EQ(c.regola(c.voci, c.valore, SEP), c.atteso) << c.nome;
}

TEST(LogicaGestione, TestiSenzaVoce) {
  EXPECT_EQ(TestoTempoMortoGas(1200, SEP), "1,2");
  EXPECT_EQ(TestoGiri(25), "2500");
  EXPECT_EQ(TestoSogliaTempoBenzina(39, SEP), "10");
  EXPECT_EQ(TestoSogliaTempoBenzina(40, SEP), "10,2");
  EXPECT_EQ(TestoSogliaTempoBenzina(200, SEP), "51,2");
  EXPECT_EQ(TestoSogliaTempoBenzina(255, SEP), "65,3");
  EXPECT_EQ(TestoPasso32(31, SEP), "0,992");
}

TEST(LogicaGestione, LeVociDiventanoByteSoloQuandoCiStanno) {
  EXPECT_EQ(ByteGiri100("6000", SEP), 60);
  EXPECT_EQ(ByteGiri100("2550", SEP), 25);
  EXPECT_EQ(ByteGiri100("25600", SEP), std::nullopt);  // 256 does not fit the byte
  EXPECT_EQ(ByteGiri100("-100", SEP), std::nullopt);
  EXPECT_EQ(ByteGiri50("3000", SEP), 60);
  EXPECT_EQ(ByteTempo256("9,984", SEP), 39);
  EXPECT_EQ(ByteTempo32("1,5", SEP), 46);
  EXPECT_EQ(ByteTempo32("1.5", SEP), 46);
  EXPECT_EQ(ByteTempo32("abc", SEP), std::nullopt);
  EXPECT_EQ(Microsecondi("1,5", SEP), 1500);
  EXPECT_EQ(Microsecondi("0,992", SEP), 992);
  EXPECT_EQ(Intero("3", SEP), 3);
  EXPECT_EQ(InteroArrotondato("2,5", SEP), 2);
  EXPECT_EQ(InteroArrotondato("3,5", SEP), 4);
  EXPECT_EQ(InteroArrotondato("", SEP), std::nullopt);
}

TEST(LogicaGestione, OpzioniAltiGiriCaricanoIDefaultSoloAlCambio) {
  DefaultGestione d;
  ByteConfigurazione b{};
  b[0] = 11, b[8] = 12, b[9] = 13, b[15] = 0x40 | 0x0D;  // max power on, map bits set
  // Max power again: the band is kept.
  ByteConfigurazione r = OpzioneAltiGiri(b, 1, d);
  EXPECT_EQ(r, b);
  // To the contribution band: its defaults, map bits kept.
  r = OpzioneAltiGiri(b, 2, d);
  EXPECT_EQ(r[15], 0x80 | 0x0D);
  EXPECT_EQ(r[8], 20);
  EXPECT_EQ(r[0], 50);
  EXPECT_EQ(r[9], 31);
  // Index 0 clears both bits and keeps the band.
  r = OpzioneAltiGiri(b, 0, d);
  EXPECT_EQ(r[15], 0x0D);
  EXPECT_EQ(r[0], 11);
  EXPECT_EQ(r[8], 12);
  // Low rpm: bits 4-5 only.
  b[15] = 0x30 | 0xC0;
  EXPECT_EQ(OpzioneBassiGiri(b, 1)[15], 0x10 | 0xC0);
  EXPECT_EQ(OpzioneBassiGiri(b, 2)[15], 0x20 | 0xC0);
  EXPECT_EQ(OpzioneBassiGiri(b, 0)[15], 0xC0);
  // A default that does not fit its byte leaves that byte alone.
  d.MaxPowDef = {300, 90, 39};
  b[15] = 0;
  r = OpzioneAltiGiri(b, 1, d);
  EXPECT_EQ(r[8], 12);
  EXPECT_EQ(r[0], 90);
}

TEST(LogicaGestione, DefaultDalFileTabelle) {
  EXPECT_EQ(SettaDeffoInit({}).MaxPowDef, (std::array<int32_t, 3>{50, 90, 39}));
  const DefaultGestione d = SettaDeffoInit({"[maxpowdef]", "40", "80", "30", "[contridef]", "21", "51", "32",
                                            "[maxpowdef]", "45", "85", "35", "[minmaxtdeadben]", "2", "40"});
  EXPECT_EQ(d.MaxPowDef, (std::array<int32_t, 3>{45, 85, 35}));  // the last one wins
  EXPECT_EQ(d.ContriDef, (std::array<int32_t, 3>{21, 51, 32}));
  EXPECT_EQ(d.MinTempoMortoBenz, 2);
  EXPECT_EQ(d.MaxTempoMortoBenz, 40);
  // A key cut short by the end of the file, or with a value that is no whole number,
  // keeps all three values held.
  EXPECT_EQ(SettaDeffoInit({"[contridef]", "21", "51"}).ContriDef, (std::array<int32_t, 3>{20, 50, 31}));
  EXPECT_EQ(SettaDeffoInit({"[contridef]", "21", "x", "3"}).ContriDef, (std::array<int32_t, 3>{20, 50, 31}));
  // So does a whole number out of range, however large.
  for (const char* grande : {"2147483648", "-2147483649", "39000000000000000000000000000000000000000"})
    EXPECT_EQ(SettaDeffoInit({"[contridef]", "21", grande, "3"}).ContriDef, (std::array<int32_t, 3>{20, 50, 31}))
        << grande;
  EXPECT_EQ(SettaDeffoInit({"[contridef]", "-2147483648", "2147483647", "3"}).ContriDef,
            (std::array<int32_t, 3>{-2147483648, 2147483647, 3}));
}

TEST(LogicaGestione, PulsantiTempoMortoBenzinaNelCampo) {
  DefaultGestione d;
  d.MinTempoMortoBenz = 10;
  d.MaxTempoMortoBenz = 40;
  EXPECT_EQ(PassoTempoMortoBenz(20, TDEAD_PIU, d, std::nullopt), 21);
  EXPECT_EQ(PassoTempoMortoBenz(20, TDEAD_MENO, d, std::nullopt), 19);
  // At a limit the press writes nothing; outside the range it comes back in.
  EXPECT_EQ(PassoTempoMortoBenz(40, TDEAD_PIU, d, std::nullopt), std::nullopt);
  EXPECT_EQ(PassoTempoMortoBenz(10, TDEAD_MENO, d, std::nullopt), std::nullopt);
  EXPECT_EQ(PassoTempoMortoBenz(3, TDEAD_PIU, d, std::nullopt), 10);
  EXPECT_EQ(PassoTempoMortoBenz(60, TDEAD_MENO, d, std::nullopt), 40);
  EXPECT_EQ(PassoTempoMortoBenz(60, TDEAD_PIU, d, std::nullopt), std::nullopt);
  // The default: the default calibration's byte, held to the range; nothing unknown.
  EXPECT_EQ(PassoTempoMortoBenz(20, TDEAD_DEFAULT, d, 31), 31);
  EXPECT_EQ(PassoTempoMortoBenz(20, TDEAD_DEFAULT, d, 90), 40);
  EXPECT_EQ(PassoTempoMortoBenz(31, TDEAD_DEFAULT, d, 31), std::nullopt);
  EXPECT_EQ(PassoTempoMortoBenz(20, TDEAD_DEFAULT, d, std::nullopt), std::nullopt);
  EXPECT_EQ(PassoTempoMortoBenz(20, 3, d, 31), std::nullopt);
  // The built-in range 0..48.
  EXPECT_EQ(PassoTempoMortoBenz(48, TDEAD_PIU, DefaultGestione{}, std::nullopt), std::nullopt);
  EXPECT_EQ(PassoTempoMortoBenz(0, TDEAD_PIU, DefaultGestione{}, std::nullopt), 1);
}

TEST(LogicaGestione, TempoMortoBenzinaDelFilePredefinito) {
  CartellaTemporanea t;
  // "[BLK_5]" holds the reply frame of the 16 configuration bytes.
  std::string config(16, '\0');
  config[1] = 0x1F;
  const std::string riga =
      ModGlobFunct::ConvertiTestoInEsadecimale(FileConfigurazione::TramaRisposta(CMD_READ_MEM5, config));
  EXPECT_EQ(TempoMortoBenzDaFile(t.Scrivi("a.xbm", "[INFO]\r\nx\r\n[BLK_5]\r\n" + riga + "\r\n")), 0x1F);
  EXPECT_EQ(TempoMortoBenzDaFile(t.File("manca.xbm")), std::nullopt);
  EXPECT_EQ(TempoMortoBenzDaFile(t.Scrivi("b.xbm", "[BLK_5]\r\n4201\r\n")), std::nullopt);
  EXPECT_EQ(TempoMortoBenzDaFile(t.Scrivi("c.xbm", "[BLK_3]\r\n\r\n")), std::nullopt);
  // The shipped LPG default holds 0 there.
  EXPECT_EQ(TempoMortoBenzDaFile(std::string(GSK_SOURCE_DIR) + "/data/lng/06 LPG_LVR21-MAPPA.xbm"), 0);
}

TEST(LogicaGestione, ListeDalFileTabelle) {
  const ListeGestione l =
      LeggiListe({"[RPMperMinPower]", "600|700", "[RPMperMinPowerUPTH]", "1000|1100", "[RPMperMaxPower]", "3000|4000",
                  "1500|2000", "[TMORTOINJ]", "0|1500", "[RPMperMinPower]", "650|750", "[CONTRIBUTO]"});
  EXPECT_EQ(l.GiriMinimo, "650|750");  // a later duplicate refills
  EXPECT_EQ(l.GiriA, "1000|1100");     // keys compare whole lines
  EXPECT_EQ(l.GiriBanda[0], "3000|4000");
  EXPECT_EQ(l.GiriBanda[1], "1500|2000");
  EXPECT_FALSE(l.TrovatoContributo);  // a key on the last line has no values
  EXPECT_FALSE(l.TrovatoIsteresi);
  EXPECT_EQ(VociMillisecondi(l.TempoMorto, SEP), (Voci{"0", "1,5"}));
  EXPECT_EQ(VociDaLista(""), Voci{});
  EXPECT_EQ(VociDaLista("1|2|"), (Voci{"1", "2", ""}));
  const Voci tempi = VociPasso(96, 7200);
  ASSERT_EQ(tempi.size(), 76u);
  EXPECT_EQ(tempi.back(), "7200");
  EXPECT_EQ(VociPasso(96, 4800).size(), 51u);
  EXPECT_EQ(VociPasso(50, 750).size(), 16u);
}

TEST(LogicaGestione, SequenzaAnticipata) {
  EXPECT_TRUE(TabellaAnticipata({1, 2, 3, 0}, 4));
  EXPECT_FALSE(TabellaAnticipata({0, 1, 2, 3, 5, 4, 6, 7}, 4));  // only the cylinders count
  EXPECT_TRUE(TabellaAnticipata({0, 1, 2, 3, 5, 4, 6, 7}, 6));
  EXPECT_EQ(StatoSequenza(0, true).OffsetTipo, 7);
  EXPECT_TRUE(StatoSequenza(0, true).Anticipato);
  EXPECT_EQ(StatoSequenza(2, true).OffsetTipo, 6);
  EXPECT_FALSE(StatoSequenza(2, true).Anticipato);
  EXPECT_EQ(StatoSequenza(1, true).OffsetTipo, 5);
  EXPECT_FALSE(StatoSequenza(1, true).Anticipato);
}

TEST(LogicaGestione, Lampade) {
  struct Caso {
    uint8_t byte15;
    int32_t flag01, tabSmag, e5;
    std::array<bool, 4> mostrata, accesa;
  };
  const Caso casi[] = {
      {0x00, 0xFF, 0xFF, 0, {false, false, false, false}, {true, true, true, true}},
      {0x10, 0x40, 0x00, 0, {true, false, false, false}, {true, false, false, false}},
      {0x60, 0x20, 0x40, 1, {true, true, false, true}, {false, true, true, false}},
      {0x80, 0x00, 0x10, 3, {false, false, true, true}, {false, false, false, true}},
  };
  for (const Caso& c : casi) {
    const Lampade l = StatoLampade(c.byte15, c.flag01, c.tabSmag, c.e5);
    EXPECT_EQ(l.Mostrata, c.mostrata) << int(c.byte15);
    EXPECT_EQ(l.Accesa, c.accesa) << int(c.byte15);
  }
}

}  // namespace
