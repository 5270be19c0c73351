#pragma once
// Form geometry is given in twips; the widgets work in pixels at 96 dpi.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace Twips {

inline constexpr int TWIPS_PER_PIXEL = 15;

// Twips to pixels, rounded to the nearest pixel (halves away from zero).
constexpr int InPixel(int twips) {
  return twips >= 0 ? (twips + TWIPS_PER_PIXEL / 2) / TWIPS_PER_PIXEL
                    : -((-twips + TWIPS_PER_PIXEL / 2) / TWIPS_PER_PIXEL);
}
constexpr int DaPixel(int pixel) { return pixel * TWIPS_PER_PIXEL; }

inline QRect Rettangolo(int left, int top, int width, int height) {
  return QRect(InPixel(left), InPixel(top), InPixel(width), InPixel(height));
}

// Places a widget at a place in twips (left, top, width, height) of its parent.
void Posiziona(QWidget& widget, int left, int top, int width, int height);

// The widget's place in its parent, in twips (each pixel is 15 twips).
QRect GeometriaTwips(const QWidget& widget);

}  // namespace Twips
