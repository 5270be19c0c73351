#pragma once
// The shared helpers that work on widgets.

#include <QString>
#include <string_view>

class QComboBox;
class QWidget;

namespace ModGlobFunct {

// Centres the form in the container's client area: left = (container width - form
// width) / 2, top = (container height - form height) / 2 - 450 twips, each held at 0
// or more. Only the sizes count, not the container's screen position.
void CentraForm(QWidget& form, const QWidget& contenitore);

// Clears the combo and adds the items of the "|"-separated list (see
// ElementiComboDaElenco for the divisor).
void RiempiComboDaElenco(std::string_view elenco, QComboBox& combo, int divisore);

}  // namespace ModGlobFunct
