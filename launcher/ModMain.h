#pragma once
// The launcher's run: its window laid out once from the settings, then the search
// loop that probes each tool's ECU over the COM ports and the FTDI devices until one
// answers or the user stops it, the pick that writes the tool's port file, and the
// start of the picked tool two seconds after the port is closed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/FrmSuite.h"
#include "launcher/GeometriaSuite.h"

namespace Corvane {

// The launcher's own version, shown in the caption after the settings' version.
inline constexpr std::string_view VERSIONE_LAUNCHER = "V1.2.3";
// Pixels the measuring box adds round a picture (its single border, both sides).
inline constexpr int BORDO_MISURA_PX = 2;

namespace ModMain {

// Lays the window out once (caption, size, colours, pictures, bar, tool grid,
// captions, key animation). Every action is guarded on its own: one that cannot be
// done (a picture that does not load, a negative size) is skipped silently.
void ImpostaFinestraSuite(FrmSuite& frm, const RecImpostazioniSuite& s, const std::vector<RecStrumentoSuite>& strumenti,
                          const std::string& cartella);

// The inputs of the layout as this window and screen give them.
IngressoGeometria MisuraIngresso(FrmSuite& frm, const RecImpostazioniSuite& s);

// The arguments text of a tool as an argument vector: split at blanks, a part in
// double quotes kept whole (blanks included, quotes dropped).
std::vector<std::string> DividiArgomenti(std::string_view argomenti);

}  // namespace ModMain

// One run of the launcher. The window and the state live as long as this object.
class Launcher {
 public:
  explicit Launcher(std::string cartella);
  ~Launcher();

  // ModMain.EseguiLauncher: returns when the launcher ends (after the picked tool,
  // if any, was started).
  void EseguiLauncher();

  // The desktop asks the launcher to end: as the window's close, nothing started.
  void RichiestaUscitaDalSistema();

  StatoLauncher& Stato() { return stato_; }
  FrmSuite* Finestra() { return frm_.get(); }

 private:
  bool CicloPrincipale();
  void OffriTrovato(size_t i, const std::string& testo);
  void AvviaStrumento();

  StatoLauncher stato_;
  std::unique_ptr<FrmSuite> frm_;
  bool uscitaRichiesta_ = false;
};

}  // namespace Corvane
