#pragma once
// "\LNG\Lables.cfg", the main window's optional layout overrides, without a window:
// the file's items, the main reader (its blocks, the Map tab and the viewer button
// switches, the defaults) and the status-bar reader, each giving the properties to
// set on the controls it names, in file order. Which control a record names the
// caller decides from its registry of controls in design order (Bersaglio).
//
// Values are checked here: a size outside 0..32767 twips, a place outside the 16-bit
// range, an alignment other than 0..2, a colour that is neither &HBBGGRR nor a system
// colour, or a value that is not a number is refused and the record goes on.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace FileLables {

// The file's items: one ends at a comma or a line's end, blanks around it dropped; one
// that starts with a double quote runs to the next one, commas included, quotes
// dropped.
std::vector<std::string> Elementi(std::string_view testo);

enum class Proprieta : int { Visible, Width, Height, Top, Left, Alignment, BackColor, ForeColor };

// A control of the window as the registry lists it: its name and its index in its
// control array (nullopt for a control that is not part of one).
struct Controllo {
  std::string Nome;
  std::optional<int> Indice;
};

// The first control of the registry whose name equals `nome` and whose index is the
// record's (a negative or non-numeric index: the first of that name; a control not in
// an array: whatever index); nullopt when none.
std::optional<size_t> Bersaglio(const std::vector<Controllo>& registro, const std::string& nome,
                                const std::string& indice);

// One property to set: on the registry's control `Controllo`, a value already checked
// (a boolean as 0/1, twips, an alignment code, a colour number).
struct Impostazione {
  size_t Controllo;  // its index in the registry
  FileLables::Proprieta Proprieta;
  int64_t Valore;
};

struct Letto {
  // Whether the file could be read (without it only the defaults apply).
  bool FilePresente = false;
  std::vector<Impostazione> Impostazioni;
  // The main reader's switches: the Map tab shown, the tabs per row, the viewer button
  // shown (nullopt: as it was).
  bool MappaVisibile = true;
  int SchedePerRiga = 3;
  std::optional<bool> CmdViewVisibile = false;
};

// The main reader: the defaults, then the "[Sessione pagina Principale]" blocks and
// the two switches, in file order. `testo` is nullopt when the file cannot be read.
Letto LeggiLablesPrincipale(const std::optional<std::string>& testo, const std::vector<Controllo>& registro);
// The status-bar reader: its blocks only, no defaults.
Letto LeggiLablesBarraStato(const std::optional<std::string>& testo, const std::vector<Controllo>& registro);

// The checked value of a property's text; nullopt when it is refused (or blank).
std::optional<int64_t> Valore(Proprieta p, std::string_view testo);

}  // namespace FileLables
