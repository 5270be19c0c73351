#pragma once
// Key chords as an X server delivers them to a widget: each modifier's press with the
// modifiers held so far, the key pressed and released with all of them, then each
// modifier's release, reported as Key_Meta with the modifiers still set.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace GestoTastiera {

inline void Invia(QWidget* w, QEvent::Type tipo, int tasto, Qt::KeyboardModifiers mod) {
  QKeyEvent e(tipo, tasto, mod);
  QApplication::sendEvent(w, &e);
}

// Ctrl+Shift+Alt with the key (X: the hidden-commands gesture).
inline void CtrlShiftAlt(QWidget* w, int tasto = Qt::Key_X) {
  const Qt::KeyboardModifiers c = Qt::ControlModifier, cs = c | Qt::ShiftModifier, csa = cs | Qt::AltModifier;
  Invia(w, QEvent::KeyPress, Qt::Key_Control, c);
  Invia(w, QEvent::KeyPress, Qt::Key_Shift, cs);
  Invia(w, QEvent::KeyPress, Qt::Key_Alt, csa);
  Invia(w, QEvent::KeyPress, tasto, csa);
  Invia(w, QEvent::KeyRelease, tasto, csa);
  Invia(w, QEvent::KeyRelease, Qt::Key_Meta, csa);
  Invia(w, QEvent::KeyRelease, Qt::Key_Meta, cs);
  Invia(w, QEvent::KeyRelease, Qt::Key_Control, c);
}

}  // namespace GestoTastiera
