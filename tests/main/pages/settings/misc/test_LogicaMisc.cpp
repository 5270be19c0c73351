/*
 * Checks the LogicaMisc functions with plain values in and text, lists or optionals out, so no
 * window and no ECU is involved. A port list goes in and captions, tags and a selection come out;
 * a recording, a typed value or a data block is turned into frames, a number or the lines shown.
 * Functions that can refuse input return an empty optional and explain it in an error string, and
 * the cases check both sides together. The tests share no state, but several rely on the bench's
 * production block from BloccoCollaudo.
 */
#include "main/pages/settings/misc/LogicaMisc.h"

#include <gtest/gtest.h>

#include "main/link/ModBlck.h"
#include "main/startup/IdentitaFirmware.h"
#include "tests/support/BloccoCollaudo.h"

using namespace LogicaMisc;

// ElencaPorte sorts the caller's vector in place by port number, so the list is checked as well as
// the result. Captions pad the number to two digits while tags keep it bare: port 3 gives "Com 03"
// with tag "3".
TEST(LogicaMiscPorte, OrdinaEDaDidascalieETag) {
  std::vector<RecPorta> lista = {{3, TIPO_PORTA_SERIALE}, {0, TIPO_PORTA_USB}, {12, TIPO_PORTA_BLUETOOTH}};
  EsitoPorte e = ElencaPorte(lista, 0);
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[0].Numero, 0);
  EXPECT_EQ(lista[1].Numero, 3);
  EXPECT_EQ(lista[2].Numero, 12);
  const char* didascalie[3] = {"Usb", "Com 03", "Com 12 (BT)"};
  const char* tag[3] = {"0", "3", "12"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(e.Opzioni[i].Didascalia, didascalie[i]);
    EXPECT_EQ(e.Opzioni[i].Tag, tag[i]);
    EXPECT_TRUE(e.Opzioni[i].Visibile);
  }
  // Unused options are hidden and carry the tag "-1", so a stale number from an earlier list
  // cannot be read back from them.
  for (int i = 3; i < NUMERO_OPZIONI_PORTA; ++i) {
    EXPECT_FALSE(e.Opzioni[i].Visibile);
    EXPECT_EQ(e.Opzioni[i].Tag, "-1");
  }
  EXPECT_FALSE(e.ElencoNonValido);

  // Serial ports only: no Usb option.
  EXPECT_FALSE(ElencaPorte(lista, 2).Opzioni[0].Visibile);
}

// Two digits are a minimum width, not a limit: 105 stays whole. An invalid list is flagged but
// still usable, because a negative number is replaced by 0 in the caller's vector.
TEST(LogicaMiscPorte, NumeriOltre99EElenchiNonValidi) {
  std::vector<RecPorta> lista = {{105, TIPO_PORTA_SERIALE}};
  EXPECT_EQ(ElencaPorte(lista, 0).Opzioni[0].Didascalia, "Com 105");

  std::vector<RecPorta> vuota;
  EXPECT_TRUE(ElencaPorte(vuota, 0).ElencoNonValido);
  std::vector<RecPorta> negativa = {{-1, TIPO_PORTA_USB}, {4, TIPO_PORTA_SERIALE}};
  EXPECT_TRUE(ElencaPorte(negativa, 0).ElencoNonValido);
  EXPECT_EQ(negativa[0].Numero, 0);
}

// The wanted port is matched against the tags. Looking for -1 must find nothing even though the
// unused options carry exactly that tag; looking for 3 marks index 1 alone.
TEST(LogicaMiscPorte, SelezioneDaTag) {
  std::array<std::string, NUMERO_OPZIONI_PORTA> tags = {"0", "3", "12", "-1", "-1", "-1", "-1", "-1"};
  EXPECT_FALSE(SelezionePorta(tags, -1).has_value());
  auto s = SelezionePorta(tags, 3);
  ASSERT_TRUE(s.has_value());
  for (int i = 0; i < NUMERO_OPZIONI_PORTA; ++i) EXPECT_EQ((*s)[i], i == 1) << i;
  EXPECT_EQ(RigaFilePorta("3"), "3\r\n");
  EXPECT_EQ(RigaFilePorta(""), "\r\n");
}

