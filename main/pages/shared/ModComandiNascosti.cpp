/*
 * Recognises one key chord and turns it into a change of the caller's flag. Each test builds on
 * the one before it, and only Gestisci writes the flag.
 */
#include "main/pages/shared/ModComandiNascosti.h"

#include <QKeyEvent>

namespace ModComandiNascosti {

bool Accordo(const QKeyEvent& evento) {
  if (evento.type() != QEvent::KeyPress || evento.isAutoRepeat()) return false;
  switch (evento.key()) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_unknown: return false;
    default: break;
  }
  // Masking drops bits such as the keypad's, which would make the exact comparison below fail;
  // Meta stays in, so holding it spoils the chord.
  const Qt::KeyboardModifiers tenuti =
      evento.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  return tenuti == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

bool Gesto(const QKeyEvent& evento) { return Accordo(evento) && evento.key() == Qt::Key_X; }

bool Gestisci(const QKeyEvent& evento, int32_t& visibili) {
  if (!Accordo(evento)) return false;
  visibili = Gesto(evento) && visibili == 0 ? 1 : 0;
  return true;
}

}  // namespace ModComandiNascosti
