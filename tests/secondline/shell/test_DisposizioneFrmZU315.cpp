// The main window's layout by window size without a window: the minimum size, the tab
// control and the strip by page, the step bar, the General page's size step and
// injector rows, the Configuration page's columns and its strip, on design places.
#include <gtest/gtest.h>

#include <map>

#include "secondline/shell/DisposizioneFrmZU315.h"

using namespace DisposizioneFrmZU315;

namespace {

// Design places by name; a run's places can be written back for the next run.
struct Progetto {
  std::map<std::pair<std::string, int>, Rettangolo> r;
  Progetto() {
    auto m = [&](const char* n, int i, int l, int t, int w, int h) { r[{n, i}] = {l, t, w, h}; };
    m("FrmParametri", N(), 0, 0, 10000, 1320);
    m("CmdParametri", N(), 0, 0, 10000, 1395);
    m("CmdBarBack", N(), -15, 9000, 12000, 375);
    m("LblCalMsg", N(), 120, 240, 6000, 2000);
    m("ShpCalStep", 0, 0, 1800, 100, 300);
    m("ShpCalStep", 1, 0, 1815, 70, 270);
    m("TxtTmpVap", 0, 0, 2000, 1000, 600);
    m("LblInj", 0, 120, 600, 500, 400);
    m("LblInjCmb", N(), 2000, 500, 1000, 360);
    m("InjPetBar", 0, 700, 600, 1000, 150);
    m("CmdView", N(), 0, 6000, 900, 600);
    m("CmdService", N(), 0, 6000, 900, 600);
    m("CmdTabNoz", N(), 0, 6000, 900, 600);
    m("CmdPlay", N(), 0, 6000, 900, 600);
    m("ImgCompAttiva", N(), 0, 4000, 300, 300);
    m("ImgAdatAttiva", N(), 0, 4600, 300, 300);
    m("ShpLevel", N(), 6000, 300, 2505, 2505);
    m("ShpLambda1", N(), 0, 0, 60, 400);
    m("CmbSwtchRpm", N(), 0, 300, 1095, 315);
    m("CmdTpyGLS", N(), 0, 390, 720, 315);
    m("CmbTpyGLS", N(), 0, 390, 2895, 315);
    m("CmbEmptyGas", N(), 0, 3150, 2895, 315);
    m("CmbService", N(), 0, 2520, 2895, 315);
    m("CmbSwtchLambda", N(), 0, 4320, 2055, 315);
    m("CmbAbilTemp", N(), 0, 4800, 2055, 315);
    m("CmdReserVar", N(), 0, 5445, 1815, 400);
    m("CmdExpert", N(), 0, 5445, 1095, 400);
    m("CmbTpyInj", N(), 0, 3375, 2000, 315);
  }
  static constexpr int N() { return NESSUN_INDICE; }
  Geometria G() const {
    return [this](std::string_view n, int i) -> std::optional<Rettangolo> {
      const auto it = r.find({std::string(n), i});
      if (it == r.end()) return Rettangolo{};
      return it->second;
    };
  }
  void Scrivi(const Piano& p) {
    for (const Posto& k : p.Posti()) {
      Rettangolo& x = r[{k.Nome, k.Indice}];
      if (k.Left) x.Left = *k.Left;
      if (k.Top) x.Top = *k.Top;
      if (k.Width) x.Width = *k.Width;
      if (k.Height) x.Height = *k.Height;
    }
  }
};

Rettangolo Di(const Piano& p, const char* nome, int indice = NESSUN_INDICE) { return p.Di(nome, indice); }

}  // namespace

