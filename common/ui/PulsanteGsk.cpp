/*
 * Draws a push, toggle or option button and turns mouse and keyboard input into its signals. The
 * event handlers change a few state flags and request a repaint; paintEvent then derives the whole
 * look from those flags and the stored properties. A mouse release, a space bar release and Clicca
 * all meet in Esegui, which settles the pressed state before it emits Click. Sagoma gives the
 * outline for both hit testing and painting, and Disponi gives the layout for both paintEvent and
 * CaptionIntera, so what is reported matches what is drawn. Members are not touched after a signal
 * unless a QPointer has been checked first.
 */
#include "common/ui/PulsanteGsk.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"

namespace {

QColor Mescola(const QColor& a, const QColor& b, double t) {
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x * (1 - t) + y * t)); };
  return QColor(m(a.red(), b.red()), m(a.green(), b.green()), m(a.blue(), b.blue()));
}

QString TestoCaption(std::string_view testo) {
  QString s = TestoQt::DaByte(testo);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

// Inner spacing, in twips like every place on a form.
constexpr int GAP_IMMAGINE = Twips::InPixel(60);   // between picture and caption
constexpr int MARGINE_X = Twips::InPixel(45);      // face edge to content
constexpr int MARGINE_Y = Twips::InPixel(30);
// Shared by the measuring calls in Disponi and the drawing in paintEvent; with different flags the
// caption would wrap differently from what was measured.
constexpr int FLAG_TESTO = Qt::AlignCenter | Qt::TextWordWrap;

}  // namespace

PulsanteGsk::PulsanteGsk(QWidget* parent)
    : QWidget(parent), backColor_(Colori::FACCIA_PULSANTE), foreColor_(Colori::TESTO_PULSANTE) {
  // Without tracking, move events come only while a mouse button is held, and crossing the edge of
  // a round shape inside the widget's rectangle would go unnoticed.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover, false);
}

PulsanteGsk::PulsanteGsk(QWidget* parent, int left, int top, int width, int height) : PulsanteGsk(parent) {
  Twips::Posiziona(*this, left, top, width, height);
}

// The preferred size is whatever size the button has now, so it does not follow the caption or the
// picture.
QSize PulsanteGsk::sizeHint() const { return size(); }

void PulsanteGsk::Caption(std::string_view testo) {
  if (caption_ == testo) return;
  caption_ = testo;
  update();
}

void PulsanteGsk::Value(bool premuto) {
  // The others go up before this one goes down, and also when this one is already down. The nested
  // Value(false) calls skip this block, so the recursion ends after one level. A button without a
  // parent has no group to clear.
  if (premuto && modo_ == ModoPulsante::Opzione && parentWidget() != nullptr) {
    for (PulsanteGsk* altro : parentWidget()->findChildren<PulsanteGsk*>(Qt::FindDirectChildrenOnly)) {
      if (altro != this && altro->modo_ == ModoPulsante::Opzione && altro->gruppo_ == gruppo_) altro->Value(false);
    }
  }
  if (value_ == premuto) return;
  value_ = premuto;
  update();
}

void PulsanteGsk::ToolTipText(std::string_view testo) {
  toolTip_ = testo;
  setToolTip(TestoQt::DaByte(toolTip_));
}

void PulsanteGsk::BackColor(uint32_t colore) {
  if (backColor_ == colore) return;
  backColor_ = colore;
  update();
}

void PulsanteGsk::ForeColor(uint32_t colore) {
  if (foreColor_ == colore) return;
  foreColor_ = colore;
  update();
}

// A null pixmap removes the picture: Disponi then leaves its area empty and the caption takes the
// whole face.
void PulsanteGsk::Picture(const QPixmap& immagine) {
  picture_ = immagine;
  update();
}

void PulsanteGsk::PictureSize(int pixel) {
  pictureSize_ = std::max(0, pixel);
  update();
}

void PulsanteGsk::PicturePosition(PosizioneImmagine posizione) {
  picturePosition_ = posizione;
  update();
}

void PulsanteGsk::ButtonShape(int forma) {
  buttonShape_ = (forma >= FORMA_RETTANGOLO && forma <= FORMA_ELLISSE) ? forma : FORMA_RETTANGOLO;
  update();
}

// The pressed state is kept across a change of mode; Abbassato ignores it in normal mode, and it
// shows again when the mode goes back to check or option.
void PulsanteGsk::Modo(ModoPulsante modo) {
  modo_ = modo;
  update();
}

