// The modeling plot as placed elements in twips, and the column beside it: the values
// in its boxes and its layout by the height of the tab control.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "secondline/calibration/ModModellazione.h"
#include "secondline/calibration/ModelloGraficoMod.h"
#include "secondline/calibration/PannelloModellazione.h"
#include "secondline/model/ModZU315Correzione.h"

using namespace GraficoMod;

namespace {

// Texts 90 twips wide a character, 195 high.
Disegno::Dimensione Misura(std::string_view testo, const Disegno::Carattere&) {
  return {90.0 * static_cast<double>(testo.size()), 195};
}

// Gives each test a plot ready for use: scales taken from the frame, axes drawn and the default
// points placed without a reveal. The default size is the first frame of the scale test, with 320
// twips per ms of petrol time and 139 per ms of gas time.
struct BancoGrafico {
  ModelloGraficoMod g{Misura};
  RecMatricePuntiMod m;
  explicit BancoGrafico(double larghezza = 7005, double altezza = 4860) {
    g.ImpostaSeparatore(".");
    g.InizVarMod(larghezza, altezza);
    g.DisegnaGraficoMod();
    ModModellazione::DisponiMatriceModDefault(m);
    g.PlottaMatricePuntiMod(m, false);
    // Taking the areas also empties the list, so a test sees only what its own calls mark.
    g.PrendiAreeSporche();
  }
  // Elements are stored by their upper left corner, while the expected positions are those of
  // their centres.
  double CentroX(const Disegno::Rettangolo& r) const { return r.left + r.width / 2; }
  double CentroY(const Disegno::Rettangolo& r) const { return r.top + r.height / 2; }
};

// True only when one single area holds the whole rectangle, edges included; two areas that cover
// it together do not count.
bool Dentro(const Disegno::Rettangolo& piccolo, const std::vector<Disegno::Rettangolo>& aree) {
  for (const auto& a : aree) {
    if (piccolo.left >= a.left && piccolo.top >= a.top && piccolo.left + piccolo.width <= a.left + a.width &&
        piccolo.top + piccolo.height <= a.top + a.height)
      return true;
  }
  return false;
}

// The comparisons are strict, so rectangles that merely share an edge do not touch.
bool Tocca(const Disegno::Rettangolo& r, const std::vector<Disegno::Rettangolo>& aree) {
  for (const auto& a : aree) {
    if (r.left < a.left + a.width && a.left < r.left + r.width && r.top < a.top + a.height &&
        a.top < r.top + r.height)
      return true;
  }
  return false;
}

}  // namespace

TEST(GraficoMod, ScaleEOrigineDallaCornice) {
  struct Caso {
    double w, h;
    int scalaX, scalaY, origineY;
  };
  // The origin lies 360 twips above the bottom: 4860 - 360 = 4500 and 6100 - 360 = 5740. Scales
  // are whole twips per ms, and 31 ms of gas time take 31 x 139 = 4309 of the 4500 twips above the
  // origin.
  const Caso casi[] = {{7005, 4860, 320, 139, 4500}, {6600, 6100, 300, 179, 5740}};
  for (const Caso& k : casi) {
    const Geometria g = InizVarMod(k.w, k.h);
    EXPECT_EQ(g.OrigineX, 330);
    EXPECT_EQ(g.OrigineY, k.origineY) << k.w << " x " << k.h;
    EXPECT_EQ(g.ScalaX, k.scalaX);
    EXPECT_EQ(g.ScalaY, k.scalaY);
  }
}

