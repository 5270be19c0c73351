/*
 * Checks how the text of SetCom.ini becomes the settings and the polling table of a bridge state,
 * and what the user is told when the file gives nothing. Most tests build a Lettura, which writes
 * the text to a temporary folder and reads it at once in its constructor, then look at the state
 * it holds. A MessaggiFinti that is to catch the messages must therefore exist before the reading
 * starts. The rule behind most cases is that a value that cannot be used leaves the default in
 * place. The trace limit is read apart, straight from the file path.
 */
#include <gtest/gtest.h>

#include <functional>

#include "bridge/ModCom.h"
#include "tests/support/PonteInProcesso.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/ScritturaCriptata.h"

namespace {

// Reads the text as SetCom.ini into a fresh bridge state.
struct Lettura {
  // With scrivi false the path is only named and no file is created, so the reading meets a
  // missing file and testo is ignored.
  explicit Lettura(const std::string& testo, bool scrivi = true) : c(canale) {
    std::string p = scrivi ? cartella.Scrivi("SetCom.ini", testo) : cartella.File("SetCom.ini");
    esito = Ponte::ModCom::LeggiSetCom(c, p);
  }
  CartellaTemporanea cartella;
  CanaleFinto canale;
  // Must stay declared after canale: members are built in order of declaration, and this one is
  // built from the channel.
  Ponte::ContestoPonte c;
  // An existing file gives true even when it is empty; a missing one gives false, though the
  // defaults are set in both cases.
  bool esito = false;
};

}  // namespace

TEST(LeggiSetCom, FileVuotoOMancanteDaIValoriPredefiniti) {
  for (bool esiste : {true, false}) {
    Lettura l("", esiste);
    EXPECT_EQ(l.esito, esiste);
    const ImpostazioniCom& s = l.c.Impostazioni;
    EXPECT_EQ(s.Baud, 38400);
    EXPECT_EQ(s.BitDati, 8);
    EXPECT_EQ(s.BitStop, 0);
    EXPECT_EQ(s.Parita, 0);
    EXPECT_EQ(s.AttesaByteTx_usec, 500);
    EXPECT_EQ(s.AttesaGlobale_usec, 250000);
    EXPECT_EQ(s.Idle_usec, 30000);
    EXPECT_EQ(s.NumResend, 9);
    EXPECT_EQ(s.AttesaPipe_usec, 15000000);
    EXPECT_EQ(s.AutoSpegnimento_usec, 25000000);
    EXPECT_EQ(s.LogAttivo, 0);
    EXPECT_EQ(s.ModoProtocollo, 0);
    EXPECT_EQ(l.c.AttesaGlobaleCorrente, 250000);
    // Without any "[MSG]" the table still holds one blank, disabled entry, so a size of 1 does not
    // prove that an entry was read.
    ASSERT_EQ(l.c.TabellaPolling.size(), 1u);
    EXPECT_EQ(l.c.TabellaPolling[0].Comando, "");
    EXPECT_EQ(l.c.TabellaPolling[0].Abilitato, 0);
  }
}