void PulsanteGsk::DelayDrawing(bool ritarda) {
  delayDrawing_ = ritarda;
  setUpdatesEnabled(!ritarda);  // back on, the widget repaints once
}

void PulsanteGsk::Clicca() {
  if (!isEnabled()) return;
  Esegui();
}

// Click comes last, so a slot that reads Value sees the new state, and nothing here uses the
// object after a slot that may have deleted it.
void PulsanteGsk::Esegui() {
  if (modo_ == ModoPulsante::Check) {
    Value(!value_);
  } else if (modo_ == ModoPulsante::Opzione) {
    Value(true);
  }
  emit Click();
}

// The momentary mouse press or the lasting pressed state. The space bar is not included;
// paintEvent adds it.
bool PulsanteGsk::Abbassato() const { return premuto_ || (modo_ != ModoPulsante::Normale && value_); }

// --- Shape and hit test.

QPainterPath PulsanteGsk::Sagoma(const QRectF& r) const {
  QPainterPath path;
  // Corner radii follow the shorter side, so they scale with the button: at 80 x 40 they are 4, 20
  // or 10 pixels for the bevelled, capsule and rounded shapes.
  const double lato = std::min(r.width(), r.height());
  switch (buttonShape_) {
    case FORMA_SMUSSATA:
      path.addRoundedRect(r, lato / 10, lato / 10);
      break;
    case FORMA_CAPSULA:
      path.addRoundedRect(r, lato / 2, lato / 2);
      break;
    case FORMA_ARROTONDATA:
      path.addRoundedRect(r, lato / 4, lato / 4);
      break;
    case FORMA_ELLISSE:
      path.addEllipse(r);
      break;
    default:
      path.addRect(r);
      break;
  }
  return path;
}

// A point in the rectangle but off the shape is a miss: on a 40 x 40 ellipse, (2, 2) lies about
// 25.5 from the centre, beyond the radius of 20.
bool PulsanteGsk::Dentro(const QPointF& punto) const { return Sagoma(QRectF(rect())).contains(punto); }

// --- Pointer and keys.

void PulsanteGsk::ImpostaSopra(bool sopra) {
  // A disabled button never counts as hovered. The comparison below makes the signal fire on
  // changes alone, however many move events arrive.
  if (sopra && !isEnabled()) sopra = false;
  if (sopra == sopra_) return;
  sopra_ = sopra;
  update();
  emit MouseOnButton(sopra);
}

// Ends a press without a click. Clearing all three flags together also means that when mouse and
// space bar are held at once, the first release clicks and the second finds nothing to finish.
void PulsanteGsk::Rilascia() {
  if (!premuto_ && !tenuto_ && !tastiera_) return;
  premuto_ = false;
  tenuto_ = false;
  tastiera_ = false;
  update();
}

// Nothing is clicked yet; the press is only armed. Ignored presses go on to the parent widget.
// Qt's default double-click handler calls this too, so the second press of a fast pair counts as a
// press of its own.
void PulsanteGsk::mousePressEvent(QMouseEvent* evento) {
  if (evento->button() != Qt::LeftButton || !Dentro(evento->position())) {
    evento->ignore();
    return;
  }
  tenuto_ = true;
  premuto_ = true;
  update();
}

void PulsanteGsk::mouseMoveEvent(QMouseEvent* evento) {
  const bool dentro = Dentro(evento->position());
  // ImpostaSopra emits MouseOnButton, and a slot may delete this button; the pointer turns null
  // then, and the flags below must not be touched.
  QPointer<PulsanteGsk> vivo(this);
  ImpostaSopra(dentro);
  if (!vivo) return;
  // Dragging off the shape lifts the button and dragging back lowers it again, as long as the
  // mouse button stays held.
  if (tenuto_ && premuto_ != dentro) {
    premuto_ = dentro;
    update();
  }
}

void PulsanteGsk::mouseReleaseEvent(QMouseEvent* evento) {
  if (evento->button() != Qt::LeftButton || !tenuto_) {
    evento->ignore();
    return;
  }
  // Decided before Rilascia clears premuto_. The position is tested again because the release may
  // be elsewhere than the last move. The button is already up when Click runs, so a slot that
  // opens a dialog does not leave it drawn as pressed.
  const bool clic = premuto_ && Dentro(evento->position());
  Rilascia();
  if (clic) Esegui();
}

