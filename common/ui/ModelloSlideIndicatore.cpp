/*
 * Computes the places, colours and texts of a lamp or bar indicator as plain drawing elements. A
 * new value is clamped to the scale, recolours the lamps and then moves the cursor, which reads
 * its place and colours from the lamps. Appearance setters reapply the stored properties without
 * touching what is lit. Scale ends belong before the value, because changing them neither clamps
 * nor redraws anything. Resizing multiplies the current places, so they and the reference size
 * must change together.
 */
#include "common/ui/ModelloSlideIndicatore.h"

#include <cmath>

#include "common/Numeri.h"

namespace {

using Disegno::Allineamento;
using Disegno::Etichetta;
using Disegno::Forma;
using Disegno::Rettangolo;
using Disegno::TipoForma;

constexpr double BASE_CARATTERE = 13.5;
// In pixels, not twips, so resizing leaves it alone.
constexpr int SPESSORE_BORDO = 2;
// The cursor's look before the first value. Its fill is the layout's; the border
// is our choice (a darker blue of the same hue).
constexpr uint32_t CURSORE_PROGETTO_BORDO = 0x800000;
constexpr uint32_t CURSORE_PROGETTO_RIEMPIMENTO = 0xFF0000;

// Unlike the helper in ElementiDisegno.h, this one takes a ready rectangle and a border colour,
// and fixes the border width and the opaque fill.
Forma NuovaForma(TipoForma tipo, Rettangolo posto, uint32_t bordo, uint32_t riempimento) {
  Forma f;
  f.tipo = tipo;
  f.posto = posto;
  f.spessoreBordo = SPESSORE_BORDO;
  f.coloreBordo = bordo;
  f.coloreRiempimento = riempimento;
  f.opaca = true;
  return f;
}

Etichetta NuovaEtichetta(const char* testo, Rettangolo posto, Allineamento allineamento) {
  Etichetta e;
  e.testo = testo;
  e.posto = posto;
  e.carattere.nome = "Arial";
  e.carattere.punti = BASE_CARATTERE;
  e.allineamento = allineamento;
  return e;
}

// Left and width follow the horizontal ratio, top and height the vertical one. Nothing is rounded,
// so repeated resizes do not add up rounding to whole twips.
void Scala(Rettangolo& r, double rapportoL, double rapportoA) {
  r.left *= rapportoL;
  r.top *= rapportoA;
  r.width *= rapportoL;
  r.height *= rapportoA;
}

// One single-precision step of the lamp arithmetic.
double S(double v) { return Numeri::Singolo(v); }

}  // namespace

