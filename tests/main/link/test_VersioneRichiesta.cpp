// The version test of the features the settings file dates ("[TESTER]",
// "[CANC_ERR_SEL]"), and the trouble-code texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TramaEcu.h"
#include "main/link/CodiciDtc.h"
#include "main/link/VersioneRichiesta.h"

namespace {

// Identity data: version, day, month, year (BCD), then the text.
std::string Identita(uint8_t maggiore, uint8_t minore, uint8_t giorno, uint8_t mese, uint16_t anno,
                     const std::string& prodotto = "GASINJ") {
  std::string testo = "ECU " + prodotto + " SEQ8 HW3 LPG/CNG";
  testo.resize(32, ' ');
  return std::string{static_cast<char>(maggiore), static_cast<char>(minore),    static_cast<char>(giorno),
                     static_cast<char>(mese),     static_cast<char>(anno >> 8), static_cast<char>(anno & 0xFF)} +
         testo;
}

std::string Trama(const std::string& dati) { return TramaEcu::CostruisciRisposta(0x21, 0, dati); }

}  // namespace

TEST(VerificaVersioneRichiesta, ConfrontoConIlRiferimentoDelProdotto) {
  const std::vector<std::string> riferimenti = {Trama(Identita(0x02, 0x00, 0x01, 0x01, 0x2016, "OTHER")),
                                                Trama(Identita(0x01, 0x05, 0x12, 0x03, 0x2015)),
                                                Trama(Identita(0x09, 0x09, 0x01, 0x01, 0x2030))};
  struct Caso {
    const char* nome;
    std::string ecu;
    bool atteso;
  };
  const Caso casi[] = {
      {"same release", Identita(0x01, 0x05, 0x12, 0x03, 0x2015), true},
      {"a day earlier", Identita(0x01, 0x05, 0x11, 0x03, 0x2015), false},
      {"a later month, earlier day", Identita(0x01, 0x05, 0x01, 0x04, 0x2015), true},
      {"older minor, later date", Identita(0x01, 0x04, 0x01, 0x01, 0x2016), false},
      {"newer minor, old date", Identita(0x01, 0x06, 0x01, 0x01, 0x2014), true},
      {"newer major", Identita(0x02, 0x00, 0x01, 0x01, 0x2000), true},
      {"older major", Identita(0x00, 0x09, 0x01, 0x01, 0x2020), false},
      {"the other product's reference", Identita(0x02, 0x00, 0x01, 0x01, 0x2016, "OTHER"), true},
      {"the other product's reference, older", Identita(0x01, 0x09, 0x01, 0x01, 0x2020, "OTHER"), false},
      {"no reference for the product", Identita(0x05, 0x00, 0x01, 0x01, 0x2020, "NONE"), false},
      {"identity too short", std::string("\x05\x00", 2), false},
      // Binary bytes that happen to be blanks: a release on the 20th, a minor
      // version 0x20, a year 2020 keep the product word where it is.
      {"released on the 20th", Identita(0x01, 0x05, 0x20, 0x03, 0x2015), true},
      {"minor version 0x20", Identita(0x01, 0x20, 0x01, 0x01, 0x2010), true},
      {"year 2020", Identita(0x01, 0x05, 0x01, 0x01, 0x2020), true},
  };
  for (const Caso& c : casi) EXPECT_EQ(ModTester::VerificaVersioneRichiesta(c.ecu, riferimenti), c.atteso) << c.nome;
  EXPECT_FALSE(ModTester::VerificaVersioneRichiesta(Identita(0x09, 0x00, 0x01, 0x01, 0x2020), {}));

  // A reference released on the 20th is found for its product as well.
  const std::vector<std::string> vent = {Trama(Identita(0x01, 0x05, 0x20, 0x03, 0x2015))};
  EXPECT_TRUE(ModTester::VerificaVersioneRichiesta(Identita(0x01, 0x05, 0x20, 0x03, 0x2015), vent));
  EXPECT_FALSE(ModTester::VerificaVersioneRichiesta(Identita(0x01, 0x05, 0x19, 0x03, 0x2015), vent));
}

TEST(VerificaVersioneRichiesta, ParolaProdotto) {
  EXPECT_EQ(ModTester::ParolaProdotto(Identita(0x20, 0x20, 0x20, 0x20, 0x2020)), "GASINJ");
  EXPECT_EQ(ModTester::ParolaProdotto(std::string("\x01\x05\x12\x03\x20\x15") + " GASINJ X"), "GASINJ");
  EXPECT_EQ(ModTester::ParolaProdotto(std::string("\x01\x05\x12\x03\x20\x15") + "ECU"), "");
  EXPECT_EQ(ModTester::ParolaProdotto("\x01\x05\x12"), "");
}

TEST(CodiciDtc, TestoEDueByte) {
  struct Caso {
    const char* testo;
    uint16_t codice;
  };
  const Caso casi[] = {{"P0123", 0x0123}, {"U0100", 0xC100}, {"C01AF", 0x41AF}, {"B0000", 0x8000},
                       {"P0000", 0x0000}, {"C1234", 0x5234}, {"U3FFF", 0xFFFF}, {"B2001", 0xA001},
                       {"C1ABC", 0x5ABC}};
  for (const Caso& c : casi) {
    EXPECT_EQ(ModTester::CodificaCodiceDtc(c.testo), c.codice) << c.testo;
    EXPECT_EQ(ModTester::DecodificaCodiceDtc(static_cast<uint8_t>(c.codice >> 8), static_cast<uint8_t>(c.codice)),
              c.testo);
  }
  EXPECT_EQ(ModTester::CodificaCodiceDtc("p01af"), 0x01AF);
  EXPECT_EQ(ModTester::CodificaCodiceDtc("p0a1f"), 0x0A1F);
  for (const char* t : {"P4000", "P4123", "P01G3", "P012", "P 123", "X0123", "P01234", "", "P012 "})
    EXPECT_FALSE(ModTester::CodificaCodiceDtc(t)) << t;

  for (uint32_t c = 0; c <= 0xFFFF; ++c) {
    const std::string t = ModTester::DecodificaCodiceDtc(static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c));
    ASSERT_EQ(ModTester::CodificaCodiceDtc(t), c) << t;
  }
}

TEST(CodiciDtc, Descrizioni) {
  const std::vector<std::string> righe = {
      "P0125 Insufficient coolant temperature; see also P0123",
      "P01XX Fuel and air metering",
      "P0123 Throttle position sensor A circuit high",
      "PXXXX Powertrain",
      "C0XXX Chassis",
  };
  EXPECT_EQ(ModTester::CercaDescrizioneDtc("P0123", righe), righe[2]);  // the exact line, though the family comes first
  EXPECT_EQ(ModTester::CercaDescrizioneDtc("P0124", righe), righe[1]);
  EXPECT_EQ(ModTester::CercaDescrizioneDtc("P0200", righe), righe[3]);
  EXPECT_EQ(ModTester::CercaDescrizioneDtc("C0300", righe), righe[4]);
  EXPECT_EQ(ModTester::CercaDescrizioneDtc("U0100", righe), "");
  EXPECT_EQ(ModTester::CercaDescrizioneDtc("p0123", righe), "");  // letter case counts
  EXPECT_EQ(ModTester::CercaDescrizioneDtc("P0123", {}), "");
}
