/*
 * Holds the modeling plot as a set of positioned lines, labels and shapes, and records which areas
 * need repainting instead of painting anything itself. InizVarMod sets the scale,
 * DisegnaGraficoMod then lays out axes, grid, background and legend, and the plotting methods
 * place points, trail and zones on that geometry, so the two must run in that order after a size
 * change. Changes add their old and new boxes to a shared list that PrendiAreeSporche hands over
 * and empties. The points can appear all at once or one by one through PassoCinema.
 */
#include "secondline/calibration/ModelloGraficoMod.h"

#include <algorithm>
#include <cmath>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "secondline/calibration/ModModellazione.h"
#include "secondline/model/ModZU315Correzione.h"

namespace GraficoMod {
namespace {

// Positions are rounded to whole units, halves to the even one, which lets the exact comparisons
// below recognise a place that has not changed.
double R(double v) { return Numeri::ArrotondaPari(v); }

bool Uguale(const Disegno::Rettangolo& a, const Disegno::Rettangolo& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

Disegno::Rettangolo Quadrato(double left, double top, double lato) { return {left, top, lato, lato}; }

// A side of 0 suits the zones that are sized later: Segna ignores an empty box, so their first
// placement marks only the new area.
FormaGrafico Forma(Disegno::TipoForma tipo, double lato, uint32_t riempimento, bool visibile) {
  FormaGrafico f;
  f.tipo = tipo;
  f.posto = Quadrato(0, 0, lato);
  f.riempimento = riempimento;
  f.visibile = visibile;
  return f;
}

// Petrol and gas times as the trail and the calibration points draw them: capped at
// the ends of the axes (compared as singles).
double Cappato(double v, int limite) { return static_cast<float>(v) < static_cast<float>(limite) ? v : limite; }

}  // namespace

Geometria InizVarMod(double larghezza, double altezza) {
  Geometria g;
  g.Larghezza = larghezza;
  g.Altezza = altezza;
  g.OrigineX = 330;
  // Y grows downward, so the origin sits near the bottom: a height of 9000 puts it at 8640.
  g.OrigineY = static_cast<int>(R(altezza - 330 - 30));
  // The scale is a whole number of twips per ms; the remainder of the division is left as unused
  // space at the right, and likewise at the top for Y.
  g.ScalaX = static_cast<int>(Numeri::DivisioneIntera(static_cast<int64_t>(R(larghezza - 600)), DIVISIONI_X));
  g.ScalaY = static_cast<int>(Numeri::DivisioneIntera(static_cast<int64_t>(R(altezza - 525)), DIVISIONI_Y));
  return g;
}

std::string SuggerimentoPunto(int i, float x, float y, std::string_view separatore) {
  return "P" + std::to_string(i) + " (" + ModGlobFunct::FormattaNumero(x, 1, 1, separatore) + " ; " +
         ModGlobFunct::FormattaNumero(y, 1, 1, separatore) + ")";
}

ModelloGraficoMod::ModelloGraficoMod(Disegno::MisuraTesto misura) : misura_(std::move(misura)) {
  // Element 0 is the axis itself, so the dotted grid style starts at 1.
  for (size_t i = 1; i < LneXMod_.size(); ++i) {
    LneXMod_[i].punteggiata = true;
    LneXMod_[i].colore = GRIGIO_GRIGLIA;
  }
  for (size_t i = 1; i < LneYMod_.size(); ++i) {
    LneYMod_[i].punteggiata = true;
    LneYMod_[i].colore = GRIGIO_GRIGLIA;
  }
  for (size_t i = 0; i < LblXMod_.size(); ++i) LblXMod_[i].testo = std::to_string(PASSO_GRIGLIA * i);
  for (size_t i = 0; i < LblYMod_.size(); ++i) LblYMod_[i].testo = std::to_string(PASSO_GRIGLIA * i);

  ShpBackMod_.riempimento = SFONDO;
  ShpBackMod_.conBordo = false;

  for (size_t i = 0; i < LblPntMod_.size(); ++i) {
    EtichettaGrafico& e = LblPntMod_[i];
    e.testo = std::to_string(i);
    // These are starting places only; the size matters more, since the plot centres each label by
    // its width and height.
    e.posto = Quadrato(120, 120 + 300.0 * static_cast<double>(i), LATO_ETICHETTA);
    e.carattere = Disegno::Carattere{"Small Fonts", 6, false};
    e.sfondo = ROSSO;
    e.conBordo = true;
    e.visibile = i == 0;
  }
  for (size_t i = 0; i < LineRMod_.size(); ++i) {
    LineRMod_[i].colore = ROSSO;
    LineRMod_[i].spessore = 2;
    LineRMod_[i].visibile = i == 0;
  }
  LineRifModel_.colore = VERDE_RETTA;
  LineRifModel_.spessore = 2;

  ShpPmin_ = Forma(Disegno::TipoForma::RettangoloArrotondato, LATO_PUNTO_TARATURA, VERDE, false);
  ShpPLoad_ = Forma(Disegno::TipoForma::RettangoloArrotondato, LATO_PUNTO_TARATURA, ROSSO, false);
  for (auto& p : ShpPunti_) {
    p = Forma(Disegno::TipoForma::Rettangolo, LATO_PUNTO_TABELLA, ROSSO_SCURO, false);
    p.bordo = ROSSO_SCURO;
  }
  ShpMinOpen_ = Forma(Disegno::TipoForma::Rettangolo, 0, GIALLO_CHIARO, true);
  ShpMinOpen_.modo = Riempimento::Maschera;
  ShpMinOpen_.conBordo = false;
  ShpSens_ = Forma(Disegno::TipoForma::Rettangolo, 0, ROSSO_CHIARO, true);
  ShpSens_.modo = Riempimento::Maschera;
  ShpSens_.conBordo = false;

  // The trail: marker 0 as designed, the older ones 60 twips smaller and paler.
  for (size_t i = 0; i < ShpInjTimeMod_.size(); ++i) {
    const bool primo = i == 0;
    ShpInjTimeMod_[i] = Forma(Disegno::TipoForma::Cerchio, primo ? LATO_INDICATORE_0 : LATO_INDICATORE,
                              primo ? BLU_INDICATORE : CIANO_TRACCIA + 15 * static_cast<uint32_t>(i), true);
  }

  LblLean_.testo = "Lean";
  LblRich_.testo = "Rich";
  ImgRicrLean_ = Forma(Disegno::TipoForma::Rettangolo, 0, 0xFFC080, true);
  // The size is fixed here, and the layout changes only left and top.
  ImgRicrLean_.posto = {0, 0, 150, 900};
  ImgRicrLean_.bordo = 0x4040FF;
  ImgRicrLean_.modo = Riempimento::Sfumato;
}

void ModelloGraficoMod::Segna(const Disegno::Rettangolo& r) {
  // A box is dropped only when both sides are empty.
  if (r.width <= 0 && r.height <= 0) return;
  sporche_.push_back(r);
}

void ModelloGraficoMod::Segna(const LineaGrafico& l) {
  // The line's box, widened by its width and the round ends (2 px at most: 30 twips).
  const double m = 15.0 * (l.spessore + 1);
  // Taking the minimum and the absolute difference lets the ends come in either order. A level
  // line with spessore 2 has a 45 twip margin, so its box is 90 high rather than 0.
  Segna(Disegno::Rettangolo{std::min(l.x1, l.x2) - m, std::min(l.y1, l.y2) - m, std::abs(l.x2 - l.x1) + 2 * m,
                            std::abs(l.y2 - l.y1) + 2 * m});
}

void ModelloGraficoMod::SegnaTutto() {
  // One box that covers the whole plot makes the areas collected so far redundant.
  sporche_.clear();
  sporche_.push_back({-1e6, -1e6, 2e6, 2e6});
}

std::vector<Disegno::Rettangolo> ModelloGraficoMod::PrendiAreeSporche() {
  std::vector<Disegno::Rettangolo> r;
  // The swap leaves the member list empty, so each area is handed over once.
  r.swap(sporche_);
  return r;
}

void ModelloGraficoMod::MettiLinea(LineaGrafico& l, double x1, double y1, double x2, double y2) {
  if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2) return;
  // The old place is marked before the ends change and the new one after; without the first mark
  // the old line would stay on screen.
  Segna(l);
  l.x1 = x1;
  l.y1 = y1;
  l.x2 = x2;
  l.y2 = y2;
  Segna(l);
}

bool ModelloGraficoMod::Sposta(FormaGrafico& f, double left, double top) {
  // The result tells whether the shape moved. An unchanged place marks nothing, which spares a
  // repaint when the same values come again.
  if (f.posto.left == left && f.posto.top == top) return false;
  Segna(f.posto);
  f.posto.left = left;
  f.posto.top = top;
  Segna(f.posto);
  return true;
}

void ModelloGraficoMod::Mostra(EtichettaGrafico& e) {
  if (e.visibile) return;
  e.visibile = true;
  Segna(e.posto);
}

void ModelloGraficoMod::Mostra(LineaGrafico& l) {
  if (l.visibile) return;
  l.visibile = true;
  Segna(l);
}

void ModelloGraficoMod::MostraNascosti() {
  for (auto& e : LblPntMod_) Mostra(e);
  for (auto& l : LineRMod_) Mostra(l);
  // With everything visible, a reveal in progress has to end too, or its next steps would run for
  // nothing.
  cinema_ = -1;
}

Disegno::Rettangolo ModelloGraficoMod::Testo(EtichettaGrafico& e, double left, double top) {
  // Without a measuring function the text counts as 0 by 0 and is placed by its corner. The
  // measured size is stored, so callers can stack other items below it.
  const Disegno::Dimensione d = misura_ ? misura_(e.testo, e.carattere) : Disegno::Dimensione{};
  e.posto = {R(left), R(top), d.width, d.height};
  return e.posto;
}

// Only the scale changes here; the items keep their old places until they are laid out or plotted
// again.
void ModelloGraficoMod::InizVarMod(double larghezza, double altezza) { geo_ = GraficoMod::InizVarMod(larghezza, altezza); }

void ModelloGraficoMod::DisegnaGraficoMod() {
  const Geometria& g = geo_;
  const double ox = g.OrigineX, oy = g.OrigineY;
  const double cimaY = g.Top(DIVISIONI_Y), fineX = g.Left(DIVISIONI_X);

  // Axes.
  LneXMod_[0] = LineaGrafico{ox, oy, ox, cimaY, NERO, 1, false, true};
  LneYMod_[0] = LineaGrafico{ox, oy, fineX, oy, NERO, 1, false, true};

  // The numbers of the origin.
  {
    const Disegno::Dimensione d = misura_ ? misura_(LblXMod_[0].testo, LblXMod_[0].carattere) : Disegno::Dimensione{};
    // The top set here is reused for the whole row of numbers under the axis, so the origin's
    // label has to be placed first.
    Testo(LblXMod_[0], ox - d.width / 2, oy + 100);
    const Disegno::Dimensione e = misura_ ? misura_(LblYMod_[0].testo, LblYMod_[0].carattere) : Disegno::Dimensione{};
    Testo(LblYMod_[0], ox - 120 - e.width, oy - e.height / 2);
  }

  // Vertical grid every 2 ms, its numbers under it; the 20 ms line solid.
  for (int i = 1; i <= LINEE_X; ++i) {
    const double x = g.Left(PASSO_GRIGLIA * i);
    const bool ultima = i == LINEE_X;
    // The whole line is replaced, style included, so the colour and dots set by the constructor do
    // not survive the layout.
    LneXMod_[static_cast<size_t>(i)] =
        LineaGrafico{x, oy, x, cimaY, ultima ? NERO : GRIGIO_GRIGLIA, 1, !ultima, true};
    EtichettaGrafico& e = LblXMod_[static_cast<size_t>(i)];
    const Disegno::Dimensione d = misura_ ? misura_(e.testo, e.carattere) : Disegno::Dimensione{};
    Testo(e, x - d.width / 2, LblXMod_[0].posto.top);
  }
  // Horizontal grid every 2 ms, its numbers left of the axis; the 31 ms line solid.
  for (int i = 1; i <= LINEE_Y; ++i) {
    const double y = g.Top(PASSO_GRIGLIA * i);
    LneYMod_[static_cast<size_t>(i)] = LineaGrafico{ox, y, fineX, y, GRIGIO_GRIGLIA, 1, true, true};
    EtichettaGrafico& e = LblYMod_[static_cast<size_t>(i)];
    const Disegno::Dimensione d = misura_ ? misura_(e.testo, e.carattere) : Disegno::Dimensione{};
    Testo(e, ox - 120 - d.width, y - d.height / 2);
  }
  // 31 is not a multiple of the 2 ms grid, so the top edge needs a line of its own after the grid
  // lines.
  LneYMod_[LINEE_Y + 1] = LineaGrafico{ox, cimaY, fineX, cimaY, NERO, 1, false, true};

  // Point labels 1..7 stacked under label 0 and hidden, segments 1..6 hidden: the next
  // plot puts them in their places.
  for (size_t i = 1; i < LblPntMod_.size(); ++i) {
    EtichettaGrafico& e = LblPntMod_[i];
    // Each label hangs 300 below the one before it, starting from wherever label 0 stands now.
    e.posto = Quadrato(LblPntMod_[i - 1].posto.left, LblPntMod_[i - 1].posto.top + 300, LATO_ETICHETTA);
    e.visibile = false;
  }
  for (size_t i = 1; i < LineRMod_.size(); ++i) LineRMod_[i].visibile = false;

  // The extra 15 twips, one pixel, let the background reach under the lines at its far edges. The
  // legend and the two zones take their places from this box, so it must be set before them.
  ShpBackMod_.posto = {ox, cimaY, DIVISIONI_X * static_cast<double>(g.ScalaX) + 15,
                       DIVISIONI_Y * static_cast<double>(g.ScalaY) + 15};
  // The table dots follow the view chosen last, which ImpostaVistaEstesa keeps in the member.
  for (auto& p : ShpPunti_) p.visibile = vistaEstesa_;

  // Legend at the right edge of the background, its wider text ending a little left
  // of the solid 20 ms line: at the background's own edge the line would run through
  // the last letter.
  {
    const Disegno::Dimensione dl = misura_ ? misura_(LblLean_.testo, LblLean_.carattere) : Disegno::Dimensione{};
    const Disegno::Dimensione dr = misura_ ? misura_(LblRich_.testo, LblRich_.carattere) : Disegno::Dimensione{};
    // Both texts and the gradient share one centre, set by the wider text: widths of 400 and 300
    // put it 200 left of the margin, and the narrower text is centred on it.
    const double w = std::max(dl.width, dr.width);
    const double c = fineX - MARGINE_LEGENDA - w / 2;
    Testo(LblLean_, c - dl.width / 2, ShpBackMod_.posto.top);
    ImgRicrLean_.posto.left = R(c - ImgRicrLean_.posto.width / 2);
    ImgRicrLean_.posto.top = LblLean_.posto.top + LblLean_.posto.height;
    Testo(LblRich_, c - dr.width / 2, ImgRicrLean_.posto.top + ImgRicrLean_.posto.height);
  }
  SegnaTutto();
}

bool ModelloGraficoMod::PlottaMatricePuntiMod(RecMatricePuntiMod& m, bool cinema) {
  // X and Y are recomputed in the caller's record before they are read, so shifts edited just
  // before the call show up in the plot.
  ModZU315::AggiornaPuntiMod(m);
  const Geometria& g = geo_;
  for (size_t i = 0; i < LblPntMod_.size(); ++i) {
    EtichettaGrafico& e = LblPntMod_[i];
    const double left = R(g.Left(m.X[i]) - e.posto.width / 2);
    const double top = R(g.Top(m.Y[i]) - e.posto.height / 2);
    // A label that has not moved stays visible, so a step-by-step reveal shows only the moved ones
    // appearing.
    if (e.posto.left == left && e.posto.top == top) continue;
    // Only the old place is marked here. The label is hidden until Mostra shows it, and that marks
    // the new place.
    Segna(e.posto);
    e.posto.left = left;
    e.posto.top = top;
    e.suggerimento = SuggerimentoPunto(static_cast<int>(i), m.X[i], m.Y[i], separatore_);
    e.visibile = false;
  }
  // The segments join the centres of the labels, so this loop has to follow the one that moves
  // them.
  for (size_t i = 0; i < LineRMod_.size(); ++i) {
    const Disegno::Rettangolo& a = LblPntMod_[i].posto;
    const Disegno::Rettangolo& b = LblPntMod_[i + 1].posto;
    LineaGrafico& l = LineRMod_[i];
    const double x1 = a.left + a.width / 2, y1 = a.top + a.height / 2;
    const double x2 = b.left + b.width / 2, y2 = b.top + b.height / 2;
    if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2) continue;
    Segna(l);
    l.x1 = x1;
    l.y1 = y1;
    l.x2 = x2;
    l.y2 = y2;
    // As with the labels, hiding the segment leaves the marking of its new place to Mostra.
    l.visibile = false;
  }
  if (!cinema) {
    // Everything shown at once: a reveal under way has nothing left to show.
    MostraNascosti();
    cinema_ = -1;
    return false;
  }
  cinema_ = 0;
  // The first label is shown at once; true tells the caller to keep calling PassoCinema until it
  // returns false.
  PassoCinema();
  return true;
}

