#pragma once
// The second-line tool's style: the system's own, with the text boxes' panel drawn
// from a picture of it kept per size, colours and state. The live values repaint their
// boxes several times a second, and drawing the panel's rounded, smoothed frame anew
// each time cost more than the rest of the box. What is drawn is the style's own
// drawing; a panel with a brush that is no plain colour is drawn as it comes.

#include <QPixmap>
#include <QProxyStyle>
#include <array>
#include <cstdint>
#include <map>

class StileZU740 : public QProxyStyle {
 public:
  // Over `base` (taken over), or over the application's default style.
  explicit StileZU740(QStyle* base = nullptr);

  void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opzione, QPainter* pittore,
                     const QWidget* controllo = nullptr) const override;

 private:
  // A panel's size, state, colours, frame and pixel scale.
  using Chiave = std::array<uint32_t, 11>;
  // The pictures kept, begun anew past a few hundred (boxes come in a few sizes and
  // colours).
  mutable std::map<Chiave, QPixmap> immagini_;
};