void PulsanteGsk::enterEvent(QEnterEvent* evento) { ImpostaSopra(Dentro(evento->position())); }

void PulsanteGsk::leaveEvent(QEvent*) { ImpostaSopra(false); }

void PulsanteGsk::keyPressEvent(QKeyEvent* evento) {
  // Auto-repeat is left out here and on release, so holding the space bar gives one click, not a
  // stream of them.
  if (evento->key() == Qt::Key_Space && !evento->isAutoRepeat()) {
    tastiera_ = true;
    update();
    return;
  }
  QWidget::keyPressEvent(evento);
}

void PulsanteGsk::keyReleaseEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Space && !evento->isAutoRepeat() && tastiera_) {
    Rilascia();
    Esegui();
    return;
  }
  QWidget::keyReleaseEvent(evento);
}

void PulsanteGsk::focusInEvent(QFocusEvent* evento) {
  QWidget::focusInEvent(evento);
  update();
}

void PulsanteGsk::focusOutEvent(QFocusEvent* evento) {
  QWidget::focusOutEvent(evento);
  // Losing the focus cancels a press in progress; a space bar release that arrives later finds
  // tastiera_ false and does not click. The extra update removes the focus frame even when nothing
  // was pressed.
  Rilascia();
  update();
}

void PulsanteGsk::changeEvent(QEvent* evento) {
  QWidget::changeEvent(evento);
  // The press is dropped first and the signal comes last. On re-enabling, the hover look returns
  // with the next enter or move event, not at once.
  if (evento->type() == QEvent::EnabledChange && !isEnabled()) {
    Rilascia();
    ImpostaSopra(false);
  }
}

void PulsanteGsk::hideEvent(QHideEvent* evento) {
  QWidget::hideEvent(evento);
  Rilascia();
  ImpostaSopra(false);
}

// --- Painting.