TEST(GraficoMod, AssiGrigliaEPuntiPredefinitiSullaDiagonale) {
  BancoGrafico b;
  const Geometria& geo = b.g.Geo();
  // Axes, the dotted 2 ms grid, the solid 20 ms and 31 ms lines.
  EXPECT_EQ(b.g.LneXMod()[0].y2, geo.Top(31));
  EXPECT_EQ(b.g.LneYMod()[0].x2, geo.Left(20));
  // Index 0 is the axis itself, so the dotted lines start at 1, and line i stands at 2i ms.
  for (int i = 1; i < LINEE_X; ++i) {
    EXPECT_TRUE(b.g.LneXMod()[static_cast<size_t>(i)].punteggiata);
    EXPECT_EQ(b.g.LneXMod()[static_cast<size_t>(i)].x1, geo.Left(2 * i));
    EXPECT_EQ(b.g.LblXMod()[static_cast<size_t>(i)].testo, std::to_string(2 * i));
  }
  // 20 ms is a multiple of 2, so the solid line takes the slot LINEE_X. 31 ms is not: the dotted
  // lines go on to 30 ms in slot LINEE_Y, and the solid one takes the slot after it.
  const LineaGrafico& venti = b.g.LneXMod()[LINEE_X];
  EXPECT_FALSE(venti.punteggiata);
  EXPECT_EQ(venti.colore, NERO);
  EXPECT_FALSE(b.g.LneYMod()[LINEE_Y + 1].punteggiata);
  EXPECT_EQ(b.g.LneYMod()[LINEE_Y + 1].y1, geo.Top(31));
  EXPECT_EQ(b.g.LblYMod()[LINEE_Y].testo, "30");

  // The eight labels on y = x, the last just right of the 20 ms line.
  for (size_t i = 0; i < PUNTI; ++i) {
    const Disegno::Rettangolo& r = b.g.LblPntMod()[i].posto;
    EXPECT_TRUE(b.g.LblPntMod()[i].visibile);
    EXPECT_NEAR(b.CentroX(r), geo.Left(b.m.X[i]), 1) << i;
    // The default matrix has no shifts and a line of slope 1 through zero, so X[i] is the expected
    // gas time too.
    EXPECT_NEAR(b.CentroY(r), geo.Top(b.m.X[i]), 1) << i;
  }
  // The last point is at 20.096 ms, about 0.096 x 320 = 31 twips beyond the line and under the
  // bound of 64.
  EXPECT_GT(b.CentroX(b.g.LblPntMod()[7].posto), venti.x1);
  EXPECT_LT(b.CentroX(b.g.LblPntMod()[7].posto) - venti.x1, 0.2 * geo.ScalaX);
  // Segments from centre to centre.
  EXPECT_EQ(b.g.LineRMod()[2].x1, b.CentroX(b.g.LblPntMod()[2].posto));
  EXPECT_EQ(b.g.LineRMod()[2].y2, b.CentroY(b.g.LblPntMod()[3].posto));

  // The reference line, without the point shifts.
  b.g.DisegnaRettaMod(1.2f, 0.5f);
  EXPECT_EQ(b.g.LineRifModel().y1, geo.Top(0.5));
  // The line runs from the offset at zero petrol time to the last point's petrol time: 1.2 x
  // 20.096 + 0.5 = 24.615 ms of gas time.
  EXPECT_NEAR(b.g.LineRifModel().y2, geo.Top(1.2 * 20.096 + 0.5), 1e-3);
  EXPECT_NEAR(b.g.LineRifModel().x2, geo.Left(20.096), 1e-3);
}

TEST(GraficoMod, SuggerimentiDeiPunti) {
  EXPECT_EQ(SuggerimentoPunto(3, 4.032f, 5.5f, "."), "P3 (4.0 ; 5.5)");
  EXPECT_EQ(SuggerimentoPunto(3, 4.032f, 5.5f, ","), "P3 (4,0 ; 5,5)");
  // The digits are cut, not rounded.
  EXPECT_EQ(SuggerimentoPunto(2, 2.56f, 0.0f, "."), "P2 (2.5 ; 0.0)");

  BancoGrafico b;
  // On the default line y is X plus the shift, 4.032 + 1.468. As digits are cut, a sum that fell
  // just short of 5.5 would read 5,4.
  b.m.YShift[3] = 1.468f;  // y 5.5
  b.g.ImpostaSeparatore(",");
  b.g.PlottaMatricePuntiMod(b.m, false);
  EXPECT_EQ(b.g.LblPntMod()[3].suggerimento, "P3 (4,0 ; 5,5)");
}

