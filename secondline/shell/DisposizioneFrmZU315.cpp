/*
 * Works out where the main window's controls go, as a plan of moves, without touching a widget.
 * The layout functions read rectangles with Piano::Di and record changes with Metti; because Di
 * returns planned positions first, a later step builds on the earlier ones and the order of the
 * statements is part of the result. DisponiForm places the tab control and the strip,
 * DisponiFrmMain ties the strip to the tab control, and the page functions arrange their own
 * controls. Sides that are not given keep their current value.
 */
#include "secondline/shell/DisposizioneFrmZU315.h"

#include <algorithm>
#include <tuple>

#include "common/Numeri.h"

namespace DisposizioneFrmZU315 {
namespace {

// Shorthand for the Metti calls: N marks a control that is not an array, and _ a side to leave as
// it is.
constexpr int N = NESSUN_INDICE;
constexpr std::nullopt_t _ = std::nullopt;

// Halves go to the even neighbour: 187.5 gives 188 and 1792.5 gives 1792.
int Tondo(double v) { return static_cast<int>(Numeri::ArrotondaPari(v)); }
int Destra(const Rettangolo& r) { return r.Left + r.Width; }
int Fondo(const Rettangolo& r) { return r.Top + r.Height; }

}  // namespace

// ---- the plan ----------------------------------------------------------------------------

Rettangolo Piano::Di(std::string_view nome, int indice) const {
  // The planned rectangle comes first, then the one the lookup g_ supplies, if it is set and knows
  // the control. An unknown name yields a default rectangle rather than an error, so a misspelt
  // name shows up as a wrong position.
  const auto chiave = std::make_pair(std::string(nome), indice);
  if (const auto it = attuali_.find(chiave); it != attuali_.end()) return it->second;
  if (g_) {
    if (const auto r = g_(nome, indice)) return *r;
  }
  return {};
}

void Piano::Metti(std::string_view nome, int indice, std::optional<int> left, std::optional<int> top,
                  std::optional<int> width, std::optional<int> height) {
  // Starting from the current rectangle lets partial moves add up: after one call sets Left and
  // another sets Width, Di returns both.
  Rettangolo r = Di(nome, indice);
  if (left) r.Left = *left;
  if (top) r.Top = *top;
  if (width) r.Width = *width;
  if (height) r.Height = *height;
  attuali_[std::make_pair(std::string(nome), indice)] = r;
  // The recorded move holds just the sides given, so whoever applies it can tell an untouched side
  // from one set to its old value.
  Posto p;
  p.Nome = std::string(nome);
  p.Indice = indice;
  p.Left = left;
  p.Top = top;
  p.Width = width;
  p.Height = height;
  posti_.push_back(std::move(p));
}

// Recorded among the moves but not in attuali_, so a font change does not alter what Di returns.
void Piano::Carattere(std::string_view nome, int indice, double punti) {
  Posto p;
  p.Nome = std::string(nome);
  p.Indice = indice;
  p.PuntiCarattere = punti;
  posti_.push_back(std::move(p));
}

// Folds the moves recorded for one control into one, the latest value of a side winning. Sides
// never given stay empty, and a control with no entry gives nullopt.
std::optional<Posto> Piano::Posto_(std::string_view nome, int indice) const {
  std::optional<Posto> ultimo;
  for (const Posto& p : posti_) {
    if (p.Nome != nome || p.Indice != indice) continue;
    if (!ultimo) {
      ultimo = p;
      continue;
    }
    if (p.Left) ultimo->Left = p.Left;
    if (p.Top) ultimo->Top = p.Top;
    if (p.Width) ultimo->Width = p.Width;
    if (p.Height) ultimo->Height = p.Height;
    if (p.PuntiCarattere) ultimo->PuntiCarattere = p.PuntiCarattere;
  }
  return ultimo;
}

// ---- the window --------------------------------------------------------------------------

std::pair<int, int> DimensioneMinima(int w, int h) {
  return {std::max(w, LARGHEZZA_MINIMA), std::max(h, ALTEZZA_MINIMA)};
}

void DisponiForm(Piano& p, const Finestra& f, int32_t& altezzaSstMain, int32_t& larghezzaBarraPasso) {
  Rettangolo sst{0, 120, f.SW - 240, f.SH - 600};
  // Handed out before the strip's share is taken off, so the caller gets the full height whichever
  // page is showing. With f.SH 9000 it is 8400.
  altezzaSstMain = sst.Height;
  // Pages 0 to 2 give up room for the strip: a strip 600 high leaves 8400 - 600 - 30 = 7770.
  if (f.Pagina >= 0 && f.Pagina <= 2) sst.Height = altezzaSstMain - p.Di("FrmParametri").Height - 30;
  sst.Left = Tondo((f.W - sst.Width) / 2.0 - 60);
  p.Metti("SstMain", sst.Left, sst.Top, sst.Width, sst.Height);

  // The strip over its backing button, above the status bar.
  const int topPulsante = p.Di("CmdBarBack").Top - p.Di("CmdParametri").Height - 60;
  p.Metti("CmdParametri", sst.Left + 15, topPulsante, sst.Width, _);
  // Starting 45 further right and being 90 narrower than the button leaves 45 of it showing on
  // both sides.
  p.Metti("FrmParametri", sst.Left + 60, topPulsante + 15, sst.Width - 90, _);

  // The calibration step bar: its frame as wide as the message, the bar 15 inside.
  const Rettangolo msg = p.Di("LblCalMsg");
  p.Metti("ShpCalStep", 0, msg.Left, _, msg.Width, _);
  // Read back after the move, so the inner bar follows the new left and width together with the
  // frame's unchanged top and height.
  const Rettangolo cornice = p.Di("ShpCalStep", 0);
  p.Metti("ShpCalStep", 1, cornice.Left + 15, cornice.Top + 15, cornice.Width - 30, cornice.Height - 30);
  larghezzaBarraPasso = cornice.Width - 30;
}

void DisponiFrmMain(Piano& p) {
  // The tab control must already have its final place. With its bottom at 8520 and a strip 600
  // high, the strip goes to 7830 and the button to 7815 with height 675, which leaves 15 above the
  // strip and 60 below it. The strip's height is not changed, so a second run gives the same
  // result.
  const Rettangolo sst = p.Di("SstMain");
  const int altezza = p.Di("FrmParametri").Height;
  const int top = Fondo(sst) - altezza - 90;
  p.Metti("FrmParametri", _, top, _, _);
  p.Metti("CmdParametri", _, top - 15, _, altezza + 75);
}

// ---- Calibration ---------------------------------------------------------------------------

void DisponiPaginaTaratura(Piano& p, int tw, int th, int32_t& larghezzaBarraPasso) {
  // The button keeps its size and stays 300 from the right edge: with tw 9000 and a width of 1500
  // it starts at 7200. That left edge, leftSi, also lines up Esc and FrmVarTara and limits the
  // status frame.
  const Rettangolo si = p.Di("CmdCalStart");
  p.Metti("CmdCalStart", tw - (si.Width + 300), _, _, _);
  const int leftSi = tw - (si.Width + 300);
  p.Metti("CmdCalCancel", leftSi, th - (p.Di("CmdCalCancel").Height + 150), _, _);
  const Rettangolo stato = p.Di("FrmCalStatus");
  // Taking the left margin off twice leaves the same gap before the buttons: with margin 120 and
  // leftSi 7200 the width is 6960 and the frame ends at 7080.
  p.Metti("FrmCalStatus", _, _, leftSi - 2 * stato.Left, th - 1200);
  // The labels inside are sized from the frame's new size, so it has to be read again here.
  const Rettangolo cornice = p.Di("FrmCalStatus");
  const Rettangolo passo = p.Di("LblCalStep");
  p.Metti("LblCalStep", _, _, cornice.Width - 2 * passo.Left, cornice.Height - 2 * passo.Top);
  const Rettangolo step = p.Di("LblCalStep");
  const Rettangolo msg = p.Di("LblCalMsg");
  p.Metti("LblCalMsg", _, _, cornice.Width - 2 * msg.Left, step.Height - msg.Top);
  const Rettangolo m = p.Di("LblCalMsg");
  const Rettangolo s0 = p.Di("ShpCalStep", 0);
  // The step bar's frame ends 120 above the bottom of the step label, which must have its new
  // height by now.
  p.Metti("ShpCalStep", 0, m.Left, Fondo(step) - (s0.Height + 120), m.Width, _);
  const Rettangolo c0 = p.Di("ShpCalStep", 0);
  p.Metti("ShpCalStep", 1, c0.Left + 15, c0.Top + 15, c0.Width - 30, c0.Height - 30);
  larghezzaBarraPasso = c0.Width - 30;
  p.Metti("FrmVarTara", leftSi, _, _, _);
}

// ---- General ---------------------------------------------------------------------------------

void DisponiPaginaGenerale(Piano& p, const Finestra& f) {
  const bool grandi = f.H > ALTEZZA_CARATTERI_GRANDI;
  // 1. Frame and panels.
  p.Metti("FrmPrincipe", 60, 900, f.SW - 540, f.SH - 1575);
  // Two such panels, 45 margins and a gap of 120 fill the frame exactly. With f.SW 12000 a panel
  // is 5625 wide, the right one runs from 5790 to 11415, and the frame is 11460 wide.
  const int larghezzaPannello = Tondo(f.SW / 2.0 - 375);
  p.Metti("ShpPrincipeSx", 45, 45, larghezzaPannello, f.SH - 1650);
  const Rettangolo sx = p.Di("ShpPrincipeSx");
  p.Metti("ShpPrincipeDx", Destra(sx) + 120, 45, larghezzaPannello, f.SH - 1650);
  const Rettangolo dx = p.Di("ShpPrincipeDx");

  // 2. The fuel switch and its lamps.
  const Rettangolo livello = p.Di("ShpLevel");
  const int leftLivello = Destra(dx) - livello.Width - 225;
  p.Metti("ShpLevel", leftLivello, _, _, _);
  p.Metti("ImgLogo", leftLivello + 75, _, _, _);
  // Lamp offsets from the switch's top left corner, so the lamps move with it. A lamp without a
  // top keeps the one it has.
  const struct {
    int Left;
    std::optional<int> Top;
  } lampade[7] = {{1095, 465}, {1020, 715}, {780, 975}, {495, 1095}, {285, _}, {1095, _}, {285, _}};
  for (int i = 0; i < 7; ++i) {
    const auto& l = lampade[i];
    // The explicit optional gives both arms of the conditional a common type; an int and nullopt
    // have none.
    p.Metti("ShpLevAct", i, leftLivello + l.Left, l.Top ? std::optional<int>(livello.Top + *l.Top) : _, _, _);
  }

  // 3. The width unit, the rpm.
  const int u = Tondo(dx.Width / 30.0);
  // The rpm box, 16 units wide, is centred between the panel's left edge and the fuel switch,
  // hence the 8 units taken off the midpoint. The unit u is a thirtieth of the panel: 5625 / 30 =
  // 187.5, rounded to 188.
  const int leftGiri = Tondo((dx.Left + leftLivello) / 2.0 - 8 * u);
  p.Metti("LblParRpm", leftGiri, _, 16 * u, _);
  p.Metti("TxtRpm", 0, leftGiri, _, 16 * u, _);

  // 4-6. The value column.
  const struct {
    const char* Etichetta;
    const char* Valore;
    int IndiceValore;
    const char* Unita;
    int IndiceUnita;
  } righe[5] = {{"LblParTmpVap", "TxtTmpVap", 0, "LblParGradi", 0},
                {"LblParTmpGas", "TxtTmpGas", 0, "LblParGradi", 1},
                {"LblParPressure", "TxtPressure", 0, "LblParBar", N},
                {"LblSupVoltage", "TxtSupply", N, "LblParV", N},
                {"LblParLambda", "TxtLambda", 0, "LblParLambdaMv", N}};
  const int t0 = p.Di("TxtTmpVap", 0).Top;
  // Six shares for five rows: the sixth holds the View and Play buttons, placed at t0 + 5 *
  // passoRighe. Row 0 lands on t0 itself, so laying out again does not make the column drift.
  const int passoRighe = Tondo((dx.Height - (t0 - dx.Top)) / 6.0);
  const int altezzaValore = grandi ? 900 : 600;
  const int altezzaEtichetta = grandi ? 500 : 360;
  const int leftEtichetta = dx.Left + 90;
  const int leftValore = leftEtichetta + 13 * u + 75;
  // With u = 188 the unit column starts 90 + 2444 + 75 + 2444 + 30 = 5083 into the panel, which
  // leaves 482 for the unit in a panel of 5625.
  const int leftUnita = leftValore + 13 * u + 30;
  for (int k = 0; k < 5; ++k) {
    const auto& r = righe[k];
    const int top = t0 + k * passoRighe;
    p.Metti(r.Valore, r.IndiceValore, leftValore, top, 13 * u, altezzaValore);
    p.Metti(r.Etichetta, N, leftEtichetta, top + 75, 13 * u, altezzaEtichetta);
    // The unit takes the room up to the panel's edge: its large font needs more than its
    // design width.
    p.Metti(r.Unita, r.IndiceUnita, leftUnita, top + altezzaValore - altezzaEtichetta, Destra(dx) - leftUnita - 60,
            altezzaEtichetta);
    p.Carattere(r.Valore, r.IndiceValore, grandi ? 28 : 20);
    p.Carattere(r.Etichetta, N, grandi ? 16 : 12);
    p.Carattere(r.Unita, r.IndiceUnita, grandi ? 16 : 12);
  }
  p.Metti("LblParRpm", _, _, _, altezzaEtichetta);
  p.Carattere("LblParRpm", N, grandi ? 16 : 12);
  p.Metti("CmdView", _, t0 + 5 * passoRighe, _, _);
  p.Metti("CmdPlay", _, t0 + 5 * passoRighe, _, _);

  // 7. The lambda bar under its label.
  const Rettangolo lambda = p.Di("LblParLambda");
  p.Metti("ImgLambda1", lambda.Left, Fondo(lambda), lambda.Width, _);
  const Rettangolo barra = p.Di("ImgLambda1");
  // The cursor is centred on the bar's height: one of 300 over a bar of 180 starts 60 above it.
  const Rettangolo cursore = p.Di("ShpLambda1");
  p.Metti("ShpLambda1", barra.Left, Tondo(barra.Top - (cursore.Height - barra.Height) / 2.0), _, _);

  // 8. The middle column of the left panel.
  const int c = Tondo(sx.Left + sx.Width / 2.0);
  for (auto [nome, indice] : {std::pair{"LblInjCmb", N}, std::pair{"LblInjTPetrol", N}, std::pair{"LblInjTGas", N},
                              std::pair{"CmbInj", N}, std::pair{"TxtInjTimePet", 0}, std::pair{"TxtInjTimeGas", 0}})
    p.Metti(nome, indice, c, _, 13 * u, _);
  const int larghezzaImmagine = p.Di("ImgCompAttiva").Width;
  for (auto [immagine, etichetta] :
       {std::pair{"ImgCompAttiva", "LblCompAttiva"}, std::pair{"ImgAdatAttiva", "LblAdatAttiva"}}) {
    p.Metti(immagine, c - 120, _, _, _);
    p.Metti(etichetta, c - 120 + p.Di(immagine).Width + 30, _, 13 * u - larghezzaImmagine + 300, _);
  }

  // 9. The bottom row.
  const Rettangolo vista = p.Di("CmdView");
  // The row is measured up from the left panel's bottom, so the height of CmdView must be known,
  // while its top is still that of the value column.
  const int b = Tondo(Fondo(sx) - vista.Height - 150.0);
  for (const char* nome : {"CmdErrInj", "CkbKey", "CkbeV_01"}) p.Metti(nome, _, b + 75, _, _);
  p.Metti("CmdService", _, vista.Top, _, _);
  p.Metti("CmdTabNoz", _, vista.Top, _, _);
  // From here the buttons are chained from left to right, and each takes its place from the
  // control just moved. Reordering these calls would use stale edges.
  p.Metti("CkbKey", p.Di("ImgCompAttiva").Left, _, _, _);
  p.Metti("CkbeV_01", Destra(p.Di("CkbKey")) + 150, _, _, _);
  p.Metti("CmdService", p.Di("TxtLambda", 0).Left - p.Di("CmdService").Width, _, _, _);
  p.Metti("CmdTabNoz", Destra(p.Di("CmdService")) + 150, _, _, _);
  p.Metti("CmdView", Destra(p.Di("CmdTabNoz")) + 150, _, _, _);
  p.Metti("CmdPlay", Destra(p.Di("CmdView")) + 150, _, _, _);

  // 10. The injector rows: eight equal steps down to the error button.
  const int top0 = p.Di("LblInj", 0).Top;
  // The error button must already be in the bottom row. With the first row at 600 and the button
  // at 7000, q is 800 and a label is 755 high.
  const int q = Tondo((p.Di("CmdErrInj").Top - top0) / 8.0);
  for (int i = 0; i < 8; ++i) p.Metti("LblInj", i, _, top0 + i * q, _, q - 45);
  // Two bars share a label's height. For 755, h is 347.5 rounded to 348; the gas bar starts 378
  // below the petrol bar and ends at 726, inside the label.
  const int h = Tondo(p.Di("LblInj", 0).Height / 2.0 - 30);
  // Ends the bars 300 before the middle column, so LblInjCmb must already have been moved.
  const int larghezzaBarra = p.Di("LblInjCmb").Left - p.Di("InjPetBar", 0).Left - 300;
  for (int i = 0; i < 8; ++i) {
    const int top = top0 + i * q;
    p.Metti("InjPetBar", i, _, top, larghezzaBarra, h);
    p.Metti("InjGasBar", i, _, top + h + 30, larghezzaBarra, h);
  }

  // 11. The middle column's fonts.
  for (const char* nome : {"LblInjCmb", "LblInjTGas", "LblInjTPetrol", "LblCompAttiva", "LblAdatAttiva"}) {
    // The heights are settled before the vertical placing, because the boxes hang from the bottoms
    // of these labels.
    p.Metti(nome, _, _, _, altezzaEtichetta);
    p.Carattere(nome, N, grandi ? 16 : 12);
  }

  // 12. The middle column, vertically.
  const Rettangolo iniettore = p.Di("LblInjCmb");
  // Ninths of the way down to the error button: from 600 to 7000, r is 711, so the petrol label
  // goes to 2022 and the gas label to 4155.
  const int r = Tondo((p.Di("CmdErrInj").Top - iniettore.Top) / 9.0);
  p.Metti("LblInjTPetrol", _, iniettore.Top + 2 * r, _, _);
  p.Metti("LblInjTGas", _, iniettore.Top + 5 * r, _, _);
  // Runs after both labels have moved; a box sits 15 under its own label.
  for (auto [casella, indice, etichetta] :
       {std::tuple{"CmbInj", N, "LblInjCmb"}, std::tuple{"TxtInjTimePet", 0, "LblInjTPetrol"},
        std::tuple{"TxtInjTimeGas", 0, "LblInjTGas"}})
    p.Metti(casella, indice, _, Fondo(p.Di(etichetta)) + 15, _, _);

  // 13. The indicators between the gas time and the key lamp.
  const int g = Fondo(p.Di("TxtInjTimeGas", 0));
  // Measured from the gas time box's new bottom. The two indicators take the first and third
  // sixth, which keeps them clear of the key lamp.
  const int s = Tondo((p.Di("CkbKey").Top - g) / 6.0);
  p.Metti("ImgCompAttiva", _, g + s, _, _);
  p.Metti("ImgAdatAttiva", _, g + 3 * s, _, _);
  for (auto [immagine, etichetta] :
       {std::pair{"ImgCompAttiva", "LblCompAttiva"}, std::pair{"ImgAdatAttiva", "LblAdatAttiva"}}) {
    // Centres the label on its picture, then lowers it by 75.
    const Rettangolo im = p.Di(immagine);
    p.Metti(etichetta, _, Tondo(im.Top + im.Height / 2.0 - p.Di(etichetta).Height / 2.0 + 75), _, _);
  }
}

// ---- Configuration -----------------------------------------------------------------------------

void DisponiPaginaConfigurazione(Piano& p, const Finestra& f, int32_t altezzaSstMain, bool& striscia) {
  // 1. The strip and the tab control's height.
  striscia = f.H >= ALTEZZA_STRISCIA_CONFIGURAZIONE;
  // Both branches start from altezzaSstMain and not from the current height, so repeated resizing
  // does not shrink the tab control further. The frame is shorter by 1425 when the strip is shown.
  if (striscia) {
    p.Metti("SstMain", _, _, _, altezzaSstMain - p.Di("FrmParametri").Height - 30);
    p.Metti("FrmCongif", 60, 900, f.SW - 540, f.SH - 3000);
  } else {
    p.Metti("SstMain", _, _, _, altezzaSstMain);
    p.Metti("FrmCongif", 60, 900, f.SW - 540, f.SH - 1575);
  }
  // 2. The gas level list back to its design width, so the narrowing never adds up.
  constexpr int LISTE_DESTRA = 2895;
  p.Metti("CmbTpyGLS", _, _, LISTE_DESTRA, _);

  const double colonna = f.SW / 2.0 - 375;
  // Fractions of the column, rounded once: for 5625 they are 1875, 1125, 804 and 56. The steps
  // below use them to fit labels and lists into one row.
  const int w3 = Tondo(colonna / 3), w5 = Tondo(colonna / 5), w7 = Tondo(colonna / 7), pc = Tondo(colonna / 100);
  const int larghezza = Tondo(colonna);

  // 3. The group rectangles.
  p.Metti("ShpFrmSwitch", 45, 135, larghezza, _);
  p.Metti("ShpFrmTyp", 45, _, larghezza, _);
  p.Metti("ShpFrmRPM", 45, _, larghezza, _);
  const int destra = Destra(p.Di("ShpFrmSwitch")) + 120;
  p.Metti("ShpFrmSensor", destra, 135, larghezza, _);
  p.Metti("ShpFrmOption", destra, _, larghezza, _);

  // 4-5. Titles and row margins.
  for (const char* nome : {"LblFrmSwitch", "LblFrmTyp", "LblFrmRPM"}) p.Metti(nome, 135, _, _, _);
  for (const char* nome : {"LblFrmSensor", "LblFrmOption"}) p.Metti(nome, destra + 90, _, _, _);
  for (const char* nome : {"LblSwtchRpm", "LblSwtchTemp", "LblSwtchDelay", "LblSwtchForce", "LblSwtchSeq",
                           "LblSwtchSovra", "LblTypInj", "LblSwtchCilindri", "LblBadBit"})
    p.Metti(nome, 105, _, _, _);
  for (const char* nome : {"LblTypGLS", "LblTypFuel", "LblEmptyGas", "LblSwtchPres", "LblService", "CmdReserVar"})
    p.Metti(nome, destra + 90, _, _, _);

  // 6. Switching to gas.
  for (const char* nome : {"LblSwtchTemp", "LblSwtchDelay", "LblSwtchForce", "LblSwtchSeq", "LblSwtchSovra"})
    p.Metti(nome, 105, _, 2 * w3 - 180, _);
  // With w3 = 1875 the labels end at 3675, the lists start at 3735 and end at 5610, which is 60
  // inside the group's right edge at 5670.
  const int x = Destra(p.Di("LblSwtchTemp")) + 60;
  for (const char* nome :
       {"CmbSwtchDrect", "CmbSwtchTemp", "CmbSwtchDelay", "CmbSwtchForce", "CmbSwtchSeq", "CmbSwtchSovra"})
    p.Metti(nome, x, _, w3, _);
  // Keeps its own width and ends 30 before the lists' left edge, beside CmbSwtchDrect; its label
  // is then cut to the room left over.
  p.Metti("CmbSwtchRpm", x - p.Di("CmbSwtchRpm").Width - 30, _, _, _);
  p.Metti("LblSwtchRpm", 105, _, p.Di("CmbSwtchRpm").Left - 105 - 60, _);

  // 7. Injectors: the type list and its button share a slot of half the column.
  const double v = std::min(p.Di("ShpFrmSwitch").Width / 6.0 * 3, 3300.0);
  // Counting back from the right edge of the lists above keeps both groups flush. For a column of
  // 5625, v is 2812.5 and the slot starts at 2798.
  const int leftTipo = Tondo(x + w3 - v);
  p.Metti("CmbTpyInj", leftTipo, _, _, _);
  for (const char* nome : {"LblTypInj", "LblMinOn", "LblTipoSequenza"}) p.Metti(nome, 105, _, leftTipo - 105 - 60, _);
  for (const char* nome : {"CmbMinOn", "CmbTipoSequenza"}) p.Metti(nome, leftTipo, _, Tondo(v), _);
  const int larghezzaTyp = p.Di("ShpFrmTyp").Width;
  p.Metti("LblBadBit", 105, _, Tondo(larghezzaTyp / 1000.0 * 230), _);
  p.Metti("SldBadBit", Destra(p.Di("LblBadBit")) + 30, _, Tondo(larghezzaTyp / 1000.0 * 750), _);
  // The slot less the button's 960 and a gap of 60: 1792 here, so the button starts at 4650 and
  // ends at 5610, level with the other lists.
  const int larghezzaTipo = Tondo(v - 960 - 60);
  p.Metti("CmbTpyInj", _, _, larghezzaTipo, _);
  p.Metti("CmdTpyInj", leftTipo + larghezzaTipo + 60, p.Di("CmbTpyInj").Top, 960, _);

  // 8. Engine.
  p.Metti("LblSwtchCilindri", 105, _, 2 * w5 - 120, _);
  p.Metti("CmbSwtchCilindri", Destra(p.Di("LblSwtchCilindri")) + 60, _, w5 - 60, _);
  p.Metti("LblSwtchBobine", Destra(p.Di("CmbSwtchCilindri")) + 60, _, w5 - 60, _);
  p.Metti("CmbSwtchBobine", Destra(p.Di("LblSwtchBobine")) + 60, _, w5 - 60, _);

  // 9. Gas level sensor and options: one right-aligned column of lists.
  const int leftLista = Tondo(destra + colonna - LISTE_DESTRA - 60);
  // List, gap and button together take up LISTE_DESTRA. The width comes from the constant and not
  // from the list's current width, which this very call reduces.
  p.Metti("CmbTpyGLS", leftLista, _, LISTE_DESTRA - p.Di("CmdTpyGLS").Width - 60, _);
  p.Metti("CmdTpyGLS", Destra(p.Di("CmbTpyGLS")) + 60, _, _, _);
  p.Metti("LblTypGLS", destra + 90, _, leftLista - (destra + 90) - 60, _);
  for (const char* nome : {"LblService", "LblEmptyGas"}) p.Metti(nome, destra + 90, _, p.Di("LblTypGLS").Width, _);
  for (const char* nome : {"CmbService", "CmbEmptyGas"}) p.Metti(nome, leftLista, _, _, _);
  p.Metti("LblTypFuel", destra + 90, _, 3 * w7 - 120, _);
  p.Metti("OptTypFuel", 0, Destra(p.Di("LblTypFuel")) + 60, _, 2 * w7 - 120, _);
  p.Metti("OptTypFuel", 1, Destra(p.Di("OptTypFuel", 0)) + 60, _, 2 * w7 - 60, _);
  const int leftTurbo = p.Di("OptTypFuel", 0).Left;
  // Spans both fuel options, so it must follow their placing.
  p.Metti("ChkTurbo", leftTurbo, _, Destra(p.Di("OptTypFuel", 1)) - leftTurbo, _);
  p.Metti("LblSwtchPres", destra + 90, _, 38 * pc, _);
  p.Metti("CmbSwtchBar", Destra(p.Di("LblSwtchPres")) + 60, _, 18 * pc, _);
  // Placed from right to left: the delay list ends flush with CmbEmptyGas, and its label is then
  // set against the list. CmbEmptyGas must have been moved already.
  p.Metti("CmbSwtchDelayPress", Destra(p.Di("CmbEmptyGas")) - 18 * pc, _, 18 * pc, _);
  p.Metti("LblSwtchPressDelay", p.Di("CmbSwtchDelayPress").Left - 20 * pc - 60, _, 20 * pc, _);
  // The same backward chain, starting from the right edge of CmbService; the temperature list
  // takes its left edge from this one.
  p.Metti("CmbSwtchLambda", Destra(p.Di("CmbService")) - p.Di("CmbSwtchLambda").Width, _, _, _);
  p.Metti("LblSwtchLambda", p.Di("CmbSwtchLambda").Left - p.Di("LblSwtchLambda").Width - 60, _, _, _);
  p.Metti("CmbAbilTemp", p.Di("CmbSwtchLambda").Left, _, _, _);
  p.Metti("LblAbilTemp", p.Di("CmbAbilTemp").Left - p.Di("LblAbilTemp").Width - 60, _, _, _);
  p.Metti("CmdReserVar", destra + 90, _, _, _);
  p.Metti("CmdExpert", Destra(p.Di("CmdReserVar")) + 60, _, _, _);
  p.Metti("CmdMaxPower", Destra(p.Di("CmdExpert")) + 60, _, _, _);
}

}  // namespace DisposizioneFrmZU315