PulsanteGsk::Contenuto PulsanteGsk::Disponi(bool giu) const {
  Contenuto c;
  // Content area: inside the edge, the inscribed rectangle of an ellipse; moved by
  // one pixel while down, as a pressed key would.
  QRectF area = QRectF(rect()).adjusted(MARGINE_X, MARGINE_Y, -MARGINE_X, -MARGINE_Y);
  if (buttonShape_ == FORMA_ELLISSE) {
    // The largest rectangle in an ellipse measures 1/√2 of each side, so k is about 0.146: a width
    // of 100 loses 14.6 on each side and keeps 70.7.
    const double k = (1 - 1 / std::sqrt(2.0)) / 2;
    area = QRectF(rect()).adjusted(width() * k, height() * k, -width() * k, -height() * k);
  } else if (buttonShape_ == FORMA_CAPSULA) {
    const double m = std::min(width(), height()) / 4.0;
    area = area.adjusted(m, 0, -m, 0);
  }
  if (giu) area.translate(1, 1);
  c.area = area;

  // Picture size: fitted into PictureSize x PictureSize, then into the area.
  QSizeF dimImmagine;
  if (!picture_.isNull()) {
    dimImmagine = picture_.deviceIndependentSize();
    // This step can enlarge as well as shrink: a 32 x 16 picture with a size of 48 becomes 48 x
    // 24. The next step only shrinks, so an area of 30 x 20 brings it to 30 x 15. The 1 x 1
    // minimum covers buttons so small that the margins leave no area.
    if (pictureSize_ > 0) dimImmagine = dimImmagine.scaled(QSizeF(pictureSize_, pictureSize_), Qt::KeepAspectRatio);
    if (dimImmagine.width() > area.width() || dimImmagine.height() > area.height()) {
      dimImmagine = dimImmagine.scaled(area.size().expandedTo(QSizeF(1, 1)), Qt::KeepAspectRatio);
    }
  }

  c.testo = TestoCaption(caption_);
  c.carattere = font();
  const QFontMetricsF metrica(c.carattere, this);
  QRectF areaTesto = area;
  QRectF libero = area;  // where the caption has to fit
  if (!dimImmagine.isEmpty()) {
    if (c.testo.isEmpty()) {
      c.areaImmagine = QRectF(QPointF(0, 0), dimImmagine);
      c.areaImmagine.moveCenter(area.center());
    } else {
      const bool orizzontale = picturePosition_ == PosizioneImmagine::Sinistra ||
                               picturePosition_ == PosizioneImmagine::Destra;
      if (orizzontale) {
        libero.setWidth(std::max(0.0, area.width() - dimImmagine.width() - GAP_IMMAGINE));
      } else {
        libero.setHeight(std::max(0.0, area.height() - dimImmagine.height() - GAP_IMMAGINE));
      }
      const QRectF misura = metrica.boundingRect(libero, FLAG_TESTO, c.testo);
      // A word that cannot wrap may measure wider than the room left; the clamp keeps picture and
      // caption together inside the area.
      const double wt = std::min(misura.width(), libero.width());
      const double ht = std::min(misura.height(), libero.height());
      if (orizzontale) {
        // Picture, gap and caption are centred as one group. With the centre at 50, a picture of
        // 16, a gap of 4 and text of 30, the total is 50 and x0 is 25: the picture spans 25 to 41
        // and the text 45 to 75.
        const double totale = dimImmagine.width() + GAP_IMMAGINE + wt;
        const double x0 = area.center().x() - totale / 2;
        const double yi = area.center().y() - dimImmagine.height() / 2;
        if (picturePosition_ == PosizioneImmagine::Sinistra) {
          c.areaImmagine = QRectF(QPointF(x0, yi), dimImmagine);
          areaTesto = QRectF(x0 + dimImmagine.width() + GAP_IMMAGINE, area.top(), wt, area.height());
        } else {
          areaTesto = QRectF(x0, area.top(), wt, area.height());
          c.areaImmagine = QRectF(QPointF(x0 + wt + GAP_IMMAGINE, yi), dimImmagine);
        }
      } else {
        const double totale = dimImmagine.height() + GAP_IMMAGINE + ht;
        const double y0 = area.center().y() - totale / 2;
        const double xi = area.center().x() - dimImmagine.width() / 2;
        if (picturePosition_ == PosizioneImmagine::Sopra) {
          c.areaImmagine = QRectF(QPointF(xi, y0), dimImmagine);
          areaTesto = QRectF(area.left(), y0 + dimImmagine.height() + GAP_IMMAGINE, area.width(), ht);
        } else {
          areaTesto = QRectF(area.left(), y0, area.width(), ht);
          c.areaImmagine = QRectF(QPointF(xi, y0 + ht + GAP_IMMAGINE), dimImmagine);
        }
      }
    }
  }

  // Wider than the area, or wrapped onto more lines than its height holds.
  const auto fuori = [&](const QFont& f) {
    const QRectF misura = QFontMetricsF(f, this).boundingRect(areaTesto, FLAG_TESTO, c.testo);
    return misura.width() > areaTesto.width() || misura.height() > areaTesto.height() + 0.5;
  };
  // A caption that shares the face with a picture is neither widened nor shrunk; CaptionIntera
  // then reports whether it fits.
  if (!c.testo.isEmpty() && dimImmagine.isEmpty() && fuori(c.carattere)) {
    // A caption wider than the face (a long word, a wider substitute font) may use
    // the edge margins before it is cut.
    areaTesto.setLeft(std::min(areaTesto.left(), 1.0));
    areaTesto.setRight(std::max(areaTesto.right(), width() - 1.0));
    libero = areaTesto;
    // A word still wider than the face, or words wrapped taller than it, are drawn
    // smaller, down to 60 % of the size, rather than cut at both ends.
    const bool punti = c.carattere.pointSizeF() > 0;
    // pointSizeF is not positive for a font set in pixels, so the loop works in whichever unit the
    // font uses. From 10 points it tries 9.5, 9 and so on, stopping at the first size that fits or
    // at 6. Pixel sizes are truncated, so 12.5 and 12 both give 12.
    const double pieno = punti ? c.carattere.pointSizeF() : c.carattere.pixelSize();
    for (double d = pieno; d - 0.5 >= pieno * 0.6 && fuori(c.carattere);) {
      d -= 0.5;
      if (punti) {
        c.carattere.setPointSizeF(d);
      } else {
        c.carattere.setPixelSize(static_cast<int>(d));
      }
    }
  }
  c.areaTesto = areaTesto;
  if (!c.testo.isEmpty()) {
    // Judged against libero, the room available, because areaTesto beside a picture has already
    // been cut to the text's own measure.
    const QRectF misura = QFontMetricsF(c.carattere, this).boundingRect(libero, FLAG_TESTO, c.testo);
    // Half a pixel of rounding either way.
    c.intera = misura.width() <= libero.width() + 0.5 && misura.height() <= libero.height() + 0.5;
  }
  return c;
}

