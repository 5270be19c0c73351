#pragma once
// FrmSelezAlim: the small modal dialog that asks which preset system configuration
// (which fuel supply set-up) to take; the compensation page's restore-all button
// shows it and, when it leaves a file in the pending file-to-load, posts the
// compensation load. The dialog posts nothing itself. On opening it refreshes the
// switching page and preselects the preset that page shows.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "main/pages/shared/AmbientePagina.h"
#include "main/startup/FilePreset.h"

class PulsanteGsk;
class QLabel;
class QListWidget;

namespace LogicaSelezAlim {

inline constexpr const char* MARCATORE = "[Frm_SelAlim]";
inline constexpr int VOCE_OK = 1;
inline constexpr int VOCE_ANNULLA = 2;
inline constexpr int VOCE_DOMANDA = 3;

// The preset names offered, in the list's order: every one not containing "-RETTA",
// the same entries in the same order as the switching page's configuration list.
std::vector<std::string> VociAlimentazione(const ElencoPreset& preset);

}  // namespace LogicaSelezAlim

// What the dialog needs of the switching page: its refresh, and the selected index of
// its system-configuration list (-1: none) after that refresh.
struct PaginaCommutazioneSelezAlim {
  std::function<void()> AggiornaSelezioni;
  std::function<int()> IndiceConfSistema;

  // The switching page of the main window: its refresh through the page registry,
  // the index of its CmbConfSistema found by the control's name.
  static PaginaCommutazioneSelezAlim DallaFinestra(const AmbientePagina& ambiente);
};

class FrmSelezAlim final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 6015;  // twips
  static constexpr int ALTEZZA_PROGETTO = 4185;
  static constexpr uint32_t COLORE_SFONDO = 0xFAD5C7;  // RGB(199, 213, 250)

  // The load runs here: question, emptied file-to-load, the list, the switching
  // page's refresh and the preselection.
  FrmSelezAlim(const AmbientePagina& ambiente, PaginaCommutazioneSelezAlim pagina, QWidget* proprietario);

  // Shows the dialog modally over the main window (loaded afresh each time) and
  // returns the file it left to load: "" when cancelled.
  static std::string Scegli(const AmbientePagina& ambiente, PaginaCommutazioneSelezAlim pagina);

  // ---- Controls, by their design names.
  QLabel* LblQuestion = nullptr;
  QListWidget* CmbAlim = nullptr;
  PulsanteGsk* Command1 = nullptr;
  PulsanteGsk* CmdAnnulla = nullptr;

 public slots:
  // OK: the selected preset's path becomes the file to load; with nothing selected
  // the file stays "" (the caller then posts nothing). The dialog closes either way.
  void Command1_Click();
  void CmdAnnulla_Click();

 protected:
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void Form_Load();

  AmbientePagina amb_;
  PaginaCommutazioneSelezAlim pagina_;
};
