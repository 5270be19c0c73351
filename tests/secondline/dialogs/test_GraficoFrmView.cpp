// The viewer's plot without a window: the time-base buttons, the scale and cursor
// texts, the grid, the progress band, the vertical scale limits and row heights; the
// traces of a full redraw and of the live sweep drawn into a surface that keeps every
// line, and the cursor read-out in both modes.
#include <gtest/gtest.h>

#include <vector>

#include "common/ModGlobFunct.h"
#include "secondline/dialogs/LogicaGraficoFrmView.h"
#include "secondline/dialogs/RegoleFrmView.h"
#include "tests/secondline/dialogs/TracceFrmView.h"

namespace R = RegoleFrmView;

namespace {

struct Tratto {
  double x1, y1, x2, y2;
  int32_t colore;
};

// The kept image as the lines drawn into it since it was last cleared.
struct SuperficieFinta final : SuperficieFrmView {
  std::vector<Tratto> linee;
  std::vector<std::pair<double, double>> bande;
  int pulizie = 0;
  void Pulisci() override {
    linee.clear();
    ++pulizie;
  }
  void Linea(double x1, double y1, double x2, double y2, int32_t colore) override {
    linee.push_back({x1, y1, x2, y2, colore});
  }
  void PulisciBanda(double x1, double x2) override { bande.emplace_back(x1, x2); }
  std::vector<Tratto> DelColore(int32_t c) const {
    std::vector<Tratto> r;
    for (const Tratto& l : linee)
      if (l.colore == c) r.push_back(l);
    return r;
  }
};

struct Banco {
  BancoFrmView b;
  SuperficieFinta s;
  LogicaGraficoFrmView g{b.c, b.v, s};
  LogicaFrmView& v = b.v;
  Banco() {
    ModGlobFunct::ImpostaSeparatoreDecimale(".");
    // Only the rpm channel drawn, at gain 1 and offset 1000 (zero line at 1120).
    for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) v.Canali[ch].TagMostra = ch == 5 ? "1" : "0";
    v.ZoomCanale[5] = 1;
    v.OffsetCanale[5] = 1000;
    v.Canali[5].Colore = 0x123456;
  }
  // Samples at the given times (ms) with rpm 100 x (index + 1).
  void Campioni(const std::vector<double>& tempi) {
    v.Campioni.assign(tempi.size(), RecCampioneLive{});
    for (size_t i = 0; i < tempi.size(); ++i) {
      v.Campioni[i].TempoCampione = tempi[i];
      v.Campioni[i].Rpm = 100.0 * static_cast<double>(i + 1);
    }
  }
  std::vector<Tratto> Rpm() const { return s.DelColore(0x123456); }
  std::vector<Tratto> Tacche() const { return s.DelColore(LogicaGraficoFrmView::BIANCO); }
};

}  // namespace

TEST(RegoleFrmView, PulsantiDellaBaseDeiTempi) {
  const struct {
    double prima;
    bool piu;
    double dopo;
    bool cambiato, abilitatoPiu, abilitatoMeno;
  } casi[] = {
      {3, true, 5, true, true, true},    {3, false, 1, true, true, false},   {2, false, 1, true, true, false},
      {1, false, 1, false, true, false}, {20, true, 20, false, false, true}, {10, true, 20, true, false, true},
      {7.5, false, 5, true, true, true}, {5, false, 2, true, true, true},    {25, false, 10, true, true, true},
      {0.5, true, 1, true, true, true},
  };
  for (const auto& k : casi) {
    const R::PassoSecDiv p = R::PremiSecDiv(k.prima, k.piu, true, true);
    EXPECT_EQ(p.Secondi, k.dopo) << k.prima << (k.piu ? " +" : " -");
    EXPECT_EQ(p.Cambiato, k.cambiato) << k.prima;
    EXPECT_EQ(p.AbilitatoPiu, k.abilitatoPiu) << k.prima;
    EXPECT_EQ(p.AbilitatoMeno, k.abilitatoMeno) << k.prima;
  }
  // From the limit the other button is enabled again.
  EXPECT_TRUE(R::PremiSecDiv(20, false, false, true).AbilitatoPiu);
  EXPECT_EQ(R::PremiSecDiv(2, false, true, true).Fuoco, 1);
}

