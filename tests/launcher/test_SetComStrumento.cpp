// A tool's communication settings as the launcher reads them, the identification
// request, and the judging of a reply against the tool's identities.
#include <gtest/gtest.h>

#include "common/ModGlobFunct.h"
#include "launcher/ModCom.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/ScritturaCriptata.h"

using namespace Corvane;

namespace {

std::string Da(std::string_view hex) { return ModGlobFunct::ConvertiEsadecimaleInTesto(hex); }

ImpostazioniComStrumento Leggi(const CartellaTemporanea& t, const std::string& testo, bool* esito = nullptr) {
  ImpostazioniComStrumento s;
  s.FirmwareAttesi = {"stale"};
  bool r = ModCom::LeggiSetComStrumento(t.Scrivi("SetCom.ini", testo), s);
  if (esito) *esito = r;
  return s;
}

// Hw3's identification reply, and text words after its first 12 characters.
const char* const HW3 = "42012A210001062703201545435520474153494E4A205345513820485733204C50472F434E47202020202058";

}  // namespace

TEST(LeggiSetComStrumento, DefaultDelLauncherEAzzeramentoAOgniLettura) {
  CartellaTemporanea t;
  bool esito = false;
  ImpostazioniComStrumento a = Leggi(t,
                                     "[FIRMWARE]\r\n" + std::string(HW3) + "\r\n[FIRMWARE]\r\n0102\r\n"
                                     "[VersioneEcuFault]\r\n420104210066\r\n[AttesaGlobale_usec]\r\n250000\r\n",
                                     &esito);
  EXPECT_TRUE(esito);
  EXPECT_EQ(a.FirmwareAttesi.size(), 2u);
  EXPECT_TRUE(a.VersioniEcuFaultPresenti);
  EXPECT_EQ(a.AttesaGlobaleUsec, 250000);
  // The next tool's file has none of it: nothing of the previous one survives.
  ImpostazioniComStrumento b = Leggi(t, "; nothing\r\n", &esito);
  EXPECT_TRUE(esito);
  EXPECT_TRUE(b.FirmwareAttesi.empty());
  EXPECT_FALSE(b.VersioniEcuFaultPresenti);
  EXPECT_EQ(b.AttesaGlobaleUsec, 4000000);  // the launcher's own default
  EXPECT_EQ(b.ModoProtocollo, 1);           // without the key: substitution on
  EXPECT_EQ(b.BaudRate, 38400);
  // A missing file: the defaults and false.
  ImpostazioniComStrumento c;
  c.FirmwareAttesi = {"x"};
  EXPECT_FALSE(ModCom::LeggiSetComStrumento(t.File("none.ini"), c));
  EXPECT_TRUE(c.FirmwareAttesi.empty());
}

TEST(LeggiSetComStrumento, ChiaviEValori) {
  CartellaTemporanea t;
  struct Caso {
    std::string Testo;
    std::function<void(const ImpostazioniComStrumento&)> Verifica;
  };
  const std::vector<Caso> casi = {
      {"[CRIPT PROTO]\r\n1\r\n", [](auto& s) { EXPECT_EQ(s.ModoProtocollo, 1); }},
      {"[CRIPT PROTO]\r\n 2 \r\n", [](auto& s) { EXPECT_EQ(s.ModoProtocollo, 2); }},
      {"[CRIPT PROTO]\r\n0\r\n", [](auto& s) { EXPECT_EQ(s.ModoProtocollo, 0); }},
      {"[CRIPT PROTO]\r\n3\r\n", [](auto& s) { EXPECT_EQ(s.ModoProtocollo, 0); }},
      {"[CRIPT PROTO]\r\nyes\r\n", [](auto& s) { EXPECT_EQ(s.ModoProtocollo, 0); }},
      {"[firmware]\r\n0102\r\n", [](auto& s) { EXPECT_EQ(s.FirmwareAttesi, std::vector<std::string>{Da("0102")}); }},
      {" [FIRMWARE]\r\n0102\r\n[FIRMWARE] \r\n0304\r\n", [](auto& s) { EXPECT_TRUE(s.FirmwareAttesi.empty()); }},
      {"[FIRMWARE]\r\n1\r\n", [](auto& s) { EXPECT_EQ(s.FirmwareAttesi, std::vector<std::string>{std::string(1, '\x01')}); }},
      {"[FIRMWARE]\r\nZZ\r\n", [](auto& s) { EXPECT_EQ(s.FirmwareAttesi, std::vector<std::string>{""}); }},
      // "[MSG]" takes eight lines: a key among them is not seen.
      {"[MSG]\r\n0\r\nA\r\n4102\r\n[CRIPT PROTO]\r\n2\r\n0\r\nUB,6,1\r\n0\r\n[DCB_fBitFields]\r\n4113\r\n",
       [](auto& s) {
         EXPECT_EQ(s.ModoProtocollo, 1);
         EXPECT_EQ(s.DcbFlagBits, 4113);
       }},
      {"[Setport,BaudRate,Bit,StopBit,Parity]\r\n19200,7\r\n",
       [](auto& s) {
         EXPECT_EQ(s.BaudRate, 19200);
         EXPECT_EQ(s.BitDati, 7);
         EXPECT_EQ(s.BitStop, 0);
         EXPECT_EQ(s.Parita, 0);
       }},
      {"[Setport,BaudRate,Bit,StopBit,Parity]\r\n9600,300,2,x\r\n",
       [](auto& s) {
         EXPECT_EQ(s.BaudRate, 9600);
         EXPECT_EQ(s.BitDati, 8);  // out of range: kept
         EXPECT_EQ(s.BitStop, 2);
         EXPECT_EQ(s.Parita, 0);
       }},
      {"[AttesaGlobale_usec]\r\n100000\r\n[AttesaGlobale_usec]\r\nfast\r\n[AttesaByteTx_usec]\r\n200.5\r\n",
       [](auto& s) {
         EXPECT_EQ(s.AttesaGlobaleUsec, 100000);  // a bad value keeps the earlier one
         EXPECT_EQ(s.AttesaByteTxUsec, 200);      // halves to even
       }},
      {"[VersioneEcuFault]\r\n420104210066\r\n[FIRMWARE]", [](auto& s) {
         EXPECT_TRUE(s.VersioniEcuFaultPresenti);
         EXPECT_TRUE(s.FirmwareAttesi.empty());  // a key on the last line takes nothing
       }},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.Testo);
    k.Verifica(Leggi(t, k.Testo));
  }
  // The scrambled form gives the same.
  ImpostazioniComStrumento s = Leggi(t, ScritturaCriptata::CodificaFile({"[CRIPT PROTO]", "2"}));
  EXPECT_EQ(s.ModoProtocollo, 2);
}

