/*
 * Places a form inside a container and fills a combo box from a list held as bytes.
 */
#include "common/ui/ModGlobFunctUi.h"

#include <QComboBox>
#include <QWidget>

#include "common/ModGlobFunct.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"

namespace ModGlobFunct {

void CentraForm(QWidget& form, const QWidget& contenitore) {
  int left = (contenitore.width() - form.width()) / 2;
  // Widget sizes are pixels, so the 450 twips are converted before subtracting; they lift the form
  // above the exact middle.
  int top = (contenitore.height() - form.height()) / 2 - Twips::InPixel(450);
  form.move(left < 0 ? 0 : left, top < 0 ? 0 : top);
}

void RiempiComboDaElenco(std::string_view elenco, QComboBox& combo, int divisore) {
  combo.clear();
  for (const auto& voce : ElementiComboDaElenco(elenco, divisore)) combo.addItem(TestoQt::DaByte(voce));
}

}  // namespace ModGlobFunct