// Only reply lines ("R") become entries; the header, the command line and the "T" lines are
// skipped. Trame and Tempi stay parallel, so entry i of one belongs to entry i of the other.
TEST(LogicaMiscReplay, SoloLeRigheDiRisposta) {
  std::string errore;
  auto r = LeggiReplay("GSK LOG v1\r\nCMD_READ_RT\r\n120 T 4102032161\r\n135 R F0\r\n", errore);
  ASSERT_TRUE(r.has_value()) << errore;
  ASSERT_EQ(r->Trame.size(), 1u);
  EXPECT_EQ(r->Trame[0], "F0");
  EXPECT_EQ(r->Tempi[0], 135);

  // A recording started before the first real-time reply: its first reply line ends
  // with the blank after "R", an entry with an empty frame.
  r = LeggiReplay("0 TimerApi_uSec 5 Now x\r\nCMD_READ_MEM1\r\n0 T 4102032161\r\n0 R \r\n50 R 4201\r\n", errore);
  ASSERT_TRUE(r.has_value()) << errore;
  EXPECT_EQ(r->Trame, (std::vector<std::string>{"", "4201"}));
  EXPECT_EQ(r->Tempi, (std::vector<int32_t>{0, 50}));

  // Older recordings wrote a blank before the time.
  r = LeggiReplay(" 0 R 4201\r\n 40 T 4102\r\n 40 R 4202\r\n", errore);
  ASSERT_TRUE(r.has_value()) << errore;
  EXPECT_EQ(r->Tempi, (std::vector<int32_t>{0, 40}));
}

// Loading is all or nothing: in the first two cases the good line at time 100 is dropped along
// with the bad one. "100 R" without the trailing blank is refused, unlike the "0 R " line accepted
// above.
TEST(LogicaMiscReplay, UnaRigaCattivaNonCaricaNulla) {
  const char* casi[] = {
      "100 R 4201\r\n1x0 R 4201\r\n",  // time not a number, after a good line
      "100 R 4201\r\n110 R 42G1\r\n",  // frame not hexadecimal
      "100 R 420\r\n",                 // odd digit count
      "100 R\r\n",                     // no frame
      "header\r\n120 T 4102\r\n",      // no reply line
      "",
  };
  for (const char* c : casi) {
    std::string errore;
    EXPECT_FALSE(LeggiReplay(c, errore).has_value()) << c;
    EXPECT_FALSE(errore.empty()) << c;
  }
}

// The match is case sensitive, so "manuale_ital.pdf" is not listed for "Ital". The brand flag
// selects the excluded word: the TS+ manual is hidden without it and listed with it, while the
// TS_OBD one is hidden with it.
TEST(LogicaMiscManuali, FiltroPerLinguaEMarchio) {
  const std::string parola = ParolaLingua("Italiano");
  EXPECT_EQ(parola, "Ital");
  struct Caso {
    const char* nome;
    bool marchioB;
    bool elencato;
  } casi[] = {
      {"Manuale_Ital.pdf", false, true},   {"Manuale_Ital_TS+.pdf", false, false},
      {"Manuale_Ital_TS+.pdf", true, true}, {"Manuale_Ital_TS_OBD.pdf", true, false},
      {"manuale_ital.pdf", false, false},  {"Manual_Engl.pdf", false, false},
  };
  for (const Caso& c : casi)
    EXPECT_EQ(ManualeElencato(c.nome, parola, ParolaEsclusa(c.marchioB)), c.elencato) << c.nome << c.marchioB;
  EXPECT_TRUE(ManualeElencato("manuale_ital_TS+.pdf", "", ""));
}

// Each entry is set to its own index ("E3=", "E4="), so a swapped caption shows up in the text.
// Index 0 is not used. The identity bytes are printed as hexadecimal digits: 01 06 27 03 20 15
// becomes 01.06 - 27/03/2015.
TEST(LogicaMiscDatiCentralina, SeiRigheConMarcaConfigurazione) {
  std::vector<std::string> voci(13);
  for (int k = 1; k <= 12; ++k) voci[k] = "E" + std::to_string(k) + "=";
  RecBloccoEcu b = BloccoCollaudo();
  // The six bytes need a literal of their own: a hex escape takes every hex digit that follows, so
  // "\x15" directly before "ABCDEF" would swallow the letters.
  const std::string identita = std::string("\x01\x06\x27\x03\x20\x15", 6) + "ABCDEFGHIJ";
  const std::string t = TestoDatiCentralina(voci, b, identita, "");
  EXPECT_EQ(t,
            "E3=512, 5 - E4=18/9 - E6=20 -  E7=25\r\n"
            "E8=8 - E9=37 [#]\r\n"
            "___________________\r\n"
            "E10= 5.75.00 - 08/05/2015\r\n"
            "E11=01.06 - 27/03/2015\r\n"
            "E12=00.00 - 00/00/0000\r\n");
  // The mark depends on element 7: 37 gives [#], 38 gives [ ].
  b.Valori[7] = 38;
  EXPECT_NE(TestoDatiCentralina(voci, b, identita, "").find("E9=38 [ ]\r\n"), std::string::npos);
  // No dictionary entries and a short block: values and fixed texts only, "-" for the missing.
  RecBloccoEcu corto;
  corto.AggiungiVariabile("UW", 6, 1);
  // The 36 characters are the first line (19 + 2 for the line end), the second (9 + 2) and four
  // underscores of the rule.
  EXPECT_EQ(TestoDatiCentralina({}, corto, "", "").substr(0, 36), "0, - - -/- - - -  -\r\n- - - [ ]\r\n____");
}

