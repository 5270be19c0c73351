#pragma once
// FrmTester: the generic OBD-II scan tool window, modeless over the main window. The
// installer chooses which of the car's PIDs the gas ECU keeps polling (view 1),
// watches their live values from block 18 (view 2), and asks the car, through the gas
// ECU, for the freeze frame, the stored and pending trouble codes and the vehicle
// information, or clears the codes; the picture button writes the grid into an HTML
// report.
//
// The window never talks to the ECU: its buttons set request flags, the main
// window's 100 ms tick runs AggiornaRealTime and GestioneRichieste, which posts one
// flag per tick as a pending code, and the executor runs the code (for the car's
// services on the window's grid and boxes, which it reaches through the page
// services). The window is disabled from the post of a car service until the
// executor has run it.

#include <QWidget>
#include <memory>
#include <string>

#include "main/pages/scantool/LogicaTester.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/session/DescrizioniTester.h"
#include "main/session/RichiesteTester.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace ModTester {
// The position after the first entry of the language equal to the text (exactly);
// -1 when none of the entries 0..UboundVoci is.
int32_t TrovaVoceDizionario(const ClsLingue& dizionario, int16_t lingua, const std::string& testo);
// The part of a path after its last backslash ("" for an empty path or one that ends
// with a backslash).
std::string EstraiNomeFile(const std::string& percorso);
}  // namespace ModTester

class FrmTester final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 9555;  // twips
  static constexpr int ALTEZZA_PROGETTO = 6135;
  static constexpr uint32_t SFONDO = 0x00D8E9EC;     // &HBBGGRR
  static constexpr uint32_t SFONDO_VISTA = 0x0080FFFF;
  static constexpr uint32_t SFONDO_MESSAGGIO = 0x00404040;
  static constexpr uint32_t TESTO_MESSAGGIO = 0x00E0E0E0;
  static constexpr uint32_t CORNICE_MESSAGGIO = 0x00E4B257;
  static constexpr const char* VERSIONE = " 5.75.00 - 08/05/2015";

  // Form_Load: texts, description files, block 19's marks, the selection file,
  // view 1; the window counts as open (DatiSessione::TesterAperto) from here.
  FrmTester(const AmbientePagina& ambiente, QWidget* principale);
  ~FrmTester() override;

  // ---- The main window's tick ----
  void AggiornaRealTime();
  void GestioneRichieste();
  void AggiornaVisualizzazione();
  void RicaricaLaGrigllia();
  void CaricaLingua();
  void AbilitazioneTasti();
  void AggiornaValoriPidMonitorati();

  // ---- The executor's codes 90..95 ----
  // The grid, boxes and tables the executor's car services write into.
  ModTester::FinestraRichieste& Richieste();
  void AggiornaPidSupportati();
  void RiempiGrigliaPid();
  void Abilita() { setEnabled(true); }

  // ---- Event handlers ----
  void CmdSelPid_Click();
  void CmdvalPid_Click();
  void CmdFreeze_Click();
  void CmdError_Click();
  void CmdVin_Click();
  void CmdHide_Click();
  void CmdClearMil_Click();
  void Command1_Click();
  void GrdPid_KeyUp(int tasto, Qt::KeyboardModifiers modificatori);
  void GrdPid_DblClick();
  // x: the pointer's distance from the grid's left edge, in twips.
  void GrdPid_MouseDown(int x);
  void TxtTarget_KeyUp(int tasto);
  void Form_KeyUp(int tasto, Qt::KeyboardModifiers modificatori);

  // The scan tool's entry n (counted from its marker) in the current language; ""
  // without the marker.
  std::string Voce(int32_t n) const;

  int32_t VistaTester = LogicaTester::VISTA_SELEZIONE;
  int32_t OffsetLinguaTester = -1;
  LogicaTester::Richieste Tag;
  std::string FileSelezionePid;
  ModTester::TabellaPid TabellaPid;
  std::vector<std::string> DescrizioniDtc;
  ModTester::TabellaTipiInfo TabellaTipiInfo;
  int32_t ColonnaLingua = 4;

  QPushButton *CmdSelPid = nullptr, *CmdvalPid = nullptr, *CmdFreeze = nullptr, *CmdError = nullptr,
              *CmdHide = nullptr, *CmdVin = nullptr, *CmdClearMil = nullptr, *Command1 = nullptr;
  QTableWidget* GrdPid = nullptr;
  QLabel* TxtMsg[2] = {nullptr, nullptr};
  QLineEdit* TxtTarget = nullptr;
  QLineEdit* TxtPrio = nullptr;

  // The grid and the boxes as the request routines and the report see them.
  ModTester::GrigliaRisultati& Griglia();
  ModTester::CasellaTester& Casella(int indice);

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  void SelezionaVista(int32_t vista);
  void Form_Resize();
  void ColoraPulsante(QPushButton& pulsante, uint32_t colore);
  void Mostra(const std::string& testo);
  ModTester::TitoliGriglia Titoli() const;
  RecBloccoEcu& Blocco(int32_t n) { return amb_.Modello.TabellaBlocchi[static_cast<size_t>(n)]; }

  AmbientePagina amb_;
  class Griglia_;
  class Casella_;
  class Richieste_;
  std::unique_ptr<Griglia_> griglia_;
  std::unique_ptr<Casella_> caselle_[2];
  std::unique_ptr<Richieste_> richieste_;
  bool VisualizzazioneDaAggiornare = false;
};
