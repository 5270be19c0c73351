#pragma once
// Qt's own texts in the installer's language: the standard buttons of the message
// boxes, the file and font dialogs. They come from Qt's translations (the
// distribution's package puts them in Qt's translations folder, "qtbase_it.qm" ...);
// a program with windows sets the language its dictionary is in at start and again at
// each language change. Where no translation is found, Qt's English texts stay.

#include <string>
#include <string_view>

namespace TraduzioniQt {

// Qt's name of the language a dictionary stands for ("it"): the language whose name,
// as written in that language or in English, is `nome` ("Italiano", "English",
// "Deutsch"; any letter case), else the one whose ISO code begins `codice` ("IT",
// "de_DE"); "" when neither names a language. The name comes first: a dictionary's
// code may be a country's ("UK", "SE") rather than its language's. Bytes in the
// programs' code page.
std::string LinguaDi(std::string_view nome, std::string_view codice = {});

// Puts Qt's texts in `lingua` (a name LinguaDi gives) from the next window on, in
// place of the language set before. English, "" and a language whose translation
// the folder lacks give Qt's English texts. The folder is Qt's translations folder
// unless `cartella` names another. True when a translation is in place. Needs the
// application object; without one nothing changes.
bool Imposta(std::string_view lingua, const std::string& cartella = {});

// The language whose translation is in place; "" for Qt's English texts.
std::string Attuale();

}  // namespace TraduzioniQt
