#pragma once
// The controls of the second-line tool's windows by the names the windows give them:
// a control is the widget whose object name is its name, an element of a control
// array the one named "Name(i)". Their Tag (a text kept with the control), background
// and text colours (&HBBGGRR, kept exactly as set so that a system colour reads back
// as itself), appearance (1 raised, 0 flat) and caption.

#include <QList>
#include <QString>
#include <cstdint>
#include <string>
#include <string_view>

class QLineEdit;
class QWidget;

namespace ControlliZU740 {

inline constexpr int NESSUN_INDICE = -1;

// The object name of a control or of element `indice` of an array.
std::string Nome(std::string_view nome, int indice = NESSUN_INDICE);
// The control under `radice` (itself included); nullptr when none.
QWidget* Trova(QWidget& radice, std::string_view nome, int indice = NESSUN_INDICE);
// Every text box under radice fills its own rectangle with the colour behind it
// before it draws itself: a new text repaints the box alone, not the frames,
// page and window under it.
void CaselleOpache(QWidget& radice);
// A text box's text, set only when it differs: setting the same text again lays it
// out and repaints it all the same.
void ImpostaTestoCasella(QLineEdit& casella, const QString& testo);
// Every element of the array `nome` under `radice`.
QList<QWidget*> Elementi(QWidget& radice, std::string_view nome);

std::string Tag(const QWidget& w);
void ImpostaTag(QWidget& w, const std::string& tag);

uint32_t ColoreSfondo(const QWidget& w);
void ImpostaColoreSfondo(QWidget& w, uint32_t colore);
uint32_t ColoreTesto(const QWidget& w);
void ImpostaColoreTesto(QWidget& w, uint32_t colore);

int Appearance(const QWidget& w);
void ImpostaAppearance(QWidget& w, int appearance);

// The text a label, button, box or frame shows. Texts from the dictionary, a file or
// the ECU are shown as they stand: a label never reads one as rich text.
std::string Caption(const QWidget& w);
void ImpostaCaption(QWidget& w, const std::string& caption);
// The tool tip, shown as plain text.
void ImpostaToolTip(QWidget& w, const std::string& testo);

}  // namespace ControlliZU740