bool ModelloGraficoMod::PassoCinema() {
  // A call with no reveal under way does nothing.
  if (cinema_ < 0) return false;
  // The labels come first and the segments after them. With 8 labels and 7 segments the 15th step
  // shows the last segment and returns false, and the plot itself has already made the first step.
  if (cinema_ < PUNTI) {
    Mostra(LblPntMod_[static_cast<size_t>(cinema_)]);
  } else if (cinema_ < PUNTI + SEGMENTI) {
    Mostra(LineRMod_[static_cast<size_t>(cinema_ - PUNTI)]);
  }
  ++cinema_;
  if (cinema_ >= PUNTI + SEGMENTI) {
    cinema_ = -1;
    return false;
  }
  return true;
}

void ModelloGraficoMod::DisegnaRettaMod(float alfa, float offset) {
  // Alfa 1.1 and Offset 1 give 22.1056 + 1 = 23.1056 at the far end. The point shifts play no
  // part, so this is the bare line for comparison with the plotted points.
  const double fine = static_cast<float>(static_cast<double>(alfa) * ModModellazione::FINE_RETTA + offset);
  MettiLinea(LineRifModel_, geo_.Left(0), geo_.Top(offset), geo_.Left(ModModellazione::FINE_RETTA), geo_.Top(fine));
}