ModelloSlideIndicatore::ModelloSlideIndicatore() {
  cursore_ = NuovaForma(TipoForma::Rettangolo, {3600, 360, 150, 495}, CURSORE_PROGETTO_BORDO,
                        CURSORE_PROGETTO_RIEMPIMENTO);
  // Neighbouring bars overlap by 15 twips: the first ends at 120 + 1095 = 1215 and the second
  // starts at 1200.
  const double sinistreBarre[NUMERO_BARRE] = {120, 1200, 2280, 5040, 6120};
  const double larghezzeBarre[NUMERO_BARRE] = {1095, 1095, 2775, 1095, 1095};
  for (int i = 0; i < NUMERO_BARRE; ++i) {
    barre_[i] = NuovaForma(TipoForma::Rettangolo, {sinistreBarre[i], 480, larghezzeBarre[i], 375}, 0, 0);
  }
  labCentro_ = NuovaEtichetta("CENTER", {2520, 990, 2295, 345}, Allineamento::Centro);
  labDestra_ = NuovaEtichetta("SX", {4800, 990, 2415, 345}, Allineamento::Destra);
  labSinistra_ = NuovaEtichetta("DX", {120, 990, 2415, 345}, Allineamento::Sinistra);
  titolo_ = NuovaEtichetta("TITOLO", {600, 30, 6255, 345}, Allineamento::Centro);
  for (int k = 0; k < NUMERO_LAMPADE; ++k) {
    // A step of 480 and a width of 375 leave gaps of 105. The last lamp runs from 6840 to 7215,
    // ending where the last bar ends.
    lampade_[k] = NuovaForma(TipoForma::Cerchio, {120.0 + 480.0 * k, 480, 375, 375}, 0, 0);
  }
  fascia_ = NuovaForma(TipoForma::Rettangolo, {0, 360, 7335, 615}, 0, 0xFFFFFF);
  cornice_ = NuovaForma(TipoForma::RettangoloArrotondato, {0, 0, 7335, 1335}, 0, 0xFFFFFF);

  // Creation.
  barre_[0].coloreBordo = barre_[4].coloreBordo = 0x80;
  barre_[0].coloreRiempimento = barre_[4].coloreRiempimento = 0xC0;
  barre_[1].coloreBordo = barre_[3].coloreBordo = 0x8080;
  barre_[1].coloreRiempimento = barre_[3].coloreRiempimento = 0xC0C0;
  barre_[2].coloreBordo = 0x8000;
  barre_[2].coloreRiempimento = 0xC000;
  for (int k = 0; k < NUMERO_LAMPADE; ++k) {
    // Lamps 0 to 4 are green, 5 to 9 yellow, 10 to 14 red. The border set here is also the lamp's
    // only record of its family, which AccendiLampada reads back.
    const Coppia c = k < 5 ? VERDE_SPENTA : (k < 10 ? GIALLA_SPENTA : ROSSA_SPENTA);
    lampade_[k].coloreBordo = c.bordo;
    lampade_[k].coloreRiempimento = c.riempimento;
  }
  // The running sizes start at 0 and are only ever multiplied afterwards, so they need the base
  // size before the first resize.
  dimTitolo_ = titolo_.carattere.punti;
  dimDidascalie_ = labCentro_.carattere.punti;
  AggiornaAspetto();
}

void ModelloSlideIndicatore::SL_ValOre(double valore) {
  if (std::isnan(valore)) return;  // not a number: lamps and cursor stay as they are
  // The value takes the same precision as the scale ends and the lamp limits before it is compared
  // with them.
  valOre_ = S(valore);
  if (valOre_ < valMin_) {
    valOre_ = valMin_;
  } else if (valOre_ > valMax_) {
    valOre_ = valMax_;
  }
  AggiornaLampade();
}

// Two roundings apply: 2.5 becomes 2, and a whole number too long for single precision changes as
// well, 16777217 being held as 16777216.
void ModelloSlideIndicatore::SL_ValMin(double valore) { valMin_ = S(Numeri::InteroPari32(valore)); }
void ModelloSlideIndicatore::SL_ValMax(double valore) { valMax_ = S(Numeri::InteroPari32(valore)); }
int32_t ModelloSlideIndicatore::SL_ValMin() const { return Numeri::InteroPari32(valMin_); }
int32_t ModelloSlideIndicatore::SL_ValMax() const { return Numeri::InteroPari32(valMax_); }

void ModelloSlideIndicatore::SL_STRTit(std::string_view testo) {
  strTit_ = testo;
  // The comparison is with the label, not with the old property: the label starts with its layout
  // text while the property is empty, so even a first empty text must clear it.
  if (titolo_.testo != strTit_) titolo_.testo = strTit_;
}
void ModelloSlideIndicatore::SL_STRLef(std::string_view testo) {
  strLef_ = testo;
  if (labSinistra_.testo != strLef_) labSinistra_.testo = strLef_;
}
void ModelloSlideIndicatore::SL_STRRig(std::string_view testo) {
  strRig_ = testo;
  if (labDestra_.testo != strRig_) labDestra_.testo = strRig_;
}
void ModelloSlideIndicatore::SL_STRVal(std::string_view testo) {
  strVal_ = testo;
  if (labCentro_.testo != strVal_) labCentro_.testo = strVal_;
}

