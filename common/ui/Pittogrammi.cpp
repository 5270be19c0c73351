#include "common/ui/Pittogrammi.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <functional>

namespace {

const QColor INCHIOSTRO(60, 60, 70);

// A transparent square of side lato (at least 8 pixels), drawn on a 48-unit grid.
QPixmap Quadrato(int lato, const std::function<void(QPainter&)>& disegna) {
  lato = std::max(lato, 8);
  QPixmap p(lato, lato);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.scale(lato / 48.0, lato / 48.0);
  disegna(g);
  return p;
}

QPen Tratto(double spessore) {
  QPen t(INCHIOSTRO, spessore);
  t.setCapStyle(Qt::RoundCap);
  t.setJoinStyle(Qt::RoundJoin);
  return t;
}

}  // namespace

namespace Pittogrammi {

QPixmap Annulla(int lato) {
  return Quadrato(lato, [](QPainter& g) {
    g.setPen(Tratto(5));
    QPainterPath arco;
    arco.moveTo(14, 20);
    arco.lineTo(28, 20);
    arco.cubicTo(44, 20, 44, 40, 28, 40);
    arco.lineTo(18, 40);
    g.drawPath(arco);
    g.setPen(Qt::NoPen);
    g.setBrush(INCHIOSTRO);
    g.drawPolygon(QPolygonF({QPointF(4, 20), QPointF(16, 10), QPointF(16, 30)}));
  });
}

QPixmap Azzera(int lato) {
  return Quadrato(lato, [](QPainter& g) {
    g.setPen(Tratto(5));
    g.setBrush(Qt::NoBrush);
    g.drawArc(QRectF(10, 10, 28, 28), 100 * 16, 290 * 16);
    g.setPen(Qt::NoPen);
    g.setBrush(INCHIOSTRO);
    g.drawPolygon(QPolygonF({QPointF(18, 2), QPointF(30, 10), QPointF(18, 18)}));
  });
}

QPixmap Piu(int lato) {
  return Quadrato(lato, [](QPainter& g) {
    g.setPen(Tratto(8));
    g.drawLine(QPointF(24, 8), QPointF(24, 40));
    g.drawLine(QPointF(8, 24), QPointF(40, 24));
  });
}

QPixmap Meno(int lato) {
  return Quadrato(lato, [](QPainter& g) {
    g.setPen(Tratto(8));
    g.drawLine(QPointF(8, 24), QPointF(40, 24));
  });
}

QPixmap Cancella(int lato) {
  return Quadrato(lato, [](QPainter& g) {
    g.setPen(Tratto(3.5));
    g.setBrush(Qt::NoBrush);
    g.drawLine(QPointF(8, 12), QPointF(40, 12));
    g.drawLine(QPointF(19, 12), QPointF(20, 6));
    g.drawLine(QPointF(20, 6), QPointF(28, 6));
    g.drawLine(QPointF(28, 6), QPointF(29, 12));
    g.drawPolygon(QPolygonF({QPointF(12, 12), QPointF(15, 42), QPointF(33, 42), QPointF(36, 12)}));
    g.drawLine(QPointF(20, 18), QPointF(21, 36));
    g.drawLine(QPointF(28, 18), QPointF(27, 36));
  });
}

}  // namespace Pittogrammi