TEST(LeggiSetCom, ChiaviEValoriUnoPerUno) {
  // Keys ignore case but must start the line: a blank before "[NumResend]" hides it. Number values
  // may have blanks around them, a repeated key takes its last value, and 70000 is refused,
  // leaving 9. The log flags become -1 for 1, while "yes" and "-1" give 0.
  struct Caso {
    const char* testo;
    std::function<bool(const Ponte::ContestoPonte&)> prova;
  } casi[] = {
      {"[numresend]\r\n4\r\n", [](auto& c) { return c.Impostazioni.NumResend == 4; }},
      {" [NumResend]\r\n4\r\n", [](auto& c) { return c.Impostazioni.NumResend == 9; }},
      {"[NumResend]\r\nabc\r\n", [](auto& c) { return c.Impostazioni.NumResend == 9; }},
      {"[NumResend]\r\n 4 \r\n", [](auto& c) { return c.Impostazioni.NumResend == 4; }},
      {"[NumResend]\r\n70000\r\n", [](auto& c) { return c.Impostazioni.NumResend == 9; }},
      {"[NumResend]\r\n2.5\r\n", [](auto& c) { return c.Impostazioni.NumResend == 2; }},
      {"[NumResend]\r\n3\r\n[NumResend]\r\n5\r\n", [](auto& c) { return c.Impostazioni.NumResend == 5; }},
      {"[LOG]\r\n1 \r\n", [](auto& c) { return c.Impostazioni.LogAttivo == -1; }},
      {"[LOG]\r\nyes\r\n", [](auto& c) { return c.Impostazioni.LogAttivo == 0; }},
      {"[LOG]\r\n-1\r\n", [](auto& c) { return c.Impostazioni.LogAttivo == 0; }},
      {"[APPEND LOG]\r\n1\r\n", [](auto& c) { return c.Impostazioni.AppendLog == -1; }},
      {"[CRIPT PROTO]\r\n3\r\n", [](auto& c) { return c.Impostazioni.ModoProtocollo == 0; }},
      {"[CRIPT PROTO]\r\n 2\r\n", [](auto& c) { return c.Impostazioni.ModoProtocollo == 2; }},
      {"[Setport,BaudRate,Bit,StopBit,Parity]\r\n 19200,7\r\n",
       [](auto& c) {
         // The line stops after two fields, so the stop bits keep their default 0.
         return c.Impostazioni.Baud == 19200 && c.Impostazioni.BitDati == 7 && c.Impostazioni.BitStop == 0;
       }},
      {"[Setport,BaudRate,Bit,StopBit,Parity]\r\nx,7,2,300\r\n",
       [](auto& c) {
         // Each field is judged on its own: "x" leaves 38400 and 300 leaves parity 0, while the 7
         // and the 2 between them are still taken.
         return c.Impostazioni.Baud == 38400 && c.Impostazioni.BitDati == 7 && c.Impostazioni.BitStop == 2 &&
                c.Impostazioni.Parita == 0;
       }},
      {"[AttesaGlobale_usec]\r\n100000\r\n",
       [](auto& c) { return c.Impostazioni.AttesaGlobale_usec == 100000 && c.AttesaGlobaleCorrente == 100000; }},
      // The value line of "[AttesaPipe_usec]" is looked at again as a key.
      {"[AttesaPipe_usec]\r\n[NumResend]\r\n3\r\n",
       [](auto& c) { return c.Impostazioni.AttesaPipe_usec == 15000000 && c.Impostazioni.NumResend == 3; }},
      {"[AttesaPipe_usec]\r\n2000000\r\n", [](auto& c) { return c.Impostazioni.AttesaPipe_usec == 2000000; }},
      // "[FIRMWARE]" skips one line: a key there is not read.
      {"[FIRMWARE]\r\n[NumResend]\r\n3\r\n", [](auto& c) { return c.Impostazioni.NumResend == 9; }},
      {"[AutoSpegnimento_usec]\r\n300000\r\n[DCB_fBitFields]\r\n4113\r\n[Idle_usec]\r\n1000\r\n",
       [](auto& c) {
         return c.Impostazioni.AutoSpegnimento_usec == 300000 && c.Impostazioni.DCB_fBitFields == 4113 &&
                c.Impostazioni.Idle_usec == 1000;
       }},
      {"[NumResend]", [](auto& c) { return c.Impostazioni.NumResend == 9; }},
  };
  for (const auto& k : casi) {
    // A fresh state for each case, or a value set by one would pass for the default expected by
    // the next.
    Lettura l(k.testo);
    EXPECT_TRUE(k.prova(l.c)) << k.testo;
  }
}

