#include "common/ui/PompaMessaggiQt.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "common/platform/AttesaDescrittore.h"
#include "common/platform/Orologio.h"

namespace {

// The event loop's timers count whole milliseconds.
int Millisecondi(int64_t us) { return static_cast<int>(std::min<int64_t>(us / 1000, INT32_MAX)); }

// Runs the event loop, asleep in the system's event wait, until the flag is set;
// timers, repaints and clicks are served meanwhile.
void GiraFinche(const bool& finita) {
  while (!finita) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The marks of ServitoInTrattenuta and ScattaFuoriTrattenuta.
constexpr const char* SERVITO_IN_TRATTENUTA = "gskServitoInTrattenuta";
constexpr const char* FUORI_TRATTENUTA = "gskFuoriTrattenuta";

bool Ingresso(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ContextMenu:
    case QEvent::Shortcut: return true;
    default: return false;
  }
}

// The event to deliver later, made when it is delivered. A mouse or wheel event is
// made anew from its values: its point shares its data with the device's own, which
// the device's next event changes (and a new one takes the device's state then, as a
// real one would). So the press of a double click comes as a plain press before the
// double click: the control gets one press more than it would have.
using Ricetta = std::function<std::unique_ptr<QEvent>()>;
Ricetta Copia(const QEvent& evento) {
  switch (evento.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
      const auto& m = static_cast<const QMouseEvent&>(evento);
      return [t = m.type(), l = m.position(), s = m.scenePosition(), g = m.globalPosition(), b = m.button(),
              bb = m.buttons(), mod = m.modifiers(), d = m.pointingDevice(), ts = m.timestamp()] {
        auto e = std::make_unique<QMouseEvent>(t, l, s, g, b, bb, mod, d);
        e->setTimestamp(ts);
        return std::unique_ptr<QEvent>(std::move(e));
      };
    }
    case QEvent::Wheel: {
      const auto& w = static_cast<const QWheelEvent&>(evento);
      return [l = w.position(), g = w.globalPosition(), pd = w.pixelDelta(), ad = w.angleDelta(), bb = w.buttons(),
              mod = w.modifiers(), f = w.phase(), inv = w.inverted(), d = w.pointingDevice(), ts = w.timestamp()] {
        auto e = std::make_unique<QWheelEvent>(l, g, pd, ad, bb, mod, f, inv, Qt::MouseEventNotSynthesized, d);
        e->setTimestamp(ts);
        return std::unique_ptr<QEvent>(std::move(e));
      };
    }
    default: {
      std::shared_ptr<QEvent> copia(evento.clone());
      return [copia] { return std::unique_ptr<QEvent>(copia->clone()); };
    }
  }
}

// The top-level widget of a window of the window system.
QWidget* WidgetDi(const QWindow* finestra) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowHandle() == finestra) return w;
  return nullptr;
}

}  // namespace

// The input held back, the calls and the timer ticks that wait for the end of the
// holds, in order; an event filter of the whole program.
class PompaMessaggiQt::Custode final : public QObject {
 public:
  Custode() { QCoreApplication::instance()->installEventFilter(this); }

