#include "secondline/shell/ModDizUi.h"

#include "common/ui/FontForm.h"

namespace ModDiz {

void ApplicaFontForm(QWidget& form, int16_t charset, std::string_view nomeFont) {
  FontForm::Applica(form, charset, nomeFont);
}

}  // namespace ModDiz