// An entry is eight lines after "[MSG]": number, name, request in hex, enabled, period in ms, log
// depth, a line whose content is not checked here, and the cache flag.
TEST(LeggiSetCom, VociDiPolling) {
  Lettura l(
      "[MSG]\r\n 7 \r\n BLOCCO UNO\r\n4102032161\r\n1\r\n300\r\n3\r\nqualsiasi cosa\r\n1\r\n"
      "[MSG]\r\n8\r\nDUE\r\n123\r\n0\r\n9999999\r\n0\r\n\r\n0\r\n"
      "[MSG]\r\n9\r\nTRE\r\n41ZZ\r\n1\r\n10\r\n0\r\n\r\n0\r\n"
      "[MSG]\r\n10\r\nCORTA\r\n");
  auto& t = l.c.TabellaPolling;
  // Four keys give four entries: the first one takes the place of the blank entry an empty file
  // leaves.
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0].Id, 7);
  // The blank before the name is kept, while the one before the number 7 is dropped.
  EXPECT_EQ(t[0].Nome, " BLOCCO UNO");
  EXPECT_EQ(t[0].Comando, Byte({0x41, 0x02, 0x03, 0x21, 0x61}));
  EXPECT_EQ(t[0].Abilitato, -1);
  EXPECT_EQ(t[0].PeriodoMs, 300);
  EXPECT_EQ(t[0].ProfonditaLog, 3);
  EXPECT_EQ(t[0].RecordResidui, 3);  // the log is armed as the entry is read
  EXPECT_EQ(t[0].SoloCache, -1);
  // An odd count of digits is read as if a 0 stood in front: "123" gives 01 23.
  EXPECT_EQ(t[1].Comando, Byte({0x01, 0x23}));
  // 9999999 ms would be 9,999,999,000 µs.
  EXPECT_EQ(t[1].PeriodoMs, 0);  // beyond what fits 32 bits in µs
  EXPECT_EQ(t[1].SoloCache, 0);
  EXPECT_EQ(t[2].Comando, "");
  // Reading does not clear the flag of an entry whose request is not hexadecimal. An empty request
  // with the flag set can thus reach the scheduler, which disables it at its turn.
  EXPECT_EQ(t[2].Abilitato, -1);
  EXPECT_EQ(t[3].Id, 10);
  EXPECT_EQ(t[3].Nome, "CORTA");
  EXPECT_EQ(t[3].Comando, "");
  // The file ends after the name, and the fields not reached keep their blank values.
  EXPECT_EQ(t[3].Abilitato, 0);
}

TEST(LeggiSetCom, FileCriptato) {
  MessaggiFinti messaggi;
  {
    // The reader is not told that the text is encoded; it has to find out from the content.
    Lettura l(ScritturaCriptata::CodificaFile({"[NumResend]", "2", "[MSG]", "1", "UNO", "4102030C4C", "1", "50", "0",
                                               "", "0"}));
    EXPECT_TRUE(l.esito);
    EXPECT_EQ(l.c.Impostazioni.NumResend, 2);
    ASSERT_EQ(l.c.TabellaPolling.size(), 1u);
    EXPECT_EQ(l.c.TabellaPolling[0].Comando, Byte({0x41, 0x02, 0x03, 0x0C, 0x4C}));
  }
  EXPECT_TRUE(messaggi.Mostrati().empty());
}

TEST(LeggiSetCom, IlFileDelleImpostazioniInstallato) {
  CanaleFinto canale;
  Ponte::ContestoPonte c(canale);
  ASSERT_TRUE(Ponte::ModCom::LeggiSetCom(c, std::string(GSK_SOURCE_DIR) + "/data/bin/SetCom.ini"));
  ASSERT_EQ(c.TabellaPolling.size(), 22u);
  for (size_t i = 0; i < c.TabellaPolling.size(); ++i) {
    const auto& e = c.TabellaPolling[i];
    EXPECT_EQ(e.Id, static_cast<int32_t>(i));
    // Every request is a whole ECU frame: 0x41 0x02, its length, a checksum that
    // makes the XOR of the frame 0.
    ASSERT_EQ(e.Comando.size(), 5u) << e.Nome;
    // For the request 4102030C4C: 41^02^03^0C = 4C, and 4C^4C = 0.
    uint8_t x = 0;
    for (char b : e.Comando) x ^= static_cast<uint8_t>(b);
    EXPECT_EQ(x, 0) << e.Nome;
  }
  EXPECT_EQ(c.TabellaPolling[12].Nome, "BLOCCO_OBD_DATA");
  EXPECT_EQ(c.TabellaPolling[12].PeriodoMs, 300);
  EXPECT_EQ(c.TabellaPolling[18].PeriodoMs, 300);
}

