#pragma once
// The suite's open and save file dialogs, as one service: a program shows the
// system's dialog, a test answers without a person (a path, or Cancel).

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace DialoghiFile {

struct Richiesta {
  bool Salva = false;       // the save dialog; otherwise the open dialog
  std::string Filtro;       // "Text Files  (*.txt)|*.txt|All Files  (*.*)|*.*"
  std::string Cartella;     // the first folder shown (may be empty)
};

// The chosen path; nothing on Cancel.
using Servizio = std::function<std::optional<std::string>(QWidget* genitore, const Richiesta&)>;

// A service in place of the system's dialogs (an empty one gives them back).
void ImpostaServizio(Servizio servizio);

std::optional<std::string> Chiedi(QWidget* genitore, const Richiesta& richiesta);

}  // namespace DialoghiFile
