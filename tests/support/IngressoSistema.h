#pragma once
// The installer's input as the window system brings it: a click or a key is queued in
// Qt's window-system queue and reaches the program the next time its event loop runs,
// wherever that loop runs (a wait inside a tick included), through the same road as a
// real mouse or keyboard: the application's routing, the window, then the control.

#include <QWidget>
#include <QWindow>

namespace IngressoSistema {

// A left-button press and release at the centre of the control, queued for its window.
void Clic(QWidget& controllo);

// A key's press and release, each for the window that has the keyboard focus when it
// is delivered (as a keyboard's: a press that closes a window sends the release to the
// window under it); the release rilascioMs after the press (0: queued with it).
void Tasto(int tasto, int rilascioMs = 0);
// The press alone and the release alone, queued now (a key held between them).
void Premi(int tasto);
void Rilascia(int tasto);

}  // namespace IngressoSistema
