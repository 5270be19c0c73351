#pragma once
// A text written as the first field of a line of a settings file, so that
// `ModGlobFunct::CampoDelimitato` reads it back as it was.

#include <string>
#include <string_view>

namespace CampoRiga {

// The text as it is, or in quotes when the reader would change it: blanks around
// it are dropped and a comma ends an unquoted field. A quote cannot be stored.
std::string Scrivi(std::string_view testo);

}  // namespace CampoRiga
