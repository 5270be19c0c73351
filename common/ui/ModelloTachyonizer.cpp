#include "common/ui/ModelloTachyonizer.h"

#include <cmath>
#include <utility>

#include "common/Numeri.h"

namespace GeometriaTachimetro {

std::optional<int> AngoloValore(double valore, int32_t minimo, int32_t massimo) {
  if (massimo == minimo) return std::nullopt;
  double q = (valore - static_cast<double>(minimo)) * AMPIEZZA_SCALA /
             (static_cast<double>(massimo) - static_cast<double>(minimo));
  double a = std::floor(q) + ANGOLO_INIZIO;
  if (std::isnan(a)) return std::nullopt;
  // Far outside the scale only when the value was never clamped; hold it to a
  // range where the whole-degree trigonometry still makes sense.
  if (a > 1e6) a = 1e6;
  if (a < -1e6) a = -1e6;
  return static_cast<int>(a);
}

Punto PuntoAngolo(int cx, int cy, int angolo, int raggio) {
  // The gauge's own pi, not the full-precision one: the marks land where the
  // installers have always seen them.
  double t = -static_cast<double>(angolo) * 3.14159 / 180.0;
  int dx = Numeri::InteroPari16(-std::cos(t) * raggio);
  int dy = Numeri::InteroPari16(std::sin(t) * raggio);
  return {cx + dx, cy + dy};
}

int64_t PassoEtichette(int32_t minimo, int32_t massimo) {
  double span = static_cast<double>(massimo) - static_cast<double>(minimo);
  return static_cast<int64_t>(Numeri::ArrotondaPari(span / (ModelloTachyonizer::NUMERO_TACCHE - 1)));
}

}  // namespace GeometriaTachimetro

namespace {

using Disegno::Allineamento;
using Disegno::Etichetta;
using Disegno::Rettangolo;

constexpr double BASE_SCALA = 15.75;
constexpr double BASE_DIDASCALIE = 14.25;
constexpr double BASE_VALORE = 32.25;
constexpr int GAP_ETICHETTA = 15;  // twips between a mark's end and its label

Etichetta NuovaEtichetta(std::string testo, Rettangolo posto, double punti, bool grassetto) {
  Etichetta e;
  e.testo = std::move(testo);
  e.posto = posto;
  e.carattere.nome = "Arial";
  e.carattere.punti = punti;
  e.carattere.grassetto = grassetto;
  e.allineamento = Allineamento::Centro;
  return e;
}

void Scala(Rettangolo& r, double rapportoL, double rapportoA) {
  r.left *= rapportoL;
  r.top *= rapportoA;
  r.width *= rapportoL;
  r.height *= rapportoA;
}

int Rotondo(double v) { return Numeri::InteroPari32(v); }

}  // namespace

