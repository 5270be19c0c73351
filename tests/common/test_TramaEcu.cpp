#include <gtest/gtest.h>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"

using ModGlobFunct::ConvertiEsadecimaleInTesto;
using ModGlobFunct::ConvertiTestoInEsadecimale;

TEST(TramaEcu, RichiesteCostruite) {
  struct Caso {
    uint8_t comando;
    const char* datiHex;
    const char* attesoHex;
  } casi[] = {
      {0x21, "", "4102032161"},
      {0x44, "", "4102034404"},
      {0x11, "0102", "41020511" "0102" "54"},
      // Bytes equal to the frame heads travel unescaped.
      {0x30, "414200", "41020630" "414200" "76"},
  };
  for (const auto& c : casi) {
    std::string t = TramaEcu::Richiesta(c.comando, ConvertiEsadecimaleInTesto(c.datiHex));
    EXPECT_EQ(ConvertiTestoInEsadecimale(t), c.attesoHex);
    EXPECT_EQ(ModBlck::CalcolaXor(t), 0);
    EXPECT_TRUE(TramaEcu::IntegraTrama(t));
  }
}

TEST(TramaEcu, LimiteDiLunghezza) {
  std::string t = TramaEcu::Richiesta(0x10, std::string(252, '\x41'));
  ASSERT_EQ(t.size(), 257u);
  EXPECT_EQ(TramaEcu::Byte(t, TramaEcu::POS_LUNGHEZZA), 255);
  EXPECT_EQ(ModBlck::CalcolaXor(t), 0);
  EXPECT_TRUE(TramaEcu::Richiesta(0x10, std::string(253, '\0')).empty());
  EXPECT_EQ(TramaEcu::CostruisciRisposta(0x10, 0, std::string(251, '\x42')).size(), 257u);
  EXPECT_TRUE(TramaEcu::CostruisciRisposta(0x10, 0, std::string(252, '\0')).empty());
}

TEST(TramaEcu, Xor) {
  EXPECT_EQ(ModBlck::CalcolaXor(""), 0);
  EXPECT_EQ(ModBlck::CalcolaXor("\x5A"), 0x5A);
  std::string r = ConvertiEsadecimaleInTesto("420104210066");
  EXPECT_EQ(ModBlck::CalcolaXor(r), 0);
  EXPECT_EQ(ModBlck::CalcolaXor(r.substr(0, r.size() - 1)), static_cast<uint8_t>(r.back()));
}

TEST(TramaEcu, Risposte) {
  EXPECT_EQ(ConvertiTestoInEsadecimale(TramaEcu::CostruisciRisposta(0x21, 0, "")), "420104210066");
  std::string r = TramaEcu::CostruisciRisposta(0x11, 254, "\x01\x02");
  EXPECT_EQ(TramaEcu::Byte(r, TramaEcu::POS_ESITO), 254);
  EXPECT_EQ(TramaEcu::Byte(r, TramaEcu::POS_DATI_RISPOSTA), 1);
  EXPECT_EQ(TramaEcu::Byte(r, 99), 0);
  EXPECT_TRUE(TramaEcu::IntegraTrama(r));
  std::string corrotta = r;
  corrotta[5] ^= 0x10;
  EXPECT_FALSE(TramaEcu::IntegraTrama(corrotta));
  EXPECT_FALSE(TramaEcu::IntegraTrama(r.substr(0, r.size() - 1)));
  EXPECT_FALSE(TramaEcu::IntegraTrama(""));
}
