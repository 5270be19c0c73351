#include "secondline/calibration/PannelloModellazione.h"

#include <algorithm>
#include <cmath>

#include "common/CampiSecondaLinea.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "secondline/calibration/SospensioneAdattivita.h"

namespace PannelloMod {
namespace {

std::string DueDecimali(double v, std::string_view sep) {
  return ModGlobFunct::FormattaNumero(Numeri::ArrotondaDecimali(v, 2), 2, 1, sep);
}

// A row's two boxes and its number share its top and its height, so the number stands
// level with its boxes whatever height their font gives them.
void Riga(Geometria& g, size_t i, double top, double altezza) {
  for (Posto* p : {&g.TxtXPos[i], &g.TxtYPos[i], &g.LblXPos[i]}) {
    p->top = top;
    p->height = altezza;
  }
}

}  // namespace

void AggiornaStatoPuntoMod(const RecMatricePuntiMod& m, Caselle& caselle, std::string_view sep) {
  for (size_t i = 0; i < RIGHE; ++i) {
    caselle.TxtXPos[i].Testo = Numeri::TestoBreve(Numeri::ArrotondaDecimali(m.X[i + 1], 1), sep);
    caselle.TxtYPos[i].Testo = DueDecimali(m.YShift[i + 1], sep);
  }
  caselle.TxtALfaPos.Testo = DueDecimali(m.Alfa, sep);
  caselle.TxtOffsetPos.Testo = DueDecimali(m.Offset, sep);
}

void DeselezionaPuntiMod(GraficoMod::ModelloGraficoMod& grafico, Caselle& caselle) {
  for (int i = 0; i < GraficoMod::PUNTI; ++i) grafico.ImpostaColoreEtichetta(i, GraficoMod::ROSSO);
  for (auto& c : caselle.TxtXPos) c.Selezionata = false;
  for (auto& c : caselle.TxtYPos) c.Selezionata = false;
  caselle.TxtALfaPos.Selezionata = false;
  caselle.TxtOffsetPos.Selezionata = false;
}

void SelezionaPuntoMod(GraficoMod::ModelloGraficoMod& grafico, Caselle& caselle, int n) {
  grafico.ImpostaColoreEtichetta(n, GraficoMod::GIALLO);
  if (n - 1 >= 0 && n - 1 < RIGHE) {
    caselle.TxtXPos[static_cast<size_t>(n - 1)].Selezionata = true;
    caselle.TxtYPos[static_cast<size_t>(n - 1)].Selezionata = true;
  }
}

void SelezionaLinea(GraficoMod::ModelloGraficoMod& grafico, Caselle& caselle, ValoreLinea valore) {
  DeselezionaPuntiMod(grafico, caselle);
  for (int i = 0; i < GraficoMod::PUNTI; ++i) grafico.ImpostaColoreEtichetta(i, GraficoMod::GIALLO);
  (valore == ValoreLinea::Alfa ? caselle.TxtALfaPos : caselle.TxtOffsetPos).Selezionata = true;
}

int16_t GetSelPunto(const GraficoMod::ModelloGraficoMod& grafico) {
  for (int i = 0; i < GraficoMod::PUNTI; ++i) {
    if (grafico.ColoreEtichetta(i) == GraficoMod::GIALLO) return static_cast<int16_t>(i);
  }
  return -1;
}

Misure MisurePannello(double h) {
  if (h < 6750) return {7, 360};
  if (h < 7350) return {8, 390};
  return {10, 450};
}

Geometria Progetto() {
  Geometria g;
  g.FrmMod = {120, 60, 6600, 6100};
  g.FrmModCmd = {6960, 60, 3795, 600};
  g.FrmModPnt = {6960, 660, 3795, 2550};
  g.FrmModLine = {6960, 3210, 3795, 1170};
  g.LblBadBit_2 = {8160, 4485, 1200, 195};
  g.CmbBadBit = {9540, 4470, 1215, 315};
  g.LblMinOn_2 = {8160, 4830, 1200, 195};
  g.CmbMinOn_2 = {9540, 4815, 1215, 315};
  g.TxtPetrolMod = {5595, 5860, 1200, 255};

  g.CmdModOpen = {15, 120, 390, 390};
  g.CmdModSave = {420, 120, 390, 390};
  g.CmdComputeModl = {870, 120, 735, 390};
  g.ChkSampleTara = {2955, 120, 390, 390};
  g.CmdTableComp = {3375, 120, 390, 390};

  g.LblPlace = {360, 240, 855, 195};
  g.LblEnrich = {1230, 240, 900, 195};
  g.CmdResetLine = {2160, 150, 1470, 270};
  for (size_t i = 0; i < RIGHE; ++i) {
    const double top = 450 + 300.0 * static_cast<double>(i);
    g.LblXPos[i] = {90, top, 240, 285};
    g.TxtXPos[i] = {360, top, 810, 285};
    g.TxtYPos[i] = {1230, top, 810, 285};
  }
  g.CmdUp = {2655, 750, 480, 570};
  g.CmdRight = {2160, 1335, 480, 570};
  g.CmdLeft = {3150, 1335, 480, 570};
  g.CmdDown = {2655, 1920, 480, 570};

  g.LblAlfa = {120, 240, 1215, 195};
  g.LblOffset = {1455, 240, 1215, 195};
  g.TxtALfaPos = {120, 450, 1215, 285};
  g.TxtOffsetPos = {1455, 450, 1215, 285};
  g.CmdAlfaDown = {120, 750, 600, 390};
  g.CmdAlfaUp = {735, 750, 600, 390};
  g.CmdOffsetDown = {1455, 750, 600, 390};
  g.CmdOffsetUp = {2070, 750, 600, 390};
  g.CmdReset = {2790, 750, 885, 390};
  g.TxtWarnigMap[0] = {g.FrmModPnt.left + g.CmdRight.left, g.FrmModPnt.top, g.FrmModPnt.width - g.CmdRight.left,
                       g.FrmModPnt.height};
  g.TxtWarnigMap[1] = {g.FrmModLine.left, g.FrmModLine.top + g.CmdAlfaDown.top, g.FrmModLine.width,
                       g.CmdAlfaDown.height};
  g.Carattere = 8;
  return g;
}

void DisponiPannelloModellazione(Geometria& g, double altezzaSstMain, const MisureWidget& misure,
                                 const std::string& testoBadBit, const std::string& testoMinOn) {
  // 1, 2: the font of the boxes and the buttons' size.
  const Misure mm = MisurePannello(altezzaSstMain);
  const double b = mm.Pulsante;
  g.Carattere = mm.Carattere;
  g.CmdModOpen.height = b;

  // The headings two lines high (a long one wraps in its column), the rows under them.
  if (misure.AltezzaIntestazioni > 0) {
    g.LblPlace.height = std::max(Progetto().LblPlace.height, misure.AltezzaIntestazioni);
    g.LblEnrich.height = g.LblPlace.height;
  }

  // 3: the rows, each box as low as its font allows, 15 twips apart.
  const double minima = misure.AltezzaMinimaCasella ? misure.AltezzaMinimaCasella(g.Carattere) : 0;
  const double h = std::max(30.0, minima);
  for (size_t i = 0; i < RIGHE; ++i)
    Riga(g, i, i == 0 ? g.LblPlace.top + g.LblPlace.height + 15 : g.TxtXPos[i - 1].top + g.TxtXPos[i - 1].height + 15,
         h);

  // 4: the line boxes as high as the rows; the combos' labels sized to their text.
  g.TxtALfaPos.height = g.TxtXPos[0].height;
  g.TxtOffsetPos.height = g.TxtXPos[0].height;
  if (misure.LarghezzaTesto) {
    g.LblBadBit_2.width = misure.LarghezzaTesto(testoBadBit, g.Carattere);
    g.LblMinOn_2.width = misure.LarghezzaTesto(testoMinOn, g.Carattere);
  }

  // 5: the command frame and its square buttons; the line buttons' height.
  g.FrmModCmd.height = b + 210;
  for (Posto* p : {&g.CmdModOpen, &g.CmdModSave, &g.ChkSampleTara, &g.CmdTableComp}) {
    p->width = b;
    p->height = b;
  }
  for (Posto* p : {&g.CmdAlfaDown, &g.CmdAlfaUp, &g.CmdOffsetDown, &g.CmdOffsetUp, &g.CmdReset}) p->height = b;

  // 6: the line buttons under the line boxes.
  const double sottoAlfa = g.TxtALfaPos.top + g.TxtALfaPos.height + 15;
  for (Posto* p : {&g.CmdAlfaDown, &g.CmdAlfaUp, &g.CmdOffsetDown, &g.CmdOffsetUp, &g.CmdReset}) p->top = sottoAlfa;

  // 7: the command buttons along the frame.
  g.CmdModOpen.left = 15;
  g.CmdModSave.left = g.CmdModOpen.left + g.CmdModOpen.width + 15;
  // "Modl" (extended view) clear of Save whatever the button size.
  g.CmdComputeModl.left = g.CmdModSave.left + g.CmdModSave.width + 60;
  g.CmdTableComp.left = g.FrmModCmd.width - g.CmdTableComp.width - 30;
  g.ChkSampleTara.left = g.CmdTableComp.left - g.ChkSampleTara.width - 30;

  // 8: the arrows, twice a row high: up level with the second row, left and right under
  // it, down under them.
  for (Posto* p : {&g.CmdUp, &g.CmdLeft, &g.CmdRight, &g.CmdDown}) p->height = 2 * g.TxtXPos[0].height;
  g.CmdUp.top = g.TxtXPos[1].top;
  g.CmdLeft.top = g.CmdUp.top + g.CmdUp.height + 15;
  g.CmdRight.top = g.CmdLeft.top;
  g.CmdDown.top = g.CmdLeft.top + g.CmdLeft.height + 15;

  // 9: the combos under the line frame as it stands now, right-aligned with it; their
  // labels 30 twips to their left and 30 lower.
  g.CmbBadBit.left = g.FrmModLine.left + g.FrmModLine.width - g.CmbBadBit.width;
  g.CmbBadBit.top = g.FrmModLine.top + g.FrmModLine.height + 90;
  g.CmbMinOn_2.left = g.CmbBadBit.left;
  g.CmbMinOn_2.top = g.CmbBadBit.top + g.CmbBadBit.height + 30;
  g.LblBadBit_2.left = g.CmbBadBit.left - 30 - g.LblBadBit_2.width;
  g.LblBadBit_2.top = g.CmbBadBit.top + 30;
  g.LblMinOn_2.left = g.CmbMinOn_2.left - 30 - g.LblMinOn_2.width;
  g.LblMinOn_2.top = g.CmbMinOn_2.top + 30;

  // 10: the frames one under the other.
  const Posto& ultima = g.TxtXPos[RIGHE - 1];
  g.FrmModPnt.height = ultima.top + ultima.height + 15;
  g.FrmModPnt.top = g.FrmModCmd.top + g.FrmModCmd.height;
  g.FrmModLine.top = g.FrmModPnt.top + g.FrmModPnt.height;
  g.FrmModLine.height = g.CmdReset.top + g.CmdReset.height + 30;

  // 11: the warnings over the arrows and over the line buttons.
  g.TxtWarnigMap[0] = {g.FrmModPnt.left + g.CmdRight.left, g.FrmModPnt.top, g.FrmModPnt.width - g.CmdRight.left,
                       g.FrmModPnt.height};
  g.TxtWarnigMap[1] = {g.FrmModLine.left, g.FrmModLine.top + g.CmdAlfaDown.top, g.FrmModLine.width,
                       g.CmdAlfaDown.height};
}

void DisponiPaginaModellazione(Geometria& g, double larghezzaSstMain, double altezzaSstMain) {
  g.FrmModCmd.left = Numeri::ArrotondaPari(larghezzaSstMain - g.FrmModCmd.width - 225);
  g.FrmModPnt.left = g.FrmModCmd.left;
  g.FrmModLine.left = g.FrmModCmd.left;
  g.FrmMod.width = g.FrmModCmd.left - 150;
  g.FrmMod.height = Numeri::ArrotondaPari(altezzaSstMain - 900);
  // The title under the plot, right-aligned with it: inside the plot it would lie on
  // the axis numbers 18 and 20.
  g.TxtPetrolMod.top = g.FrmMod.top + g.FrmMod.height + 15;
  g.TxtPetrolMod.left = g.FrmMod.left + g.FrmMod.width - g.TxtPetrolMod.width;
}

bool Bloccata(const ContestoSecondaLinea& c, const RecSospensioneAdattivita& s) {
  return (c.Dati.Blocco2.OpzioniBlocco2 & CampiSecondaLinea::Blocco2::BIT_MAPPA_DINAMICA) != 0 &&
         !ModSospensioneAdattivita::SospensioneInPiedi(s);
}

}  // namespace PannelloMod