bool PulsanteGsk::CaptionIntera() const { return Disponi(false).intera; }

void PulsanteGsk::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);

  const bool abilitato = isEnabled();
  // A toggle that is down keeps the pressed look even while disabled, whereas hover needs an
  // enabled button.
  const bool giu = tastiera_ || Abbassato();
  const bool sopra = abilitato && sopra_;
  const QColor base = Colori::ColoreQt(backColor_);
  const QColor bianco(255, 255, 255);
  const QColor nero(0, 0, 0);

  QColor faccia = base;
  if (giu) {
    faccia = Mescola(base, nero, 0.16);
  } else if (sopra) {
    faccia = Mescola(base, bianco, 0.25);
  }

  // The half-pixel inset centres a one-pixel pen on a pixel row; on whole coordinates antialiasing
  // would smear it over two.
  const QRectF esterno = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const QPainterPath sagoma = Sagoma(esterno);

  // Face: a light gradient gives relief, inverted while the button is down.
  if (buttonShape_ == FORMA_PIATTA) {
    p.fillPath(sagoma, faccia);
  } else {
    QLinearGradient g(esterno.topLeft(), esterno.bottomLeft());
    const QColor chiaro = Mescola(faccia, bianco, 0.30);
    const QColor scuro = Mescola(faccia, nero, 0.10);
    g.setColorAt(0, giu ? scuro : chiaro);
    g.setColorAt(0.5, faccia);
    g.setColorAt(1, giu ? chiaro : scuro);
    p.fillPath(sagoma, g);
  }

  // Edge.
  const QColor ombra = Mescola(base, nero, 0.55);
  if (buttonShape_ == FORMA_RETTANGOLO) {
    const QRectF r = esterno;
    // Light falls from the top left: those edges are bright when up and dark when down, and the
    // opposite edges swap with them. A second line one pixel further in thickens the dark side.
    const QColor luce = giu ? ombra : Mescola(base, bianco, 0.85);
    const QColor buio = giu ? Mescola(base, bianco, 0.85) : ombra;
    p.setPen(QPen(luce, 1));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(QPen(buio, 1));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRectF d = r.adjusted(1, 1, -1, -1);
    p.setPen(QPen(giu ? Mescola(base, nero, 0.30) : Mescola(base, nero, 0.25), 1));
    if (giu) {
      p.drawLine(d.topLeft(), d.topRight());
      p.drawLine(d.topLeft(), d.bottomLeft());
    } else {
      p.drawLine(d.bottomLeft(), d.bottomRight());
      p.drawLine(d.topRight(), d.bottomRight());
    }
    if (sopra) {
      p.setPen(QPen(Mescola(base, nero, 0.70), 1));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
    }
  } else {
    const double spessore = sopra || giu ? 1.6 : 1.0;
    p.setPen(QPen(sopra ? Mescola(base, nero, 0.70) : ombra, spessore));
    p.setBrush(Qt::NoBrush);
    // The inset grows with the pen so its outer side stays on the widget's edge: at 1.6 it adds
    // 0.3 to the 0.5 of esterno, exactly half the pen width.
    p.drawPath(Sagoma(esterno.adjusted(spessore / 2 - 0.5, spessore / 2 - 0.5, 0.5 - spessore / 2, 0.5 - spessore / 2)));
  }

  const Contenuto c = Disponi(giu);
  if (!c.areaImmagine.isEmpty()) {
    // Save and restore confine the opacity to the picture; the caption is dimmed by blending its
    // colour towards the face instead.
    p.save();
    if (!abilitato) p.setOpacity(0.45);
    p.drawPixmap(c.areaImmagine, picture_, QRectF(picture_.rect()));
    p.restore();
  }
  if (!c.testo.isEmpty()) {
    const QColor colore = Colori::ColoreQt(foreColor_);
    p.setFont(c.carattere);
    p.setPen(abilitato ? colore : Mescola(colore, base, 0.55));
    p.drawText(c.areaTesto, FLAG_TESTO, c.testo);
  }

  const QRectF area = c.area;
  // The frame follows the content area, so it shifts with it during a press. An ellipse gets none,
  // and neither does a button whose focus policy is NoFocus, even if code gives it the focus.
  if (hasFocus() && focusPolicy() != Qt::NoFocus && buttonShape_ != FORMA_ELLISSE) {
    QPen tratteggio(Mescola(base, nero, 0.6), 1, Qt::DotLine);
    p.setPen(tratteggio);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5));
  }
}