TEST(GraficoMod, ZoneTracciaEPuntiTaratura) {
  BancoGrafico b;
  const Geometria& geo = b.g.Geo();
  const Disegno::Rettangolo& sfondo = b.g.ShpBackMod().posto;
  b.g.DisponiZonaDiMinimaAperura(50, 10);
  const Disegno::Rettangolo& minima = b.g.ShpMinOpen().posto;
  const Disegno::Rettangolo& sens = b.g.ShpSens().posto;
  // Dividing by the scale turns twips into ms, so the tolerance is half a twip: 1.6 ms are 222.4
  // twips, which may be placed as 222.
  EXPECT_NEAR(minima.height / geo.ScalaY, 1.6, 0.5 / geo.ScalaY);  // 50 x 32 µs
  // The minimum opening band rises from the bottom over the full width, and the sensitivity band
  // starts at the left over the full height.
  EXPECT_EQ(minima.top + minima.height, sfondo.top + sfondo.height);
  EXPECT_EQ(minima.width, sfondo.width);
  EXPECT_NEAR(sens.width / geo.ScalaX, 0.96, 0.5 / geo.ScalaX);  // 10 x 96 µs
  EXPECT_EQ(sens.left, sfondo.left);
  EXPECT_EQ(sens.height, sfondo.height);
  EXPECT_EQ(b.g.ShpMinOpen().modo, Riempimento::Maschera);

  // Live times beyond the axes on their ends; the newest marker the big one.
  Storico benzina{}, gas{};
  benzina.fill(3);
  gas.fill(4);
  // Index 0 is the newest sample. Its 25 and 40 ms exceed both axes and must land on 20 and 31 ms.
  benzina[0] = 25;
  gas[0] = 40;
  b.g.VisualizzaPuntoInjTimeMod(benzina, gas, false, {});
  const Disegno::Rettangolo& nuovo = b.g.ShpInjTimeMod()[0].posto;
  EXPECT_NEAR(b.CentroX(nuovo), geo.Left(20), 0.5);
  EXPECT_NEAR(b.CentroY(nuovo), geo.Top(31), 0.5);
  EXPECT_EQ(nuovo.width, 195);
  EXPECT_EQ(b.g.ShpInjTimeMod()[5].posto.width, 135);
  EXPECT_NEAR(b.CentroX(b.g.ShpInjTimeMod()[5].posto), geo.Left(3), 0.5);

  // Outside the extended view the calibration points keep their places.
  const Disegno::Rettangolo pmin = b.g.ShpPmin().posto;
  b.g.VisualizzaPuntoInjTimeMod(benzina, gas, false, {2.0, 0.5, 6.0, 1.0});
  EXPECT_EQ(b.g.ShpPmin().posto.left, pmin.left);
  // The four values are a petrol time and a correction for each of two points, so the gas times
  // are 2 + 0.5 = 2.5 and 6 + 1 = 7 ms.
  b.g.VisualizzaPuntoInjTimeMod(benzina, gas, true, {2.0, 0.5, 6.0, 1.0});
  EXPECT_NEAR(b.CentroX(b.g.ShpPmin().posto), geo.Left(2), 0.5);
  EXPECT_NEAR(b.CentroY(b.g.ShpPmin().posto), geo.Top(2.5), 0.5);
  EXPECT_NEAR(b.CentroY(b.g.ShpPLoad().posto), geo.Top(7), 0.5);
}

