#pragma once
// The dictionary's stored font on a window of the second-line tool.

#include <cstdint>
#include <string_view>

class QWidget;

namespace ModDiz {

// Every control of the form gets the character set, then the face (common/ui/FontForm.h);
// nothing happens for an empty name or a character set outside 0..255. The windows
// pass the stored CharsetFont and NomeFont as they load.
void ApplicaFontForm(QWidget& form, int16_t charset, std::string_view nomeFont);

}  // namespace ModDiz
