/*
 * Works out every rectangle in one pass and keeps nothing between calls. DisponiGriglieMappa
 * settles the pitch, font and headings, then the cell size, then the grids; the markers, buttons
 * and time row are measured from rectangles set earlier, so the order of the steps matters.
 * CreaEtichetteTarget and LeftTargetVal then place the scale and its mark from the target bar and
 * the width of one step.
 */
#include "secondline/calibration/DisposizioneMappa.h"

#include <cmath>

#include "common/Numeri.h"
#include "secondline/link/ModGlobFunct.h"

namespace DisposizioneMappa {

int32_t PassoRigaMappa(bool turbo) { return turbo ? 128 : 64; }

// The integer division drops the last digit: a pitch of 64 gives 6 for row 1 and 96 for row 15, a
// pitch of 128 gives 12 and 192.
std::array<std::string, 15> TitoliRighe(int32_t passoRiga) {
  std::array<std::string, 15> t{};
  for (int r = 1; r <= 15; ++r) t[static_cast<size_t>(r - 1)] = std::to_string(r * passoRiga / 10);
  return t;
}

std::array<std::string, 16> TitoliColonne() {
  std::array<std::string, 16> t{};
  for (int c = 1; c <= 16; ++c) {
    // Steps of 256 rpm up to column 9, then of 512. The two formulas meet at column 9, where both
    // give 2560; column 10 is 3072 (heading 30) and column 16 is 6144 (heading 61).
    const int rpm = c <= 9 ? (c + 1) * 256 : (c - 4) * 512;
    t[static_cast<size_t>(c - 1)] = std::to_string(rpm / 100);
  }
  return t;
}

// The bounds are exclusive: a width of exactly 17000 gives 10, and exactly 15000 gives 8.
int DimensioneCarattere(double larghezzaForm) {
  if (larghezzaForm > 17000) return 11;
  if (larghezzaForm > 15000) return 10;
  // The band up to 15000 keeps the size the step above 14000 gives.
  if (larghezzaForm > 14000) return 8;
  if (larghezzaForm > 13000) return 7;
  return 6;
}

double LarghezzaColonna(double larghezzaGriglia) {
  // A grid 5000 wide gives 294 per column, 19.6 units of 15, rounded to 20: a column of 300. The
  // rounding can go up, so the columns together may exceed the width passed in.
  return Numeri::ArrotondaPari(std::trunc(larghezzaGriglia / COLONNE_GRIGLIA) / 15) * 15;
}

double AltezzaRiga(double altezzaGriglia) { return std::trunc(altezzaGriglia / RIGHE_GRIGLIA); }

Geometria DisponiGriglieMappa(const Ingressi& in) {
  Geometria g;
  g.PassoRigaMappa = PassoRigaMappa(in.Turbo);
  g.DimensioneCarattere = DimensioneCarattere(in.LarghezzaForm);
  g.TitoliRighe = TitoliRighe(g.PassoRigaMappa);
  g.TitoliColonne = TitoliColonne();
  // Only when both sides are under 300; the pitch, font size and headings are already valid by
  // then.
  if (in.LarghezzaForm < 300 && in.AltezzaForm < 300) return g;
  g.Disposta = true;

  const double sW = in.LarghezzaSst, sH = in.AltezzaSst, fH = in.AltezzaForm;
  const Posto& d = in.OptAdattaDina;
  const double margine = Numeri::ArrotondaPari(sH / 1000 * 20);
  // The two grids share equally what the box on the left and 1200 twips of gaps leave: 14000 with
  // the default box gives (14000 - 3615) / 2 = 5192.5.
  const double larghezza = (sW - (d.width + d.left + 1200)) / 2;
  const double disponibile = sH - (2 * margine + 750);
  double altezza = in.AltezzaGrigliaPrecedente;
  // Takes off the button row's height, the same 65 thousandths of the window as altezzaTasti
  // below. With sH 8000 and fH 9000 the margin is 160, 6930 is left, and the grids get 6930 - 585
  // = 6345.
  if (disponibile > 600) altezza = Numeri::ArrotondaPari(disponibile) - fH / 1000 * 65;
  g.LarghezzaColonna = LarghezzaColonna(larghezza);
  g.AltezzaRiga = AltezzaRiga(altezza);
  g.PctPuntaMap = {0, 0, g.LarghezzaColonna, g.AltezzaRiga / 3};
  g.PctPuntaSamp = g.PctPuntaMap;
  // The height is taken again from whole rows so that no part of a row shows: 6345 gives rows of
  // 396 and a grid of 6366.
  altezza = g.AltezzaRiga * RIGHE_GRIGLIA + 30;

  g.LarghezzaOptMapGas = d.width;
  // The top of 0 is provisional, since the row goes below the target bar, which has no place yet;
  // the width is needed at once for the time buttons.
  g.LblTimeBack = {d.left, 0, d.width, in.AltezzaLblTimeBack};
  const double larghezzaTasto = g.LblTimeBack.width / 1000 * 220;

  g.GrdMapSample = {d.left + d.width + in.LarghezzaSoglia + 75, 750, larghezza, altezza};
  g.GrdMappetta = {g.GrdMapSample.left + larghezza + sW / 1000 * 10, 750, larghezza, altezza};

  g.ImgTarget = {d.left, d.top + d.height + 120 + in.AltezzaLblTarget, d.width, in.AltezzaImgTarget};

  const auto riga = [&](const std::string& tag) {
    // The added 1 skips the heading row: Tag 0 lies one row below the grid's top, Tag 14 on the
    // last row.
    return g.GrdMapSample.top + (ModGlobFunct::ConvertiTestoInNumero(tag) + 1) * g.AltezzaRiga;
  };
  g.ImgSoglia = {g.GrdMapSample.left - in.LarghezzaSoglia, riga(in.TagSoglia), in.LarghezzaSoglia, in.AltezzaSoglia};
  g.ImgSogliaH = {g.GrdMapSample.left - in.LarghezzaSogliaH, riga(in.TagSogliaH), in.LarghezzaSogliaH,
                  in.AltezzaSoglia};

  // The 21 values span 20 steps, so a bar 2295 wide has steps of 114.75 twips.
  const double passo = g.ImgTarget.width / 20;
  g.TagImgTarget = Numeri::TestoBreve(passo, ",");
  g.ImgTargetVal = {0, g.ImgTarget.top + 60, in.LarghezzaImgTargetVal, in.AltezzaImgTargetVal};
  g.LblTarget0 = {g.ImgTarget.left - in.LarghezzaImgTargetVal,
                  g.ImgTarget.top + (g.ImgTarget.height - in.AltezzaLblTarget) / 2, in.LarghezzaLblTarget,
                  in.AltezzaLblTarget};

  const double altezzaTasti = fH / 1000 * 65;
  const double sottoGriglie = g.GrdMappetta.top + g.GrdMappetta.height + fH / 1000 * 10;
  g.CmdCancella = {g.GrdMapSample.left, sottoGriglie, g.GrdMapSample.width / 2 - 60, altezzaTasti};
  g.CmdCancellaMappa = {g.CmdCancella.left + g.CmdCancella.width + 60, sottoGriglie, g.GrdMappetta.width / 2 - 60,
                        altezzaTasti};
  double left = g.GrdMappetta.left;
  for (Posto& p : g.PulsantiMappa) {
    // Each button and its gap of 60 take a fifth of the grid: at 5000 wide, 940 plus 60.
    p = {left, sottoGriglie, g.GrdMappetta.width / 5 - 60, altezzaTasti};
    left += p.width + 60;
  }

  Posto& sfondo = g.LblTimeBack;
  sfondo.top = g.ImgTarget.top + g.ImgTarget.height + 120;
  const auto centrata = [&](double h) { return sfondo.top + (sfondo.height - h) / 2; };
  // The 180 is the three gaps of 60 between the four controls, which are centred as one group.
  const double gruppo = larghezzaTasto * 2 + in.LarghezzaImgTime + in.LarghezzaLblTime + 180;
  g.CmdTimeDw = {sfondo.left + sfondo.width / 2 - gruppo / 2, centrata(in.AltezzaCmdTime), larghezzaTasto,
                 in.AltezzaCmdTime};
  g.ImgTime = {g.CmdTimeDw.left + g.CmdTimeDw.width + 60, centrata(in.AltezzaImgTime), in.LarghezzaImgTime,
               in.AltezzaImgTime};
  g.LblTime = {g.ImgTime.left + g.ImgTime.width + 60, centrata(in.AltezzaLblTime), in.LarghezzaLblTime,
               in.AltezzaLblTime};
  g.CmdTimeUp = {g.LblTime.left + g.LblTime.width + 60, g.CmdTimeDw.top, larghezzaTasto, in.AltezzaCmdTime};

  g.PctRetta = {d.left, sfondo.top + sfondo.height + 120, g.ImgSogliaH.left - d.left, in.AltezzaPctRetta};
  g.FrmSupport = g.PctRetta;
  return g;
}

std::array<EtichettaTarget, VOCI_TARGET> CreaEtichetteTarget(const Posto& imgTarget, double passo,
                                                             double larghezzaEtichetta, double altezzaEtichetta) {
  std::array<EtichettaTarget, VOCI_TARGET> e{};
  for (int i = 1; i <= VOCI_TARGET; ++i) {
    EtichettaTarget& t = e[static_cast<size_t>(i - 1)];
    t.Testo = std::to_string(i - 11);
    // Odd positions carry the even numbers, so -10, 0 and 10 show at any width. Hidden labels get
    // their place all the same.
    t.Visibile = imgTarget.width > 4000 || i % 2 == 1;
    t.Posto_ = {passo * (i - 1) + imgTarget.left - larghezzaEtichetta / 2, imgTarget.top - altezzaEtichetta,
                larghezzaEtichetta, altezzaEtichetta};
  }
  return e;
}

double LeftTargetVal(const Posto& imgTarget, double passo, int32_t target, double larghezzaMarca) {
  // The target is not limited here; beyond -10..+10 the mark leaves the bar. With the default box
  // (left 120, step 114.75) and a mark 150 wide, target 0 gives 1147.5 + 120 - 75 = 1192.5.
  return passo * (target + 10) + imgTarget.left - larghezzaMarca / 2;
}

}  // namespace DisposizioneMappa
