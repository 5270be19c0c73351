/*
 * Switches a window's stay-on-top flag and recolours progress bars through their palettes; the two
 * bar functions share ImpostaRuoli and differ in the palette roles they pass.
 */
#include "common/ui/ServiziFinestre.h"

#include <QApplication>
#include <QPalette>
#include <QProgressBar>
#include <QWidget>

#include "common/ui/Colori.h"

namespace {

// The "default colour" value of the progress-bar colour messages.
constexpr uint32_t kColorePredefinito = 0xFF000000u;

void ImpostaRuoli(QProgressBar* barra, uint32_t colore, std::initializer_list<QPalette::ColorRole> ruoli) {
  if (!barra) return;
  QPalette p = barra->palette();
  // The default comes from the application's palette, since the bar's own may already hold a
  // colour set earlier.
  const QPalette base = QApplication::palette(barra);
  for (QPalette::ColorRole ruolo : ruoli) {
    const QColor c = colore == kColorePredefinito ? base.color(QPalette::Active, ruolo) : Colori::ColoreQt(colore);
    // The Disabled group is left as it was.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) p.setColor(g, ruolo, c);
  }
  barra->setPalette(p);
}

}  // namespace

namespace ModMain {

int32_t ImpostaTopmostFinestra(QWidget* finestra, bool primoPiano) {
  if (!finestra || !finestra->isWindow()) return 0;
  // Both are read before the flag changes: setWindowFlag hides the window, and isVisible would
  // then be false.
  const bool visibile = finestra->isVisible();
  const QRect geometria = finestra->geometry();
  finestra->setWindowFlag(Qt::WindowStaysOnTopHint, primoPiano);
  // Changing the flags hides a window; it comes back where it was.
  if (visibile) {
    finestra->setGeometry(geometria);
    finestra->show();
  }
  return primoPiano ? 1 : 0;
}

}  // namespace ModMain

namespace ModGsk {

void ImpostaColoreBarra(QProgressBar* barra, uint32_t colore) { ImpostaRuoli(barra, colore, {QPalette::Highlight}); }

void ImpostaColoreSfondoBarra(QProgressBar* barra, uint32_t colore) {
  ImpostaRuoli(barra, colore, {QPalette::Base, QPalette::Window});
}

}  // namespace ModGsk