TEST(DisposizioneFrmZU315, MinimoEPagineConLaStriscia) {
  EXPECT_EQ(DimensioneMinima(10000, 8000), std::make_pair(10920, 8580));
  EXPECT_EQ(DimensioneMinima(10920, 8580), std::make_pair(10920, 8580));
  EXPECT_EQ(DimensioneMinima(15000, 12000), std::make_pair(15000, 12000));

  // Calibration, Modeling and Map leave room for the strip; General and Configuration
  // keep the full height here (the Configuration page decides on its own).
  for (int pagina = 0; pagina < 5; ++pagina) {
    Progetto d;
    Piano p(d.G());
    Finestra f{12000, 9000, 11880, 8300, pagina};
    int32_t altezza = 0, barra = 0;
    DisponiForm(p, f, altezza, barra);
    EXPECT_EQ(altezza, 8300 - 600) << pagina;
    const Rettangolo sst = Di(p, "SstMain");
    EXPECT_EQ(sst.Height, pagina <= 2 ? altezza - 1320 - 30 : altezza) << pagina;
    EXPECT_EQ(sst.Top, 120);
    EXPECT_EQ(sst.Width, 11880 - 240);
    // The strip's frame 45 inside its button on either side, 15 below its top.
    const Rettangolo pulsante = Di(p, "CmdParametri"), striscia = Di(p, "FrmParametri");
    EXPECT_EQ(striscia.Left - pulsante.Left, 45);
    EXPECT_EQ((pulsante.Left + pulsante.Width) - (striscia.Left + striscia.Width), 45);
    EXPECT_EQ(striscia.Left, sst.Left + 60);
    EXPECT_EQ(striscia.Top, pulsante.Top + 15);
    EXPECT_EQ(pulsante.Top, 9000 - 1395 - 60);
    // The step bar 15 inside its frame, 30 smaller; its width recorded.
    const Rettangolo c0 = Di(p, "ShpCalStep", 0), c1 = Di(p, "ShpCalStep", 1);
    EXPECT_EQ(c0.Width, 6000);
    EXPECT_EQ(c1.Left, c0.Left + 15);
    EXPECT_EQ(c1.Top, c0.Top + 15);
    EXPECT_EQ(c1.Width, c0.Width - 30);
    EXPECT_EQ(c1.Height, c0.Height - 30);
    EXPECT_EQ(barra, c1.Width);
  }
  // A height that a 16-bit value would not hold.
  Progetto d;
  Piano p(d.G());
  int32_t altezza = 0, barra = 0;
  DisponiForm(p, Finestra{60000, 40000, 59000, 39000, 3}, altezza, barra);
  EXPECT_EQ(altezza, 38400);
}

TEST(DisposizioneFrmZU315, PaginaGeneraleGradinoERigheIniettori) {
  const struct {
    int H;
    int AltezzaValore;
    double PuntiValore, PuntiEtichetta;
  } casi[] = {{11520, 600, 20, 12}, {11521, 900, 28, 16}, {8580, 600, 20, 12}};
  for (const auto& k : casi) {
    Progetto d;
    Piano p(d.G());
    const Finestra f{12000, k.H, 11880, k.H - 800, 3};
    DisponiPaginaGenerale(p, f);
    EXPECT_EQ(Di(p, "TxtTmpVap", 0).Height, k.AltezzaValore) << k.H;
    EXPECT_EQ(p.Posto_("TxtLambda", 0)->PuntiCarattere, k.PuntiValore) << k.H;
    EXPECT_EQ(p.Posto_("LblParRpm")->PuntiCarattere, k.PuntiEtichetta) << k.H;
    EXPECT_EQ(p.Posto_("LblInjCmb")->PuntiCarattere, k.PuntiEtichetta) << k.H;
    // Unit labels on the bottom of their boxes.
    const Rettangolo box = Di(p, "TxtPressure", 0), unita = Di(p, "LblParBar");
    EXPECT_EQ(unita.Top + unita.Height, box.Top + box.Height) << k.H;
    // Eight equal steps from the first injector label to the error button.
    const int top0 = Di(p, "LblInj", 0).Top;
    const int q = Di(p, "LblInj", 1).Top - top0;
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(Di(p, "LblInj", i).Top, top0 + i * q) << k.H << " " << i;
      EXPECT_EQ(Di(p, "LblInj", i).Height, q - 45);
      EXPECT_EQ(Di(p, "InjGasBar", i).Top, Di(p, "InjPetBar", i).Top + Di(p, "InjPetBar", i).Height + 30);
    }
    EXPECT_LE(std::abs(top0 + 8 * q - Di(p, "CmdErrInj").Top), 4) << k.H;
    // The injector choice as wide as the value boxes.
    EXPECT_EQ(Di(p, "CmbInj").Width, Di(p, "TxtTmpVap", 0).Width);
    // The panels split the client width.
    EXPECT_EQ(Di(p, "ShpPrincipeDx").Left, 45 + Di(p, "ShpPrincipeSx").Width + 120);
  }
}

