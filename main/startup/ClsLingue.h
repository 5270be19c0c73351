#pragma once
// The multi-language dictionary: every visible text of the main tool, the same
// numbered list in several languages, and the index of the current language.
//
// Dictionary file (bytes, CR LF; LF is read too): a line "###" opens a language;
// the line after it is the header "#Name&number&code"; every following non-empty
// line is the next entry (0, 1, 2, ...) of that language, "_BLANK_" standing for an
// empty entry. Non-empty lines before the first "###" are a preamble (comments for
// whoever edits the file): they are not entries, and SaveDizionario writes them
// back unchanged.
//
// Current-language file: the first line that reads as a number holds the index
// of the chosen language; -1 means that none was chosen yet. The index is read
// once and then kept in memory; a change is written through to the file at once.
// When the file cannot be created (a read-only installation) the dictionary works
// in language 0, so texts never go blank.
//
// Texts are bytes in the code page of the program font's character set; they are
// never converted here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RecLingua {
  int16_t Indice = 0;          // its position in the table
  std::string Nome;            // first header field as stored, "#" included
  int16_t Numero = 1;          // second header field, at least 1; kept, not used
  std::string Codice;          // third header field (Sigla)
  std::vector<std::string> Voci{std::string()};
};

class ClsLingue {
 public:
  ClsLingue();

  // ---- Current language ---------------------------------------------------------
  // The current language index; -1 when none was chosen (or the file holds no
  // number). Read from the file the first time after a path change, then kept.
  int16_t IdLingua() const;
  // Sets the current language and writes it through to the current-language file.
  // The value is used from now on in any case; the result is False (with the
  // reason in ErroreFileLingua) when the file does not exist or cannot be written.
  bool IdLingua(int16_t indice);

  // The reason of the last failed write of the current-language file; empty when
  // the last write (or creation) succeeded or none was attempted.
  const std::string& ErroreFileLingua() const { return erroreFileLingua_; }

  // ---- Languages -----------------------------------------------------------------
  // The name without its leading "#"; "" when out of range, when the stored name
  // has one character or none, or does not begin with "#".
  std::string NomeLingua(int16_t lingua) const;
  // The code field; "" when out of range.
  std::string Sigla(int16_t lingua) const;
  // The highest language index: 0 in a new object (one empty language); a
  // dictionary that cannot be loaded leaves it as it was.
  int16_t UboundLingue() const { return uboundLingue_; }
  // Highest entry index of language 0.
  int16_t UboundVoci() const;
  // Highest entry index of a language; -1 when out of range.
  int16_t UboundVociLingua(int16_t lingua) const;

  // ---- Entries -------------------------------------------------------------------
  // The entry text; "" when the language or the entry is out of range.
  std::string VoceDizionario(int16_t lingua, int16_t voce) const;
  // Sets an entry, growing the language's list when the entry lies beyond it. Does
  // nothing for a negative entry or a language out of range.
  void VoceDizionario(int16_t lingua, int16_t voce, std::string_view testo);

  // ---- Files ---------------------------------------------------------------------
  const std::string& PathDizionario() const { return pathDizionario_; }
  void PathDizionario(std::string percorso) { pathDizionario_ = std::move(percorso); }
  const std::string& PathAttualeLingua() const { return pathAttualeLingua_; }
  // A new path drops the kept index: the next IdLingua read reads this file.
  void PathAttualeLingua(std::string percorso);

  // The dictionary read in place of the own one when that cannot be used (another
  // dictionary of the installation); empty for none.
  const std::string& PathDizionarioRiserva() const { return pathDizionarioRiserva_; }
  void PathDizionarioRiserva(std::string percorso) { pathDizionarioRiserva_ = std::move(percorso); }

  // Loads the dictionary file, then the current-language file: a stored index above
  // the last language becomes 0, one below -1 becomes -1 (asked again), both
  // written back; a missing file is created next to the dictionary ("diz" -> "con")
  // holding -1, or, when it cannot be created, the dictionary works in language 0.
  // A dictionary that cannot be used (missing, a folder, unreadable, empty, not
  // text, or without any language) is not loaded: the reserve dictionary is loaded
  // instead when it can be used, else the table stays as it is and the stored
  // language index is kept as it stands. ErroreDizionario then tells what happened.
  void LoadDizionario();

  // One message for the user about the last load, in English (no language could be
  // read): the file, what is wrong with it and what is used instead; empty when the
  // dictionary loaded.
  const std::string& ErroreDizionario() const { return erroreDizionario_; }

  // Rewrites the dictionary file (only when it exists; a missing file is not
  // created) atomically: preamble, then per language "###", the header and the
  // entries ("_BLANK_" for an empty one). False, the file untouched, when the file
  // is missing, cannot be written, or a text cannot be stored in it (a line break
  // in a text, an entry "###", a name holding "&"); the reason goes to errore.
  bool SaveDizionario(std::string* errore = nullptr) const;

  // ---- Maintenance ---------------------------------------------------------------
  // Adds a language named with the header text (nothing when a language already
  // has exactly that name): the first record with an empty name is reused (its
  // entries cut to the first), else a record is added at the end.
  void NuovaLingua(std::string_view intestazione);
  // Inserts an empty entry at the row in every language (growing a shorter list).
  void NuovaVoce(int16_t riga);
  // Removes the entry at the row in every language that has it; the lists keep
  // their length (the last entry becomes empty).
  void EliminaVoce(int16_t riga);
  // Removes a language; the later ones move up. Removing the only language leaves
  // one empty language, since the table is never empty.
  void EliminaLingua(int16_t lingua);

  // The whole table, for the maintenance tools and the tests.
  const std::vector<RecLingua>& Lingue() const { return lingue_; }
  const std::vector<std::string>& Preambolo() const { return preambolo_; }

 private:
  bool ValidaLingua(int16_t lingua) const;
  bool ScriviFileLingua(int16_t indice);
  // Reads and parses a dictionary file into the table; false with the reason, the
  // table untouched, when it cannot be used.
  bool CaricaFileDizionario(const std::string& percorso, std::string& motivo);

  std::vector<RecLingua> lingue_;
  std::vector<std::string> preambolo_;
  int16_t uboundLingue_ = 0;
  std::string pathDizionario_;
  std::string pathAttualeLingua_;
  std::string pathDizionarioRiserva_;
  std::string erroreDizionario_;
  mutable std::optional<int16_t> idLingua_;  // kept index; empty until read
  std::string erroreFileLingua_;
};

namespace ModLingue {

// The index of the current-language file's first line that reads as a whole
// number of 16 bits; -1 when there is none.
int16_t LeggiIndiceLingua(const std::vector<std::string>& righe);

}  // namespace ModLingue
