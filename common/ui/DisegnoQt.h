#pragma once
// How the painted controls draw their elements (ElementiDisegno.h) and measure
// their texts with the real fonts: one place, so both controls look alike.

#include <QFont>
#include <QRectF>
#include <string_view>

#include "common/ui/ElementiDisegno.h"

class QPainter;

namespace DisegnoQt {

// The widget font of a font description: name (Windows-1252 bytes), size in points
// (at least 1), bold. The size is in points, so that at 96 dpi a point is 20 twips,
// the same scale as every place in twips.
QFont Carattere(std::string_view nome, double punti, bool grassetto);
QFont Carattere(const Disegno::Carattere& carattere);

// A place in twips as a widget rectangle in pixels (fractional: painting is
// antialiased, so nothing snaps).
QRectF InPixel(const Disegno::Rettangolo& posto);

// Size in twips that the text takes in the font (the widest line by the number of
// lines; an empty text is one line high and has no width).
Disegno::Dimensione MisuraTesto(std::string_view testo, const Disegno::Carattere& carattere);

// Painting, each a no-op for an element that is not visible.
void DisegnaLinea(QPainter& p, const Disegno::Linea& linea);
void DisegnaForma(QPainter& p, const Disegno::Forma& forma);
void DisegnaEtichetta(QPainter& p, const Disegno::Etichetta& etichetta);

// Bounding rectangle in pixels of a line with its width, for partial repaints.
QRectF AreaLinea(const Disegno::Linea& linea);

}  // namespace DisegnoQt
