/*
 * Colours a widget's background by editing a copy of its current palette, so colour roles not
 * named here stay as they were.
 */
#include "common/ui/Sfondo.h"

#include <QPalette>
#include <QWidget>

#include "common/ui/Colori.h"

namespace Sfondo {

void Imposta(QWidget& w, uint32_t bbggrr, bool ancheBase) {
  w.setAutoFillBackground(true);
  QPalette pal = w.palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(bbggrr));
  if (ancheBase) pal.setColor(QPalette::Base, Colori::ColoreQt(bbggrr));
  w.setPalette(pal);
}

}  // namespace Sfondo