TEST(DisposizioneFrmZU315, PaginaConfigurazione) {
  // The strip stays from an outer height of 9800.
  for (int h : {9799, 9800}) {
    Progetto d;
    Piano p(d.G());
    bool striscia = false;
    DisponiPaginaConfigurazione(p, Finestra{12000, h, 10800, h - 800, 4}, 7000, striscia);
    EXPECT_EQ(striscia, h >= 9800) << h;
    EXPECT_EQ(Di(p, "SstMain").Height, h >= 9800 ? 7000 - 1320 - 30 : 7000) << h;
    EXPECT_EQ(Di(p, "FrmCongif").Height, h - 800 - (h >= 9800 ? 3000 : 1575)) << h;
  }

  const struct {
    int SW;
    int C, W3, Liste, Etichette, MinOn, TipoInj, Pressione;
  } casi[] = {
      {10800, 5025, 1675, 3335, 3170, 2512, 1492, 38 * 50},
      {14000, 6625, 2208, 4401, 4236, 3300, 2280, 38 * 66},
      {10850, 5050, 1683, 3351, 3186, 2525, 1505, 38 * 50},  // p: 50.5 to 50
      {11050, 5150, 1717, 3419, 3254, 2575, 1555, 38 * 52},  // p: 51.5 to 52
  };
  for (const auto& k : casi) {
    Progetto d;
    Piano p(d.G());
    bool striscia = false;
    const Finestra f{k.SW + 120, 11000, k.SW, 10200, 4};
    DisponiPaginaConfigurazione(p, f, 9600, striscia);
    EXPECT_EQ(Di(p, "ShpFrmSwitch").Width, k.C) << k.SW;
    EXPECT_EQ(Di(p, "CmbSwtchTemp").Width, k.W3) << k.SW;
    EXPECT_EQ(Di(p, "CmbSwtchTemp").Left, k.Liste) << k.SW;
    EXPECT_EQ(Di(p, "LblSwtchSeq").Width, k.Etichette) << k.SW;
    EXPECT_EQ(Di(p, "CmbMinOn").Width, k.MinOn) << k.SW;
    EXPECT_EQ(Di(p, "CmbTpyInj").Width, k.TipoInj) << k.SW;
    EXPECT_EQ(Di(p, "LblSwtchPres").Width, k.Pressione) << k.SW;
    // The type list's button ends on its slot's right edge, the lists' right edge.
    EXPECT_EQ(Di(p, "CmdTpyInj").Left + 960, k.Liste + k.W3) << k.SW;
    // The right column: lists 2895 wide in all, ending 60 inside the rectangle.
    const Rettangolo sensore = Di(p, "ShpFrmSensor");
    EXPECT_EQ(sensore.Left, 45 + k.C + 120);
    EXPECT_EQ(Di(p, "CmdTpyGLS").Left + 720, sensore.Left + sensore.Width - 60) << k.SW;
  }

  // A second run does not narrow the gas level list again.
  Progetto d;
  bool striscia = false;
  for (int volta = 0; volta < 2; ++volta) {
    Piano p(d.G());
    DisponiPaginaConfigurazione(p, Finestra{10920, 11000, 10800, 10200, 4}, 9600, striscia);
    d.Scrivi(p);
  }
  EXPECT_EQ((d.r[{"CmbTpyGLS", NESSUN_INDICE}].Width), 2895 - 720 - 60);
}