TEST(RegoleFrmView, TestiDelleScale) {
  EXPECT_EQ(R::TestoSecDiv(1, "."), "1.00 s");
  EXPECT_EQ(R::TestoSecDiv(7.5, "."), "7.50 s");
  EXPECT_EQ(R::TestoSecDiv(20, ","), "20,00 s");
  const struct {
    double zoom;
    const char* testo;
  } guadagni[] = {{0.125, "0.125"}, {0.75, "0.750"}, {0.5, "0.500"}, {2048, "2048"}, {64, "64"}, {2.5, "2"}};
  for (const auto& k : guadagni) EXPECT_EQ(R::TestoZoom(k.zoom, "."), k.testo) << k.zoom;
  EXPECT_EQ(R::TestoOffset(1138.5), "1138");
  EXPECT_EQ(R::TestoTempoCursore(65'432), " 1: 05. 432 min ");
  EXPECT_EQ(R::TestoTempoCursore(125'007), " 2: 05. 007 min ");
  // A cursor between two milliseconds shows the whole one.
  EXPECT_EQ(R::TestoTempoCursore(65'432.67), " 1: 05. 432 min ");
  EXPECT_EQ(R::TestoTempoCursore(0), " 0: 00. 000 min ");
}

TEST(RegoleFrmView, GrigliaELivelli) {
  const std::vector<R::Punto> punti = R::PuntiGriglia();
  EXPECT_EQ(punti.size(), 1239u);
  size_t sullaRiga585 = 0;
  for (const R::Punto& p : punti) sullaRiga585 += p.Y == 585 + 15 ? 1 : 0;
  EXPECT_EQ(sullaRiga585, 49u);
  // The level rule: halves to even.
  EXPECT_EQ(R::Livello(1000, 1, -0.5), 1120);  // 1120.5
  EXPECT_EQ(R::Livello(1000, 1, -1.5), 1122);  // 1121.5
  EXPECT_EQ(R::Livello(1065, 64, 2), 1057);
}

TEST(RegoleFrmView, BarraDiAvanzamento) {
  R::BarraCaricamento b;
  // A first showing while the band has its form width starts it again at 0.
  EXPECT_TRUE(b.Mostra(true, "LOADING", 1'000'000));
  EXPECT_EQ(b.Larghezza, 0);
  EXPECT_TRUE(b.Visibile);
  // Closer together than a quarter second: nothing changes, not even the text.
  EXPECT_FALSE(b.Mostra(true, "SAVING", 1'250'000));
  EXPECT_EQ(b.Testo, "LOADING");
  b.Mostra(false, "", 2'000'000);
  EXPECT_FALSE(b.Visibile);
  double ora = 2'000'000;
  std::vector<double> larghezze;
  for (int passo = 1; passo <= 34; ++passo) {
    ora += 250'001;
    b.Mostra(true, "SAVING", ora);
    larghezze.push_back(b.Larghezza);
  }
  EXPECT_EQ(b.Testo, "SAVING");
  EXPECT_EQ(larghezze[0], 120);
  EXPECT_EQ(larghezze[32], 3960);
  EXPECT_EQ(larghezze[33], 0);
}

TEST(RegoleFrmView, ScalaVerticaleERighe) {
  EXPECT_EQ(R::OffsetSu(-50), -105);
  EXPECT_EQ(R::OffsetSu(1065), 991.875);
  EXPECT_EQ(R::OffsetGiu(6900), 6915);
  EXPECT_EQ(R::ZoomPiu(1500), 2048);
  EXPECT_EQ(R::ZoomPiu(64), 128);
  EXPECT_EQ(R::ZoomMeno(0.2), 0.125);
  EXPECT_EQ(R::ZoomMeno(0.5), 0.25);
  EXPECT_EQ(R::AltezzaEtichetta(8), 690);
  EXPECT_EQ(R::AltezzaEtichetta(1), 6195);
  // Cylinder lists "1".."6", "8": 7 preselects "8", above 8 nothing.
  EXPECT_EQ(R::VOCI_CILINDRI[static_cast<size_t>(R::VocePerNumero(7))], 8);
  EXPECT_EQ(R::VocePerNumero(4), 3);
  EXPECT_EQ(R::VocePerNumero(9), -1);
}

TEST(GraficoFrmView, RidisegnoDallaPosizioneDelloSlider) {
  Banco k;
  // 5 s per division: 10/3 ms per twip, so 10 ms is 3 twips.
  k.Campioni({100, 110, 120, 130, 140});
  k.v.Slider.Valore = 5;  // the first sample at or after 5 ms is index 1: skipped
  k.g.DrawLinee();
  EXPECT_EQ(k.v.IndiceCampione, 2);
  const std::vector<Tratto> rpm = k.Rpm();
  ASSERT_EQ(rpm.size(), 4u);  // two segments of two lines
  // From x = 0 the level of the sample after index 2 (rpm 400), down to index 2's.
  EXPECT_EQ(rpm[0].x1, 0);
  EXPECT_EQ(rpm[0].x2, 3);
  EXPECT_EQ(rpm[0].y1, 1120 - 400);
  EXPECT_EQ(rpm[1].y2, 1120 - 300);
  EXPECT_EQ(rpm[2].x1, 3);
  EXPECT_EQ(k.Tacche().size(), 2u);

  // A position past the third-last sample draws nothing.
  k.v.Slider.Valore = 31;
  k.g.DrawLinee();
  EXPECT_TRUE(k.s.linee.empty());
}

TEST(GraficoFrmView, TempoZeroSoloTaccaEPiccoDeiGiri) {
  Banco k;
  k.Campioni({0, 0, 0, 50});
  k.g.DrawLinee();
  EXPECT_TRUE(k.Rpm().empty());
  EXPECT_EQ(k.Tacche().size(), 2u);

  // A sample's rpm above 18000 is a spike: 0 from then on; 18000 stays.
  k.Campioni({10, 20, 30, 40, 50});
  k.v.Campioni[2].Rpm = 18000.5;
  k.v.Campioni[3].Rpm = 18000;
  k.v.Canali[5].TagMostra = "0";
  k.v.Canali[0].TagMostra = "1";
  k.g.DrawLinee();
  EXPECT_EQ(k.v.Campioni[2].Rpm, 18000.5);  // channel 5 not drawn: nothing changed
  k.v.Canali[5].TagMostra = "1";
  k.g.DrawLinee();
  EXPECT_EQ(k.v.Campioni[2].Rpm, 0);
  EXPECT_EQ(k.v.Campioni[3].Rpm, 18000);
  k.g.DrawLinee();
  EXPECT_EQ(k.v.Campioni[2].Rpm, 0);
  // A channel present but not shown, or shown but not present, is not drawn.
  k.v.Canali[5].Presente = false;
  k.g.DrawLinee();
  EXPECT_TRUE(k.Rpm().empty());
}

TEST(GraficoFrmView, PassiDelloSweep) {
  Banco k;
  k.v.Campioni.assign(LogicaGraficoFrmView::ULTIMO_CAMPIONE_LIVE + 1, RecCampioneLive{});
  k.v.Campioni[0].TempoCampione = 1000;
  k.v.Campioni[0].Rpm = 500;
  int64_t i = 0;
  k.g.DrawLineeRunMode(i);
  EXPECT_TRUE(k.Rpm().empty());
  ASSERT_EQ(k.s.bande.size(), 1u);
  EXPECT_EQ(k.s.bande[0], std::make_pair(15.0, 150.0));
  ASSERT_EQ(k.Tacche().size(), 1u);
  EXPECT_EQ(k.Tacche()[0].x1, 0);
  EXPECT_EQ(k.v.UltimaXLive, 0);
  EXPECT_EQ(i, 0);

  // 5 s per division: 0.3 twips per ms. Sample 1 at 100 ms: a step to x = 30.
  k.v.Campioni[1].TempoCampione = 1100;
  k.v.Campioni[1].Rpm = 700;
  i = 1;
  k.g.DrawLineeRunMode(i);
  const std::vector<Tratto> rpm = k.Rpm();
  ASSERT_EQ(rpm.size(), 2u);
  EXPECT_EQ(rpm[0].x1, 0);
  EXPECT_EQ(rpm[0].x2, 30);
  EXPECT_EQ(rpm[0].y1, 1120 - 500);
  EXPECT_EQ(rpm[1].y2, 1120 - 700);
  EXPECT_EQ(k.s.bande.back(), std::make_pair(45.0, 180.0));
  EXPECT_EQ(k.v.UltimaXLive, 30);
  EXPECT_EQ(i, 1);

  // Past the right edge (9120 twips = 30,400 ms): the next sample starts a sweep.
  k.v.Campioni[2].TempoCampione = 1000 + 30'500;
  k.v.Campioni[3].TempoCampione = 1000 + 30'600;
  k.s.bande.clear();
  i = 3;
  k.g.DrawLineeRunMode(i);
  EXPECT_EQ(i, -1);
  EXPECT_TRUE(k.s.bande.empty());

  // A full buffer before the right edge wraps as well.
  for (size_t j = 0; j < k.v.Campioni.size(); ++j) k.v.Campioni[j].TempoCampione = 1000 + static_cast<double>(j);
  i = LogicaGraficoFrmView::ULTIMO_CAMPIONE_LIVE;
  k.g.DrawLineeRunMode(i);
  EXPECT_EQ(i, -1);
  EXPECT_LT(k.v.UltimaXLive, 9120);
}

TEST(GraficoFrmView, CursoreSuUnFile) {
  Banco k;
  k.v.SecondiPerDivisione = 7.5;  // 5 ms per twip
  k.Campioni({600, 900, 1200, 1500});
  k.v.TempoInizio = 600;
  k.v.Canali[5].Nome = "Rpm";
  k.v.Canali[0].Nome = "Gas";
  k.g.DrawLinee();
  k.v.IndiceCampione = 0;
  const std::array<bool, 8> visibili{true, true, true, true, true, true, true, true};
  // x = 60 twips = 300 ms after the first sample: exactly on sample 1, which reads 2.
  LogicaGraficoFrmView::LetturaCursore r = k.g.AggiornaCursore(60, visibili);
  EXPECT_EQ(r.Campione, 2);
  EXPECT_EQ(r.Etichette[5], "Rpm\r\n300");
  EXPECT_EQ(r.Etichette[0], "Gas\r\n- - -");  // not shown
  EXPECT_EQ(r.TestoTempo, " 0: 00. 300 min ");
  // A hidden label shows no value either.
  std::array<bool, 8> senzaRpm = visibili;
  senzaRpm[5] = false;
  EXPECT_EQ(k.g.AggiornaCursore(60, senzaRpm).Etichette[5], "Rpm\r\n- - -");
  // Right of the last sample: the names alone, the time still shown.
  r = k.g.AggiornaCursore(9000, visibili);
  EXPECT_EQ(r.Campione, -1);
  EXPECT_EQ(r.Etichette[5], "Rpm");
  EXPECT_EQ(r.TestoTempo, " 0: 45. 000 min ");
  // A later window of the file counts from the file's start.
  k.v.PosizioneFinestra = 3'000'001;
  k.v.TempoInizioFile = 600 - 65'000;
  EXPECT_EQ(k.g.AggiornaCursore(60, visibili).TestoTempo, " 1: 05. 300 min ");
}

TEST(GraficoFrmView, CursoreDalVivo) {
  Banco k;
  k.v.Registrazione = true;
  k.v.SecondiPerDivisione = 7.5;  // 5 ms per twip
  k.v.Canali[5].Nome = "Rpm";
  const std::array<bool, 8> visibili{true, true, true, true, true, true, true, true};
  k.v.Campioni.assign(LogicaGraficoFrmView::ULTIMO_CAMPIONE_LIVE + 1, RecCampioneLive{});
  // Current sweep: samples 0..2 at 0, 100, 200 ms (x 0, 20, 40); the previous sweep
  // left samples 3.. at 5300 ms on, 100 ms apart.
  for (size_t j = 0; j < k.v.Campioni.size(); ++j) {
    k.v.Campioni[j].TempoCampione = j < 3 ? 1000 + 100.0 * static_cast<double>(j)
                                          : 5000 + 100.0 * static_cast<double>(j);
    k.v.Campioni[j].Rpm = static_cast<double>(j);
  }
  k.v.IndiceCampione = 2;
  k.v.UltimaXLive = 40;
  LogicaGraficoFrmView::LetturaCursore r = k.g.AggiornaCursore(20, visibili);
  EXPECT_EQ(r.Campione, 1);
  EXPECT_EQ(r.TestoTempo, "");
  // Right of the newest sample: 20 twips = 100 ms into the previous sweep.
  r = k.g.AggiornaCursore(60, visibili);
  EXPECT_EQ(r.Campione, 4);
  EXPECT_EQ(r.Etichette[5], "Rpm\r\n4");
  // With the buffer's last sample the newest, left of it reads nothing.
  k.v.IndiceCampione = LogicaGraficoFrmView::ULTIMO_CAMPIONE_LIVE;
  k.v.UltimaXLive = 9000;
  EXPECT_EQ(k.g.AggiornaCursore(20, visibili).Etichette[5], "Rpm");
}