// The table's dots stand at petrol time 0.128 i and gas time 0.128 i + entry i; hidden
// (outside the extended view) they are placed all the same, and a dot already in place
// marks nothing to repaint.
TEST(GraficoMod, PuntiDellaTabellaDiCorrezione) {
  BancoGrafico b;
  const Geometria& geo = b.g.Geo();
  TabelleSecondaLinea::TabellaCorrezione_t t{};
  t[10] = 1.0f;
  // A negative entry puts the dot below the diagonal: 12.8 - 0.5 = 12.3 ms of gas time.
  t[100] = -0.5f;
  b.g.DisponiPuntiTabellaCorrezione(t);
  EXPECT_FALSE(b.g.ShpPunti()[10].visibile);
  EXPECT_NEAR(b.CentroX(b.g.ShpPunti()[10].posto), geo.Left(1.28), 1.0);
  EXPECT_NEAR(b.CentroY(b.g.ShpPunti()[10].posto), geo.Top(1.28 + 1.0), 1.0);
  EXPECT_NEAR(b.CentroY(b.g.ShpPunti()[100].posto), geo.Top(12.8 - 0.5), 1.0);
  b.g.ImpostaVistaEstesa(true);
  // Discards whatever the change of view marked, so that the next check concerns only the repeated
  // placing.
  b.g.PrendiAreeSporche();
  b.g.DisponiPuntiTabellaCorrezione(t);
  EXPECT_TRUE(b.g.PrendiAreeSporche().empty());
  t[10] = 2.0f;
  b.g.DisponiPuntiTabellaCorrezione(t);
  EXPECT_NEAR(b.CentroY(b.g.ShpPunti()[10].posto), geo.Top(1.28 + 2.0), 1.0);
  EXPECT_TRUE(Tocca(b.g.ShpPunti()[10].posto, b.g.PrendiAreeSporche()));
}

// A redraw touches only what moved: one point raised moves its label and its two
// segments, nothing else.
TEST(GraficoMod, RidisegnoMuoveSoloCioCheCambia) {
  BancoGrafico b;
  // This first round brings the live markers and the reference line, which the fixture leaves
  // unplaced, to their positions. Only then must an identical second round mark nothing.
  b.g.PlottaMatricePuntiMod(b.m, false);
  b.g.VisualizzaPuntoInjTimeMod({}, {}, false, {});
  b.g.DisegnaRettaMod(b.m.Alfa, b.m.Offset);
  b.g.PrendiAreeSporche();
  b.g.VisualizzaPuntoInjTimeMod({}, {}, false, {});
  b.g.PlottaMatricePuntiMod(b.m, false);
  b.g.DisegnaRettaMod(b.m.Alfa, b.m.Offset);
  EXPECT_TRUE(b.g.PrendiAreeSporche().empty());

  // Both are copies, since the old places are compared with the new ones after the redraw.
  const auto etichette = b.g.LblPntMod();
  const auto segmenti = b.g.LineRMod();
  ModModellazione::PassoModifica(b.m, ModModellazione::PulsanteMod::Up, 4);
  b.g.PlottaMatricePuntiMod(b.m, false);
  const auto aree = b.g.PrendiAreeSporche();
  for (size_t i = 0; i < PUNTI; ++i) {
    const bool mosso = b.g.LblPntMod()[i].posto.top != etichette[i].posto.top;
    EXPECT_EQ(mosso, i == 4) << i;
    EXPECT_TRUE(b.g.LblPntMod()[i].visibile);
  }
  // Segment i joins points i and i + 1, so moving point 4 changes segments 3 and 4 and leaves the
  // others equal.
  for (size_t i = 0; i < SEGMENTI; ++i) EXPECT_EQ(b.g.LineRMod()[i] == segmenti[i], i != 3 && i != 4) << i;
  // Both the old and the new place must be repainted, or the label's former image would stay on
  // the plot.
  EXPECT_TRUE(Dentro(etichette[4].posto, aree));
  EXPECT_TRUE(Dentro(b.g.LblPntMod()[4].posto, aree));
  // Points 1 and 7 are not ends of the two moved segments, so a repaint of the whole plot would
  // fail here.
  EXPECT_FALSE(Tocca(b.g.LblPntMod()[1].posto, aree));
  EXPECT_FALSE(Tocca(b.g.LblPntMod()[7].posto, aree));
}