TEST(RichiestaIdentificazione, LunghezzeEChecksum) {
  for (int modo : {0, 1}) {
    const std::string r = ModCom::RichiestaIdentificazione(modo);
    ASSERT_EQ(r.size(), 59u);
    EXPECT_EQ(r.substr(0, 4), Da("41023921"));
    EXPECT_EQ(r.substr(4, 54), std::string(54, '\0'));
    EXPECT_EQ(static_cast<uint8_t>(r.back()), 0x5B);
  }
  const std::string r = ModCom::RichiestaIdentificazione(2);
  ASSERT_EQ(r.size(), 16u);
  EXPECT_EQ(r.substr(0, 4), Da("41020E21"));
  EXPECT_EQ(static_cast<uint8_t>(r.back()), 0x6C);
}

TEST(RispostaCorrisponde, ParoleUnoEDueOppureIdentitaDiGuastoIntera) {
  ImpostazioniComStrumento s;
  s.FirmwareAttesi = {Da(HW3)};
  const std::string testa = Da("42012A2100010627032015");  // 11 bytes, then the text
  struct Caso {
    std::string Risposta;
    bool Atteso;
  };
  const std::vector<Caso> casi = {
      {Da(HW3), true},
      // Words 0 and 3, and what follows, are not compared.
      {testa + "EXX GASINJ SEQ8 HW5 OTHER", true},
      {testa + "ECU GASINJ SEQ8", true},
      {testa + "ECU GASINJ SEQ9 HW3", false},
      {testa + "ECU GASINJ", false},   // word 2 empty
      {testa + "E", false},            // 12 characters: four empty words
      {Da("420104210066"), false},     // no fault list yet
  };
  for (const Caso& k : casi) EXPECT_EQ(ModCom::RispostaCorrisponde(k.Risposta, s), k.Atteso) << k.Risposta;

  // Empty word 1 on both sides (two blanks after word 0): no match.
  ImpostazioniComStrumento v;
  v.FirmwareAttesi = {testa + "ECU  SEQ8 X"};
  EXPECT_FALSE(ModCom::RispostaCorrisponde(testa + "ECU  SEQ8 X", v));
  // An expected identity of 12 characters or fewer is skipped.
  v.FirmwareAttesi = {testa + "E"};
  EXPECT_FALSE(ModCom::RispostaCorrisponde(testa + "E", v));

  // A short reply matches only through an equal fault identity, when the list was read.
  s.VersioniEcuFault = {Da("420104210066")};
  EXPECT_FALSE(ModCom::RispostaCorrisponde(Da("420104210066"), s));
  s.VersioniEcuFaultPresenti = true;
  EXPECT_TRUE(ModCom::RispostaCorrisponde(Da("420104210066"), s));
  EXPECT_FALSE(ModCom::RispostaCorrisponde(Da("42010421006600"), s));
  EXPECT_FALSE(ModCom::RispostaCorrisponde(Da("420104210167"), s));
}