void ModelloGraficoMod::VisualizzaPuntoInjTimeMod(const Storico& benzina, const Storico& gas, bool vistaEstesa,
                                                  const PuntiTaratura& taratura) {
  const Geometria& g = geo_;
  for (size_t a = 0; a < ShpInjTimeMod_.size(); ++a) {
    FormaGrafico& f = ShpInjTimeMod_[a];
    // Element a of both histories belongs to marker a. The cap works only at the upper end, so a
    // negative time is drawn before the origin.
    const double x = Cappato(benzina[a], DIVISIONI_X);
    const double y = Cappato(gas[a], DIVISIONI_Y);
    // A marker whose capped coordinate is not finite stays where it was.
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    Sposta(f, R(g.Left(x) - f.posto.width / 2), R(g.Top(y) - f.posto.height / 2));
  }
  // The two calibration points are visible only in the extended view, so outside it they are not
  // moved.
  if (!vistaEstesa) return;
  // Both calibration shapes are built with the same side, so one half serves for both.
  const double mezzo = ShpPmin_.posto.width / 2;
  const auto metti = [&](FormaGrafico& f, double tb, double corr) {
    const double x = Cappato(tb, DIVISIONI_X);
    // The correction is added to the petrol time to get the height: 3 ms with a correction of 1.5
    // is drawn at 4.5 ms.
    const double y = Cappato(tb + corr, DIVISIONI_Y);
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    Sposta(f, R(g.Left(x) - mezzo), R(g.Top(y) - mezzo));
  };
  metti(ShpPmin_, taratura.TBenMin, taratura.CorrMin);
  metti(ShpPLoad_, taratura.TBenLoad, taratura.CorrLoad);
}