ModelloTachyonizer::ModelloTachyonizer(Disegno::MisuraTesto misura) : misura_(std::move(misura)) {
  // Elements as laid out in the 6000 x 6000 frame.
  centro_.tipo = Disegno::TipoForma::Ovale;
  centro_.posto = {LARGHEZZA_PROGETTO / 2.0, ALTEZZA_PROGETTO / 2.0, 0, 0};
  centro_.spessoreBordo = SPESSORE_CENTRO;
  centro_.opaca = true;
  ago_.spessore = indicatoreSpessore_;
  for (int k = 0; k < NUMERO_TACCHE; ++k) {
    etichetteScala_[k] = NuovaEtichetta("", {}, BASE_SCALA, false);
  }
  labValore_ = NuovaEtichetta("", {2130, 3660, 1635, 780}, BASE_VALORE, true);
  lab1_ = NuovaEtichetta("", {2220, 4740, 1560, 345}, BASE_DIDASCALIE, false);
  lab2_ = NuovaEtichetta("", {2220, 5100, 1560, 345}, BASE_DIDASCALIE, false);
  cerchio_.tipo = Disegno::TipoForma::Cerchio;
  cerchio_.posto = {0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO};
  cerchio_.spessoreBordo = 3;

  // Creation: the font sizes start as the labels' base sizes, then the properties
  // are applied.
  dimScala_ = etichetteScala_[0].carattere.punti;
  dimDida_ = lab1_.carattere.punti;
  dimValore_ = labValore_.carattere.punti;
  Aggiorna_Parametri_Visuali();
  // The host sites the control at its creation size first: marks, label places
  // and needle exist from the start, as after that first resize.
  larghezzaRif_ = LARGHEZZA_PROGETTO;
  altezzaRif_ = ALTEZZA_PROGETTO;
  Ridimensiona(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
}

void ModelloTachyonizer::AdattaAlTesto(Etichetta& e, bool tieniCentro) const {
  if (!misura_) return;
  Disegno::Dimensione d = misura_(e.testo, e.carattere);
  if (tieniCentro) e.posto.left += (e.posto.width - d.width) / 2;
  e.posto.width = d.width;
  e.posto.height = d.height;
}

void ModelloTachyonizer::ImpostaTesto(Etichetta& e, std::string_view testo, bool tieniCentro) {
  e.testo = testo;
  AdattaAlTesto(e, tieniCentro);
}

void ModelloTachyonizer::TK_ValOre(double valore) {
  if (std::isnan(valore)) return;  // not a number: the needle stays where it is
  valOre_ = Numeri::Singolo(valore);
  if (valOre_ < static_cast<double>(valMin_)) {
    valOre_ = valMin_;
  } else if (valOre_ > static_cast<double>(valMax_)) {
    valOre_ = valMax_;
  }
  PlottaVal();
}

void ModelloTachyonizer::TK_ValMin(double valore) { valMin_ = Numeri::InteroPari32(valore); }
void ModelloTachyonizer::TK_ValMax(double valore) { valMax_ = Numeri::InteroPari32(valore); }
void ModelloTachyonizer::TK_Val2ND(double valore) { val2nd_ = Numeri::Singolo(valore); }
void ModelloTachyonizer::TK_Val3RD(double valore) { val3rd_ = Numeri::Singolo(valore); }

void ModelloTachyonizer::TK_ValCha(std::string_view testo) {
  valCha_ = testo;
  if (labValore_.testo != valCha_) ImpostaTesto(labValore_, valCha_, true);
}

void ModelloTachyonizer::TK_Dida1(std::string_view testo) {
  dida1_ = testo;
  if (lab1_.testo != dida1_) ImpostaTesto(lab1_, dida1_, true);
}

void ModelloTachyonizer::TK_Dida2(std::string_view testo) {
  dida2_ = testo;
  if (lab2_.testo != dida2_) ImpostaTesto(lab2_, dida2_, true);
}

void ModelloTachyonizer::Aggiorna_Parametri_Visuali() {
  for (auto& t : tacche_) {
    t.spessore = bordoScala_;
    t.colore = coloreScala_;
  }
  cerchio_.visibile = cerchioVisibile_;
  cerchio_.opaca = !cerchioTrasparente_;
  cerchio_.spessoreBordo = cerchioSpessore_;
  cerchio_.coloreBordo = cerchioColoreBordo_;
  cerchio_.coloreRiempimento = cerchioColoreInterno_;
  sfondoTrasparente_ = tachioneTrasparente_;
  coloreSfondo_ = tachioneColoreSfondo_;
  ago_.spessore = indicatoreSpessore_;

  // The labels read 0, step, 2 x step, ...: the scale start is not added.
  int64_t passo = GeometriaTachimetro::PassoEtichette(valMin_, valMax_);
  for (int k = 0; k < NUMERO_TACCHE; ++k) {
    Etichetta& e = etichetteScala_[k];
    e.colore = scalFontColore_;
    e.carattere.nome = scalFontNome_;
    e.carattere.grassetto = scalFontBold_;
    ImpostaTesto(e, std::to_string(k * passo), false);
  }

  for (Etichetta* e : {&lab1_, &lab2_}) {
    e->colore = commFontColore_;
    e->carattere.nome = commFontNome_;
    e->carattere.grassetto = commFontBold_;
  }
  labValore_.colore = mainFontColore_;
  labValore_.carattere.nome = mainFontNome_;
  labValore_.carattere.grassetto = mainFontBold_;

  ImpostaTesto(lab1_, dida1_, true);
  ImpostaTesto(lab2_, dida2_, true);
  ImpostaTesto(labValore_, valCha_, true);
}

void ModelloTachyonizer::RiposizionaScala() {
  for (int k = 0; k < NUMERO_TACCHE; ++k) {
    Etichetta& e = etichetteScala_[k];
    const double x2 = tacche_[k].x2;
    const double y2 = tacche_[k].y2;
    const double w = e.posto.width;
    const double h = e.posto.height;
    const double g = GAP_ETICHETTA;
    switch (k) {
      case 0: e.posto.left = x2 - w - g; e.posto.top = y2 + g; break;
      case 1: e.posto.left = x2 - w - g; e.posto.top = y2 - h / 2; break;
      case 2: e.posto.left = x2 - w - g; e.posto.top = y2 - h - g; break;
      case 3: e.posto.left = x2 - w / 2; e.posto.top = y2 - h - g; break;
      case 4: e.posto.left = x2 + g; e.posto.top = y2 - h - g; break;
      case 5: e.posto.left = x2 + g; e.posto.top = y2 - h / 2; break;
      default: e.posto.left = x2 + g; e.posto.top = y2 + g; break;
    }
  }
}

void ModelloTachyonizer::PlottaVal() {
  const auto a = GeometriaTachimetro::AngoloValore(valOre_, valMin_, valMax_);
  const auto a2 = GeometriaTachimetro::AngoloValore(val2nd_, valMin_, valMax_);
  const auto a3 = GeometriaTachimetro::AngoloValore(val3rd_, valMin_, valMax_);
  if (!a || !a2 || !a3) return;  // empty scale: keep the last needle

  const double larghezza = larghezzaRif_;
  const double altezza = altezzaRif_;
  const int cx = Rotondo(larghezza / 2);
  const int cy = Rotondo(altezza / 2);
  lunghezzaAgo_ = Rotondo(altezza / 3 - altezza / 30);
  raggioInizioAgo_ = 0;

  auto p1 = GeometriaTachimetro::PuntoAngolo(cx, cy, *a, raggioInizioAgo_);
  auto p2 = GeometriaTachimetro::PuntoAngolo(cx, cy, *a, lunghezzaAgo_);
  ago_.x1 = p1.x;
  ago_.y1 = p1.y;
  ago_.x2 = p2.x;
  ago_.y2 = p2.y;

  // Strict comparisons on whole degrees: a value exactly on a zone limit stays in
  // the zone below.
  uint32_t colore = *a > *a3 ? colore3_ : (*a > *a2 ? colore2_ : colore1_);
  if (colore != ago_.colore) {
    ago_.colore = colore;
    centro_.coloreBordo = colore;
  }
}

bool ModelloTachyonizer::Ridimensiona(int larghezza, int altezza) {
  if (larghezza <= 0 || altezza <= 0 || larghezzaRif_ <= 0 || altezzaRif_ <= 0) return false;

  const double rapportoL = Numeri::Singolo(static_cast<double>(larghezza) / larghezzaRif_);
  const double rapportoA = Numeri::Singolo(static_cast<double>(altezza) / altezzaRif_);

  // The rim keeps its border, 15 twips per pixel, inside the control; a control
  // too small for it leaves the rim where it was.
  {
    const int bordo = cerchio_.spessoreBordo;
    const double w = larghezza - 15.0 * bordo;
    const double h = altezza - 15.0 * bordo;
    if (w >= 0 && h >= 0) {
      const double margine = 15.0 * (bordo / 2);
      cerchio_.posto = {margine, margine, w, h};
    }
  }
  // Only the hub's border shows: a dot centred on the pivot.
  centro_.posto = {larghezza / 2.0, altezza / 2.0, 0, 0};
  Scala(labValore_.posto, rapportoL, rapportoA);
  Scala(lab1_.posto, rapportoL, rapportoA);
  Scala(lab2_.posto, rapportoL, rapportoA);

  larghezzaRif_ = larghezza;
  altezzaRif_ = altezza;

  // Fonts follow the width alone, kept unrounded so that repeated resizes do not
  // drift; each label gets the whole-point size.
  dimScala_ = Numeri::Singolo(dimScala_ * rapportoL);
  dimValore_ = Numeri::Singolo(dimValore_ * rapportoL);
  dimDida_ = Numeri::Singolo(dimDida_ * rapportoL);
  lab1_.carattere.punti = Numeri::ArrotondaPari(dimDida_);
  lab2_.carattere.punti = Numeri::ArrotondaPari(dimDida_);
  labValore_.carattere.punti = Numeri::ArrotondaPari(dimValore_);
  AdattaAlTesto(lab1_, true);
  AdattaAlTesto(lab2_, true);
  AdattaAlTesto(labValore_, true);
  for (auto& e : etichetteScala_) {
    e.carattere.punti = Numeri::ArrotondaPari(dimScala_);
    AdattaAlTesto(e, false);
  }

  // Marks.
  const double w = larghezza;
  const double h = altezza;
  const int cx = Rotondo(w / 2);
  const int cy = Rotondo(h / 2);
  const int interno = Rotondo(h / 3);
  const int esterno = Rotondo(h / 3 + h / 30);
  for (int k = 0; k < NUMERO_TACCHE; ++k) {
    const int angolo = GeometriaTachimetro::ANGOLO_INIZIO + 42 * k;
    auto p1 = GeometriaTachimetro::PuntoAngolo(cx, cy, angolo, interno);
    auto p2 = GeometriaTachimetro::PuntoAngolo(cx, cy, angolo, esterno);
    Disegno::Linea& t = tacche_[k];
    t.x1 = p1.x;
    t.y1 = p1.y;
    t.x2 = p2.x;
    t.y2 = p2.y;
    t.colore = coloreScala_;
    t.spessore = bordoScala_;
  }

  RiposizionaScala();
  PlottaVal();
  return true;
}