  void Inizia() { ++trattenute_; }
  void Finisci() {
    if (trattenute_ == 0 || --trattenute_ > 0) return;
    aperte_.clear();
    if (!coda_.empty()) Programma();
  }
  bool Attiva() const { return trattenute_ > 0; }
  // Item after item, also what comes meanwhile; a dialog an item opens serves the
  // rest in its own loop.
  void ServiTutto() {
    while (trattenute_ == 0 && !coda_.empty()) Servi();
  }
  // A wait whose time is over, with no hold on: what the holds kept while it waited
  // (up to now: what comes meanwhile waits its turn) is served before it returns, so
  // its caller finds the installer's input of its time delivered (a key let go during
  // a tick is let go when the wait that the tick ran in ends).
  void ServiArretrati() {
    for (size_t n = coda_.size(); n > 0 && trattenute_ == 0 && !coda_.empty(); --n) Servi();
  }
  void Aggiungi(std::function<void()> chiamata) {
    coda_.push_back({nullptr, {}, std::move(chiamata)});
    if (trattenute_ == 0) Programma();
  }

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    if ((trattenute_ == 0 && coda_.empty()) || evento == inConsegna_) return false;
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::Show) {
      if (trattenute_ > 0 && oggetto->isWidgetType() && static_cast<QWidget*>(oggetto)->isWindow())
        aperte_.emplace_back(static_cast<QWidget*>(oggetto));
      return false;
    }
    if (tipo == QEvent::Timer) {
      auto* timer = qobject_cast<QTimer*>(oggetto);
      if (trattenute_ == 0 || !timer || !timer->property(FUORI_TRATTENUTA).toBool()) return false;
      const bool inCoda = std::any_of(coda_.begin(), coda_.end(),
                                      [&](const Voce& v) { return !v.evento && v.destinatario == timer; });
      if (!inCoda) coda_.push_back({timer, {}, {}});
      return true;
    }
    if (!Ingresso(tipo)) return false;
    // What the window system brings to a window; a shortcut it found, to its owner.
    if (tipo != QEvent::Shortcut && (!oggetto->isWindowType() || !evento->spontaneous())) return false;
    // Inside a hold, what is not served at once waits; once the holds are over, what
    // comes while input held back still waits goes behind it.
    if (trattenute_ > 0 && Servito(oggetto, *evento)) return false;
    coda_.push_back({oggetto, Copia(*evento), {}});
    evento->accept();
    return true;
  }

 private:
  struct Voce {
    QPointer<QObject> destinatario;  // a window, a shortcut's owner or a timer
    Ricetta evento;                  // none for a timer's tick and for a call
    std::function<void()> chiamata;
  };

  // Input that goes through while a hold is on: to a window shown meanwhile, or to a
  // marked control (under the mouse, with the focus, a shortcut's own).
  bool Servito(QObject* oggetto, const QEvent& evento) const {
    QWidget* bersaglio = nullptr;
    QWidget* finestra = nullptr;
    if (oggetto->isWindowType()) {
      finestra = WidgetDi(static_cast<QWindow*>(oggetto));
      // Not a window of widgets: none of ours.
      if (!finestra) return true;
      if (evento.type() == QEvent::KeyPress || evento.type() == QEvent::KeyRelease)
        bersaglio = finestra->focusWidget();
      else if (evento.isSinglePointEvent())
        bersaglio = finestra->childAt(static_cast<const QSinglePointEvent&>(evento).position().toPoint());
    } else if (oggetto->isWidgetType()) {
      bersaglio = static_cast<QWidget*>(oggetto);
      finestra = bersaglio->window();
    }
    for (const QPointer<QWidget>& a : aperte_)
      if (a && a == finestra) return true;
    for (QWidget* w = bersaglio; w; w = w->parentWidget())
      if (w->property(SERVITO_IN_TRATTENUTA).toBool()) return true;
    return false;
  }

  void Programma() {
    if (programmato_) return;
    programmato_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Servi(); }, Qt::QueuedConnection);
  }

  // One item; the next is programmed first, so that a dialog the item opens serves
  // the rest in its own loop.
  void Servi() {
    programmato_ = false;
    if (trattenute_ > 0 || coda_.empty()) return;
    Voce v = std::move(coda_.front());
    coda_.pop_front();
    if (!coda_.empty()) Programma();
    if (v.chiamata) {
      v.chiamata();
      return;
    }
    if (!v.destinatario) return;  // gone meanwhile
    if (!v.evento) {
      auto* timer = static_cast<QTimer*>(v.destinatario.data());
      if (!timer->isActive()) return;
      QTimerEvent scatto(timer->timerId());
      QCoreApplication::sendEvent(timer, &scatto);
      return;
    }
    const std::unique_ptr<QEvent> evento = v.evento();
    const QEvent* prima = inConsegna_;
    inConsegna_ = evento.get();
    QCoreApplication::sendEvent(v.destinatario, evento.get());
    inConsegna_ = prima;
  }

  int trattenute_ = 0;
  std::deque<Voce> coda_;
  std::vector<QPointer<QWidget>> aperte_;  // the windows shown while a hold is on
  bool programmato_ = false;
  const QEvent* inConsegna_ = nullptr;
};

// One level of waits inside waits: its timer and whether it has fired.
struct PompaMessaggiQt::Livello {
  QTimer timer;
  bool scaduto = false;
  Livello() {
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [this] { scaduto = true; });
  }
};

PompaMessaggiQt::PompaMessaggiQt() = default;
PompaMessaggiQt::~PompaMessaggiQt() = default;

