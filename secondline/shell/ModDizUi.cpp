#include "secondline/shell/ModDizUi.h"

#include "common/ui/FontForm.h"
#include "common/ui/TraduzioniQt.h"
#include "secondline/files/ModDiz.h"

namespace ModDiz {

void ApplicaFontForm(QWidget& form, int16_t charset, std::string_view nomeFont) {
  FontForm::Applica(form, charset, nomeFont);
}

void ApplicaLinguaQt(const ContestoSecondaLinea& c) {
  // The file's name without its folder and its extension.
  std::string nome = LeggiPercorsoDizionario(c);
  const size_t barra = nome.find_last_of("\\/");
  if (barra != std::string::npos) nome.erase(0, barra + 1);
  const size_t punto = nome.rfind('.');
  if (punto != std::string::npos) nome.erase(punto);
  // A name such as "it.diz" is read as a code.
  TraduzioniQt::Imposta(TraduzioniQt::LinguaDi(nome, nome));
}

}  // namespace ModDiz