void ModelloSlideIndicatore::SL_TITLEFont_Colore(uint32_t c) { titleFontColore_ = c; AggiornaAspetto(); }
void ModelloSlideIndicatore::SL_TITLEFont_Nome(std::string_view n) { titleFontNome_ = n; AggiornaAspetto(); }
void ModelloSlideIndicatore::SL_TITLEFont_Bold(bool v) { titleFontBold_ = v; AggiornaAspetto(); }
void ModelloSlideIndicatore::SL_OTHERFont_Colore(uint32_t c) { otherFontColore_ = c; AggiornaAspetto(); }
void ModelloSlideIndicatore::SL_OTHERFont_Nome(std::string_view n) { otherFontNome_ = n; AggiornaAspetto(); }
void ModelloSlideIndicatore::SL_OTHERFont_Bold(bool v) { otherFontBold_ = v; AggiornaAspetto(); }
void ModelloSlideIndicatore::SL_BACK_Color(uint32_t c) { backColor_ = c; AggiornaAspetto(); }
void ModelloSlideIndicatore::SL_BARRA_Color(uint32_t c) { barraColor_ = c; AggiornaAspetto(); }
void ModelloSlideIndicatore::SL_BORDER_Color(uint32_t c) { borderColor_ = c; AggiornaAspetto(); }
void ModelloSlideIndicatore::SL_LambTy(bool v) { lambTy_ = v; AggiornaAspetto(); }
void ModelloSlideIndicatore::SL_ShpBkVis(bool v) { shpBkVis_ = v; AggiornaAspetto(); }

// Works from the stored properties alone, so the setters can be called in any order. Font sizes
// are left to Ridimensiona, lamp and cursor colours to AggiornaLampade.
void ModelloSlideIndicatore::AggiornaAspetto() {
  fascia_.visibile = shpBkVis_;
  for (auto& b : barre_) b.visibile = !lambTy_;
  for (auto& l : lampade_) l.visibile = lambTy_;
  fascia_.coloreRiempimento = backColor_;
  cornice_.coloreRiempimento = barraColor_;
  fascia_.coloreBordo = borderColor_;
  cornice_.coloreBordo = borderColor_;
  titolo_.carattere.nome = titleFontNome_;
  titolo_.colore = titleFontColore_;
  titolo_.carattere.grassetto = titleFontBold_;
  for (Etichetta* e : {&labCentro_, &labDestra_, &labSinistra_}) {
    e->carattere.nome = otherFontNome_;
    e->colore = otherFontColore_;
    e->carattere.grassetto = otherFontBold_;
  }
}

// Swaps a lamp to the lit or dark pair of its own family: a border of 0x4040 is dark yellow and
// becomes 0xC0C0 with fill 0xFFFF when lit. The six border colours must stay distinct, or a lamp
// would change family; an unknown border counts as green.
void ModelloSlideIndicatore::AccendiLampada(Forma& lampada, bool accesa) {
  // The family is told by the border the lamp shows now.
  const uint32_t b = lampada.coloreBordo;
  Coppia c;
  if (b == GIALLA_ACCESA.bordo || b == GIALLA_SPENTA.bordo) {
    c = accesa ? GIALLA_ACCESA : GIALLA_SPENTA;
  } else if (b == ROSSA_ACCESA.bordo || b == ROSSA_SPENTA.bordo) {
    c = accesa ? ROSSA_ACCESA : ROSSA_SPENTA;
  } else {
    c = accesa ? VERDE_ACCESA : VERDE_SPENTA;
  }
  lampada.coloreBordo = c.bordo;
  lampada.coloreRiempimento = c.riempimento;
}