// With its reveal, a redraw shows the eight labels and then the seven segments one
// item at a time (the page waits 40 ms between them).
TEST(GraficoMod, RidisegnoAnimato) {
  BancoGrafico b;
  // Raises the whole line by 2 ms, so every point has a new place.
  b.m.Offset = 2;
  ASSERT_TRUE(b.g.PlottaMatricePuntiMod(b.m, true));
  EXPECT_TRUE(b.g.LblPntMod()[0].visibile);
  EXPECT_FALSE(b.g.LblPntMod()[1].visibile);
  // Starts at one because the plotting call itself has already shown the first label.
  int mostrati = 1;
  for (bool ancora = true; ancora;) {
    // The step returns whether more items remain. The one that returns false still shows the last
    // segment, so it is counted too: 1 + 14 = 15.
    ancora = b.g.PassoCinema();
    ++mostrati;
    if (mostrati == 5) {
      EXPECT_TRUE(b.g.LblPntMod()[4].visibile);
      EXPECT_FALSE(b.g.LblPntMod()[5].visibile);
      EXPECT_FALSE(b.g.LineRMod()[0].visibile);
    }
  }
  EXPECT_EQ(mostrati, PUNTI + SEGMENTI);
  EXPECT_FALSE(b.g.CinemaInCorso());
  for (const auto& e : b.g.LblPntMod()) EXPECT_TRUE(e.visibile);
  for (const auto& l : b.g.LineRMod()) EXPECT_TRUE(l.visibile);
}

// ---- the column beside the plot -----------------------------------------------------

TEST(PannelloMod, ValoriNelleCaselle) {
  RecMatricePuntiMod m;
  ModModellazione::DisponiMatriceModDefault(m);
  // As a float this is slightly below 0.29, so digits simply cut would read 0.28.
  m.YShift[2] = 0.29f;
  m.YShift[3] = -0.1f;
  m.YShift[4] = 1.005f;
  m.Alfa = 1.1f;
  m.Offset = 0.104f;
  // Recomputes the points from the line and the shifts. The Y boxes still show the shift alone,
  // not the gas time.
  ModZU315::AggiornaPuntiMod(m);
  PannelloMod::Caselle c;
  PannelloMod::AggiornaStatoPuntoMod(m, c, ".");
  EXPECT_EQ(c.TxtXPos[0].Testo, "1.5");   // point 1 at 1.536
  // A trailing zero is dropped here, while the plot's hint for the same point reads 4.0.
  EXPECT_EQ(c.TxtXPos[2].Testo, "4");     // point 3 at 4.032
  // Rounded from 20.096, where the hints would cut it to 20.0.
  EXPECT_EQ(c.TxtXPos[6].Testo, "20.1");
  EXPECT_EQ(c.TxtYPos[0].Testo, "0.00");
  EXPECT_EQ(c.TxtYPos[1].Testo, "0.29");
  EXPECT_EQ(c.TxtYPos[2].Testo, "-0.10");
  EXPECT_EQ(c.TxtALfaPos.Testo, "1.10");
  EXPECT_EQ(c.TxtOffsetPos.Testo, "0.10");
  PannelloMod::AggiornaStatoPuntoMod(m, c, ",");
  EXPECT_EQ(c.TxtXPos[0].Testo, "1,5");
  EXPECT_EQ(c.TxtYPos[1].Testo, "0,29");
}

TEST(PannelloMod, MisureDallAltezzaDellaScheda) {
  struct Caso {
    double h;
    PannelloMod::Misure m;
  };
  // Each pair is the font size and the button side. The heights on either side of 6750 and 7350
  // show that a threshold belongs to the larger size.
  const Caso casi[] = {{6749, {7, 360}}, {6750, {8, 390}}, {7000, {8, 390}}, {7349, {8, 390}}, {7350, {10, 450}}};
  for (const Caso& k : casi) EXPECT_EQ(PannelloMod::MisurePannello(k.h), k.m) << k.h;
}

