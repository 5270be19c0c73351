#pragma once
// The program font on the widgets, and the dictionary texts as widget texts.

#include <QString>
#include <string_view>

class QWidget;
struct FontProgramma;

namespace ModMain {

// Sets the character set, then the face, on the font of every control of the form
// (all its child widgets; the form's own font is left alone). Size, weight and the
// other attributes stay as designed. Nothing happens when the face is empty or the
// character set lies outside 0..255. The character set is kept on each control as
// the property "CharsetFont" (the desktop draws Unicode, so it only decides the code
// page of the control's texts).
void ApplicaFontForm(QWidget& form, int charset, std::string_view nomeFont);

}  // namespace ModMain

namespace ModLingue {

// A dictionary text (bytes) as a widget text, decoded with the code page of the
// program font's character set; and back.
QString TestoSchermo(const FontProgramma& font, std::string_view testo);
std::string TestoDaSchermo(const FontProgramma& font, const QString& testo);

}  // namespace ModLingue
