#pragma once
// What the installer sees of a window's texts and buttons, checked on the widgets as
// they are on screen, in each control's own font: a text cut by its control, a button
// that another control covers. Only what is shown counts: hidden controls, controls
// scrolled or clipped out of their window and texts of no width are passed over.

#include <QPoint>
#include <string>
#include <vector>

class QWidget;

namespace ControlloTesti {

// One line per text on screen in finestra (a top-level window or a page) that its
// control cuts: "<control> (<parent>): '<text>' needs <n> px, has <m> px". Labels
// (their lines, or their wrapped lines when they wrap), the owner-drawn buttons'
// captions, check and option boxes, push buttons, every entry of a combo box (any
// of them may be chosen), text boxes, and the cells and headers of tables. A text
// that another control's text lies on, or that a button in use hides, counts as cut.
std::vector<std::string> TestiTagliati(const QWidget& finestra);

// One line per button on screen in finestra that takes clicks (push, check and
// option buttons, owner-drawn buttons, combo boxes) and whose centre shows another
// control, so that a click there would reach that one: "<button> covered by
// <control>"; and one line per two such buttons on screen that lie partly on one
// another: "<button> overlaps <button>".
std::vector<std::string> PulsantiCoperti(const QWidget& finestra);

// One line per text on screen in finestra that is whole but crowds its border: a push
// button's caption closer to its edges than the style's button margin ("<button>:
// '<text>' needs <n> px, has <m> px"), and a label's text closer than a few pixels to
// a box, list or button beside it on its row ("<label>: '<text>' against <control>").
std::vector<std::string> TestiStretti(const QWidget& finestra);

// One line per control on screen in finestra that fills its background with the colour
// of the panel it lies on and whose corner reaches past that panel's outline, so that
// its rectangle notches the panel's rounded corner or its border: "<control> notches
// the panel under it at its <corner> corner".
std::vector<std::string> PannelliIntaccati(const QWidget& finestra);

// A press and a release of the left mouse button at the control's centre, given to
// its window as the window system gives them, so that they reach whatever control
// lies there.
void ClicAlCentro(QWidget& controllo);

// The texts joined one a line, for a failure message.
std::string Elenco(const std::vector<std::string>& righe);

}  // namespace ControlloTesti
