#pragma once
// What the second-line tool keeps of its dictionary for the whole run: the entries of
// the chosen language, the ECU error table taken from them, the stored font and the
// two files that remember the choices ("\lng\diz.con", "\lng\font.con" under the
// tool's root). ModDiz loads and stores them; the windows show the entries.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/link/TestiConservati.h"

struct ContestoSecondaLinea;

// The dictionary choice window, as the layer asks for it: the program's window, or a
// test's stand-in.
class SceltaDizionario {
 public:
  virtual ~SceltaDizionario() = default;
  // Shows the choice among the "*.diz" files of `cartella` modally and returns when it
  // closes: true when a file was picked (the choice is then in "diz.con",
  // ModDiz::ScriviPercorsoDizionario), false when it was closed without one. The
  // cancel button is offered only with `annullaVisibile`.
  virtual bool Mostra(ContestoSecondaLinea& c, const std::string& cartella, bool annullaVisibile) = 0;
};

struct DizionarioSecondaLinea {
  // The entries of the loaded dictionary: entry 0 is the file's third line.
  std::vector<std::string> TestiDizionario;
  // The file they were read from, as "diz.con" names it ("" until one is loaded).
  std::string PercorsoDizionario;
  // The ECU error table: entry n is dictionary entry 77 + n (filled by the main
  // window's caption pass, TestiFrmZU315).
  std::vector<std::string> ElencoErroriEcu;
  // The message texts kept from the dictionary (the same pass fills them).
  TestiConservati Testi;
  // The stored font: empty and 0 until "font.con" gives them.
  std::string NomeFont;
  uint8_t CharsetFont = 0;
  // CartellaRadice + "\lng\diz.con" and "\lng\font.con" (set by the start-up).
  std::string PercorsoDizCon;
  std::string PercorsoFontCon;
  // The choice window; without one a choice counts as closed without a pick.
  SceltaDizionario* Scelta = nullptr;
};

// The index of the first entry that reads the marker of a section ("[FrmNozzle]"),
// blanks around it not counted; nothing when no entry does.
std::optional<size_t> MarcatoreDizionario(const std::vector<std::string>& voci, std::string_view marcatore);

// True when the entry is a section's marker line: "[" to "]", blanks around it not
// counted.
bool RigaMarcatore(std::string_view voce);

// Entry k (from 1) of the section whose marker is entry `marcatore`: a section ends at
// the next marker line or at the dictionary's end, and an entry past its end is
// missing (nullptr), never the next section's marker or entries.
const std::string* VoceSezione(const std::vector<std::string>& voci, size_t marcatore, size_t k);
