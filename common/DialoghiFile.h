#pragma once
// Every file dialog of the suite goes through this service, so that a program shows
// it on screen and a test answers it without a person. Texts and paths are bytes in
// the program's code page, paths in the programs' own form.

#include <string>

struct RichiestaDialogoFile {
  bool Salva = false;        // the Save As dialog; otherwise Open
  std::string Cartella;      // the first folder
  std::string Filtro;        // "description|patterns", patterns separated by ";"; pairs may follow, "|" between
  // What a save adds to a name typed without an extension ("cbm"); empty: the
  // extension of the filter's first pattern.
  std::string Estensione;
};

class ServizioDialoghiFile {
 public:
  virtual ~ServizioDialoghiFile() = default;
  // The chosen path as typed, or "" when the dialog was cancelled.
  virtual std::string Scegli(const RichiestaDialogoFile& richiesta) = 0;
};

namespace DialoghiFile {

// The program's service. Until a program sets its own, every dialog is cancelled.
ServizioDialoghiFile& Servizio();
// Sets the service (nullptr gives the cancelling one back); the caller keeps it alive.
void ImpostaServizio(ServizioDialoghiFile* servizio);

// The dialog's answer. A name typed for a save without an extension gets the
// request's extension (by default the one of the dialog's first filter), as the
// system's dialogs add it, so that the file is found again under that filter; a name
// typed with an extension stays as typed.
std::string Scegli(const RichiestaDialogoFile& r);

// name with the extension of the filter's first pattern ("View Files|*.vfl" gives
// ".vfl") when its last component has none; unchanged when it has one, when it is empty
// or ends in a folder separator, and when the pattern names no plain extension ("*.*").
std::string ConEstensioneDelFiltro(const std::string& nome, const std::string& filtro);

}  // namespace DialoghiFile
