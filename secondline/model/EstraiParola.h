#pragma once
// The word picker of the tool's row-per-line files (the calibration profiles).

#include <cstdint>
#include <string>
#include <string_view>

namespace ModZU315 {

// Word n (the first is 0) of the text split at every blank, two blanks in a row
// giving an empty word between them, without blanks around it; "" when the text has
// n or fewer words.
std::string EstraiParola(std::string_view testo, uint8_t n);

}  // namespace ModZU315