void PompaMessaggiQt::ElaboraMessaggi(int64_t massimoUs) {
  if (!QCoreApplication::instance()) {
    // No event loop to run: the time is slept, never spun.
    Piattaforma::Dormi(massimoUs);
    return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (massimoUs < 1000) {
    // Below the event loop's millisecond timers: a short sleep, so that a caller
    // waiting for a deadline never spins a core on empty event queues.
    if (massimoUs > 0) Piattaforma::Dormi(massimoUs);
    return;
  }
  if (profondita_ == livelli_.size()) livelli_.push_back(std::make_unique<Livello>());
  Livello& l = *livelli_[profondita_];
  ++profondita_;
  l.scaduto = false;
  l.timer.start(Millisecondi(massimoUs));
  GiraFinche(l.scaduto);
  l.timer.stop();
  --profondita_;
  if (custode_) custode_->ServiArretrati();
}

void PompaMessaggiQt::ElaboraMessaggiFinoAIngresso(int64_t massimoUs, int descrittore) {
  if (!QCoreApplication::instance() || descrittore < 0) {
    ElaboraMessaggi(massimoUs);
    return;
  }
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (Piattaforma::AttendiLeggibile(descrittore, 0)) return;
  // A caller that waits on this descriptor again and again keeps its own wait
  // (CreaAttesaIngresso); this one is made for this wait alone.
  AttesaIngressoQt(descrittore).Attendi(massimoUs);
}

PompaMessaggiQt::Custode* PompaMessaggiQt::CustodeAttivo() {
  if (!custode_ && QCoreApplication::instance()) custode_ = std::make_unique<Custode>();
  return custode_.get();
}

void PompaMessaggiQt::IniziaTrattenuta() {
  if (Custode* c = CustodeAttivo()) c->Inizia();
}

void PompaMessaggiQt::FinisciTrattenuta() {
  if (custode_) custode_->Finisci();
}

bool PompaMessaggiQt::InTrattenuta() const { return custode_ && custode_->Attiva(); }

void PompaMessaggiQt::AFineTrattenuta(std::function<void()> chiamata) {
  if (Custode* c = CustodeAttivo())
    c->Aggiungi(std::move(chiamata));
  else
    chiamata();
}

void PompaMessaggiQt::ServiInAttesa() {
  if (custode_) custode_->ServiTutto();
}

void PompaMessaggiQt::ServitoInTrattenuta(QWidget& controllo) { controllo.setProperty(SERVITO_IN_TRATTENUTA, true); }

void PompaMessaggiQt::ScattaFuoriTrattenuta(QTimer& timer) { timer.setProperty(FUORI_TRATTENUTA, true); }

void PompaMessaggiQt::Ridisegna() {
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

std::unique_ptr<AttesaIngresso> PompaMessaggiQt::CreaAttesaIngresso(int descrittore) {
  return std::make_unique<AttesaIngressoQt>(descrittore);
}

AttesaIngressoQt::AttesaIngressoQt(int descrittore) : descrittore_(descrittore) {
  if (descrittore_ >= 0) {
    notifica_ = std::make_unique<QSocketNotifier>(static_cast<qintptr>(descrittore_), QSocketNotifier::Read);
    notifica_->setEnabled(false);
    // The notifier stays on from one wait to the next (switching it costs the event
    // loop as much as a wait), and goes off only when it fires with nobody to wake:
    // outside a wait, or again inside a wait already woken (a wait of a timer tick
    // inside this one, while the bytes are still unread), which would be woken by
    // them over and over.
    QObject::connect(notifica_.get(), &QSocketNotifier::activated, [this] {
      if (inCorso_ && !finita_)
        finita_ = true;
      else
        notifica_->setEnabled(false);
    });
  }
  scadenza_ = std::make_unique<QTimer>();
  scadenza_->setSingleShot(true);
  scadenza_->setTimerType(Qt::PreciseTimer);
  QObject::connect(scadenza_.get(), &QTimer::timeout, [this] { finita_ = true; });
}

// Without the event loop (gone already) the notifier goes without it.
AttesaIngressoQt::~AttesaIngressoQt() = default;

void AttesaIngressoQt::Attendi(int64_t massimoUs) {
  if (massimoUs <= 0) return;
  // Without an event loop, below its millisecond timers, or asked again from inside
  // its own wait: the descriptor alone is waited on.
  if (!QCoreApplication::instance() || !notifica_ || inCorso_ || massimoUs < 1000) {
    Piattaforma::AttendiLeggibile(descrittore_, massimoUs);
    return;
  }
  inCorso_ = true;
  finita_ = false;
  if (!notifica_->isEnabled()) notifica_->setEnabled(true);
  // Rounded up: the caller looks at its deadline when this returns.
  scadenza_->start(Millisecondi(massimoUs + 999));
  GiraFinche(finita_);
  scadenza_->stop();
  inCorso_ = false;
}