// Divides the scale into 15 segments. For 0 to 150 each is 10 wide: at 95 lamps 7, 8 and 9 are lit
// and the cursor stands on lamp 9, while at 35 lamps 3 to 7 are lit and the cursor stands on lamp
// 3.
void ModelloSlideIndicatore::AggiornaLampade() {
  const double minimo = valMin_;
  const double v = valOre_;
  const double d = S((valMax_ - minimo) / NUMERO_LAMPADE);
  // Each limit is computed from the minimum, not from the limit before it, so rounding errors do
  // not accumulate along the bar.
  auto limite = [&](int n) { return S(minimo + S(n * d)); };

  AccendiLampada(lampade_[LAMPADA_CENTRALE], true);
  for (int k = 0; k < LAMPADA_CENTRALE; ++k) AccendiLampada(lampade_[k], limite(k + 1) > v);
  // Inclusive on this side, strict on the left. At 80 on a 0 to 150 scale lamp 8 is already lit,
  // while the cursor below still stops on lamp 7.
  for (int k = LAMPADA_CENTRALE + 1; k < NUMERO_LAMPADE; ++k) AccendiLampada(lampade_[k], limite(k) <= v);

  // The cursor goes on the first segment that holds the value; on a boundary
  // between two segments that is the lower one.
  int trovata = -1;
  for (int i = 1; i <= NUMERO_LAMPADE; ++i) {
    if (limite(i - 1) <= v && limite(i) >= v) {
      trovata = i - 1;
      break;
    }
  }
  // Without a matching segment the cursor keeps its last place and colours.
  if (trovata < 0) return;
  const Forma& lampada = lampade_[trovata];
  // Centres the cursor on the lamp. At design size dx is -112.5, rounded to -112, and dy is 60, so
  // the cursor starts 112 twips right of the lamp's left edge and 60 above its top. Hidden lamps
  // keep their places, so this serves the bars too.
  const int dx = Numeri::InteroPari32((cursore_.posto.width - lampada.posto.width) / 2);
  const int dy = Numeri::InteroPari32((cursore_.posto.height - lampada.posto.height) / 2);
  cursore_.posto.left = lampada.posto.left - dx;
  cursore_.posto.top = lampada.posto.top - dy;
  if (lambTy_) {
    // Must follow the lamp updates above, or the cursor would copy the colours of the previous
    // value.
    cursore_.coloreBordo = lampada.coloreBordo;
    cursore_.coloreRiempimento = lampada.coloreRiempimento;
  } else {
    cursore_.coloreBordo = CURSORE_BARRE.bordo;
    cursore_.coloreRiempimento = CURSORE_BARRE.riempimento;
  }
}

// No separate flag is kept: the border colour is the state. An index outside 0 to 14 counts as not
// lit.
bool ModelloSlideIndicatore::LampadaAccesa(int k) const {
  if (k < 0 || k >= NUMERO_LAMPADE) return false;
  const uint32_t b = lampade_[k].coloreBordo;
  return b == VERDE_ACCESA.bordo || b == GIALLA_ACCESA.bordo || b == ROSSA_ACCESA.bordo;
}

bool ModelloSlideIndicatore::Ridimensiona(int larghezza, int altezza) {
  if (larghezza <= 0 || altezza <= 0 || larghezzaRif_ <= 0 || altezzaRif_ <= 0) return false;
  // Ratios are against the last accepted size, not the design size: 7380 to 14760 gives 2, and
  // going back gives 0.5.
  const double rapportoL = S(static_cast<double>(larghezza) / larghezzaRif_);
  const double rapportoA = S(static_cast<double>(altezza) / altezzaRif_);

  Scala(cursore_.posto, rapportoL, rapportoA);
  for (auto& b : barre_) Scala(b.posto, rapportoL, rapportoA);
  for (Etichetta* e : {&labCentro_, &labDestra_, &labSinistra_, &titolo_}) Scala(e->posto, rapportoL, rapportoA);
  for (auto& l : lampade_) Scala(l.posto, rapportoL, rapportoA);
  Scala(fascia_.posto, rapportoL, rapportoA);
  Scala(cornice_.posto, rapportoL, rapportoA);

  // Without the new reference the next resize would apply this change a second time.
  larghezzaRif_ = larghezza;
  altezzaRif_ = altezza;

  // Fonts follow the width alone. The fractional size is carried on and only the labels get whole
  // points: 13.5 widened by 1.1 is kept as about 14.85 and shown as 15.
  dimTitolo_ = S(dimTitolo_ * rapportoL);
  dimDidascalie_ = S(dimDidascalie_ * rapportoL);
  titolo_.carattere.punti = Numeri::ArrotondaPari(dimTitolo_);
  for (Etichetta* e : {&labCentro_, &labSinistra_, &labDestra_}) {
    e->carattere.punti = Numeri::ArrotondaPari(dimDidascalie_);
  }
  return true;
}