TEST(PannelloMod, DisposizioneDellaColonna) {
  PannelloMod::Geometria g = PannelloMod::Progetto();
  PannelloMod::MisureWidget w;
  // Simple linear measures make the results easy to work out: at font size 10 a box is at least
  // 300 twips high.
  w.AltezzaMinimaCasella = [](int carattere) { return 30.0 * carattere; };
  w.LarghezzaTesto = [](const std::string& t, int carattere) { return 10.0 * carattere * static_cast<double>(t.size()); };
  // Saved before the layout moves the frame, because the first run places the combos from this
  // edge.
  const double lineaPrima = g.FrmModLine.top + g.FrmModLine.height;

  PannelloMod::DisponiPannelloModellazione(g, 7350, w, "Sensitivity", "Min. opening");
  EXPECT_EQ(g.Carattere, 10);
  EXPECT_EQ(g.TxtXPos[0].height, 300);
  EXPECT_EQ(g.TxtXPos[0].top, g.LblPlace.top + g.LblPlace.height + 15);
  for (size_t i = 1; i < PannelloMod::RIGHE; ++i) {
    // The pitch is the box height plus a gap of 15, so rows follow every 315 twips.
    EXPECT_EQ(g.TxtXPos[i].top, g.TxtXPos[i - 1].top + 300 + 15);
    EXPECT_EQ(g.TxtYPos[i].top, g.TxtXPos[i].top);
    EXPECT_EQ(g.LblXPos[i].top, g.TxtXPos[i].top);
  }
  // Each row's number as high as its boxes (300 here, not its design's 285): level with them.
  for (size_t i = 0; i < PannelloMod::RIGHE; ++i) EXPECT_EQ(g.LblXPos[i].height, 300) << i;
  EXPECT_EQ(g.FrmModCmd.height, 450 + 210);
  EXPECT_EQ(g.CmdModOpen.width, 450);
  EXPECT_EQ(g.CmdTableComp.left + g.CmdTableComp.width, g.FrmModCmd.width - 30);
  EXPECT_EQ(g.CmdUp.top, g.TxtXPos[1].top);
  // An arrow button is as high as two boxes, 2 x 300.
  EXPECT_EQ(g.CmdUp.height, 600);
  EXPECT_EQ(g.CmdDown.top, g.CmdLeft.top + 600 + 15);
  EXPECT_EQ(g.CmdReset.top, g.TxtALfaPos.top + g.TxtALfaPos.height + 15);
  EXPECT_EQ(g.FrmModPnt.top, g.FrmModCmd.top + g.FrmModCmd.height);
  EXPECT_EQ(g.FrmModLine.top, g.FrmModPnt.top + g.FrmModPnt.height);
  EXPECT_EQ(g.FrmModLine.height, g.CmdReset.top + g.CmdReset.height + 30);
  // The caption has 11 characters of 100 twips each, so the label is 1100 wide and ends 30 before
  // its combo.
  EXPECT_EQ(g.LblBadBit_2.width, 10.0 * 10 * 11);
  EXPECT_EQ(g.LblBadBit_2.left + g.LblBadBit_2.width, g.CmbBadBit.left - 30);
  // The warning is placed on the page and the button inside its frame, so the frame's left is
  // added.
  EXPECT_EQ(g.TxtWarnigMap[0].left, g.FrmModPnt.left + g.CmdRight.left);
  EXPECT_EQ(g.TxtWarnigMap[1].height, g.CmdAlfaDown.height);

  // The combos follow the line frame's place before the run: the second run settles them.
  EXPECT_EQ(g.CmbBadBit.top, lineaPrima + 90);
  const double lineaDopo = g.FrmModLine.top + g.FrmModLine.height;
  // If the edge had not moved, the second run could not show that the combos follow it.
  ASSERT_NE(lineaDopo, lineaPrima);
  PannelloMod::DisponiPannelloModellazione(g, 7350, w, "Sensitivity", "Min. opening");
  EXPECT_EQ(g.CmbBadBit.top, lineaDopo + 90);
  EXPECT_EQ(g.CmbMinOn_2.top, g.CmbBadBit.top + g.CmbBadBit.height + 30);
  EXPECT_EQ(g.CmbBadBit.left + g.CmbBadBit.width, g.FrmModLine.left + g.FrmModLine.width);

  // The column goes to the right with a margin of 225, and the plot's frame takes the width left
  // over. The column must be laid out first, as its width decides both.
  PannelloMod::DisponiPaginaModellazione(g, 12000, 7350);
  EXPECT_EQ(g.FrmModCmd.left, 12000 - g.FrmModCmd.width - 225);
  EXPECT_EQ(g.FrmModLine.left, g.FrmModCmd.left);
  EXPECT_EQ(g.FrmMod.width, g.FrmModCmd.left - 150);
  EXPECT_EQ(g.FrmMod.height, 7350 - 900);
}
