#pragma once
// ModDiz, the second-line tool's dictionary: one language per "*.diz" file in the
// tool's "\lng\" folder, the choice remembered in "diz.con", the font the user chose
// for every window in "font.con".
//
// A dictionary file is text in the Windows code page, lines separated by CR LF; its
// first two lines are a header the tool does not read, and line 3 on are the entries
// (line 3 is entry 0, the tool's title). Texts stay bytes of that code page inside
// the tool; the windows convert them where they show them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ModGlobFunct.h"
#include "secondline/link/ContestoSecondaLinea.h"

namespace ModDiz {

// What happened to the choice window during a load.
enum class EsitoScelta : uint8_t {
  NonMostrata,  // the stored choice was used
  Scelto,       // a file was picked in it
  Chiusa,       // it was closed (or cancelled) without a pick
  NessunFile,   // it was due, but the folder holds no "*.diz" file: not shown
};

// CartellaRadice + "\lng", the folder the dictionaries are chosen from.
std::string CartellaDizionari(const ContestoSecondaLinea& c);

// The "*.diz" files of that folder (the extension in any letter case), sorted.
std::vector<std::string> ElencaDizionari(const ContestoSecondaLinea& c);

// Loads a dictionary. When no valid choice is stored, or forzaScelta, the choice
// window comes first (its cancel button only when a valid choice is stored); then the
// chosen file is read: true once its entries are in TestiDizionario and the stored
// font is read. False, with TestiDizionario as it was, when no file is chosen, the
// file cannot be read or has fewer than three lines. `esito` tells what the window did;
// `guasto` which chosen file failed and why, a sentence for the user (in the language
// loaded before), "" when none did. A stored choice that names a file since gone is
// said before the window: "diz.con" named, the path it holds quoted printable. A load
// keeps the file's path in PercorsoDizionario.
bool CaricaDizionario(ContestoSecondaLinea& c, bool forzaScelta, EsitoScelta* esito = nullptr,
                      std::string* guasto = nullptr);

// The start-up's load: the stored choice, else the window until a dictionary loads;
// a chosen file that fails is named, with why, before the window comes again. False,
// after saying why, when the folder holds no dictionary or the window is closed
// without one: the program cannot show a text and ends.
bool CaricaDizionarioAvvio(ContestoSecondaLinea& c);

// The path "diz.con" holds when that file and the file it names both exist; else "".
std::string LeggiPercorsoDizionario(const ContestoSecondaLinea& c);

// The choice window's pick: "diz.con" written anew with the path (a temporary file,
// then a rename). False, after a message, when it cannot be written.
bool ScriviPercorsoDizionario(const ContestoSecondaLinea& c, const std::string& percorso);

// Reads "font.con" into NomeFont and CharsetFont: a non-empty first field is the
// name, a second field that is a number 0..255 the character set; what the file does
// not hold keeps its value. A missing file changes nothing.
void CaricaFont(ContestoSecondaLinea& c);

// Writes "font.con" anew with the name and the character set, one per line; an empty
// name writes nothing. False when nothing was written (after a message when the file
// could not be written).
bool SalvaFont(ContestoSecondaLinea& c, std::string_view nome, uint8_t charset);

// The face name of the font dialog's result (indexed from 1): the bytes up to the
// first 0.
using ModLingue::ConvertiStringaTerminata;

// Entry n of the loaded dictionary; "" when it has no such entry.
const std::string& TestoDizionario(const ContestoSecondaLinea& c, size_t n);

}  // namespace ModDiz
