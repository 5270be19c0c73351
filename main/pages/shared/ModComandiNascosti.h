#pragma once
// The key gesture Ctrl+Shift+Alt+X that shows and hides the hidden service commands
// of a few pages (the misc page's production-data editor, the configuration page's
// export button, the switching page's and the injector pop-up's hidden parameters).
// One program-wide flag (1 shown, 0 hidden) says whether they are shown, so a gesture
// on one page changes what the next one on another does.
//
// The gesture is the press of X with Ctrl, Shift and Alt held (and no other
// modifier); the press of any other key with that chord clears the flag (the commands
// hide). Key repeats do not count, nor do the modifiers' own presses, and no release
// changes the flag (an X server reports a modifier's own release with the modifiers
// still set, as another key).

#include <cstdint>

class QKeyEvent;

namespace ModComandiNascosti {

// True for the press of a key that is no modifier with Ctrl, Shift and Alt held:
// the gesture or a chord that hides the commands.
bool Accordo(const QKeyEvent& evento);

// True for the gesture's press.
bool Gesto(const QKeyEvent& evento);

// On the gesture the flag flips, on another chord it becomes 0, and the result is true
// (the caller then shows or hides its commands by the flag). Any other event: false,
// the flag as it was.
bool Gestisci(const QKeyEvent& evento, int32_t& visibili);

}  // namespace ModComandiNascosti
