#pragma once
// The rules of the configuration files page without its widgets: the vehicle archive
// names (composed from the vehicle fields, split back into them), the notes of a
// saved file, the key filter of the vehicle fields, the maker list, the file list
// with its maker prefix, the plain-text dump of the block table and which function
// buttons and frames a selection shows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/BloccoEcu.h"

namespace LogicaLoadSave {

// The characters a vehicle or maker field takes: backspace, blank, digits, A to Z,
// the backquote and a to z.
bool CarattereAmmesso(int codice);

// Why a composed name cannot be saved.
enum class ErroreNome {
  Nessuno,
  CostruttoreMancante,  // the maker is empty
  ModelloMancante,      // the model is empty
  CarattereVietato,     // a part holds a character the fields do not take (a pasted "_", "\", ...)
};
ErroreNome ControllaParti(std::string_view costruttore, std::string_view modello, std::string_view cilindri,
                          std::string_view identificativo);

// maker + "_" + model + "_" + cylinders + "_" + identifier + "." + extension.
std::string ComponiNome(std::string_view costruttore, std::string_view modello, std::string_view cilindri,
                        std::string_view identificativo, std::string_view estensione);

// The name's last 4 characters cut (only when it is longer), split at "_": maker,
// model, cylinders, identifier; missing parts empty, parts beyond the fourth ignored.
std::array<std::string, 4> DividiNome(std::string_view nome);

// The notes of a file's lines: the line after "[NOTE]" and each further line up to a
// line that begins with "[" or the end, joined with CR LF. No "[NOTE]": empty.
std::string NoteDaRighe(const std::vector<std::string>& righe);
// Notes can be saved when no line of them begins with "[" (such a line would end
// the notes and start a section of the file).
bool NoteAmmesse(std::string_view note);

// The maker file's lines (split at CR LF, upper-cased). A missing file is an empty
// list and is not created; nothing when it exists but cannot be read.
std::optional<std::vector<std::string>> LeggiCostruttori(std::string_view percorso);

// The names (without folder) of the folder's files that begin with the prefix and end
// in "." + extension, without regard to case, sorted as the list sorts them.
std::vector<std::string> ElencaFile(std::string_view cartella, std::string_view prefisso, std::string_view estensione);

// The dump of the block table: per block a line " ", "id name", the last reply in hex,
// one decimal line per value; then " ", "# MatSoglie blocco 5", "???" and the 16
// configuration bytes. Lines end in CR LF.
std::string TestoDump(const std::vector<RecBloccoEcu>& blocchi, const std::array<uint8_t, 16>& byteConfig);

// Which function is selected: the plain buttons shown; the _ON twins are the others.
struct StatoFunzioni {
  bool Salva = true;      // CmdSave shown
  bool Apri = true;       // CmdApriTutto shown
  bool Ripristina = true; // CmdRipristinaTutto shown
  bool Archivio() const { return !Salva || !Apri; }  // vehicle and archive frames
  bool Reset() const { return !Ripristina; }
  bool Pannello() const { return !Salva || !Apri || !Ripristina; }
};
// 0 releases Save, 2 Open, 4 Restore; 3 selects Open, 5 Restore; 1 and any other
// value select Save.
StatoFunzioni ImpostaSelezione(StatoFunzioni stato, int argomento);

}  // namespace LogicaLoadSave
