/*
 * Gives the menu forms their shared background, frame, scaled layout and Esc handling. Derived
 * forms register each control with its design place, and every later resize goes through the same
 * scala_. An Esc release arrives either at the form itself or through the filter on its controls,
 * and both ways end in Tasto, which asks navigazione_ for the home menu.
 */
#include "main/shell/FormMenuGsk.h"

#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>

#include "common/ui/Colori.h"
#include "common/ui/Twips.h"
#include "main/link/PaginaCalibrazione.h"
#include "main/shell/NavigazioneMenu.h"

FormMenuGsk::FormMenuGsk(QWidget* parent, NavigazioneMenu& navigazione, int larghezzaTwips, int altezzaTwips,
                         bool scalaFont)
    : FormPagina(parent, ""), navigazione_(navigazione), conScalaFont_(scalaFont), scala_(larghezzaTwips, altezzaTwips) {
  setAttribute(Qt::WA_StyledBackground, false);
  setAutoFillBackground(true);
  resize(Twips::InPixel(larghezzaTwips), Twips::InPixel(altezzaTwips));
  setFocusPolicy(Qt::StrongFocus);
}

void FormMenuGsk::ImpostaSfondo(uint32_t colore, const QPixmap& immagine) {
  QPalette p = palette();
  p.setColor(QPalette::Window, Colori::ColoreQt(colore));
  setPalette(p);
  sfondo_ = immagine;
  update();
}

void FormMenuGsk::Registra(QWidget& controllo, int left, int top, int width, int height) {
  scala_.Aggiungi(controllo, left, top, width, height, conScalaFont_);
}

void FormMenuGsk::RicordaDimensioni() { scala_.Applica(Twips::DaPixel(width()), Twips::DaPixel(height())); }

void FormMenuGsk::AnteprimaTasti() {
  for (QWidget* w : findChildren<QWidget*>()) {
    // Removing first keeps a repeated call at one filter per control.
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
  if (isMinimized()) return;
  // an empty size lays out nothing and keeps the last layout
  scala_.Applica(Twips::DaPixel(width()), Twips::DaPixel(height()));
}

void FormMenuGsk::Tasto(int codice) {
  // The key is tested first because EscChiusoAltro forgets the remembered press once asked.
  if (codice == Qt::Key_Escape && !EscChiusoAltro()) navigazione_.SelezioneScheda(SCHEDA_MENU);
}

void FormMenuGsk::keyReleaseEvent(QKeyEvent* evento) {
  // A held key also sends repeated releases; only the real one counts.
  if (!evento->isAutoRepeat()) Tasto(evento->key());
  QWidget::keyReleaseEvent(evento);
}

bool FormMenuGsk::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(evento);
    if (!k->isAutoRepeat() && k->key() == Qt::Key_Escape) {
      Tasto(k->key());
      // Stops the release here; passed on, it could climb from the control to keyReleaseEvent and
      // run Tasto a second time.
      return true;
    }
  }
  return QWidget::eventFilter(oggetto, evento);
}
