// The adaptive map page's rules: mode and bits, the limits of the two settings, the
// combo choice, headings and colours, the coverage bar, the lamps, the two bars, the
// cursors, the sounds and the resize arithmetic.
#include <gtest/gtest.h>

#include "main/link/BloccoEcu.h"
#include "main/pages/adaptive/LogicaMappaAdattativa.h"

namespace {

using namespace LogicaMappaAdattativa;

TEST(LogicaMappaAdattativa, ModeEntriesAgainstTheThreeBits) {
  struct Caso {
    int32_t e2, e5;
    std::optional<int> voce;
    bool premuto;
  } casi[] = {
      {0x20, 0x00, 0, true},  {0x00, 0x04, 1, false}, {0x20, 0x04, 2, true},
      {0x20, 0x14, 3, true},  {0x00, 0x00, 4, false}, {0x20, 0x10, std::nullopt, false},
      {0x00, 0x10, std::nullopt, false}, {0xDF, 0xEB, 4, false},  // other bits do not count
  };
  for (const auto& c : casi) {
    EXPECT_EQ(VoceModo(c.e2, c.e5), c.voce) << c.e2 << "/" << c.e5;
    EXPECT_EQ(ModoPremuto(VoceModo(c.e2, c.e5)), c.premuto);
  }
  // Each entry writes back the bits it is read from; 4 and any other clear all three.
  for (int voce = 0; voce <= 4; ++voce) {
    const ListaScrittura l = ListaModo(voce);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(VoceModo(l[0].Valore ? 0x20 : 0, (l[1].Valore ? 0x04 : 0) | (l[2].Valore ? 0x10 : 0)), voce);
  }
  EXPECT_EQ(ListaModo(7), (ListaScrittura{{0, 2, 0x20}, {0, 5, 0x04}, {0, 5, 0x10}}));
  EXPECT_EQ(ListaModo(-1), ListaModo(4));
  EXPECT_EQ(ListaAttivazione(true), (ListaScrittura{{1, 2, 0x20}, {4, 5, 0x04}, {0, 5, 0x10}}));
  EXPECT_EQ(ListaAttivazione(false)[0], (RecScrittura{0, 2, 0x20}));
}

TEST(LogicaMappaAdattativa, StabilityTimeAndTargetStayInTheirRanges) {
  EXPECT_EQ(NuovoTempoStabilita(5, +1, 0, 5), 5);  // at the maximum: stays
  EXPECT_EQ(NuovoTempoStabilita(3, -1, 0, 5), 2);
  EXPECT_EQ(NuovoTempoStabilita(0, -1, 0, 5), 0);
  EXPECT_EQ(NuovoTempoStabilita(3, +1, 0, 900), 4);
  EXPECT_EQ(NuovoTempoStabilita(255, +1, 0, 900), 255);  // never past the byte
  EXPECT_EQ(NuovoTarget(static_cast<uint8_t>(-3), -1, -10, 10), 252);  // -4
  EXPECT_EQ(NuovoTarget(10, +1, -10, 10), 10);
  EXPECT_EQ(NuovoTarget(0, -1, -10, 10), 255);
  EXPECT_EQ(NuovoTarget(127, +1, -300, 300), 127);  // never wraps to -128
  EXPECT_EQ(NuovoTarget(128, -1, -300, 300), 128);

  EXPECT_EQ(TrovailMinMax("-10|-5|-3|0|3|5|10"), (std::pair{-10, 10}));
  EXPECT_EQ(TrovailMinMax("x|4||2"), (std::pair{2, 4}));
  EXPECT_EQ(TrovailMinMax("a|b"), std::nullopt);  // the caller keeps its bounds
  EXPECT_EQ(TrovailMinMax(""), std::nullopt);
}

TEST(LogicaMappaAdattativa, BoxesShowWhatTheyWriteAndTheModeReadsThem) {
  // Each box writes its own bit of block 2; the mode entry read back from the bits
  // the three mode boxes leave is the entry those bits stand for.
  for (bool tmode : {false, true})
    for (bool mappa : {false, true})
      for (bool monitor : {false, true}) {
        RecBloccoEcu b2;
        b2.Valori.assign(12, 0xFF);
        for (const auto& [bit, acceso] :
             {std::pair{ADATTIVITA_MAP, tmode}, std::pair{MAPPA_ADATTATIVA, mappa}, std::pair{MONITOR_MAP, monitor}})
          ASSERT_TRUE(ApplicaVoci(b2, ListaBit(bit, acceso)));
        EXPECT_EQ(Acceso(ADATTIVITA_MAP, b2.Valori[2]), tmode);
        EXPECT_EQ(Acceso(MAPPA_ADATTATIVA, b2.Valori[5]), mappa);
        EXPECT_EQ(Acceso(MONITOR_MAP, b2.Valori[5]), monitor);
        EXPECT_EQ(b2.Valori[2] | 0x20, 0xFF);  // no other bit moved
        EXPECT_EQ(b2.Valori[5] | 0x14, 0xFF);
        EXPECT_EQ(VoceModo(b2.Valori[2], b2.Valori[5]),
                  VoceModo(tmode ? 0x20 : 0, (mappa ? 4 : 0) | (monitor ? 0x10 : 0)));
      }
  EXPECT_EQ(ListaBit(CAMPIONI_BLOCCATI, true), (ListaScrittura{{1, 5, 0x08}}));
  EXPECT_TRUE(Acceso(ACQUISIZIONE_OBD, 0x01));
  EXPECT_TRUE(Acceso(ACQUISIZIONE_MAP, 0x02));
  EXPECT_FALSE(Acceso(ACQUISIZIONE_MAP, 0xFD));

  // The result map is kept from edits only while both adaptivity bits are set.
  EXPECT_TRUE(ModificaVietata(0x20, 0x04));
  EXPECT_FALSE(ModificaVietata(0xDF, 0x04));
  EXPECT_FALSE(ModificaVietata(0x20, 0xFB));
  EXPECT_TRUE(AdattivitaVietata(0x08));
  EXPECT_FALSE(AdattivitaVietata(0xF7));
  // The line cursor's gas time: engine turning and gas in use (3), not just "not petrol".
  EXPECT_TRUE(TempoGasValido(0x01, 3));
  EXPECT_FALSE(TempoGasValido(0x01, 1));
  EXPECT_FALSE(TempoGasValido(0xFE, 3));
  EXPECT_TRUE(InBenzina(0));
  EXPECT_FALSE(InBenzina(3));
  EXPECT_TRUE(MappaARetta(0x04));
  EXPECT_FALSE(MappaARetta(0xFB));
}

TEST(LogicaMappaAdattativa, SettingWrites) {
  EXPECT_EQ(ListaValoreMassimo(25), (ListaScrittura{{25, 49, 0}}));
  EXPECT_EQ(ListaTolleranza(3), (ListaScrittura{{3, 51, 0}}));
  EXPECT_EQ(ListaRitardoAnello(1500), (ListaScrittura{{1500, 2, 0}}));
  EXPECT_EQ(ListaAgente(7), (ListaScrittura{{7, 1, 0}}));
  // The hours: entry 0 "none" (65535); the remaining hours always restart.
  EXPECT_EQ(ListaOreAdattamento(0, 0), (ListaScrittura{{65535, 3, 0}, {65535, 4, 0}}));
  EXPECT_EQ(ListaOreAdattamento(2, 200), (ListaScrittura{{200, 3, 0}, {65535, 4, 0}}));

  // The button's defaults: only a negative target (element 16) becomes its byte.
  std::array<int32_t, 20> p{};
  p[15] = -5;
  for (const auto& [target, byte] :
       {std::pair{-1, 255}, std::pair{-128, 128}, std::pair{-129, -129}, std::pair{0, 0}, std::pair{100, 100}}) {
    p[16] = target;
    const auto q = ParametriAttivazione(p);
    EXPECT_EQ(q[16], byte) << target;
    EXPECT_EQ(q[15], -5);
  }
}

TEST(LogicaMappaAdattativa, JumpLimitsOfTheMapRows) {
  std::vector<std::string> testi(15, "10");
  testi[0] = "0";
  testi[14] = "255";
  testi[3] = "12,5";  // halves to even
  const ListaSalti l = ListaLimitiSalto(testi, ",");
  ASSERT_TRUE(l.Lista);
  ASSERT_EQ(l.Lista->size(), 15u);
  EXPECT_EQ(l.Lista->front(), (RecScrittura{0, 30, 0}));
  EXPECT_EQ((*l.Lista)[3], (RecScrittura{12, 33, 0}));
  EXPECT_EQ(l.Lista->back(), (RecScrittura{255, 44, 0}));
  // A row that is no number 0..255 writes nothing and is named; the first one counts.
  struct Caso {
    int riga;
    const char* testo;
  } errati[] = {{0, "-1"}, {7, "255.5"}, {7, "abc"}, {14, ""}, {5, "256"}};
  for (const auto& c : errati) {
    std::vector<std::string> t(15, "1");
    t[static_cast<size_t>(c.riga)] = c.testo;
    t.back() = c.riga == 14 ? c.testo : "x";
    const ListaSalti e = ListaLimitiSalto(t, ".");
    EXPECT_FALSE(e.Lista) << c.testo;
    EXPECT_EQ(e.RigaErrata, c.riga) << c.testo;
  }
  EXPECT_EQ(ListaLimitiSalto(std::vector<std::string>(14, "1"), ".").RigaErrata, 14);  // a missing row
}

TEST(LogicaMappaAdattativa, ComboEntryForAStoredValue) {
  const std::vector<std::string> ore = {"Off", "100", "65535", "200"};
  EXPECT_EQ(AssegnaValoreAllaCombo(ore, 1, 65535, true, 65535, ","), 0);  // entry 0 first
  EXPECT_EQ(AssegnaValoreAllaCombo(ore, 1, 65535, true, 200, ","), 3);
  EXPECT_EQ(AssegnaValoreAllaCombo(ore, 1, 65535, true, 150, ","), -1);
  EXPECT_EQ(AssegnaValoreAllaCombo({"0,5", "1", "1,5"}, 1000, 0, false, 1500, ","), 2);
  EXPECT_EQ(AssegnaValoreAllaCombo({"1", "x", "3"}, 1, 0, false, 3, ","), -1);  // a non-number ends the search
  EXPECT_EQ(ValoreOreAdat(0, 100), 65535);
  EXPECT_EQ(ValoreOreAdat(2, 100), 100);
}

TEST(LogicaMappaAdattativa, HeadingsAreTheLowerBandEdges) {
  const auto rpm = IntestazioniRpm(17);
  EXPECT_EQ(rpm, (std::vector<std::string>{"", "0", "768", "1024", "1280", "1536", "1792", "2048", "2304", "2560",
                                           "3072", "3584", "4096", "4608", "5120", "5632", "6144"}));
  const auto map64 = IntestazioniMap(16, 64);
  EXPECT_EQ(map64[0], "");
  EXPECT_EQ(map64[1], "0");
  EXPECT_EQ(map64[2], "128");
  EXPECT_EQ(map64[15], "960");
  EXPECT_EQ(IntestazioniMap(16, 128)[15], "1920");
}

TEST(LogicaMappaAdattativa, CellColours) {
  EXPECT_EQ(ColoreCampioni(5, 0), 0xFFFFu);
  EXPECT_EQ(ColoreCampioni(0, 0), 0xFFFFFFu);
  EXPECT_EQ(ColoreCampioni(3, 9), 0xFF00u);
  EXPECT_EQ(ColoreCampioni(0, 9), 0xFFFF00u);
  auto rgb = [](int r, int g, int b) { return static_cast<uint32_t>(r + 256 * g + 65536 * b); };
  EXPECT_EQ(ColoriGradiente({7.0, 7.0, 7.0}), (std::vector<uint32_t>(3, rgb(255, 255, 255))));
  EXPECT_EQ(ColoriGradiente({-10.0, -3.0}), (std::vector<uint32_t>{rgb(255, 255, 255), rgb(197, 197, 255)}));
  EXPECT_EQ(ColoriGradiente({0.0, 40.0}).back(), rgb(180, 180, 255));
  // A cell that is no number takes the colour of the cell before it.
  EXPECT_EQ(ColoriGradiente({std::nullopt, 0.0, 40.0, std::nullopt}),
            (std::vector<uint32_t>{rgb(255, 255, 255), rgb(255, 255, 255), rgb(180, 180, 255), rgb(180, 180, 255)}));
}

TEST(LogicaMappaAdattativa, CoverageBar) {
  // Rows 0, 1 with 4, row 2 with 16, rows 3..6 with 3 and row 7 with 2 samples: 3
  // covered rows, 38 samples.
  std::string s(240, '\0');
  auto riempi = [&](int riga, int n) {
    for (int c = 0; c < n; ++c) s[static_cast<size_t>(riga * 16 + c)] = 2;
  };
  riempi(0, 4);
  riempi(1, 4);
  riempi(2, 16);
  for (int r = 3; r <= 6; ++r) riempi(r, 3);
  riempi(7, 2);
  const Barra b = CalcolaBarra(s, 30, 60, 4, 7);
  EXPECT_EQ(b.Campioni, 38);
  EXPECT_EQ(b.Righe, 3);
  EXPECT_DOUBLE_EQ(b.Percento, 42.9);
  EXPECT_EQ(b.Colore, 0xFFFFu);
  EXPECT_EQ(TestoBarra(b, "."), "42.9 % (38/240)");
  EXPECT_EQ(TestoBarra(b, ","), "42,9 % (38/240)");

  const Barra piena = CalcolaBarra(std::string(240, '\x01'), 30, 60, 4, 7);  // 15 rows: 214 % held to 100
  EXPECT_DOUBLE_EQ(piena.Percento, 100);
  EXPECT_EQ(piena.Colore, 0xFF00u);
  EXPECT_EQ(TestoBarra(piena, "."), "100 % (240/240)");
  struct Caso {
    int righe;
    double pct;
    uint32_t colore;
  } casi[] = {{0, 0, 0xFF}, {1, 14.3, 0xFF}, {2, 28.6, 0xFF}, {4, 57.1, 0xFFFF}, {5, 71.4, 0xFF00}, {6, 85.7, 0xFF00}};
  for (const auto& c : casi) {
    std::string t(240, '\0');
    for (int r = 0; r < c.righe; ++r)
      for (int k = 0; k < 4; ++k) t[static_cast<size_t>(r * 16 + k)] = 1;
    const Barra x = CalcolaBarra(t, 30, 60, 4, 7);
    EXPECT_DOUBLE_EQ(x.Percento, c.pct) << c.righe;
    EXPECT_EQ(x.Colore, c.colore) << c.righe;
  }
}

TEST(LogicaMappaAdattativa, FlagLamps) {
  const Spie uno = ColoriFlag(0x01);
  EXPECT_EQ(uno.Flag, (std::array<uint32_t, 4>{0xFFFFFF, 0, 0, 0}));
  EXPECT_EQ(uno.Stabilita, 0xFFFFu);
  EXPECT_EQ(ColoriFlag(0x07).Stabilita, 0xFF00u);
  EXPECT_EQ(ColoriFlag(0x06).Stabilita, 0xFFu);
  EXPECT_EQ(ColoriFlag(0x10F).Flag, (std::array<uint32_t, 4>{0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF}));
}

TEST(LogicaMappaAdattativa, TargetAndStabilityBars) {
  const Orizzontale g{300, 1455};  // the target gradient
  const double punta = 375;        // pointer width, centre at left + 187
  auto centro = [&](int32_t left) { return left + 187; };
  EXPECT_EQ(centro(ImpostaBarretta(punta, g, 0, 3, 20)->Puntatore), 300 + 727);
  EXPECT_NEAR(centro(ImpostaBarretta(punta, g, 20, 3, 20)->Puntatore), 300 + 1455, 1);
  EXPECT_EQ(centro(ImpostaBarretta(punta, g, 40, 3, 20)->Puntatore), 300 + 1455);  // clamped
  EXPECT_EQ(centro(ImpostaBarretta(punta, g, -40, 3, 20)->Puntatore), 300);
  EXPECT_LT(centro(ImpostaBarretta(punta, g, -10, 3, 20)->Puntatore), 300 + 727);
  const Barretta larga = *ImpostaBarretta(punta, g, 0, 30, 20);
  EXPECT_EQ(larga.BandaWidth, 1455);  // as wide as the gradient
  const Barretta stretta = *ImpostaBarretta(punta, g, 0, 2, 20);
  EXPECT_EQ(stretta.BandaWidth, 146);
  EXPECT_EQ(stretta.BandaLeft, centro(stretta.Puntatore) - 73);
  EXPECT_FALSE(ImpostaBarretta(punta, g, 0, 2, 0));

  const Orizzontale s{540, 975};
  EXPECT_EQ(centro(*ImpostaLepreELumaca(punta, s, 5, 0, 5)), 540);        // the snail's side
  EXPECT_EQ(centro(*ImpostaLepreELumaca(punta, s, 0, 0, 5)), 540 + 975);  // the hare's side
  EXPECT_FALSE(ImpostaLepreELumaca(punta, s, 3, 4, 4));
}

TEST(LogicaMappaAdattativa, Cursors) {
  const CursoreMappa c = CursoreMappaSmall(23, 22);
  EXPECT_EQ(c.IndiceByte, 551);
  EXPECT_EQ(c.X, 11);
  EXPECT_EQ(c.Y, 11);
  EXPECT_EQ(CursoreMappaSmall(99, 40).IndiceByte, 551);
  EXPECT_EQ(CursoreMappaSmall(-3, -1).IndiceByte, 0);
  // On petrol the line cursor stays on the bottom edge; past 20 ms at the right edge.
  EXPECT_EQ(CursoreRetta(10, 0, 3675, 2235, 67.5, 67.5, 20, 31), (std::pair<int32_t, int32_t>{1770, 2168}));
  EXPECT_EQ(CursoreRetta(25, 0, 3675, 2235, 67.5, 67.5, 20, 31).first, 3608);
  EXPECT_EQ(CursoreRetta(0, 40, 3675, 2235, 67.5, 67.5, 20, 31).second, -68);
}

TEST(LogicaMappaAdattativa, SamplingSounds) {
  StatoSuono stato;
  std::string benzina(240, '\0');
  IngressiSuono in{true, true, true, false, 0x07, 37, benzina, ""};
  // The live cell empty while the ECU samples: the sampling sound every due pass.
  EXPECT_EQ(PassoSuono(stato, in), (std::vector<Suono>{Suono::Campionamento}));
  EXPECT_EQ(PassoSuono(stato, in), (std::vector<Suono>{Suono::Campionamento}));
  // Its sample arrives in a newly read table: the sample sound once, no sampling.
  benzina[37] = 9;
  in.Benzina = benzina;
  EXPECT_EQ(PassoSuono(stato, in), (std::vector<Suono>{Suono::CampioneOk}));
  EXPECT_TRUE(PassoSuono(stato, in).empty());
  // Petrol samples locked while on petrol: silent, the noted cell kept.
  IngressiSuono bloccato = in;
  bloccato.BenzinaBloccata = true;
  bloccato.Cella = 50;
  EXPECT_TRUE(PassoSuono(stato, bloccato).empty());
  EXPECT_EQ(stato.UltimaCellaSuonata, "37");
  EXPECT_EQ(stato.UltimoCampioneCella, "9");
  // Sound off or engine stopped: nothing at all.
  in.Audio = false;
  EXPECT_TRUE(PassoSuono(stato, in).empty());
}

TEST(LogicaMappaAdattativa, ResizeFromTheDesignSize) {
  struct Caso {
    double w, h;
    double gw, gh;
    int32_t col, riga, cw, ch, font, intestazione;
  } casi[] = {
      {12000, 7005, 6660, 5520, 378, 331, 423, 376, 8, 6},
      {12600, 7355, 6993, 5795.8, 397, 348, 442, 393, 9, 7},
      {13500, 7880, 7492.5, 6209.5, 427, 374, 472, 419, 9, 7},
      {15000, 8756, 8325, 6899.8, 476, 417, 521, 462, 10, 8},
      {18000, 10508, 9990, 8280.4, 574, 503, 619, 548, 12, 10},
  };
  for (const auto& c : casi) {
    const Ridimensionamento r = Ridimensiona(12000, 7005, c.w, c.h, 6660, 5520, 8.25);
    EXPECT_NEAR(r.GrigliaW, c.gw, 0.1) << c.w;
    EXPECT_NEAR(r.GrigliaH, c.gh, 0.1) << c.w;
    EXPECT_EQ(r.Colonna, c.col) << c.w;
    EXPECT_EQ(r.Riga, c.riga) << c.w;
    EXPECT_EQ(r.CursoreW, c.cw) << c.w;
    EXPECT_EQ(r.CursoreH, c.ch) << c.w;
    EXPECT_EQ(r.FontGriglia, c.font) << c.w;
    EXPECT_EQ(r.FontIntestazioni, c.intestazione) << c.w;
  }
}

}  // namespace
