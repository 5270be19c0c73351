#include "common/ui/DisegnoQt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QStringList>
#include <algorithm>

#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"

namespace DisegnoQt {

namespace {

constexpr double TWIPS = Twips::TWIPS_PER_PIXEL;

QString TestoRighe(std::string_view testo) {
  QString s = TestoQt::DaByte(testo);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

}  // namespace

QFont Carattere(std::string_view nome, double punti, bool grassetto) {
  QFont f;
  f.setFamily(TestoQt::DaByte(nome));
  f.setPointSizeF(punti >= 1 ? punti : 1);
  f.setBold(grassetto);
  return f;
}

QFont Carattere(const Disegno::Carattere& c) { return Carattere(c.nome, c.punti, c.grassetto); }

QRectF InPixel(const Disegno::Rettangolo& r) {
  return QRectF(r.left / TWIPS, r.top / TWIPS, r.width / TWIPS, r.height / TWIPS);
}

Disegno::Dimensione MisuraTesto(std::string_view testo, const Disegno::Carattere& carattere) {
  const QFontMetricsF fm(Carattere(carattere));
  const QStringList righe = TestoRighe(testo).split(QLatin1Char('\n'));
  double larghezza = 0;
  for (const QString& r : righe) larghezza = std::max(larghezza, fm.horizontalAdvance(r));
  const double altezza = fm.height() + fm.lineSpacing() * static_cast<double>(righe.size() - 1);
  return {larghezza * TWIPS, altezza * TWIPS};
}

void DisegnaLinea(QPainter& p, const Disegno::Linea& l) {
  if (!l.visibile || l.spessore <= 0) return;
  QPen pen(Colori::ColoreQt(l.colore), l.spessore);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(l.x1 / TWIPS, l.y1 / TWIPS), QPointF(l.x2 / TWIPS, l.y2 / TWIPS));
}

void DisegnaForma(QPainter& p, const Disegno::Forma& f) {
  if (!f.visibile) return;
  const QRectF r = InPixel(f.posto);
  const int bordo = std::max(0, f.spessoreBordo);
  if (r.width() < 1 && r.height() < 1) {
    // A shape of no size: its border alone, a round dot centred on the place.
    if (bordo == 0) return;
    p.setPen(Qt::NoPen);
    p.setBrush(Colori::ColoreQt(f.coloreBordo));
    p.drawEllipse(r.center(), bordo / 2.0, bordo / 2.0);
    return;
  }
  if (bordo > 0) {
    QPen pen(Colori::ColoreQt(f.coloreBordo), bordo);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
  } else {
    p.setPen(Qt::NoPen);
  }
  p.setBrush(f.opaca ? QBrush(Colori::ColoreQt(f.coloreRiempimento)) : QBrush(Qt::NoBrush));
  switch (f.tipo) {
    case Disegno::TipoForma::Rettangolo:
      p.drawRect(r);
      break;
    case Disegno::TipoForma::RettangoloArrotondato: {
      const double raggio = std::min(r.width(), r.height()) / 6.0;
      p.drawRoundedRect(r, raggio, raggio);
      break;
    }
    case Disegno::TipoForma::Cerchio: {
      const double d = std::min(r.width(), r.height());
      p.drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
      break;
    }
    case Disegno::TipoForma::Ovale:
      p.drawEllipse(r);
      break;
  }
}

void DisegnaEtichetta(QPainter& p, const Disegno::Etichetta& e) {
  if (!e.visibile || e.testo.empty()) return;
  Qt::Alignment orizzontale = Qt::AlignHCenter;
  if (e.allineamento == Disegno::Allineamento::Sinistra) orizzontale = Qt::AlignLeft;
  if (e.allineamento == Disegno::Allineamento::Destra) orizzontale = Qt::AlignRight;
  p.setFont(Carattere(e.carattere));
  p.setPen(Colori::ColoreQt(e.colore));
  p.drawText(InPixel(e.posto), static_cast<int>(orizzontale | Qt::AlignTop | Qt::TextDontClip), TestoRighe(e.testo));
}

QRectF AreaLinea(const Disegno::Linea& l) {
  const double m = l.spessore / 2.0 + 2;
  const QRectF r = QRectF(QPointF(l.x1 / TWIPS, l.y1 / TWIPS), QPointF(l.x2 / TWIPS, l.y2 / TWIPS)).normalized();
  return r.adjusted(-m, -m, m, m);
}

}  // namespace DisegnoQt