// The firmware file's line: the image's release, or "---" when the program has no image
// (the 36 zeros are not an identity, and were once shown as "30.30 - 30/30/3030").
TEST(LogicaMiscDatiCentralina, RigaDelFileFirmware) {
  std::vector<std::string> voci(13);
  voci[12] = "File: ";
  const std::string ecu = std::string("\x01\x06\x27\x03\x20\x15", 6) + "ABCDEFGHIJ";
  struct Caso {
    std::string file;
    const char* riga;
  } casi[] = {
      {ModMain::IdentitaFirmwareAssente(), "File: ---\r\n"},
      {std::string("\x01\x07\x15\x05\x20\x15", 6) + "ECU GASINJ", "File: 01.07 - 15/05/2015\r\n"},
  };
  for (const Caso& c : casi) {
    const std::string t = TestoDatiCentralina(voci, BloccoCollaudo(), ecu, c.file);
    // The tail is compared up to the end of the text, so the check also proves that nothing
    // follows the file's line.
    const size_t riga = t.rfind("File: ");
    ASSERT_NE(riga, std::string::npos) << t;
    EXPECT_EQ(t.substr(riga), c.riga);
    // The ECU's own line is never touched by the file's.
    EXPECT_NE(t.find("01.06 - 27/03/2015\r\n"), std::string::npos) << t;
  }
}

// The element's type sets the range: element 0 takes up to 65535, element 2 up to 255. Fractions
// use the separator passed in and round halves to the even number: 12,5 gives 12 and 13,5 gives
// 14. Index 9 is accepted and 10 refused whatever the text.
TEST(LogicaMiscCollaudo, ValoreNelTipoDellElemento) {
  const RecBloccoEcu b = BloccoCollaudo();
  struct Caso {
    int32_t k;
    const char* testo;
    std::optional<int32_t> atteso;
  } casi[] = {
      {0, "12", 12},       {0, "65535", 65535}, {0, "65536", std::nullopt}, {0, "-1", std::nullopt},
      {2, "255", 255},     {2, "256", std::nullopt}, {2, "12,5", 12},       {2, "13,5", 14},
      {3, "abc", std::nullopt}, {3, "", std::nullopt}, {9, "1", 1},          {10, "1", std::nullopt},
      {1, "99999999999", std::nullopt},
  };
  for (const Caso& c : casi) {
    std::string errore;
    EXPECT_EQ(ValoreCollaudo(b, c.k, c.testo, ",", errore), c.atteso) << c.k << " " << c.testo;
    EXPECT_EQ(errore.empty(), c.atteso.has_value()) << c.k << " " << c.testo;
  }
}

// The first eight elements are listed backwards: RIS_INJ_N0 is element 7 and RIS_INJ_N7 is element
// 0. Distinct values at 0, 7 and 53 expose a shifted or unreversed table.
TEST(LogicaMiscVariabiliLive, CinquantaquattroRighe) {
  std::vector<int32_t> v(54, 0);
  v[7] = 1200;
  v[0] = -3;
  v[53] = 77;
  const std::string t = TestoVariabiliLive(v);
  EXPECT_EQ(t.substr(0, 18), "RIS_INJ_N0: 1200\r\n");
  EXPECT_NE(t.find("\r\nRIS_INJ_N7: -3\r\nTIME_ON_INJ_N0: 0\r\n"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 16), "\r\nFLAG01_OBD: 77");
  // The count starts at 1 because the last line has no line end: 53 line feeds make 54 lines.
  size_t righe = 1;
  for (char c : t) righe += c == '\n';
  EXPECT_EQ(righe, 54u);
  // A short block: "-" for what it does not hold.
  const std::string corto = TestoVariabiliLive({1, 2});
  // With two values only N7 (element 0) and N6 (element 1) have data, so the list begins with a
  // dash.
  EXPECT_EQ(corto.substr(0, 17), "RIS_INJ_N0: -\r\nRI");
  EXPECT_NE(corto.find("RIS_INJ_N6: 2\r\nRIS_INJ_N7: 1\r\n"), std::string::npos);
}
