#pragma once
// The column beside the modeling plot, as data: the value boxes and their selection,
// the layout of the three frames and of the two combos under them by the height of the
// tab control, and the lock shown while the ECU's dynamic map is on.
//
//   FrmModCmd   CmdModOpen, CmdModSave, (CmdComputeModl "Modl"), ChkSampleTara,
//               CmdTableComp
//   FrmModPnt   "Point": for points 1..7 a row LblXPos, TxtXPos ("Place", petrol ms),
//               TxtYPos ("Enrich. (ms)", the point's shift); CmdResetLine; the arrows
//               CmdRight (toward shorter times), CmdUp, CmdLeft, CmdDown
//   FrmModLine  "Line": TxtALfaPos, TxtOffsetPos, CmdAlfaDown, CmdAlfaUp,
//               CmdOffsetDown, CmdOffsetUp, CmdReset
//   under them  LblBadBit_2 CmbBadBit, LblMinOn_2 CmbMinOn_2; the warnings
//               TxtWarnigMap(0) over the arrows and TxtWarnigMap(1) over the line
//               buttons
//
// The selection lives in the colours: a point is selected when its label on the plot
// is yellow (GetSelPunto); every label yellow is the whole line (an Alfa or Offset
// edit). A selected box is yellow and 3-D, the others white and flat. Row i of the
// boxes (0..6) belongs to point i + 1; point 0 has no row.
//
// Places are twips: the frames and the combos in the page, every other control in its
// frame.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/ui/ElementiDisegno.h"
#include "secondline/calibration/ModelloGraficoMod.h"
#include "secondline/calibration/SospensioneAdattivita.h"
#include "secondline/link/ContestoSecondaLinea.h"

namespace PannelloMod {

inline constexpr int RIGHE = 7;

struct Casella {
  std::string Testo;
  bool Selezionata = false;  // yellow and 3-D; else white and flat
  bool operator==(const Casella&) const = default;
};

struct Caselle {
  std::array<Casella, RIGHE> TxtXPos{};
  std::array<Casella, RIGHE> TxtYPos{};
  Casella TxtALfaPos;
  Casella TxtOffsetPos;
};

// The model's values in the boxes: Place the point's petrol time to one decimal
// written the locale's way without trailing zeros (4.0 shows 4), Enrich. the point's
// shift, Alfa and Offset, each to two decimals with exactly two.
void AggiornaStatoPuntoMod(const RecMatricePuntiMod& m, Caselle& caselle, std::string_view separatore);

// Every label red, every box white and flat.
void DeselezionaPuntiMod(GraficoMod::ModelloGraficoMod& grafico, Caselle& caselle);
// Label n yellow and, for points 1..7, the point's two boxes yellow and 3-D.
void SelezionaPuntoMod(GraficoMod::ModelloGraficoMod& grafico, Caselle& caselle, int n);
// The whole line: every label yellow and the box of the value edited.
enum class ValoreLinea : uint8_t { Alfa, Offset };
void SelezionaLinea(GraficoMod::ModelloGraficoMod& grafico, Caselle& caselle, ValoreLinea valore);
// The first yellow label, from the lowest index up; -1 when none is.
int16_t GetSelPunto(const GraficoMod::ModelloGraficoMod& grafico);

// ---- layout ---------------------------------------------------------------------

struct Misure {
  int Carattere = 8;     // point size of the boxes and combos
  int Pulsante = 390;    // twips
  bool operator==(const Misure&) const = default;
};
// By the tab control's height: below 6750 font 7 and 360-twip buttons, below 7350 8
// and 390, else 10 and 450.
Misure MisurePannello(double altezzaSstMain);

using Posto = Disegno::Rettangolo;

struct Geometria {
  // the page
  Posto FrmMod, FrmModCmd, FrmModPnt, FrmModLine;
  Posto LblBadBit_2, CmbBadBit, LblMinOn_2, CmbMinOn_2;
  std::array<Posto, 2> TxtWarnigMap{};
  Posto TxtPetrolMod;
  // FrmModCmd
  Posto CmdModOpen, CmdModSave, CmdComputeModl, ChkSampleTara, CmdTableComp;
  // FrmModPnt
  Posto LblPlace, LblEnrich, CmdResetLine, CmdUp, CmdDown, CmdLeft, CmdRight;
  std::array<Posto, RIGHE> LblXPos{}, TxtXPos{}, TxtYPos{};
  // FrmModLine
  Posto LblAlfa, LblOffset, TxtALfaPos, TxtOffsetPos, CmdAlfaDown, CmdAlfaUp, CmdOffsetDown, CmdOffsetUp, CmdReset;
  int Carattere = 8;  // of the boxes, their labels and the combos
};

// The page as designed, before any layout.
Geometria Progetto();

// What the layout asks of the widgets: the smallest height a single-line box can have
// in a font of that size, and the width of a label's text in it (its automatic size).
struct MisureWidget {
  std::function<double(int carattere)> AltezzaMinimaCasella;
  std::function<double(const std::string& testo, int carattere)> LarghezzaTesto;
  // The height of two lines of the column headings' font (twips): the headings
  // ("Place", "Enrich. (ms)") wrap onto a second line where their column is too narrow,
  // and the rows go under them. 0: the design's one line.
  double AltezzaIntestazioni = 0;
};

// The column and the combos laid out by the tab control's height (the zones of the
// plot are the caller's last step). The combos take the line frame's place as it was
// before this run, so a second run puts them under the frame's new place.
void DisponiPannelloModellazione(Geometria& g, double altezzaSstMain, const MisureWidget& misure,
                                 const std::string& testoBadBit, const std::string& testoMinOn);

// The frames in the page: the command frame right-aligned 225 twips inside the tab
// control, the point and line frames at its left, the plot as wide as the space left
// of them less 150 and 900 twips less high than the tab control; the x-axis title at
// the plot's bottom right, under it.
void DisponiPaginaModellazione(Geometria& g, double larghezzaSstMain, double altezzaSstMain);

// ---- lock -----------------------------------------------------------------------

// While the ECU's dynamic map is on (block 2, bit 4 of its options, as last read) the
// point and line frames are disabled and white and the two warnings lie over their
// buttons; a click on a warning asks whether to suspend adaptivity when adaptivity is
// on as well. Once the installer has suspended it (the prompt stands as its restore
// button) the lock is off, the warnings down and the buttons in use, until the
// restore.
bool Bloccata(const ContestoSecondaLinea& c, const RecSospensioneAdattivita& s);

}  // namespace PannelloMod
