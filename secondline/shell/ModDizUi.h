#pragma once
// The dictionary's stored font on a window of the second-line tool, and Qt's own
// texts in the dictionary's language.

#include <cstdint>
#include <string_view>

class QWidget;
struct ContestoSecondaLinea;

namespace ModDiz {

// Every control of the form gets the character set, then the face (common/ui/FontForm.h);
// nothing happens for an empty name or a character set outside 0..255. The windows
// pass the stored CharsetFont and NomeFont as they load.
void ApplicaFontForm(QWidget& form, int16_t charset, std::string_view nomeFont);

// Qt's own texts (the boxes' standard buttons, the file and font dialogs) in the
// language of the chosen dictionary, which its file's name says ("Italiano.diz");
// English when the name is no language's or Qt has no translation for it. Called
// once a dictionary is loaded, at start and after the language menu.
void ApplicaLinguaQt(const ContestoSecondaLinea& c);

}  // namespace ModDiz
