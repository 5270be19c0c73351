#include "main/shell/ScalaControlli.h"

#include <QFont>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "common/Numeri.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/Twips.h"

ScalaControlli::ScalaControlli(int larghezzaProgetto, int altezzaProgetto)
    : larghezzaProgetto_(larghezzaProgetto),
      altezzaProgetto_(altezzaProgetto),
      larghezza_(-1),
      altezza_(-1) {}

void ScalaControlli::Aggiungi(QWidget& controllo, int left, int top, int width, int height, bool carattere) {
  Voce v{&controllo, Disegno::Rettangolo{static_cast<double>(left), static_cast<double>(top),
                                         static_cast<double>(width), static_cast<double>(height)},
         carattere ? controllo.font().pointSizeF() : 0.0};
  Posiziona(v);
  voci_.push_back(v);
}

bool ScalaControlli::Applica(int larghezza, int altezza) {
  if (larghezza <= 0 || altezza <= 0 || larghezzaProgetto_ <= 0 || altezzaProgetto_ <= 0) return false;
  if (larghezza == larghezza_ && altezza == altezza_) return false;
  larghezza_ = larghezza;
  altezza_ = altezza;
  rapportoL_ = Numeri::Singolo(static_cast<double>(larghezza) / larghezzaProgetto_);
  rapportoA_ = Numeri::Singolo(static_cast<double>(altezza) / altezzaProgetto_);
  for (const Voce& v : voci_) Posiziona(v);
  return true;
}

Disegno::Rettangolo ScalaControlli::Scala(const Disegno::Rettangolo& p) const {
  return Disegno::Rettangolo{p.left * rapportoL_, p.top * rapportoA_, p.width * rapportoL_, p.height * rapportoA_};
}

void ScalaControlli::Posiziona(const Voce& v) const {
  const Disegno::Rettangolo r = Scala(v.posto);
  auto px = [](double twips) { return static_cast<int>(std::lround(twips / Twips::TWIPS_PER_PIXEL)); };
  const int x = px(r.left);
  const int y = px(r.top);
  // Right and bottom edges are rounded on their own, so neighbouring controls meet.
  v.controllo->setGeometry(x, y, std::max(0, px(r.left + r.width) - x), std::max(0, px(r.top + r.height) - y));
  if (v.punti > 0) {
    QFont f = v.controllo->font();
    const double punti = Numeri::ArrotondaPari(v.punti * rapportoL_);
    f.setPointSizeF(std::max(1.0, punti));
    v.controllo->setFont(f);
  }
}

void ScalaControlli::Disegna(QPainter& p, const Disegno::Forma& forma) const {
  Disegno::Forma scalata = forma;
  scalata.posto = Scala(forma.posto);
  DisegnoQt::DisegnaForma(p, scalata);
}