void ModelloGraficoMod::DisponiZonaDiMinimaAperura(int valMinOn, int valTimeInj) {
  const Disegno::Rettangolo& b = ShpBackMod_.posto;
  // Each unit of valMinOn is 0.032 ms on the gas axis: 50 units at 300 twips per ms give 480
  // twips.
  const double alta = R(valMinOn * static_cast<double>(geo_.ScalaY) * 32 / 1000);
  // The band stands on the bottom edge of the background, so its top moves up as it grows.
  const Disegno::Rettangolo minima{b.left, b.top + b.height - alta, b.width, alta};
  // Each unit of valTimeInj is 0.096 ms on the petrol axis: 10 units at 500 twips per ms give 480
  // twips, measured from the left edge.
  const double larga = R(valTimeInj * static_cast<double>(geo_.ScalaX) / 1000 * 96);
  const Disegno::Rettangolo sens{b.left, b.top, larga, b.height};
  for (auto [forma, posto] : {std::pair{&ShpMinOpen_, minima}, std::pair{&ShpSens_, sens}}) {
    if (Uguale(forma->posto, posto)) continue;
    // Marking both boxes matters when a zone shrinks, as the strip it leaves must be repainted.
    Segna(forma->posto);
    forma->posto = posto;
    Segna(posto);
  }
}

