/*
 * Draws line-edit panels from cached pictures and passes every other primitive to the base style.
 * On a miss, the base style paints the panel once into a transparent pixmap, which is stored under
 * a key built from the option's values. Later calls with an equal key only blit that pixmap at the
 * panel's position.
 */
#include "secondline/shell/StileZU740.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

namespace {

// A panel larger than this is drawn as it comes (no picture of a whole screen kept).
constexpr int LATO_MASSIMO = 1024;
constexpr size_t IMMAGINI_MASSIME = 256;

}  // namespace

StileZU740::StileZU740(QStyle* base) : QProxyStyle(base) {}

void StileZU740::drawPrimitive(PrimitiveElement elemento, const QStyleOption* opzione, QPainter* pittore,
                               const QWidget* controllo) const {
  const auto* cornice = qstyleoption_cast<const QStyleOptionFrame*>(opzione);
  if (elemento != PE_PanelLineEdit || !cornice || !pittore || !pittore->device() || cornice->rect.isEmpty() ||
      cornice->rect.width() > LATO_MASSIMO || cornice->rect.height() > LATO_MASSIMO) {
    QProxyStyle::drawPrimitive(elemento, opzione, pittore, controllo);
    return;
  }
  const QPalette& tavolozza = cornice->palette;
  // The key holds one RGBA value per role, which cannot describe a gradient or texture, so such
  // panels bypass the cache.
  for (QPalette::ColorRole ruolo : {QPalette::Base, QPalette::Window, QPalette::Highlight}) {
    if (tavolozza.brush(ruolo).style() != Qt::SolidPattern) {
      QProxyStyle::drawPrimitive(elemento, opzione, pittore, controllo);
      return;
    }
  }
  // The scale is part of the key in thousandths: at 1.5 a 200x24 panel is keyed with 1500 and gets
  // a 300x36 pixmap.
  const qreal scala = pittore->device()->devicePixelRatioF();
  const Chiave chiave{static_cast<uint32_t>(cornice->rect.width()), static_cast<uint32_t>(cornice->rect.height()),
                      static_cast<uint32_t>(cornice->state),        tavolozza.color(QPalette::Base).rgba(),
                      tavolozza.color(QPalette::Window).rgba(),     tavolozza.color(QPalette::Highlight).rgba(),
                      static_cast<uint32_t>(cornice->lineWidth),    static_cast<uint32_t>(cornice->midLineWidth),
                      static_cast<uint32_t>(cornice->features),     static_cast<uint32_t>(cornice->direction),
                      static_cast<uint32_t>(scala * 1000)};
  auto trovata = immagini_.find(chiave);
  if (trovata == immagini_.end()) {
    // Emptying before the insertion keeps the map at 256 entries or fewer and leaves the new
    // iterator valid for the blit.
    if (immagini_.size() >= IMMAGINI_MASSIME) immagini_.clear();
    QPixmap immagine(cornice->rect.size() * scala);
    immagine.setDevicePixelRatio(scala);
    immagine.fill(Qt::transparent);
    QStyleOptionFrame copia(*cornice);
    // Position is left out of the key, so the picture is drawn from the origin.
    copia.rect = QRect(QPoint(0, 0), cornice->rect.size());
    QPainter suImmagine(&immagine);
    QProxyStyle::drawPrimitive(elemento, &copia, &suImmagine, controllo);
    // The painter must release the pixmap before it is moved into the map.
    suImmagine.end();
    trovata = immagini_.emplace(chiave, std::move(immagine)).first;
  }
  pittore->drawPixmap(cornice->rect.topLeft(), trovata->second);
}
