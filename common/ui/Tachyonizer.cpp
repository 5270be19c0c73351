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
    if (modello_.Ridimensiona(larghezza, altezza)) update();
  }
}

const ModelloTachyonizer& Tachyonizer::Modello() {
  Sincronizza();
  return modello_;
}

void Tachyonizer::Aggiorna_Parametri_Visuali() {
  Sincronizza();
  modello_.Aggiorna_Parametri_Visuali();
  update();
}

void Tachyonizer::RiposizionaScala() {
  Sincronizza();
  modello_.RiposizionaScala();
  update();
}

QRectF Tachyonizer::AreaAgo() const {
  const Disegno::Forma& c = modello_.Centro();
  const double r = c.spessoreBordo / 2.0 + 2;
  const QPointF centro = DisegnoQt::InPixel(c.posto).center();
  return DisegnoQt::AreaLinea(modello_.Ago()).united(QRectF(centro.x() - r, centro.y() - r, 2 * r, 2 * r));
}

void Tachyonizer::PlottaVal() {
  Sincronizza();
  // Only the needle and the hub change: repaint the area they leave and the one
  // they take, in one go.
  const QRectF prima = AreaAgo();
  modello_.PlottaVal();
  update(prima.united(AreaAgo()).toAlignedRect());
}

void Tachyonizer::TK_ValOre(double valore) {
  Sincronizza();
  const QRectF prima = AreaAgo();
  modello_.TK_ValOre(valore);
  update(prima.united(AreaAgo()).toAlignedRect());
}

void Tachyonizer::TK_ValCha(std::string_view testo) {
  Sincronizza();
  const bool cambia = modello_.EtichettaValore().testo != testo;
  modello_.TK_ValCha(testo);
  if (cambia) update();
}

void Tachyonizer::TK_Dida1(std::string_view testo) {
  Sincronizza();
  const bool cambia = modello_.Didascalia1().testo != testo;
  modello_.TK_Dida1(testo);
  if (cambia) update();
}

void Tachyonizer::TK_Dida2(std::string_view testo) {
  Sincronizza();
  const bool cambia = modello_.Didascalia2().testo != testo;
  modello_.TK_Dida2(testo);
  if (cambia) update();
}

void Tachyonizer::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  Sincronizza();
}

void Tachyonizer::paintEvent(QPaintEvent*) {
  Sincronizza();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  if (!modello_.SfondoTrasparente()) p.fillRect(rect(), Colori::ColoreQt(modello_.ColoreSfondo()));
  // Back to front.
  DisegnoQt::DisegnaForma(p, modello_.Cerchio());
  for (const auto& t : modello_.Tacche()) DisegnoQt::DisegnaLinea(p, t);
  DisegnoQt::DisegnaEtichetta(p, modello_.Didascalia2());
  DisegnoQt::DisegnaEtichetta(p, modello_.Didascalia1());
  DisegnoQt::DisegnaEtichetta(p, modello_.EtichettaValore());
  for (const auto& e : modello_.EtichetteScala()) DisegnoQt::DisegnaEtichetta(p, e);
  DisegnoQt::DisegnaLinea(p, modello_.Ago());
  DisegnoQt::DisegnaForma(p, modello_.Centro());
}
