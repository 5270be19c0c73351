/*
 * Draws points and lines into an image and copies that image to the screen when Qt asks for a
 * repaint. Each drawing call records its operation, changes the image, then widens the waiting
 * rectangle, which paintEvent empties. Callers work in twips; the conversion to pixels happens
 * here.
 */
#include "main/pages/logger/AreaTracce.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "common/ui/Colori.h"
#include "common/ui/Twips.h"

namespace {

// Keeps the fraction, so each caller chooses how to round.
double Pixel(double twips) { return twips / Twips::TWIPS_PER_PIXEL; }

}  // namespace

AreaTracce::AreaTracce(QWidget* genitore) : QWidget(genitore) {
  setMouseTracking(true);
  // paintEvent covers its whole area from the image, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  immagine_ = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
  immagine_.fill(Qt::black);
}

int32_t AreaTracce::Larghezza() const { return Twips::DaPixel(width()); }
int32_t AreaTracce::Altezza() const { return Twips::DaPixel(height()); }

void AreaTracce::Pulisci() {
  immagine_.fill(Qt::black);
  operazioni_.clear();
  DaRidisegnare(rect());
}

void AreaTracce::Registra(const Operazione& o) {
  // Half the list goes in one move, so a full list does not shift its entries at each new drawing.
  if (operazioni_.size() >= LIMITE_OPERAZIONI)
    operazioni_.erase(operazioni_.begin(), operazioni_.begin() + static_cast<std::ptrdiff_t>(LIMITE_OPERAZIONI / 2));
  operazioni_.push_back(o);
}

void AreaTracce::Punto(double x, double y, uint32_t colore) {
  Registra({Tipo::Punto, x, y, x, y, colore});
  const int px = static_cast<int>(Pixel(x));
  const int py = static_cast<int>(Pixel(y));
  if (immagine_.rect().contains(px, py)) immagine_.setPixelColor(px, py, Colori::ColoreQt(colore));
  DaRidisegnare(QRect(px - 1, py - 1, 3, 3));
}

void AreaTracce::DaRidisegnare(const QRect& r) {
  // One growing rectangle: a drawing of many lines asks for one repaint, not for a
  // region of as many pieces.
  if (inAttesa_.contains(r)) return;
  inAttesa_ |= r;
  update(inAttesa_);
}

void AreaTracce::Linea(double x1, double y1, double x2, double y2, uint32_t colore) {
  Registra({Tipo::Linea, x1, y1, x2, y2, colore});
  if (x1 == x2 || y1 == y2) {
    // The traces are steps: horizontal and vertical runs straight into the image.
    const int a = static_cast<int>(std::floor(Pixel(std::min(x1, x2))));
    const int b = static_cast<int>(std::floor(Pixel(std::max(x1, x2))));
    const int c = static_cast<int>(std::floor(Pixel(std::min(y1, y2))));
    const int d = static_cast<int>(std::floor(Pixel(std::max(y1, y2))));
    // Clipped to the image: a run wholly outside gets x0 > x9 or y0 > y9 and writes nothing.
    const int x0 = std::max(a, 0), x9 = std::min(b, immagine_.width() - 1);
    const int y0 = std::max(c, 0), y9 = std::min(d, immagine_.height() - 1);
    const QRgb rgb = Colori::ColoreQt(colore).rgb();
    for (int y = y0; y <= y9; ++y) {
      // Format_RGB32 holds one QRgb per pixel, which this cast relies on.
      auto* riga = reinterpret_cast<QRgb*>(immagine_.scanLine(y));
      for (int x = x0; x <= x9; ++x) riga[x] = rgb;
    }
  } else {
    QPainter p(&immagine_);
    p.setPen(QPen(Colori::ColoreQt(colore), 1));
    p.drawLine(QPointF(Pixel(x1), Pixel(y1)), QPointF(Pixel(x2), Pixel(y2)));
  }
  // Only the line's place is repainted.
  const QRectF r = QRectF(QPointF(Pixel(x1), Pixel(y1)), QPointF(Pixel(x2), Pixel(y2))).normalized();
  DaRidisegnare(r.toAlignedRect().adjusted(-1, -1, 2, 2));
}

void AreaTracce::paintEvent(QPaintEvent* evento) {
  // Emptied first, so that the next drawing starts a new rectangle.
  inAttesa_ = QRect();
  const QRect r = evento->rect();
  QPainter p(this);
  p.drawImage(r, immagine_, r);
}

void AreaTracce::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  // The image grows but does not shrink, so narrowing the widget and widening it again brings the
  // old drawing back.
  if (width() > immagine_.width() || height() > immagine_.height()) {
    // A larger picture keeps what was drawn in its top left corner.
    QImage nuova(std::max(width(), immagine_.width()), std::max(height(), immagine_.height()), QImage::Format_RGB32);
    nuova.fill(Qt::black);
    QPainter p(&nuova);
    p.drawImage(0, 0, immagine_);
    immagine_ = nuova;
  }
  emit Ridimensionata();
}

void AreaTracce::mouseMoveEvent(QMouseEvent* evento) {
  // Scaled from the fractional pointer position, without rounding to a whole pixel.
  emit MovimentoMouse(static_cast<double>(Twips::DaPixel(1)) * evento->position().x());
  QWidget::mouseMoveEvent(evento);
}
