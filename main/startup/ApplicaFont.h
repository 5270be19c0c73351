#pragma once
// The program font on the widgets, and the dictionary texts as widget texts.

#include <QString>
#include <string_view>

class QWidget;
struct FontProgramma;

namespace ModMain {

// The stored font on every control of the form (common/ui/FontForm.h).
void ApplicaFontForm(QWidget& form, int charset, std::string_view nomeFont);

}  // namespace ModMain

namespace ModLingue {

// A dictionary text (bytes) as a widget text, decoded with the code page of the
// program font's character set; and back.
QString TestoSchermo(const FontProgramma& font, std::string_view testo);
std::string TestoDaSchermo(const FontProgramma& font, const QString& testo);

}  // namespace ModLingue
