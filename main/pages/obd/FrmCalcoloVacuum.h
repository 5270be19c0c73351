#pragma once
// FrmCalcoloVacuum: the small modeless dialog of the OBD page. As a threshold guide
// (a suggestion caption given) it blinks its message and proposes, live, the vacuum
// or rpm threshold one list item above the engine's present working point, taken from
// the OBD page's own option lists; it writes nothing. As a result display (no
// suggestion) it shows the proposed minimum difference or target and offers a stop
// button that clears the ECU's petrol samples (code 96), posted by its 500 ms timer.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/pages/shared/AmbientePagina.h"

class PulsanteGsk;
class QLabel;
class QPushButton;
class QTimer;

namespace LogicaCalcoloVacuum {

inline constexpr const char* MARCATORE = "[Frm_Tuning]";
inline constexpr uint32_t COLORE_SFONDO = 0xFAD5C7;
inline constexpr uint32_t COLORE_GIALLO = 0x00FFFF;
inline constexpr uint32_t COLORE_ROSSO = 0x0000FF;
inline constexpr const char* FUORI_LISTA = " --- %";

// The live suggestion: for step 0 item (row + 1) of the vacuum list followed by " %",
// for any other step item (band + 1) of the rpm list followed by " Rpm"; " --- %"
// when that index is outside the list.
std::string Suggerimento(int32_t passo, int32_t rigaMap, int32_t fasciaGiri, const std::vector<std::string>& soglieVuoto,
                         const std::vector<std::string>& soglieRpm);

// One blink step of the message: yellow becomes red, anything else yellow.
uint32_t ColoreLampeggio(uint32_t attuale);

}  // namespace LogicaCalcoloVacuum

// What the dialog reads of the rest of the program: the OBD page's two option lists
// and the live working point.
struct FontiCalcoloVacuum {
  std::function<std::vector<std::string>()> SoglieVuoto;  // FrmObd.CmbSogliaVac's items
  std::function<std::vector<std::string>()> SoglieRpm;    // FrmObd.CmbSOH_RPM_ADAT's items
  std::function<int32_t()> RigaMap;                       // ModRetta::CalcolaRigaMap
  std::function<int32_t()> FasciaGiri;                    // ModMain::CalcolaFasciaGiri

  // The main window's OBD page (its combos found by their names) and the block table.
  static FontiCalcoloVacuum DallaFinestra(const AmbientePagina& ambiente);
};

class FrmCalcoloVacuum final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 6660;  // twips
  static constexpr int ALTEZZA_PROGETTO = 2325;
  static constexpr int INTERVALLO_MS = 500;

  // The load runs here: icon, caption, texts, font; the timer starts.
  FrmCalcoloVacuum(const AmbientePagina& ambiente, FontiCalcoloVacuum fonti, QWidget* proprietario);

  // Step 0 vacuum, else rpm; the message; the suggestion caption ("" = result
  // display). Shows the dialog modeless. A stop confirmed before is dropped.
  void CaricaMessaggio(int32_t passo, const std::string& messaggio, const std::string& suggerimento);

  void CaricaLingua();

  // ---- State, by the design names.
  int32_t PassoCalcolo = 0;
  int16_t IndiceVoceTuning = 0;  // 0 when the marker is missing
  std::string TagStop;           // "1" once the installer confirmed the stop
  uint32_t ColoreMessaggio() const { return coloreMessaggio_; }

  // ---- Controls, by their design names.
  QLabel* LblMessaggio = nullptr;
  QLabel* LblVaccumSuggerito = nullptr;
  QLabel* LblPercVac = nullptr;
  PulsanteGsk* CmdCancObdBenz = nullptr;
  QPushButton* CmdEsc = nullptr;
  QTimer* Timer1 = nullptr;

 public slots:
  void Timer1_Timer();
  void CmdCancObdBenz_Click();
  void CmdEsc_Click();

 protected:
  // Hiding the dialog is its unload: the stop request is lost and the timer rests
  // until the dialog is shown again.
  void showEvent(QShowEvent* evento) override;
  void hideEvent(QHideEvent* evento) override;

 private:
  void ImpostaColoreMessaggio(uint32_t colore);

  AmbientePagina amb_;
  FontiCalcoloVacuum fonti_;
  uint32_t coloreMessaggio_ = LogicaCalcoloVacuum::COLORE_SFONDO;
};
