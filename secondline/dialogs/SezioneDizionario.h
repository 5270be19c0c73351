#pragma once
// The texts of a window's section of the dictionary: the entries after the entry that
// reads the section's marker ("[FrmNozzle]", blanks at its end ignored).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/link/ContestoSecondaLinea.h"

namespace SezioneDizionario {

// Entry k (from 1) after the marker for k = 1..n; "" where the dictionary has none or
// holds an empty line. All "" when the marker is missing.
std::vector<std::string> Testi(const ContestoSecondaLinea& c, std::string_view marcatore, size_t n);

}  // namespace SezioneDizionario