void ModelloGraficoMod::DisponiPuntiTabellaCorrezione(const TabelleSecondaLinea::TabellaCorrezione_t& t) {
  const double a = R(ShpPunti_[0].posto.width / 2);
  const double b = R(ShpPunti_[0].posto.height / 2);
  // The loop stops at the shorter of the two, so neither the dots nor the table is read past its
  // end.
  for (size_t i = 0; i < ShpPunti_.size() && i < t.size(); ++i) {
    const float x = static_cast<float>(i) * ModZU315::PASSO_ASSE_BENZINA;
    const double left = R(x * static_cast<double>(geo_.ScalaX) + geo_.OrigineX - a);
    // The dot shows the gas time, not the bare correction: entry 20 stands at x = 2.56, and a
    // correction of 0.5 puts it at 3.06 ms.
    const double top = R(geo_.OrigineY - (static_cast<double>(x) + t[i]) * geo_.ScalaY - b);
    if (!std::isfinite(left) || !std::isfinite(top)) continue;
    FormaGrafico& f = ShpPunti_[i];
    if (f.visibile) {
      Sposta(f, left, top);
    } else {
      // A hidden dot is moved without marking anything, which saves repaints and still has it in
      // place when the extended view shows it.
      f.posto.left = left;
      f.posto.top = top;
    }
  }
}

