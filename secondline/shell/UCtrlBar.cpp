/*
 * Shows a value as a row of lit segments, with the layout and lit states held by barra_ and the
 * colours and border flag held here. Widths go to barra_ in twips, 15 to a pixel, and come back to
 * pixels when painting. The last value set is kept so that a resize can lay the bar out again and
 * reapply it.
 */
#include "secondline/shell/UCtrlBar.h"

#include <QPainter>
#include <QResizeEvent>

#include "common/ui/Colori.h"

namespace {
constexpr int TWIP_PER_PIXEL = 15;
}

UCtrlBar::UCtrlBar(QWidget* genitore) : QWidget(genitore) {
  // The bar paints every pixel of itself: nothing under it is repainted with it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(840 / TWIP_PER_PIXEL, 285 / TWIP_PER_PIXEL);
}

void UCtrlBar::Configura(int16_t& maxVal, int16_t minVal, int16_t& stepVal, uint32_t backBarClr,
                         uint32_t foreBarClr, int16_t modeVal) {
  barra_.Configura(maxVal, minVal, stepVal, modeVal, width() * TWIP_PER_PIXEL);
  sfondo_ = backBarClr;
  primoPiano_ = foreBarClr;
  // The mode overwrites any earlier SetStepBorder choice, so call that after this method.
  bordoSegmenti_ = modeVal > 0;
  configurata_ = true;
  update();
}

void UCtrlBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Height is read afresh when painting, so only a width change needs a new layout.
  if (!configurata_ || e->size().width() == e->oldSize().width()) return;
  int16_t massimo = barra_.MaxVal();
  int16_t passo = barra_.StepVal();
  const bool bordo = bordoSegmenti_;
  barra_.Configura(massimo, barra_.MimVal(), passo, barra_.Modo(), width() * TWIP_PER_PIXEL);
  bordoSegmenti_ = bordo;
  if (valore_) barra_.ImpostaValore(*valore_);
  update();
}

void UCtrlBar::SetValore(double v) {
  valore_ = v;
  const std::vector<bool> prima = barra_.Accesi();
  barra_.ImpostaValore(v);
  // Repainted only when a segment changed.
  if (barra_.Accesi() != prima) update();
}

void UCtrlBar::SetStepBorder(int16_t stile) {
  bordoSegmenti_ = stile != 0;
  update();
}

void UCtrlBar::SetForeColor(uint32_t colore) {
  primoPiano_ = colore;
  update();
}

void UCtrlBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Colori::ColoreQt(sfondo_));
  // Integer division drops any part of a pixel: 100 twips give 6 pixels, and segment 3 starts at x
  // = 18.
  const int larghezza = barra_.LarghezzaSegmento() / TWIP_PER_PIXEL;
  const QColor colore = Colori::ColoreQt(primoPiano_);
  for (size_t k = 0; k < barra_.Segmenti(); ++k) {
    if (!barra_.Acceso(k)) continue;
    const QRect r(static_cast<int>(k) * larghezza, 0, larghezza, height());
    p.fillRect(r, colore);
    if (bordoSegmenti_) {
      p.setPen(Colori::ColoreQt(sfondo_));
      // A one-pixel outline extends one past the rectangle's width and height, hence the -1.
      p.drawRect(r.adjusted(0, 0, -1, -1));
    }
  }
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
