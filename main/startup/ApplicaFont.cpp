#include "main/startup/ApplicaFont.h"

#include "common/ui/FontForm.h"
#include "common/ui/TestoQt.h"
#include "main/startup/ModLingue.h"

namespace ModMain {

void ApplicaFontForm(QWidget& form, int charset, std::string_view nomeFont) {
  FontForm::Applica(form, charset, nomeFont);
}

}  // namespace ModMain

namespace ModLingue {

QString TestoSchermo(const FontProgramma& font, std::string_view testo) { return TestoQt::DaByte(testo, font.CodePage()); }

std::string TestoDaSchermo(const FontProgramma& font, const QString& testo) { return TestoQt::AByte(testo, font.CodePage()); }

}  // namespace ModLingue
