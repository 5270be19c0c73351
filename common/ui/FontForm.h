#pragma once
// The font the user chose for the program, put on every control of a window: the
// character set first, then the face. Both tools apply their stored font with it.

#include <string_view>

class QWidget;

namespace FontForm {

// Sets the character set, then the face, on the font of every control of the form
// (all its child widgets; the form's own font is left alone). Size, weight and the
// other attributes stay as designed. Nothing happens when the face is empty or the
// character set lies outside 0..255. The character set is kept on each control as
// the property "CharsetFont" (the desktop draws Unicode, so it only decides the code
// page of the control's texts); the face is a text of that code page.
void Applica(QWidget& form, int charset, std::string_view nomeFont);

}  // namespace FontForm
