#pragma once
// Window services the programs with windows share: keeping a window above all others,
// and the colours of a progress bar.

#include <cstdint>
#include <string_view>

class QProgressBar;
class QWidget;

namespace ModMain {

// Puts a top-level window above all others (flag true) or back among them (false),
// without moving or resizing it; a visible window stays visible. Non-zero when a
// window was put on top; 0 for flag false, a null window or a child widget.
int32_t ImpostaTopmostFinestra(QWidget* finestra, bool primoPiano);

// As ImpostaTopmostFinestra, except on the old systems that lack always-on-top
// windows ("Windows 95", "Windows 3.x", "Windows 98", "Win32s on Windows 3.1", by
// the name read at start), where nothing is done.
void ImpostaTopmostForm(QWidget* form, bool primoPiano, std::string_view nomeVersioneWindows);

}  // namespace ModMain

namespace ModGsk {

// The colour of the bar's filled part, resp. of its background, as &HBBGGRR (a
// system colour when the high bit is set; 0xFF000000 gives back the default).
void ImpostaColoreBarra(QProgressBar* barra, uint32_t colore);
void ImpostaColoreSfondoBarra(QProgressBar* barra, uint32_t colore);

}  // namespace ModGsk
