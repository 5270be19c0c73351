/*
 * Places widgets by twips and reads their place back.
 */
#include "common/ui/Twips.h"

#include <QWidget>

namespace Twips {

void Posiziona(QWidget& widget, int left, int top, int width, int height) {
  widget.setGeometry(Rettangolo(left, top, width, height));
}

QRect GeometriaTwips(const QWidget& widget) {
  const QRect g = widget.geometry();
  // Pixels were rounded on placing, so values may differ: 100 twips become 7 pixels and read back
  // as 105.
  return QRect(DaPixel(g.x()), DaPixel(g.y()), DaPixel(g.width()), DaPixel(g.height()));
}

}  // namespace Twips
