// The window layout as a pure function of the settings: the free area step by step,
// the logger, the bar and stop box, the tool grid, pictures and the window's place.
#include <gtest/gtest.h>

#include "launcher/GeometriaSuite.h"

using namespace Corvane;

namespace {

IngressoGeometria Schermo() {
  IngressoGeometria in;
  in.LarghezzaSchermo = 1280 * 15;
  in.AltezzaSchermo = 1024 * 15;
  in.AltezzaTitolo = 300;  // a caption bar of 20 pixels
  return in;
}

std::vector<RecStrumentoSuite> Strumenti(int n, bool icona = false, bool chiave = false) {
  std::vector<RecStrumentoSuite> v(static_cast<size_t>(n));
  for (auto& t : v) {
    if (icona) t.FileIcona = "icon.png";
    t.ChiaveAnimata = chiave;
  }
  return v;
}

RettangoloTwips R(double l, double t, double w, double h) { return {l, t, w, h}; }

}  // namespace

TEST(GeometriaSuite, DefaultConTreStrumentiEConLaBarra) {
  RecImpostazioniSuite s;
  GeometriaSuite g = CalcolaGeometria(s, Strumenti(3), Schermo());
  EXPECT_EQ(g.Finestra, R(9600 - 4800, 7680 - 3600, 9600, 7200));
  ASSERT_TRUE(g.Logger);
  EXPECT_EQ(*g.Logger, R(225, 6506.25, 9150, 225));
  EXPECT_EQ(g.LoggerFont, 10);
  EXPECT_FALSE(g.BarraVisibile);
  EXPECT_EQ(std::tie(g.X, g.Y, g.W, g.H), std::make_tuple(450, 450, 8700, 5775));
  ASSERT_EQ(g.Strumenti.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(g.Strumenti[i].Comando, R(450, 450 + 2000 * i, 8700, 1775)) << i;

  for (uint8_t codice : {1, 5}) {
    s.PosizioneBarra = codice;
    g = CalcolaGeometria(s, Strumenti(3), Schermo());
    EXPECT_TRUE(g.BarraVisibile);
    EXPECT_EQ(g.BarraLiscia, codice == 1);
    EXPECT_FALSE(g.BarraVerticale);
    EXPECT_EQ(g.Barra, R(225, 5700, 8175, 750));
    EXPECT_EQ(g.Stop, R(8625, 5700, 750, 750));
    EXPECT_EQ(g.H, 4800);
    EXPECT_EQ(g.Strumenti[0].Comando.Top, 450);
    EXPECT_EQ(g.Strumenti[1].Comando.Top, 2125);
    EXPECT_EQ(g.Strumenti[2].Comando.Top, 3800);
    EXPECT_EQ(g.Strumenti[2].Comando.Height, 1450);
  }
  // Codes without a place show no bar and leave the free area alone.
  for (uint8_t codice : {0, 9, 200}) {
    s.PosizioneBarra = codice;
    g = CalcolaGeometria(s, Strumenti(3), Schermo());
    EXPECT_FALSE(g.BarraVisibile);
    EXPECT_EQ(g.H, 5775);
  }
}

TEST(GeometriaSuite, BarraAiQuattroLati) {
  RecImpostazioniSuite s;
  s.LoggerVisibile = false;
  // Free area before the bar: X 225, Y 225, W 9150, H 6450; PB 750, B 225.
  struct Caso {
    uint8_t Codice;
    RettangoloTwips Barra, Stop;
    bool Verticale;
    int64_t X, Y, W, H;  // after the bar, before the margin
  };
  for (const Caso& k : std::vector<Caso>{
           {2, R(225, 225, 8175, 750), R(8625, 225, 750, 750), false, 225, 1200, 9150, 5475},
           {7, R(225, 225, 750, 5475), R(225, 5925, 750, 750), true, 1200, 225, 8175, 6450},
           {4, R(8625, 225, 750, 5475), R(8625, 5925, 750, 750), true, 225, 225, 8175, 6450},
       }) {
    s.PosizioneBarra = k.Codice;
    GeometriaSuite g = CalcolaGeometria(s, Strumenti(1), Schermo());
    EXPECT_EQ(g.Barra, k.Barra) << int(k.Codice);
    EXPECT_EQ(g.Stop, k.Stop) << int(k.Codice);
    EXPECT_EQ(g.BarraVerticale, k.Verticale);
    EXPECT_EQ(std::tie(g.X, g.Y, g.W, g.H), std::make_tuple(k.X + 225, k.Y + 225, k.W - 450, k.H - 450))
        << int(k.Codice);
  }
}

TEST(GeometriaSuite, StrumentiAffiancatiEConIcona) {
  RecImpostazioniSuite s;
  s.PosizioneComandi = 1;
  GeometriaSuite g = CalcolaGeometria(s, Strumenti(4), Schermo());
  ASSERT_EQ(g.W, 8700);
  const int64_t cellW = (8700 - 675) / 4;
  EXPECT_EQ(cellW, 2006);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(g.Strumenti[i].Comando, R(450 + 2231 * i, 450, 2006, 5775)) << i;

  // Side by side with an icon: a CellW square at the column's foot, the box above it.
  g = CalcolaGeometria(s, Strumenti(4, true), Schermo());
  EXPECT_EQ(g.Strumenti[1].Comando, R(450 + 2231, 450, 2006, 5775 - 225 - 2006));
  EXPECT_EQ(*g.Strumenti[1].Icona, R(450 + 2231, 450 + 5775 - 2006, 2006, 2006));

  // Stacked with an icon, with and without the key box.
  s.PosizioneComandi = 0;
  g = CalcolaGeometria(s, Strumenti(3, true), Schermo());
  EXPECT_EQ(g.Strumenti[1].Comando, R(450 + 1775 + 225, 2450, 8700 - 1775 - 225, 1775));
  EXPECT_EQ(*g.Strumenti[1].Icona, R(450, 2450, 1775, 1775));
  EXPECT_FALSE(g.Strumenti[1].Chiave);
  g = CalcolaGeometria(s, Strumenti(3, true, true), Schermo());
  EXPECT_EQ(g.Strumenti[0].Comando, R(450 + 2000, 450, 8700 - 1775 - 675 - 750, 1775));
  EXPECT_EQ(*g.Strumenti[0].Chiave, R(450 + 8700 - 750 - 225, 450, 750, 1775));
}

TEST(GeometriaSuite, LogoSfondoEFinestra) {
  RecImpostazioniSuite s;
  s.FileLogo = "logo.png";
  s.PosizioneLogo = 1;
  IngressoGeometria in = Schermo();
  in.MisuraLogo = {{1500, 900}};
  GeometriaSuite g = CalcolaGeometria(s, Strumenti(1), in);
  EXPECT_EQ(*g.Logo, R(4050, 225, 1500, 900));
  EXPECT_EQ(*g.Contorno, *g.Logo);
  EXPECT_EQ(g.Y, 900 + 2 * 225 + 225);  // the free area's Y plus the margin
  s.ContornoLogo = false;
  EXPECT_FALSE(CalcolaGeometria(s, Strumenti(1), in).Contorno);
  // Place codes above 3 act as 3 (left, middle).
  s.PosizioneLogo = 9;
  g = CalcolaGeometria(s, Strumenti(1), in);
  EXPECT_EQ(*g.Logo, R(225, 3600 - 450, 1500, 900));
  EXPECT_EQ(g.X, 1500 + 450 + 225);
  // A logo that did not load is no logo.
  in.MisuraLogo.reset();
  EXPECT_FALSE(CalcolaGeometria(s, Strumenti(1), in).Logo);

  s.FileSfondo = "back.png";
  in.MisuraSfondo = {{3000, 1500}};
  for (auto [pos, l, t] : std::vector<std::tuple<uint8_t, double, double>>{
           {0, 0, 0}, {1, 6600, 0}, {2, 0, 7200 - 300 - 1500}, {7, 6600, 5400}}) {
    s.PosizioneSfondo = pos;
    EXPECT_EQ(*CalcolaGeometria(s, Strumenti(1), in).Sfondo, R(l, t, 3000, 1500)) << int(pos);
  }

  // "[BORDER]" 90: the logger's font is held at 6.
  RecImpostazioniSuite b;
  b.Bordo = 90;
  EXPECT_EQ(CalcolaGeometria(b, Strumenti(1), Schermo()).LoggerFont, 6);
  // A window larger than the screen gets a negative place; full screen is not placed.
  b.Larghezza = 30000;
  b.Altezza = 20000;
  EXPECT_EQ(CalcolaGeometria(b, Strumenti(1), Schermo()).Finestra, R(9600 - 15000, 7680 - 10000, 30000, 20000));
  b.SchermoIntero = true;
  in = Schermo();
  in.LarghezzaMassima = 12000;
  in.AltezzaMassima = 9000;
  g = CalcolaGeometria(b, Strumenti(1), in);
  EXPECT_TRUE(g.Massimizzata);
  EXPECT_EQ(g.W, 12000 - 4 * 90);
}

TEST(GeometriaSuite, ValoriOltreI32BitTengonoIlPrecedente) {
  RecImpostazioniSuite s;
  s.Bordo = 2'000'000'000;
  s.MoltiplicatoreBordo = 255;
  GeometriaSuite g = CalcolaGeometria(s, Strumenti(2), Schermo());
  // M·B leaves 32 bits: the margin step keeps the values it had.
  EXPECT_EQ(g.X, 2'000'000'000);
  EXPECT_LT(g.Strumenti[0].Comando.Height, 0);  // a place the control will refuse
}
