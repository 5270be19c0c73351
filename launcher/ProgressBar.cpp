/*
 * Paints a progress bar by hand and keeps a control's stored properties in step with the bar
 * window inside it. The setters store first and touch the window only when there is one, so a
 * control can be set up before its bar is made and goes on working when making it fails. Range,
 * position, border and colours can change on a live bar; the two traits given to the window's
 * constructor need RecreateBar, which feeds the stored values back through the setters.
 */
#include "launcher/ProgressBar.h"

#include <QPainter>
#include <QProgressBar>
#include <QStyleOptionProgressBar>

#include "common/ui/Colori.h"

namespace {

// The bar window: a plain progress bar drawn here, so that its colours, its smooth or
// segmented fill and its thin edge look the same under every style.
class BarraSistema final : public QProgressBar {
 public:
  BarraSistema(QWidget* parent, Qt::Orientation o, bool liscia) : QProgressBar(parent), liscia_(liscia) {
    setOrientation(o);
    setTextVisible(false);
  }
  void Colori(QColor barra, QColor sfondo) {
    barra_ = barra;
    sfondo_ = sfondo;
    update();
  }
  void Bordo(bool sottile) {
    sottile_ = sottile;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QRect r = rect();
    p.fillRect(r, sfondo_);
    if (sottile_) {
      p.setPen(palette().color(QPalette::Dark));
      p.drawRect(r.adjusted(0, 0, -1, -1));
      r.adjust(1, 1, -1, -1);
    }
    const int intervallo = maximum() - minimum();
    // An empty range would divide by zero below, so it shows just the background and the edge, as
    // does a value at or under the minimum.
    if (intervallo <= 0 || value() <= minimum()) return;
    const double quota = std::min(1.0, double(value() - minimum()) / intervallo);
    const bool verticale = orientation() == Qt::Vertical;
    const int lungo = verticale ? r.height() : r.width();
    // Rounded to the nearest pixel: 7 of 20 on a length of 98 is 34.3, so 34 pixels are filled.
    const int pieno = static_cast<int>(lungo * quota + 0.5);
    if (liscia_) {
      QRect b = verticale ? QRect(r.left(), r.bottom() - pieno + 1, r.width(), pieno)
                          : QRect(r.left(), r.top(), pieno, r.height());
      p.fillRect(b, barra_);
      return;
    }
    // Segments about two thirds of the bar's thickness, with a gap of two pixels.
    const int spesso = verticale ? r.width() : r.height();
    // A thickness of 15 gives 10 + 2 = 12: 10 filled pixels and the gap. The floor of 4 keeps a
    // full segment at 2 pixels or more on a very thin bar. With 30 pixels to fill, segments start
    // at 0, 12 and 24 and the last is cut to 6.
    const int passo = std::max(4, spesso * 2 / 3 + 2);
    for (int a = 0; a < pieno; a += passo) {
      const int l = std::min(passo - 2, pieno - a);
      QRect b = verticale ? QRect(r.left(), r.bottom() - a - l + 1, r.width(), l)
                          : QRect(r.left() + a, r.top(), l, r.height());
      p.fillRect(b, barra_);
    }
  }

 private:
  bool liscia_;
  bool sottile_ = false;
  QColor barra_ = Qt::blue;
  QColor sfondo_ = Qt::white;
};

QColor Colore(uint32_t tradotto, QPalette::ColorRole predefinito, const QWidget& w) {
  return tradotto == ProgressBar::CLR_DEFAULT ? w.palette().color(predefinito) : Colori::ColoreQt(tradotto);
}

}  // namespace

ProgressBar::ProgressBar(QWidget* parent) : QFrame(parent) {}

ProgressBar::~ProgressBar() { DestroyBar(); }

ProgressBar::ProprietaSalvate ProgressBar::DisegnoLauncher() {
  ProprietaSalvate p;
  p.BorderStyle = 2;
  p.ForeColor = 0x00FF80;
  p.BackColor = 0;
  p.Max = 20;
  return p;
}

void ProgressBar::ReadProperties(const ProprietaSalvate& p) {
  Smooth(p.Smooth.value_or(false));
  Orientation(p.Orientation.value_or(0));
  CreateBar();
  // -1 is none of the styles, so the setter does not return early and the frame is set even when
  // the design repeats the stored style.
  borderStyle_ = -1;
  BorderStyle(p.BorderStyle.value_or(1));
  ForeColor(p.ForeColor.value_or(COLORE_EVIDENZIATO));
  BackColor(p.BackColor.value_or(COLORE_PULSANTE));
  Min(p.Min.value_or(0));
  Max(p.Max.value_or(100));
  Step(p.Step.value_or(1));
}

void ProgressBar::Orientation(int32_t v) {
  if (v == orientation_) return;
  orientation_ = v;
  if (barra_) RecreateBar();
  emit ProprietaCambiata("Orientation");
}

void ProgressBar::Smooth(bool v) {
  if (v == smooth_) return;
  smooth_ = v;
  if (barra_) RecreateBar();
  emit ProprietaCambiata("Smooth");
}

void ProgressBar::Min(int32_t v) {
  if (v == min_) return;
  min_ = v;
  SetBarRange();
  emit ProprietaCambiata("Min");
}

void ProgressBar::Max(int32_t v) {
  if (v == max_) return;
  max_ = v;
  SetBarRange();
  emit ProprietaCambiata("Max");
}

