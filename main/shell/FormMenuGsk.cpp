#include "main/shell/FormMenuGsk.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <cmath>

#include "common/ui/Colori.h"
#include "common/ui/Twips.h"
#include "main/link/PaginaCalibrazione.h"
#include "main/shell/NavigazioneMenu.h"

FormMenuGsk::FormMenuGsk(QWidget* parent, NavigazioneMenu& navigazione, int larghezzaTwips, int altezzaTwips,
                         bool scalaFont)
    : QWidget(parent), navigazione_(navigazione), conScalaFont_(scalaFont) {
  setAttribute(Qt::WA_StyledBackground, false);
  setAutoFillBackground(true);
  resize(Twips::InPixel(larghezzaTwips), Twips::InPixel(altezzaTwips));
  larghezza_ = larghezzaTwips;
  altezza_ = altezzaTwips;
  setFocusPolicy(Qt::StrongFocus);
}

void FormMenuGsk::ImpostaSfondo(uint32_t colore, const QPixmap& immagine) {
  QPalette p = palette();
  p.setColor(QPalette::Window, Colori::ColoreQt(colore));
  setPalette(p);
  sfondo_ = immagine;
  update();
}

void FormMenuGsk::RicordaDimensioni() {
  larghezza_ = Twips::DaPixel(width());
  altezza_ = Twips::DaPixel(height());
}

void FormMenuGsk::AnteprimaTasti() {
  for (QWidget* w : findChildren<QWidget*>()) {
    w->removeEventFilter(this);
    w->installEventFilter(this);
  }
}

void FormMenuGsk::paintEvent(QPaintEvent*) {
  QPainter g(this);
  if (!sfondo_.isNull()) g.drawPixmap(rect(), sfondo_);
  // SHP_Contorno: border width 3 over the whole form
  QPen penna(Colori::ColoreQt(bordoContorno_), 3);
  penna.setJoinStyle(Qt::MiterJoin);
  g.setPen(penna);
  g.setBrush(Qt::NoBrush);
  g.drawRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}

void FormMenuGsk::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  if (isMinimized() || larghezza_ <= 0 || altezza_ <= 0) return;
  const int nuovaL = Twips::DaPixel(width());
  const int nuovaA = Twips::DaPixel(height());
  if (nuovaL <= 0 || nuovaA <= 0) return;  // nothing to lay out in an empty form
  if (nuovaL == larghezza_ && nuovaA == altezza_) return;
  const float rl = static_cast<float>(nuovaL) / static_cast<float>(larghezza_);
  const float ra = static_cast<float>(nuovaA) / static_cast<float>(altezza_);
  if (conScalaFont_) scalaFont_ = rl;
  for (QObject* o : children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    if (conScalaFont_) {
      QFont f = w->font();
      const double punti = f.pointSizeF();
      if (punti > 0) {
        // whole points; a font never shrinks to nothing
        const double nuovi = std::max(1.0, std::nearbyint(punti * scalaFont_));
        f.setPointSizeF(nuovi);
        w->setFont(f);
      }
    }
    const QRect g = w->geometry();
    w->setGeometry(static_cast<int>(std::lround(g.x() * rl)), static_cast<int>(std::lround(g.y() * ra)),
                   static_cast<int>(std::lround(g.width() * rl)), static_cast<int>(std::lround(g.height() * ra)));
  }
  larghezza_ = nuovaL;
  altezza_ = nuovaA;
}

void FormMenuGsk::Tasto(int codice) {
  if (codice == Qt::Key_Escape) navigazione_.SelezioneScheda(SCHEDA_MENU);
}

void FormMenuGsk::keyReleaseEvent(QKeyEvent* evento) {
  if (!evento->isAutoRepeat()) Tasto(evento->key());
  QWidget::keyReleaseEvent(evento);
}

bool FormMenuGsk::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(evento);
    if (!k->isAutoRepeat() && k->key() == Qt::Key_Escape) {
      Tasto(k->key());
      return true;
    }
  }
  return QWidget::eventFilter(oggetto, evento);
}
