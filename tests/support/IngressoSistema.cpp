#include "tests/support/IngressoSistema.h"

#include <QPointF>
#include <QString>
#include <QTimer>

// Qt's own entry of the window system's input (its platform plugins call it); part of
// its private API, whose headers are not installed here. The library exports the
// instantiations for each kind of delivery; queued delivery is the platforms' own.
class QWindowSystemInterface {
 public:
  struct AsynchronousDelivery;
  template <typename Delivery>
  static bool handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global, Qt::MouseButtons state,
                               Qt::MouseButton button, QEvent::Type type, Qt::KeyboardModifiers mods,
                               Qt::MouseEventSource source);
  template <typename Delivery>
  static bool handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods, const QString& text,
                             bool autorep, ushort count);
};

namespace IngressoSistema {

namespace {

QString Testo(int tasto) {
  switch (tasto) {
    case Qt::Key_Return: return QStringLiteral("\r");
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QString(QChar(27));
    default: break;
  }
  if (tasto >= Qt::Key_0 && tasto <= Qt::Key_9) return QString(QChar('0' + (tasto - Qt::Key_0)));
  return {};
}

}  // namespace

void Clic(QWidget& controllo) {
  QWidget* finestra = controllo.window();
  QWindow* w = finestra->windowHandle();
  if (!w) return;
  const QPointF locale = controllo.mapTo(finestra, controllo.rect().center());
  const QPointF globale = finestra->mapToGlobal(locale);
  using Coda = QWindowSystemInterface::AsynchronousDelivery;
  QWindowSystemInterface::handleMouseEvent<Coda>(w, locale, globale, Qt::LeftButton, Qt::LeftButton,
                                                 QEvent::MouseButtonPress, Qt::NoModifier,
                                                 Qt::MouseEventNotSynthesized);
  QWindowSystemInterface::handleMouseEvent<Coda>(w, locale, globale, Qt::NoButton, Qt::LeftButton,
                                                 QEvent::MouseButtonRelease, Qt::NoModifier,
                                                 Qt::MouseEventNotSynthesized);
}

namespace {

// No window named: Qt gives each event to the focus window of its delivery.
void EventoTasto(QEvent::Type tipo, int tasto) {
  QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
      nullptr, tipo, tasto, Qt::NoModifier, Testo(tasto), false, 1);
}

}  // namespace

void Premi(int tasto) { EventoTasto(QEvent::KeyPress, tasto); }
void Rilascia(int tasto) { EventoTasto(QEvent::KeyRelease, tasto); }

void Tasto(int tasto, int rilascioMs) {
  Premi(tasto);
  if (rilascioMs <= 0)
    Rilascia(tasto);
  else
    QTimer::singleShot(rilascioMs, [tasto] { Rilascia(tasto); });
}

}  // namespace IngressoSistema