void ProgressBar::Position(int32_t v) {
  if (v == position_) return;
  position_ = v;
  if (barra_) {
    Invia();
    barra_->setValue(v);
  }
  emit ProprietaCambiata("Position");
}

void ProgressBar::Step(int32_t v) {
  if (v == step_) return;
  step_ = v;
  if (barra_) Invia();
  emit ProprietaCambiata("Step");
}

void ProgressBar::StepIt() {
  if (barra_) {
    // The bar window moves by its own step and starts over past the end; the stored
    // position follows it, so that reading Position tells what is shown.
    Invia();
    int32_t p = barra_->value() + step_;
    // The first value past the end lands on the minimum: in 0 to 20 with step 1, 20 goes to 0; in
    // 0 to 100 with step 30, 90 goes to 19.
    if (p > max_) p = min_ + (p - max_ - 1);
    barra_->setValue(p);
    position_ = barra_->value();
    return;
  }
  position_ += step_;
}

void ProgressBar::ForeColor(uint32_t v) {
  if (v == foreColor_) return;
  foreColor_ = v;
  if (barra_) {
    Invia();
    ApplicaColori();
  }
  emit ProprietaCambiata("ForeColor");
}

void ProgressBar::BackColor(uint32_t v) {
  if (v == backColor_) return;
  backColor_ = v;
  if (barra_) {
    Invia();
    ApplicaColori();
  }
  emit ProprietaCambiata("BackColor");
}

void ProgressBar::BorderStyle(int32_t v) {
  if (v == borderStyle_) return;
  borderStyle_ = v;
  ApplicaBordo();
  emit ProprietaCambiata("BorderStyle");
}

// CLR_DEFAULT itself has the high bit and an index far above 30, so it comes back unchanged;
// 0x8000000D is index 13 and gets a real colour.
uint32_t ProgressBar::TranslateColour(uint32_t colore) {
  if (colore & Colori::COLORE_SISTEMA) {
    // The system colours are indices 0 to 30; anything else names none.
    if ((colore & 0x7FFFFFFFu) > 30) return CLR_DEFAULT;
    return Colori::ColoreBgr(Colori::ColoreQt(colore));
  }
  if (colore & 0xFF000000u) return CLR_DEFAULT;  // palette forms: no palette here
  return colore;
}

void ProgressBar::ApplicaColori() {
  if (!barra_) return;
  static_cast<BarraSistema*>(barra_)->Colori(Colore(TranslateColour(foreColor_), QPalette::Highlight, *this),
                                              Colore(TranslateColour(backColor_), QPalette::Base, *this));
}

void ProgressBar::ApplicaBordo() {
  incassato_ = borderStyle_ == 2;
  sottile_ = borderStyle_ == 1;
  setFrameStyle(incassato_ ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
  setLineWidth(incassato_ ? 2 : 0);
  if (barra_) {
    static_cast<BarraSistema*>(barra_)->Bordo(sottile_);
    barra_->setGeometry(contentsRect());
  }
}

void ProgressBar::SetBarRange() {
  if (!barra_) return;
  Invia();
  barra_->setRange(min_, max_);
  Invia();
  Invia();
  // QProgressBar lifts a maximum below the minimum up to it, so the limits read back can differ.
  // The retry sends the low 16 bits as signed numbers: 70000 and 5000 become 4464 and 5000. Both
  // readings count as messages, so a plain range change adds three and a retry a fourth.
  if (barra_->maximum() != max_ || barra_->minimum() != min_) {
    // The 16-bit range of an old bar window.
    Invia();
    barra_->setRange(static_cast<int16_t>(min_ & 0xFFFF), static_cast<int16_t>(max_ & 0xFFFF));
  }
}

void ProgressBar::CreateBar() {
  DestroyBar();
  if (erroreCreazione_) return;
  barra_ = new BarraSistema(this, orientation_ == 1 ? Qt::Vertical : Qt::Horizontal, smooth_);
  barra_->setGeometry(contentsRect());
  barra_->setRange(0, 100);
  static_cast<BarraSistema*>(barra_)->Bordo(sottile_);
  ApplicaColori();
  barra_->show();
  Invia();
  barra_->setValue(position_);
}

void ProgressBar::DestroyBar() {
  if (!barra_) return;
  barra_->hide();
  barra_->setParent(nullptr);
  delete barra_;
  barra_ = nullptr;
}

void ProgressBar::RecreateBar() {
  const int32_t bordo = borderStyle_;
  const int32_t posizione = position_;
  const uint32_t sfondo = backColor_, barra = foreColor_;
  CreateBar();
  // The range goes back before the position, because QProgressBar ignores a value outside its
  // range: a position of 300 in 0 to 500 is refused by the 0 to 100 that CreateBar sets. The odd
  // values stored before the setters get them past their equality test.
  SetBarRange();
  position_ = -1;
  Position(posizione);
  borderStyle_ = -1;
  BorderStyle(bordo);
  backColor_ = 0xFFFFFFFEu;
  BackColor(sfondo);
  foreColor_ = 0xFFFFFFFEu;
  ForeColor(barra);
}

void ProgressBar::resizeEvent(QResizeEvent* evento) {
  QFrame::resizeEvent(evento);
  if (barra_) {
    barra_->setGeometry(contentsRect());
    barra_->update();
  }
}