void ModelloGraficoMod::ImpostaVistaEstesa(bool estesa) {
  vistaEstesa_ = estesa;
  for (FormaGrafico* f : {&ShpPmin_, &ShpPLoad_}) {
    if (f->visibile == estesa) continue;
    f->visibile = estesa;
    // Hiding and showing both change what is on screen, so the area is marked either way.
    Segna(f->posto);
  }
  for (auto& p : ShpPunti_) {
    if (p.visibile == estesa) continue;
    p.visibile = estesa;
    Segna(p.posto);
  }
}

void ModelloGraficoMod::NascondiMarcatoriCampioni() {
  for (FormaGrafico& f : ShpSampleTara_) {
    // The area is marked before the size is reset, because a marker drawn larger would otherwise
    // leave its rim behind.
    if (f.visibile) Segna(f.posto);
    f.visibile = false;
    f.posto.width = LATO_MARCATORE_CAMPIONE;
    f.posto.height = LATO_MARCATORE_CAMPIONE;
  }
}

void ModelloGraficoMod::ImpostaColoreEtichetta(int i, uint32_t colore) {
  // An index outside the labels is ignored, among them the -1 that EtichettaIn returns for no hit.
  if (i < 0 || i >= PUNTI) return;
  EtichettaGrafico& e = LblPntMod_[static_cast<size_t>(i)];
  if (e.sfondo == colore) return;
  e.sfondo = colore;
  Segna(e.posto);
}

void ModelloGraficoMod::ImpostaTestiLegenda(const std::string& magro, const std::string& ricco) {
  // Only the texts change; the next DisegnaGraficoMod measures them, places them and marks the
  // plot.
  LblLean_.testo = magro;
  LblRich_.testo = ricco;
}

int ModelloGraficoMod::EtichettaIn(double x, double y) const {
  // Searching from the last label down gives an overlap to the higher number.
  for (int i = PUNTI - 1; i >= 0; --i) {
    const EtichettaGrafico& e = LblPntMod_[static_cast<size_t>(i)];
    if (!e.visibile) continue;
    const Disegno::Rettangolo& r = e.posto;
    // The right and bottom edges are excluded: a label at left 1000 with width 200 takes x from
    // 1000 to just under 1200.
    if (x >= r.left && x < r.left + r.width && y >= r.top && y < r.top + r.height) return i;
  }
  return -1;
}

}  // namespace GraficoMod
