#pragma once
// Every file dialog of the suite goes through this service, so that a program shows
// it on screen and a test answers it without a person. Texts and paths are bytes in
// the program's code page, paths in the programs' own form.

#include <string>

struct RichiestaDialogoFile {
  bool Salva = false;        // the Save As dialog; otherwise Open
  std::string Cartella;      // the first folder
  std::string Filtro;        // "description|patterns", patterns separated by ";"; pairs may follow, "|" between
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

inline std::string Scegli(const RichiestaDialogoFile& r) { return Servizio().Scegli(r); }

}  // namespace DialoghiFile
