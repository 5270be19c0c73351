#pragma once
// Window services the programs with windows share: keeping a window above all others,
// and the colours of a progress bar.

#include <cstdint>

class QProgressBar;
class QWidget;

namespace ModMain {

// Puts a top-level window above all others (flag true) or back among them (false),
// without moving or resizing it; a visible window stays visible. Non-zero when a
// window was put on top; 0 for flag false, a null window or a child widget. (The
// form variant that skips the old systems is main/startup's ImpostaTopmostForm.)
int32_t ImpostaTopmostFinestra(QWidget* finestra, bool primoPiano);

}  // namespace ModMain

namespace ModGsk {

// The colour of the bar's filled part, resp. of its background, as &HBBGGRR (a
// system colour when the high bit is set; 0xFF000000 gives back the default).
void ImpostaColoreBarra(QProgressBar* barra, uint32_t colore);
void ImpostaColoreSfondoBarra(QProgressBar* barra, uint32_t colore);

}  // namespace ModGsk
