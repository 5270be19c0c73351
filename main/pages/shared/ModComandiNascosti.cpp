#include "main/pages/shared/ModComandiNascosti.h"

#include <QKeyEvent>

namespace ModComandiNascosti {

bool Gesto(const QKeyEvent& evento) {
  if (evento.type() != QEvent::KeyPress || evento.isAutoRepeat() || evento.key() != Qt::Key_X) return false;
  const Qt::KeyboardModifiers tenuti =
      evento.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  return tenuti == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

bool Gestisci(const QKeyEvent& evento, int32_t& visibili) {
  if (!Gesto(evento)) return false;
  visibili = visibili == 0 ? 1 : 0;
  return true;
}

}  // namespace ModComandiNascosti
