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

void Tasto(int tasto, int rilascioMs) {
  // No window named: Qt gives each event to the focus window of its delivery.
  auto evento = [tasto](QEvent::Type tipo) {
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
        nullptr, tipo, tasto, Qt::NoModifier, Testo(tasto), false, 1);
  };
  evento(QEvent::KeyPress);
  if (rilascioMs <= 0)
    evento(QEvent::KeyRelease);
  else
    QTimer::singleShot(rilascioMs, [evento] { evento(QEvent::KeyRelease); });
}

}  // namespace IngressoSistema