// The size the trace is set aside at while the bridge runs: "[MaxLog_KB]" in KiB,
// 0 for no limit; the installed default when the key is missing or unreadable.
TEST(LeggiSetCom, LimiteDellaTraccia) {
  const uint64_t predefinito = Ponte::ModCom::LIMITE_TRACCIA_KB * 1024;
  struct Caso {
    const char* testo;
    uint64_t byte;
  } casi[] = {
      {"", predefinito},
      {"[LOG]\r\n1\r\n", predefinito},
      {"[MaxLog_KB]\r\n100\r\n", 100 * 1024},
      {"[maxlog_kb]\r\n 0 \r\n", 0},
      {"[MaxLog_KB]\r\nmolto\r\n", predefinito},
      {"[MaxLog_KB]\r\n-5\r\n", predefinito},
      {"[MaxLog_KB]\r\n", predefinito},
  };
  for (const Caso& k : casi) {
    CartellaTemporanea cartella;
    // 100 gives 102400 bytes. Zero is a valid value meaning no limit, so it cannot also stand for
    // a failed reading: "molto", "-5" and a missing value line must give the default.
    EXPECT_EQ(Ponte::ModCom::LeggiLimiteTraccia(cartella.Scrivi("SetCom.ini", k.testo)), k.byte) << k.testo;
  }
  CartellaTemporanea vuota;
  EXPECT_EQ(Ponte::ModCom::LeggiLimiteTraccia(vuota.File("SetCom.ini")), predefinito) << "no file";
}

// A file that gives no setting at all (missing, a folder, empty, garbage, UTF-16)
// leaves the defaults, and says so in one line naming the file; a file with one key
// says nothing.
TEST(LeggiSetCom, SenzaImpostazioniLoDiceInUnaRiga) {
  using namespace std::string_literals;
  // The s suffix keeps the whole length of the texts with NUL bytes. As a plain literal the last
  // one would end at its first NUL and hold just "[".
  const std::pair<std::string, std::string> casi[] = {
      {"", "it holds no setting"},
      {"\x01\xfe garbage\r\n\xff\xff\r\n"s, "it holds no setting"},
      {"[\0N\0u\0m\0R\0e\0s\0e\0n\0d\0]\0\r\0\n\0"s, "it holds no setting"},
  };
  for (const auto& [testo, motivo] : casi) {
    MessaggiFinti messaggi;
    Lettura l(testo);
    EXPECT_EQ(l.c.Impostazioni.NumResend, 9);
    // ASSERT, not EXPECT, because the next check takes element 0, which an empty list does not
    // have.
    ASSERT_EQ(messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(messaggi.Mostrati()[0].Testo,
              l.cartella.File("SetCom.ini") + ": " + motivo + "; the default settings are used");
  }
  {
    MessaggiFinti messaggi;
    Lettura l("", false);
    ASSERT_EQ(messaggi.Mostrati().size(), 1u);
    EXPECT_NE(messaggi.Mostrati()[0].Testo.find(": the file is missing; the default settings are used"),
              std::string::npos);
  }
  {
    MessaggiFinti messaggi;
    CartellaTemporanea cartella;
    CanaleFinto canale;
    Ponte::ContestoPonte c(canale);
    // Lettura can only write a file or leave it missing, so the folder case builds its state by
    // hand.
    Ponte::ModCom::LeggiSetCom(c, cartella.Cartella("SetCom.ini"));
    ASSERT_EQ(messaggi.Mostrati().size(), 1u);
    EXPECT_NE(messaggi.Mostrati()[0].Testo.find("it is a folder, not a file"), std::string::npos);
  }
  MessaggiFinti messaggi;
  Lettura l("[NumResend]\r\n4\r\n");
  EXPECT_TRUE(messaggi.Mostrati().empty());
}
