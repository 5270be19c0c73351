#include <gtest/gtest.h>

#include <string>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "main/link/IdentitaEcu.h"
#include "main/link/ModBlck.h"

namespace {

// Identity data: the six version and date bytes, then the 32-character text.
std::string Dati(std::string_view seiByteEsa, std::string_view testo) {
  std::string t(testo);
  t.resize(32, ' ');
  return ModGlobFunct::ConvertiEsadecimaleInTesto(seiByteEsa) + t;
}

// The identity line: the whole reply frame around the data.
std::string Riga(const std::string& dati) { return TramaEcu::CostruisciRisposta(0x21, 0x00, dati); }

}  // namespace

TEST(IdentitaEcu, VersioneDataEByte) {
  const std::string d = Dati("010627032015", "ECU GASINJ SEQ8 HW3 LPG/CNG");
  EXPECT_EQ(ModMain::FormattaVersioneFirmware(d), "01.06 - 27/03/2015");
  EXPECT_EQ(ModMain::FormattaVersioneFirmware(d.substr(0, 11)), "00.00 - 00/00/0000");
  EXPECT_EQ(ModMain::FormattaVersioneFirmware(d.substr(0, 12)), "01.06 - 27/03/2015");

  EXPECT_EQ(ModMain::LeggiByteIdentita1(d), 0x01);
  EXPECT_EQ(ModMain::LeggiByteIdentita2(d), 0x06);
  EXPECT_EQ(ModMain::LeggiByteIdentita3(d), 0x27);
  EXPECT_EQ(ModMain::LeggiByteIdentita4(d.substr(0, 5)), 0x03);
  EXPECT_EQ(ModMain::LeggiByteIdentita4(d.substr(0, 4)), 0);  // needs one character more than its place
  EXPECT_EQ(ModMain::LeggiByteIdentita1(d.substr(0, 1)), 0);

  EXPECT_EQ(ModMain::LeggiCodiceIdentita(d), 2015);
  EXPECT_EQ(ModMain::LeggiCodiceIdentita(Dati("010627031999", "X")), 1999);
  EXPECT_EQ(ModMain::LeggiCodiceIdentita(d.substr(0, 6)), 0);
  EXPECT_EQ(ModMain::LeggiCodiceIdentita(Dati("0106270320A5", "X")), std::nullopt);  // not BCD
}

TEST(IdentitaEcu, ParoleDiTestiSemplici) {
  EXPECT_EQ(ModMain::LeggiTerzaParolaIdentita("ab cd ef gh ij", false), "ef");
  EXPECT_EQ(ModMain::LeggiQuartaParolaIdentita("ab cd ef gh ij", false), "gh");
  EXPECT_EQ(ModMain::LeggiTerzaParolaIdentita("ab  cd ef", false), "cd");  // a double blank gives an empty word
  EXPECT_EQ(ModMain::LeggiQuartaParolaIdentita("ab cd ef", false), "");
  EXPECT_EQ(ModMain::LeggiTerzaParolaIdentita("", false), "");
  // Trimmed: the checksum and the first 10 characters go first.
  EXPECT_EQ(ModMain::LeggiTerzaParolaIdentita("0123456789Xa b c d!", true), "c");
  EXPECT_EQ(ModMain::LeggiTerzaParolaIdentita("0123456789X", true), "");
  EXPECT_EQ(ModMain::LeggiTerzaParolaIdentita("abc", true), "");
}

TEST(IdentitaEcu, ParoleDelleIdentitaNonSiSpostanoConIByteBinari) {
  struct Caso {
    const char* seiByte;
    const char* perche;
  };
  // An ordinary identity (year 20xx: byte 5 is 0x20) and identities with a 0x20 where
  // a blank-splitter would see one more word: day 20, year 2020, version 20.xx, and a
  // year 19xx whose byte 5 is no blank at all.
  const Caso casi[] = {
      {"010627032015", "ordinary"}, {"010620032015", "day 20"}, {"010627032020", "year 2020"},
      {"200627032015", "version 20"}, {"010627031999", "year 1999"}, {"202020202020", "all 0x20"},
  };
  for (const Caso& c : casi) {
    const std::string d = Dati(c.seiByte, "ECU GASINJ SEQ8 HW3 LPG/CNG");
    const std::string r = Riga(d);
    ASSERT_EQ(r.size(), 44u);
    // A line's words 3 and 4 are the text's words 3 and 4 (the family test at connect).
    EXPECT_EQ(ModMain::LeggiTerzaParolaIdentita(r, true), "SEQ8") << c.perche;
    EXPECT_EQ(ModMain::LeggiQuartaParolaIdentita(r, true), "HW3") << c.perche;
    // Identity data's word 3 is the text's word 2, the product word (the scan tool's test).
    EXPECT_EQ(ModMain::LeggiTerzaParolaIdentita(d, false), "GASINJ") << c.perche;
    EXPECT_EQ(ModMain::LeggiQuartaParolaIdentita(d, false), "SEQ8") << c.perche;
  }
}

