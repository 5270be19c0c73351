/*
 * Builds ECU replies and log records as text, runs them through ModOscillo and compares the
 * resulting series value by value. LogTest supplies the block layouts and the record builders; its
 * Analizza feeds a text to a decoder and leaves two series, log for the channels and obd for the
 * OBD values, in step at nine values a record. The tests on files write small ones into a
 * temporary folder and check the channel set-up, the variable list, the copy and the load,
 * including what the caller's data hold after a failed read. The export and the scroll range are
 * computed straight from hand-made series.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/ModGlobFunct.h"
#include "main/link/ModBlck.h"
#include "main/link/TrameLog.h"
#include "main/pages/logger/ModOscillo.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/LimitiTempo.h"

namespace {

using Serie = std::vector<int32_t>;

// Block 1 as 95 bytes and block 12 as 88 bytes, one byte per element: their replies
// carry the length bytes 0x63 and 0x5C of the real blocks.
class LogTest : public ::testing::Test {
 protected:
  // The elements lie one after the other with a byte each, so a pair {k, v} in the tests sets
  // exactly one byte of the reply and v must stay within 0 to 255. The two counts fit the length
  // bytes: 95 + 4 = 99 = 0x63 and 88 + 4 = 92 = 0x5C.
  LogTest() {
    for (int k = 0; k < 95; ++k) modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].AggiungiVariabile("UB", 6 + k, 1);
    for (int k = 0; k < 88; ++k) modello.TabellaBlocchi[BLOCCO_OBD_DATA].AggiungiVariabile("UB", 6 + k, 1);
    canali = ModOscillo::CanaliDefault();
    // Channels on elements the block-1 step leaves as they are, and channel 7 on
    // element 35, which it turns into millivolts.
    for (int c = 0; c < 7; ++c) canali[static_cast<size_t>(c)].IdGrandezza = 1 + c;
    canali[7].IdGrandezza = 35;
  }

  // A reply of block b with element k = v for each pair (others 0).
  std::string Risposta(int32_t b, std::vector<std::pair<int32_t, int32_t>> valori) {
    // A copy by value: the reply is built from it, and the model's table that the decoder receives
    // stays untouched. LaTabellaDeiBlocchiNonCambia depends on this.
    RecBloccoEcu r = modello.TabellaBlocchi[static_cast<size_t>(b)];
    // The copy brings along whatever values the table holds, 42 in element 1 in one test, so they
    // are cleared before the pairs are set.
    for (int32_t k = 0; k < r.NumeroVariabili(); ++k) r.ImpostaValore(k, 0);
    for (auto [k, v] : valori) r.ImpostaValore(k, v);
    return ModBlck::CodificaBloccoComeRisposta(r, b == BLOCCO_TEMPO_REALE ? 0x0C : 0x44);
  }
  // A record is three CRLF lines: the block's name, the time with T and the request, the time with
  // R and the reply in hexadecimal. The tests that need a malformed record damage this text or
  // write the lines by hand.
  std::string Rec1(int64_t t, std::vector<std::pair<int32_t, int32_t>> v) {
    return TrameLog::Record(TrameLog::NOME_BLOCCO1, t, TrameLog::RICHIESTA_BLOCCO1, Risposta(BLOCCO_TEMPO_REALE, v));
  }
  std::string Rec12(int64_t t, std::vector<std::pair<int32_t, int32_t>> v) {
    return TrameLog::Record(TrameLog::NOME_OBD, t, TrameLog::RICHIESTA_OBD, Risposta(BLOCCO_OBD_DATA, v));
  }
  // Each call makes a new decoder, so values decoded from one text cannot carry over into the
  // next. The series are replaced, not extended, which lets a test call this several times in a
  // row.
  void Analizza(const std::string& testo, AvanzamentoFile* a = nullptr) {
    DecodificatoreLog d(modello, parametri);
    ModOscillo::AnalizzaLog(testo, canali, d, log, obd, a);
  }

  ModelloEcu modello;
  ParametriTempoReale parametri;
  std::vector<RecCanaleOscillo> canali;
  // Each record adds nine values to both series, the time first. Without a record each holds a
  // single 0, so size / 9 still gives 0 records.
  Serie log, obd;
};

// Checks the builders themselves. The first ten digits, five bytes, must equal the heads the
// parser looks for; otherwise records meant to be good would be skipped and the other tests would
// fail for the wrong reason.
TEST_F(LogTest, RispostaDiProvaComeQuellaDellaCentralina) {
  ASSERT_EQ(ModGlobFunct::ConvertiTestoInEsadecimale(Risposta(BLOCCO_TEMPO_REALE, {})).substr(0, 10),
            TrameLog::TESTA_BLOCCO1);
  ASSERT_EQ(ModGlobFunct::ConvertiTestoInEsadecimale(Risposta(BLOCCO_OBD_DATA, {})).substr(0, 10),
            TrameLog::TESTA_OBD);
}

// Mixes good records with ones that must be skipped. A bad record must neither add a row nor make
// the parser lose the good record after it, so both series are compared whole.
TEST_F(LogTest, RecordAllineatiESaltati) {
  std::string danneggiata = Rec1(300, {{1, 99}});
  // Counting back from the end come LF, CR and the two digits of the last byte, so this is the low
  // digit of the byte before it. The replacement is another hexadecimal digit, so the line keeps
  // its form and length and only the check can reject it.
  danneggiata[danneggiata.size() - 5] = danneggiata[danneggiata.size() - 5] == '1' ? '2' : '1';  // XOR wrong
  std::string minuscola = Rec1(310, {{1, 98}});
  // Only the reply's digits after the last R marker are lowered; name, times and request stay
  // good, so the case of the digits alone decides that this record gives no row.
  const size_t r = minuscola.rfind(" R ") + 3;
  for (size_t i = r; i < minuscola.size(); ++i) minuscola[i] = static_cast<char>(std::tolower(minuscola[i]));

  const std::string testo =
      "0 TimerApi_uSec 12345 Now 19/12/2026 10:00:00\r\n"
      "CMD_READ_MEM1\r\n0 T 4102032161\r\n0 R \r\n"  // the start's record before any reply: skipped
      + Rec1(0, {{1, 10}, {2, 20}, {35, 200}})  //
      + Rec12(50, {{26, 2}, {27, 0x10}, {30, 128}, {34, 0}, {38, 255}, {42, 64}, {0, 1}})  //
      + "CMD_READ_MEM1\r\n60 T 4102032161\r\n60 R " +
      ModGlobFunct::ConvertiTestoInEsadecimale(Risposta(BLOCCO_OBD_DATA, {})) + "\r\n"  // wrong head
      + danneggiata + minuscola +
      " 100 T 4102032161\r\n"  // a stray request line
      "CMD_READ_MEM1\r\n 100 T 4102032161\r\n 100 R " +
      ModGlobFunct::ConvertiTestoInEsadecimale(Risposta(BLOCCO_TEMPO_REALE, {{1, 11}, {7, 77}})) +
      "\r\n"  // written with a blank before the time
      "CMD_READ_MEM1\r\nx T 4102032161\r\nx X " +
      ModGlobFunct::ConvertiTestoInEsadecimale(Risposta(BLOCCO_TEMPO_REALE, {{1, 12}})) +
      "\r\n"  // time not a number, any marker
      "CMD_READ_MEM1\r\n150 T 4102032161\r\n";  // within the last two lines
  // Nine block names go in and four rows come out, with times 0, 50, 100 and 0. The last 0 comes
  // from the time "x", and it shows that a time running backwards does not drop a record. The
  // trims agree with (v - 128) x 100 / 128: 255 gives 99.2, kept as 99.
  Analizza(testo);

  // time, channels 0..7 (element 35 of 200 in mV: 200 x 5000 / 1024 = 976.5625)
  EXPECT_EQ(log, (Serie{0, 10, 20, 0, 0, 0, 0, 0, 977,   //
                        50, 10, 20, 0, 0, 0, 0, 0, 977,  // the OBD record repeats the channels
                        100, 11, 0, 0, 0, 0, 0, 77, 0,   //
                        0, 12, 0, 0, 0, 0, 0, 0, 0}));
  // time, statuses, trims 128 -> 0, 0 -> -100, 255 -> 99, 64 -> -50, units, 0
  EXPECT_EQ(obd, (Serie{0, 0, 0, 0, 0, 0, 0, 0, 0,          // no OBD record yet
                        50, 2, 16, 0, -100, 99, -50, 1, 0,  //
                        100, 2, 16, 0, -100, 99, -50, 1, 0, // block-1 records repeat the OBD values
                        0, 2, 16, 0, -100, 99, -50, 1, 0}));
}

// With no block-1 record yet, the channels of the first row are 0. The trims are -100 because a
// decoded raw 0 means -100, unlike the plain 0 of rows that precede any OBD record. The blank
// lines at the end add no row.
TEST_F(LogTest, ObdPrimaDelBlocco1) {
  Analizza(Rec12(0, {{26, 2}}) + Rec1(40, {{1, 5}}) + "\r\n\r\n");
  EXPECT_EQ(log, (Serie{0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 5, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(obd, (Serie{0, 2, 0, -100, -100, -100, -100, 0, 0, 40, 2, 0, -100, -100, -100, -100, 0, 0}));
}

// One record directly after the header, with nothing behind it, is still read. The same record
// with an empty reply, and an empty text, both lead back to the single 0, which also shows that
// the row from the call before is gone.
TEST_F(LogTest, SoloLAvvioDellaRegistrazione) {
  const std::string testata = "0 TimerApi_uSec 5 Now x\r\n";
  Analizza(testata + Rec1(0, {{1, 3}}));
  EXPECT_EQ(log, (Serie{0, 3, 0, 0, 0, 0, 0, 0, 0}));
  Analizza(testata + TrameLog::Record(TrameLog::NOME_BLOCCO1, 0, TrameLog::RICHIESTA_BLOCCO1, ""));
  EXPECT_EQ(log, Serie{0});
  EXPECT_EQ(obd, Serie{0});
  Analizza("");
  EXPECT_EQ(log, Serie{0});
}

TEST_F(LogTest, FileIllegibileDaSerieVuote) {
  DecodificatoreLog d(modello, parametri);
  // Filled beforehand, so that the failed load is seen to reset the series to the single 0 instead
  // of leaving the old run in place.
  log = {1, 2, 3};
  std::string errore;
  CartellaTemporanea cartella;
  EXPECT_FALSE(ModOscillo::CaricaFileLog(log, obd, cartella.File("manca.vfl"), canali, d, nullptr, &errore));
  EXPECT_FALSE(errore.empty());
  EXPECT_EQ(log, Serie{0});
  EXPECT_EQ(obd, Serie{0});
  EXPECT_FALSE(ModOscillo::CaricaFileLog(log, obd, "", canali, d));
}

// Reading a log must not overwrite the block values the program holds. Element 1 is 42 in the
// table and 7 in the log: the series has to show 7 while the table still equals the copies taken
// before.
TEST_F(LogTest, LaTabellaDeiBlocchiNonCambia) {
  modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].ImpostaValore(1, 42);
  modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].UltimaRisposta = "prima";
  const RecBloccoEcu prima1 = modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  const RecBloccoEcu prima12 = modello.TabellaBlocchi[BLOCCO_OBD_DATA];
  Analizza(Rec1(0, {{1, 7}}) + Rec12(10, {{30, 1}}) + "\r\n\r\n");
  EXPECT_EQ(log[1], 7);
  EXPECT_EQ(modello.TabellaBlocchi[BLOCCO_TEMPO_REALE], prima1);
  EXPECT_EQ(modello.TabellaBlocchi[BLOCCO_OBD_DATA], prima12);
}

TEST_F(LogTest, PompaMessaggiEBarra) {
  std::string testo;
  // 2003 is the smallest count that reaches the second pump, since it comes 2001 replies after the
  // first. The remainder keeps the element within its byte.
  for (int i = 0; i < 2003; ++i) testo += Rec1(i * 50, {{1, i % 200}});
  int pompate = 0;
  // The start at -1 makes the last check fail if the width is never set. The maximum is kept as
  // well, because a bar that overshot and came back would not show in the final width.
  double larghezza = -1, massima = 0;
  AvanzamentoFile a;
  a.Larghezza = 3000;
  a.ImpostaLarghezza = [&](double w) {
    larghezza = w;
    massima = std::max(massima, w);
  };
  a.PompaMessaggi = [&] { ++pompate; };
  Analizza(testo, &a);
  EXPECT_EQ(log.size(), 2003u * 9);
  EXPECT_EQ(pompate, 2);  // at the 2nd and at the 2003rd reply
  EXPECT_LE(massima, 3000.0);
  EXPECT_GT(larghezza, 2990.0);
}

TEST_F(LogTest, UnOraDiRegistrazioneInMenoDiTreSecondi) {
  // About 72,000 block-1 records and one OBD record every sixth.
  std::string testo = "0 TimerApi_uSec 0 Now x\r\n";
  // About 240 characters a record, reserved in advance to spare repeated reallocation while the
  // text grows to some 17 million characters.
  testo.reserve(72000 * 240);
  for (int i = 0; i < 72000; ++i) {
    testo += Rec1(i * 50, {{1, i % 250}, {35, i % 200}});
    if (i % 6 == 0) testo += Rec12(i * 50, {{30, i % 256}});
  }
  // The clock starts once the text is complete, so only the parse is measured. 72,000 records at
  // 50 ms make 3,600 s, the hour of the test's name.
  const auto inizio = std::chrono::steady_clock::now();
  Analizza(testo);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  std::printf("parse of 72,000 block-1 and 12,000 OBD records: %.3f s\n", s);
  EXPECT_EQ(log.size(), 84000u * 9);
  EXPECT_LT(s, 3.0 * LimitiTempo::LENTEZZA);
}

// ---- Channel set-up file ---------------------------------------------------------------

TEST(ImpostazioniCanali, ScritteERilette) {
  CartellaTemporanea cartella;
  const std::string percorso = cartella.File("OsciSetBM.ini");
  // Every change below goes to a different channel and field, so a value written or read in the
  // wrong place shows up in the comparison.
  std::vector<RecCanaleOscillo> canali = ModOscillo::CanaliDefault();
  canali[2].Visibile = false;
  canali[3].Colore = 0x00FF8040;
  canali[4].OffsetAltezza = 98;
  canali[5].Zoom = 20000;
  canali[6].IdGrandezza = -3;
  ASSERT_TRUE(ModOscillo::SalvaImpostazioniCanali(percorso, canali));
  const std::string testo = LeggiTutto(percorso);
  // The header names the six lines of a [Var] group in the order they are written, the order the
  // two groups checked next also follow.
  EXPECT_EQ(testo.substr(0, 96),
            "[Desc]\r\nid\r\nid_grandezza_blocco1\r\nVisibile\r\nColore\r\noffset_%_altezza_video\r\nzoom_percentuale"
            "\r\n\r\n");
  // Numbers take a blank on both sides, but a minus sign replaces the leading one: " 15 " against
  // "-1 ". Visible is stored as -1 and hidden as 0.
  EXPECT_NE(testo.find("[Var]\r\n 2 \r\n 33 \r\n 0 \r\n 0 \r\n 0 \r\n 100 \r\n\r\n"), std::string::npos);
  EXPECT_NE(testo.find("[Var]\r\n 0 \r\n 15 \r\n-1 \r\n"), std::string::npos);

  std::vector<RecCanaleOscillo> letti(8);
  ASSERT_TRUE(ModOscillo::LeggiImpostazioniCanali(percorso, letti));
  ASSERT_EQ(letti.size(), 8u);
  // Just the six fields the file holds are compared; names, units and scales are not part of it.
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(letti[i].Id, canali[i].Id) << i;
    EXPECT_EQ(letti[i].IdGrandezza, canali[i].IdGrandezza) << i;
    EXPECT_EQ(letti[i].Visibile, canali[i].Visibile) << i;
    EXPECT_EQ(letti[i].Colore, canali[i].Colore) << i;
    EXPECT_EQ(letti[i].OffsetAltezza, canali[i].OffsetAltezza) << i;
    EXPECT_EQ(letti[i].Zoom, canali[i].Zoom) << i;
  }
}

// The first group is read into channel 0 although its Id is 7, and its visible line "1" hides the
// channel. "abc" gives offset 0 without shifting the zoom of 300 on the line after it.
TEST(ImpostazioniCanali, LetturaTollerante) {
  CartellaTemporanea cartella;
  // LF-only; groups by position whatever their Id; visible only for -1; a line that is
  // no number gives 0; two groups only: the other channels keep what they had.
  const std::string percorso = cartella.Scrivi("OsciSetTS.ini",
                                               "[Desc]\nid\n\n"
                                               " [Var] \n7\n12\n1\n255\nabc\n300\n\n"
                                               "[Var]\n 3 \n 14 \n -1 \n 0 \n 50 \n 10 \n");
  std::vector<RecCanaleOscillo> canali = ModOscillo::CanaliDefault();
  ASSERT_TRUE(ModOscillo::LeggiImpostazioniCanali(percorso, canali));
  ASSERT_EQ(canali.size(), 8u);
  EXPECT_EQ(canali[0].Id, 7);
  EXPECT_EQ(canali[0].IdGrandezza, 12);
  EXPECT_FALSE(canali[0].Visibile);
  EXPECT_EQ(canali[0].Colore, 255);
  EXPECT_EQ(canali[0].OffsetAltezza, 0);
  EXPECT_EQ(canali[0].Zoom, 300);
  EXPECT_EQ(canali[1].Id, 3);
  EXPECT_TRUE(canali[1].Visibile);
  EXPECT_EQ(canali[1].OffsetAltezza, 50);
  EXPECT_EQ(canali[2].IdGrandezza, 33);  // default kept
  EXPECT_EQ(canali[7].IdGrandezza, 32);
  EXPECT_TRUE(canali[7].Visibile);

  struct Caso {
    const char* riga;
    bool visibile;
  };
  for (const Caso& c : {Caso{"1", false}, Caso{"True", false}, Caso{" -1 ", true}, Caso{"-1", true},
                        Caso{"0", false}, Caso{"", false}}) {
    const std::string p = cartella.Scrivi("v.ini", std::string("[Var]\r\n0\r\n15\r\n") + c.riga + "\r\n0\r\n0\r\n100\r\n");
    // Channel 0 is visible by default, so a false result can only come from the line under test.
    std::vector<RecCanaleOscillo> uno = ModOscillo::CanaliDefault();
    ASSERT_TRUE(ModOscillo::LeggiImpostazioniCanali(p, uno));
    EXPECT_EQ(uno[0].Visibile, c.visibile) << '"' << c.riga << '"';
  }

  // A file that cannot be read returns false and keeps the caller's channels, with no return to
  // the defaults.
  std::vector<RecCanaleOscillo> intatti = ModOscillo::CanaliDefault();
  intatti[0].Zoom = 5;
  EXPECT_FALSE(ModOscillo::LeggiImpostazioniCanali(cartella.File("manca.ini"), intatti));
  EXPECT_EQ(intatti[0].Zoom, 5);
}

// The save does not create the folder: it returns false and fills in the error text.
TEST(ImpostazioniCanali, FileNonScrivibile) {
  CartellaTemporanea cartella;
  std::string errore;
  EXPECT_FALSE(ModOscillo::SalvaImpostazioniCanali(cartella.File("manca/OsciSetBM.ini"), ModOscillo::CanaliDefault(),
                                                   &errore));
  EXPECT_FALSE(errore.empty());
}

// ---- Variable list ---------------------------------------------------------------------

TEST(ListaVariabili, LettaConIDivisoriInOgniForma) {
  CartellaTemporanea cartella;
  const std::string percorso = cartella.Scrivi("OsciList.ini",
                                               "; ours\r\n"
                                               "[Var]\r\nGiri,Rpm\r\n32\r\n1\r\nrpm\r\n"
                                               "[Var]\r\nPressione,Pressure\r\n33\r\n0.01\r\nbar\r\n"
                                               "[Var]\r\nTensione\r\n35\r\n1000,0\r\nV\r\n"
                                               "[Var]\r\nZero\r\n40\r\n0\r\n-\r\n"       // divisor 0: left out
                                               "[Var]\r\nEnorme\r\n40\r\n1" + std::string(50, '0') +
                                                   "\r\n-\r\n"  // scale 0 in single precision
                                               "[Var]\r\nMinimo\r\n40\r\n0." + std::string(50, '0') +
                                                   "1\r\n-\r\n"  // scale infinite
                                               "[Var]\r\nNiente\r\nx\r\n1\r\n-\r\n"      // element not a number
                                               " [Var]\r\nBlank\r\n41\r\n1\r\n-\r\n"     // not exactly [Var]
                                               "[Var]\nLf,Lf\n43\n4\nms\n"
                                               "[Var]\r\nTronca\r\n44\r\n");
  std::vector<RecVariabileOscillo> v;
  ASSERT_TRUE(ModOscillo::LeggiListaVariabili(percorso, v));
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[0].Id, 32);
  EXPECT_FLOAT_EQ(v[0].Scala, 1.0f);
  EXPECT_EQ(v[1].Unita, "bar");
  EXPECT_FLOAT_EQ(v[1].Scala, 100.0f);
  EXPECT_FLOAT_EQ(v[2].Scala, 0.001f);
  EXPECT_EQ(v[3].Id, 43);
  EXPECT_FLOAT_EQ(v[3].Scala, 0.25f);

  // The name's parts between commas are picked by language index. A language without a part gives
  // an empty text, with no fallback to the first.
  EXPECT_EQ(ModOscillo::NomeVariabileInLingua(v[0], 0), "Giri");
  EXPECT_EQ(ModOscillo::NomeVariabileInLingua(v[0], 1), "Rpm");
  EXPECT_EQ(ModOscillo::NomeVariabileInLingua(v[2], 1), "");
  EXPECT_EQ(ModOscillo::NomeVariabileInLingua(v[2], 0), "Tensione");

  std::vector<RecVariabileOscillo> intatta(2);
  EXPECT_FALSE(ModOscillo::LeggiListaVariabili(cartella.File("manca.ini"), intatta));
  EXPECT_EQ(intatta.size(), 2u);
}

// ---- Copy, export, scroll ----------------------------------------------------------------

TEST(FileLog, CopiaRigaPerRiga) {
  CartellaTemporanea cartella;
  const std::string origine = cartella.Scrivi("Logger.tmp", "0 TimerApi_uSec 1 Now x\r\nCMD_READ_MEM1\r\n0 T 41\r\n0 R \r\n");
  // The old content is longer than the copy, so a write that did not truncate the file would leave
  // a tail and fail the comparison.
  const std::string destinazione = cartella.Scrivi("run1.vfl", "old content that is longer than the copy ...........");
  AvanzamentoFile a;
  // The fraction shows that the bar works with the whole number: 3000 / 3 is exactly 1000, where
  // 3000.4 / 3 would give 1000.13.
  a.Larghezza = 3000.4;
  std::vector<double> larghezze;
  a.ImpostaLarghezza = [&](double w) { larghezze.push_back(w); };
  ASSERT_TRUE(ModOscillo::CopiaFileLog(destinazione, origine, &a));
  EXPECT_EQ(LeggiTutto(destinazione), LeggiTutto(origine));
  ASSERT_FALSE(larghezze.empty());
  EXPECT_EQ(larghezze.front(), 1000.0);  // 3000 / 3 lines between

  std::string errore;
  // A source that cannot be opened must not leave an empty destination behind, as that would look
  // like a saved log.
  EXPECT_FALSE(ModOscillo::CopiaFileLog(cartella.File("b.vfl"), cartella.File("manca.tmp"), nullptr, &errore));
  EXPECT_FALSE(errore.empty());
  EXPECT_FALSE(ModGlobFunct::EsisteFile(cartella.File("b.vfl")));
  EXPECT_FALSE(ModOscillo::CopiaFileLog(cartella.File("manca/b.vfl"), origine, nullptr, &errore));
}

// A row joins the time and eight channels from log with the first five values after the time from
// obd. The last three of the nine, -50, 1 and 0 in the first record, are not exported.
TEST(FileLog, Esportazione) {
  std::vector<RecCanaleOscillo> canali = ModOscillo::CanaliDefault();
  const char* nomi[] = {"Rpm", "Map", "Lambda", "Tinj", "Gas", "Temp", "V", "Tbenz"};
  for (size_t i = 0; i < 8; ++i) canali[i].Nome = nomi[i];
  canali[3].Visibile = false;  // hidden channels are listed too
  const Serie log = {0, 1, 2, 3, 4, 5, 6, 7, 8, 50, -1, 2, 3, 4, 5, 6, 7, 8};
  const Serie obd = {0, 2, 16, 0, -100, 99, -50, 1, 0, 50, 1, 1, 1, 1, 1, 1, 1, 0};
  const std::string testo = ModOscillo::TestoEsportazione(canali, log, obd);
  EXPECT_EQ(testo,
            "Tempo # Rpm # Map # Lambda # Tinj # Gas # Temp # V # Tbenz # pid 03 # pid 06 # pid 07 # pid 11 # STAPOPEN \r\n"
            "0 # 1 # 2 # 3 # 4 # 5 # 6 # 7 # 8 # 2 # 16 # 0 # -100 # 99\r\n"
            "50 # -1 # 2 # 3 # 4 # 5 # 6 # 7 # 8 # 1 # 1 # 1 # 1 # 1\r\n");
  // No records: the header alone; a series cut short ends the export there.
  const std::string vuota = ModOscillo::TestoEsportazione(canali, Serie{0}, Serie{0});
  EXPECT_EQ(vuota.find("\r\n") + 2, vuota.size());
  // 14 values: one whole record, then the time and four of the five values a row needs. The second
  // row is left out entirely, so two line ends remain, the header's and the first row's.
  const Serie corta(obd.begin(), obd.begin() + 9 + 5);
  const std::string tagliata = ModOscillo::TestoEsportazione(canali, log, corta);
  EXPECT_EQ(std::count(tagliata.begin(), tagliata.end(), '\n'), 2);
}

// The upper bound is size - 1, and 90 values are ten records, so a scroll step covers ten records.
// 46 values give 45 / 90 = 0.5 and round to 0, 136 give 1.5 and 226 give 2.5, both rounding to 2.
// An hour of 72,000 records gives 647,999 / 90, rounded to 7200.
TEST(FileLog, MassimoDelloScorrimento) {
  struct Caso {
    size_t valori;
    int32_t massimo;
  };
  // upper bound / 90, halves to even
  for (const Caso& c : {Caso{1, 0}, Caso{9, 0}, Caso{46, 0}, Caso{47, 1}, Caso{136, 2}, Caso{226, 2}, Caso{900, 10},
                        Caso{72000 * 9, 7200}}) {
    EXPECT_EQ(ModOscillo::MassimoScorrimento(Serie(c.valori, 0)), c.massimo) << c.valori;
  }
}

}  // namespace
