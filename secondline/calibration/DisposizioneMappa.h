#pragma once
// The Map page's layout in twips, without widgets: the two grids' shape, headings,
// font size and places by the window's and the tab control's size, the column of
// controls left of them (the dynamic-map box, the target bar with its scale, the time
// row, the correction picture) and the buttons under the grids.
//
// Both grids have 16 rows by 17 columns: row 0 holds the rpm headings, column 0 the
// pressure headings, and map cell (r, c) is grid cell (r + 1, c + 1).

#include <array>
#include <cstdint>
#include <string>

#include "common/ui/ElementiDisegno.h"

namespace DisposizioneMappa {

using Posto = Disegno::Rettangolo;

inline constexpr int RIGHE_GRIGLIA = 16;
inline constexpr int COLONNE_GRIGLIA = 17;
inline constexpr int VOCI_TARGET = 21;  // -10 .. +10

// Manifold pressure of one map row (mbar): 128 on a turbocharged engine, else 64.
int32_t PassoRigaMappa(bool turbo);
// Headings of grid rows 1..15 (pressure / 10) and of grid columns 1..16 (rpm / 100).
std::array<std::string, 15> TitoliRighe(int32_t passoRiga);
std::array<std::string, 16> TitoliColonne();
// Font size of both grids by the window's outer width.
int DimensioneCarattere(double larghezzaForm);
// Width of every column (a multiple of 15) for a grid that wide, and height of every
// row for a grid that high.
double LarghezzaColonna(double larghezzaGriglia);
double AltezzaRiga(double altezzaGriglia);

// What the layout works from: the sizes of the window and of the tab control, the
// place of the dynamic-map box, the design sizes of the column's controls and the
// threshold markers' rows (their Tags).
struct Ingressi {
  double LarghezzaForm = 0, AltezzaForm = 0;
  double LarghezzaSst = 0, AltezzaSst = 0;
  Posto OptAdattaDina{120, 480, 2295, 375};
  bool Turbo = false;
  double LarghezzaSoglia = 150, LarghezzaSogliaH = 150, AltezzaSoglia = 150;
  double AltezzaImgTarget = 285, AltezzaImgTargetVal = 225, LarghezzaImgTargetVal = 150;
  double LarghezzaLblTarget = 300, AltezzaLblTarget = 195;
  double AltezzaLblTimeBack = 420, AltezzaCmdTime = 315;
  double LarghezzaImgTime = 300, AltezzaImgTime = 300;
  double LarghezzaLblTime = 300, AltezzaLblTime = 240;
  double AltezzaPctRetta = 1275;
  // The grids' height when the tab control leaves no room (kept from the run before).
  double AltezzaGrigliaPrecedente = 4000;
  std::string TagSoglia = "0", TagSogliaH = "14";
};

struct Geometria {
  int32_t PassoRigaMappa = 64;
  int DimensioneCarattere = 6;
  std::array<std::string, 15> TitoliRighe{};
  std::array<std::string, 16> TitoliColonne{};
  // False: the window is too small, the grids stay hidden and nothing below is set.
  bool Disposta = false;
  double LarghezzaColonna = 0, AltezzaRiga = 0;
  Posto GrdMapSample, GrdMappetta;
  Posto PctPuntaSamp, PctPuntaMap;  // size only; the working point places them
  Posto ImgSoglia, ImgSogliaH;
  Posto ImgTarget, ImgTargetVal, LblTarget0;
  std::string TagImgTarget;  // twips of one target step, as text with "," (the form's Tags)
  Posto LblTimeBack, CmdTimeDw, ImgTime, LblTime, CmdTimeUp;
  Posto CmdCancella, CmdCancellaMappa;
  std::array<Posto, 5> PulsantiMappa{};  // CmdCanc, CmdPiu, cmdMeno, CmdInterpola, CmdDownMap
  Posto PctRetta, FrmSupport;
  double LarghezzaOptMapGas = 0;
};

Geometria DisponiGriglieMappa(const Ingressi& in);

// The target scale: numbers -10..+10 over the bar, every one when the bar is wider
// than 4000 twips, else only every other one (-10, -8, ..., 10); each centred on its
// step, its bottom on the bar's top.
struct EtichettaTarget {
  std::string Testo;
  Posto Posto_;
  bool Visibile = false;
};
std::array<EtichettaTarget, VOCI_TARGET> CreaEtichetteTarget(const Posto& imgTarget, double passo,
                                                             double larghezzaEtichetta, double altezzaEtichetta);
// Left of the target mark centred on the target's step (-10 on the bar's left edge).
double LeftTargetVal(const Posto& imgTarget, double passo, int32_t target, double larghezzaMarca);

}  // namespace DisposizioneMappa