TEST(IdentitaEcu, ConfrontoDateFirmware) {
  const std::string riferimento = "42012A2100010627032015";
  EXPECT_EQ(ModMain::ConfrontaDateFirmware(riferimento, riferimento), 1);
  EXPECT_EQ(ModMain::ConfrontaDateFirmware("42012A2100010626032015", riferimento), 2);
  EXPECT_EQ(ModMain::ConfrontaDateFirmware(riferimento, "42012A2100010626032015"), 0);
  // The year weighs more than the month, the month more than the day.
  EXPECT_EQ(ModMain::ConfrontaDateFirmware("42012A2100010631122014", riferimento), 2);
  EXPECT_EQ(ModMain::ConfrontaDateFirmware("42012A2100010601042015", riferimento), 0);
  // The short form: day at 4-5, month at 6-7, year at 8-11.
  EXPECT_EQ(ModMain::ConfrontaDateFirmware("XYZ27032015", riferimento), 1);
  EXPECT_EQ(ModMain::ConfrontaDateFirmware(riferimento, "XYZ28032015"), 2);
  // A missing or non-decimal field is a failure, not an answer.
  EXPECT_EQ(ModMain::ConfrontaDateFirmware("42012A21000106270320", riferimento), std::nullopt);
  EXPECT_EQ(ModMain::ConfrontaDateFirmware(riferimento, "42012A2100010627032A15"), std::nullopt);
  EXPECT_EQ(ModMain::ConfrontaDateFirmware("", riferimento), std::nullopt);
}

TEST(IdentitaEcu, SincronizzaObdDat3) {
  ModelloEcu m;
  RecBloccoEcu& obd = m.TabellaBlocchi[BLOCCO_OBD_DATA];
  RecBloccoEcu& dat3 = m.TabellaBlocchi[BLOCCO_OBD_DAT3];
  for (int k = 0; k < 30; ++k) obd.AggiungiVariabile("UB", 6 + k, 1);
  for (int k = 0; k < 10; ++k) dat3.AggiungiVariabile("UB", 6 + k, 1);
  for (int k = 0; k < 10; ++k) dat3.Valori[static_cast<size_t>(k)] = 100 + k;

  // Code 87: block 19 into block 12 elements 18-25, block 12's reply regenerated.
  EXPECT_TRUE(ModMain::SincronizzaObdDat3(m, 87));
  for (int k = 0; k < 8; ++k) EXPECT_EQ(obd.Valore(18 + k), 100 + k);
  EXPECT_EQ(obd.Valore(26), 0);
  EXPECT_EQ(obd.UltimaRisposta, ModBlck::CodificaBloccoComeRisposta(obd, 0x44));
  EXPECT_FALSE(ModMain::SincronizzaObdDat3(m, 87));

  // Any other code: block 12 into block 19, reply command 0x92.
  obd.Valori[20] = 7;
  EXPECT_TRUE(ModMain::SincronizzaObdDat3(m, 21));
  EXPECT_EQ(dat3.Valore(2), 7);
  EXPECT_EQ(dat3.Valore(8), 108);
  EXPECT_EQ(TramaEcu::Byte(dat3.UltimaRisposta, 4), 0x92);
  EXPECT_FALSE(ModMain::SincronizzaObdDat3(m, 102));

  // A block 12 too short for the mirror: the missing elements are skipped.
  obd.Tipi.resize(20), obd.Offset.resize(20), obd.Moltiplicatori.resize(20), obd.Valori.resize(20);
  obd.Valori[19] = 55;
  EXPECT_TRUE(ModMain::SincronizzaObdDat3(m, 21));
  EXPECT_EQ(dat3.Valore(1), 55);
  EXPECT_EQ(dat3.Valore(2), 7);

  // A target that cannot be encoded keeps its stored reply.
  const std::string prima = dat3.UltimaRisposta;
  dat3.Tipi[9] = "??";
  EXPECT_FALSE(ModMain::SincronizzaObdDat3(m, 21));
  EXPECT_EQ(dat3.UltimaRisposta, prima);
}
