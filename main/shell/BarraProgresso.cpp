/*
 * Paints a bar whose filled part is the value's share of the range, growing upwards when vertical
 * and rightwards otherwise. The setters store the state and ask for a repaint.
 */
#include "main/shell/BarraProgresso.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "common/ui/Colori.h"

BarraProgresso::BarraProgresso(QWidget* parent, bool verticale) : QWidget(parent), verticale_(verticale) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void BarraProgresso::ImpostaIntervallo(int minimo, int massimo) {
  minimo_ = minimo;
  massimo_ = std::max(minimo, massimo);
  // A new range pulls the held value inside it, so paintEvent gets a share between 0 and 1.
  valore_ = std::clamp(valore_, minimo_, massimo_);
  update();
}

bool BarraProgresso::ImpostaValore(int valore) {
  if (valore < minimo_ || valore > massimo_) return false;
  if (valore != valore_) {
    valore_ = valore;
    update();
  }
  return true;
}

void BarraProgresso::ImpostaColoreBarra(uint32_t colore) {
  coloreBarra_ = colore;
  update();
}

void BarraProgresso::ImpostaColoreSfondoBarra(uint32_t colore) {
  coloreSfondo_ = colore;
  update();
}

void BarraProgresso::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, Colori::ColoreQt(coloreSfondo_));
  // An empty range draws no bar, which also avoids dividing by zero.
  const int intervallo = massimo_ - minimo_;
  if (intervallo > 0 && valore_ > minimo_) {
    const double frazione = static_cast<double>(valore_ - minimo_) / intervallo;
    if (verticale_) {
      const int h = static_cast<int>(std::lround(frazione * r.height()));
      // QRect::bottom() is the last row inside, hence the + 1: value 25 of 0..100 at height 200
      // fills the lowest 50 rows.
      p.fillRect(QRect(r.left(), r.bottom() - h + 1, r.width(), h), Colori::ColoreQt(coloreBarra_));
    } else {
      const int w = static_cast<int>(std::lround(frazione * r.width()));
      p.fillRect(QRect(r.left(), r.top(), w, r.height()), Colori::ColoreQt(coloreBarra_));
    }
  }
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}
