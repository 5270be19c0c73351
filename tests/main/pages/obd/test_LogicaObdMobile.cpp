// The floating OBD window's logic: band captions and chart ranges, the rows marked
// from the petrol-sample reply with the completion count, the paced sample read and
// the stop request.
#include <gtest/gtest.h>

#include <string>

#include "main/link/ComandiPendenti.h"
#include "main/pages/obd/LogicaObdMobile.h"

namespace {

using namespace LogicaObdMobile;

// A sample reply: 6 header characters, 120 cells (row x 8 + band), one trailer.
std::string Risposta(std::initializer_list<std::pair<int, int>> piene) {
  std::string s(127, '\0');
  s.replace(0, 6, "HEADER");
  for (auto [riga, fascia] : piene) s[6 + static_cast<size_t>(riga * 8 + fascia)] = static_cast<char>(0xF3);
  return s;
}

TEST(LogicaObdMobile, BandCaptionsAndChartRanges) {
  EXPECT_EQ(TestoSogliaRpm(3), "2000 (RPM)");
  EXPECT_EQ(TestoSogliaRpm(5), "3100 (RPM)");
  EXPECT_EQ(TestoSogliaRpm(4), "2600 (RPM)");
  EXPECT_EQ(TestoSogliaRpm(6), "3600 (RPM)");
  const int attesi[8] = {0, 0, 0, 1, 1, 2, 2, 2};
  for (int b = 0; b < 8; ++b) EXPECT_EQ(Grafico(b, 3, 5), attesi[b]) << b;
}

TEST(LogicaObdMobile, RowsMarkedByChartStayMarkedAndElevenCellsComplete) {
  RigheMarcate righe{};
  // Bands 0 and 2 of row 4 both mark the low chart's row 4; band 7 the high chart.
  EXPECT_EQ(SegnaRigheCampionate(Risposta({{4, 0}, {4, 2}, {9, 7}, {1, 3}}), 3, 5, righe), 4);
  EXPECT_TRUE(righe[0][4]);
  EXPECT_TRUE(righe[2][9]);
  EXPECT_TRUE(righe[1][1]);
  EXPECT_FALSE(righe[1][4]);
  EXPECT_FALSE(righe[0][9]);
  // A later reply without those cells keeps the rows black.
  EXPECT_EQ(SegnaRigheCampionate(Risposta({{0, 0}}), 3, 5, righe), 1);
  EXPECT_TRUE(righe[0][4]);
  EXPECT_TRUE(righe[0][0]);

  // Short or emptied replies mark and count nothing.
  RigheMarcate vuote{};
  EXPECT_EQ(SegnaRigheCampionate("", 3, 5, vuote), 0);
  EXPECT_EQ(SegnaRigheCampionate(Risposta({{2, 2}}).substr(0, 126), 3, 5, vuote), 0);
  EXPECT_EQ(vuote, RigheMarcate{});

  // Ten filled cells are not enough, eleven are.
  std::string dieci = Risposta({});
  for (int i = 0; i < 10; ++i) dieci[6 + static_cast<size_t>(i * 11)] = 1;
  EXPECT_FALSE(SegnaRigheCampionate(dieci, 3, 5, vuote) > CELLE_SUFFICIENTI);
  dieci[6 + 119] = 1;
  EXPECT_TRUE(SegnaRigheCampionate(dieci, 3, 5, vuote) > CELLE_SUFFICIENTI);
}

TEST(LogicaObdMobile, SampleReadEveryTwoSecondsAndTheStopInBetween) {
  ComandiPendenti k;
  LetturaCampioni l;
  std::string tag;
  // The first refresh reads at once.
  l.Passo(1000, k, tag);
  EXPECT_EQ(k.SlotComandoPendente, CP_LEGGI_CAMPIONI);
  EXPECT_EQ(l.ProssimaLetturaUs, 1000 + 2000000.0);
  // A busy slot past the time: nothing, the time is not moved.
  l.Passo(3000000, k, tag);
  EXPECT_EQ(l.ProssimaLetturaUs, 1000 + 2000000.0);
  k.SlotComandoPendente = 0;
  // Before the time: a stop request posts the clear with the notice, once.
  tag = "1";
  l.Passo(2000, k, tag);
  EXPECT_EQ(k.SlotComandoPendente, CP_CANCELLA_CAMPIONI_BENZINA);
  EXPECT_EQ(tag, "");
  // Refused while another code waits: the request is kept.
  tag = "1";
  l.Passo(3000, k, tag);
  EXPECT_EQ(tag, "1");
  // Past the time the read comes first; the request waits for a later tick.
  k.SlotComandoPendente = 0;
  l.Passo(2001001, k, tag);
  EXPECT_EQ(k.SlotComandoPendente, CP_LEGGI_CAMPIONI);
  EXPECT_EQ(tag, "1");
}

}  // namespace
