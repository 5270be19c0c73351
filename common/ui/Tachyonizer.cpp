/*
 * Paints a dial gauge in two layers: a cached picture of the fixed face, and over it the value
 * text, needle and hub drawn at each paint. Setters first bring the model to the widget's size,
 * then change it, and end either in FacciaCambiata, which drops the cached face, or in an update
 * of just the area that moved. The paint event rebuilds the face when it is stale and copies the
 * exposed part of it. The cached picture and its valid flag therefore have to follow each change
 * to what the face shows.
 */
#include "common/ui/Tachyonizer.h"

#include <QPaintEvent>
#include <QPainter>

#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/Twips.h"

Tachyonizer::Tachyonizer(QWidget* parent) : QWidget(parent), modello_(&DisegnoQt::MisuraTesto) {
  resize(Twips::InPixel(ModelloTachyonizer::LARGHEZZA_PROGETTO), Twips::InPixel(ModelloTachyonizer::ALTEZZA_PROGETTO));
}

void Tachyonizer::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  if (larghezza != modello_.LarghezzaRiferimento() || altezza != modello_.AltezzaRiferimento()) {
    if (modello_.Ridimensiona(larghezza, altezza)) FacciaCambiata();
  }
}

const ModelloTachyonizer& Tachyonizer::Modello() {
  Sincronizza();
  return modello_;
}

void Tachyonizer::FacciaCambiata() {
  facciaValida_ = false;
  update();
}

void Tachyonizer::Aggiorna_Parametri_Visuali() {
  Sincronizza();
  modello_.Aggiorna_Parametri_Visuali();
  FacciaCambiata();
}

void Tachyonizer::RiposizionaScala() {
  Sincronizza();
  modello_.RiposizionaScala();
  FacciaCambiata();
}

QRectF Tachyonizer::AreaAgo() const {
  const Disegno::Forma& c = modello_.Centro();
  // The hub's square comes from its border width and centre, not from its box: a border of 10
  // gives a half side of 7 pixels, 2 of them for antialiasing.
  const double r = c.spessoreBordo / 2.0 + 2;
  const QPointF centro = DisegnoQt::InPixel(c.posto).center();
  return DisegnoQt::AreaLinea(modello_.Ago()).united(QRectF(centro.x() - r, centro.y() - r, 2 * r, 2 * r));
}

QRectF Tachyonizer::AreaValore() const {
  // The text's box, with room for the antialiasing and a glyph's overhang.
  return DisegnoQt::InPixel(modello_.EtichettaValore().posto).adjusted(-3, -3, 3, 3);
}

void Tachyonizer::AgoSpostato(const Disegno::Linea& prima, const Disegno::Forma& centroPrima, const QRectF& areaPrima) {
  if (prima == modello_.Ago() && centroPrima == modello_.Centro()) return;
  // AreaAgo now gives the new place, because the model has already moved; the old place had to be
  // passed in.
  update(areaPrima.united(AreaAgo()).toAlignedRect());
}

void Tachyonizer::PlottaVal() {
  Sincronizza();
  // Needle, hub and area are copied before the model recomputes them, otherwise AgoSpostato would
  // compare the new state with itself.
  const Disegno::Linea ago = modello_.Ago();
  const Disegno::Forma centro = modello_.Centro();
  const QRectF area = AreaAgo();
  modello_.PlottaVal();
  AgoSpostato(ago, centro, area);
}

void Tachyonizer::TK_ValOre(double valore) {
  Sincronizza();
  const Disegno::Linea ago = modello_.Ago();
  const Disegno::Forma centro = modello_.Centro();
  const QRectF area = AreaAgo();
  modello_.TK_ValOre(valore);
  AgoSpostato(ago, centro, area);
}

void Tachyonizer::TK_ValCha(std::string_view testo) {
  Sincronizza();
  // An equal text still reaches the model but asks for no repaint, which matters when the text is
  // fed on every refresh.
  if (modello_.EtichettaValore().testo == testo) {
    modello_.TK_ValCha(testo);
    return;
  }
  const QRectF prima = AreaValore();
  modello_.TK_ValCha(testo);
  // The label's box may change along with its text, so the old and new boxes are joined to leave
  // no remains.
  update(prima.united(AreaValore()).toAlignedRect());
}

void Tachyonizer::TK_Dida1(std::string_view testo) {
  Sincronizza();
  const bool cambia = modello_.Didascalia1().testo != testo;
  modello_.TK_Dida1(testo);
  if (cambia) FacciaCambiata();
}

void Tachyonizer::TK_Dida2(std::string_view testo) {
  Sincronizza();
  const bool cambia = modello_.Didascalia2().testo != testo;
  modello_.TK_Dida2(testo);
  if (cambia) FacciaCambiata();
}

void Tachyonizer::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  Sincronizza();
}

void Tachyonizer::DipingiFaccia() {
  const qreal dpr = devicePixelRatioF();
  // The picture is sized in device pixels: a 400 x 400 widget at ratio 1.5 gets 600 x 600. Setting
  // the ratio before the painter opens lets the drawing below keep using widget coordinates.
  faccia_ = QPixmap((QSizeF(size()) * dpr).toSize());
  faccia_.setDevicePixelRatio(dpr);
  // A new pixmap has undefined content, and with a transparent background nothing else would cover
  // it.
  faccia_.fill(Qt::transparent);
  QPainter p(&faccia_);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  if (!modello_.SfondoTrasparente()) p.fillRect(rect(), Colori::ColoreQt(modello_.ColoreSfondo()));
  // Back to front.
  DisegnoQt::DisegnaForma(p, modello_.Cerchio());
  for (const auto& t : modello_.Tacche()) DisegnoQt::DisegnaLinea(p, t);
  DisegnoQt::DisegnaEtichetta(p, modello_.Didascalia2());
  DisegnoQt::DisegnaEtichetta(p, modello_.Didascalia1());
  for (const auto& e : modello_.EtichetteScala()) DisegnoQt::DisegnaEtichetta(p, e);
  facciaValida_ = true;
}

void Tachyonizer::paintEvent(QPaintEvent* evento) {
  Sincronizza();
  // The size and ratio tests catch what the flag does not, such as a move to a screen with another
  // scale.
  if (!facciaValida_ || faccia_.deviceIndependentSize().toSize() != size() ||
      faccia_.devicePixelRatio() != devicePixelRatioF())
    DipingiFaccia();
  QPainter p(this);
  const QRect r = evento->rect();
  const qreal dpr = faccia_.devicePixelRatio();
  // The target is in widget coordinates, the source in the pixmap's device pixels: at ratio 2, a
  // 30 x 40 area at (10, 20) is read as 60 x 80 at (20, 40).
  p.drawPixmap(QRectF(r), faccia_, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
  // What moves with the value, in front of the face.
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  DisegnoQt::DisegnaEtichetta(p, modello_.EtichettaValore());
  DisegnoQt::DisegnaLinea(p, modello_.Ago());
  DisegnoQt::DisegnaForma(p, modello_.Centro());
}
