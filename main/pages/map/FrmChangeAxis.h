#pragma once
// The axis editor: the installer moves the 24 rpm and 23 injection-time breakpoints
// of the gas map, by typing them into a two-column grid, by picking twelve key
// breakpoints per axis (the ones between are derived), by loading the default
// configuration's axes, by one of two preset time axes of the table file, or by
// spacing a column evenly. OK checks the order, moves MappaGas onto the new axes,
// writes the dump "dopo.txt" beside the program, converts the axes into the ECU's
// vectors and posts CP_SCRIVI_ASSI; the session then writes the axes and the map.
// Cancel leaves the axes (and vectors) as they were at opening. The dialog never
// talks to the ECU.
//
// Opened modally by the map pages, only while no command is pending:
//   FrmChangeAxis::Apri(finestra)   -> true when CP_SCRIVI_ASSI was posted.

#include <QDialog>
#include <array>
#include <string>
#include <vector>

#include "main/pages/map/LogicaAssi.h"
#include "main/pages/shared/AmbientePagina.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class ModelloEcu;
struct ComandiPendenti;
struct ContestoLingue;
struct MemorieEcu;
struct TabelleFile;

// What the dialog reads and changes of the program's state.
struct ContestoAssi {
  MemorieEcu& Memorie;          // axes, vectors, map
  ComandiPendenti& Comandi;
  const ContestoLingue& Lingue;
  const TabelleFile& Tabelle;   // table file lines and the default files
  const ModelloEcu& Modello;    // block 3 element 33 (CNG)
  std::string CartellaProgramma;  // where "dopo.txt" goes
  std::string TitoloPrincipale;   // the main window's caption (bytes)
};

class FrmChangeAxis : public QDialog {
  Q_OBJECT

 public:
  // Loads the dialog (not shown): texts, lists, grid and combos from the axes, the
  // snapshot of the axes. The owner is the main window, whose icon it takes.
  FrmChangeAxis(const ContestoAssi& contesto, QWidget* proprietario = nullptr);

  // The map pages' axis button: false at once while a command is pending; else the
  // dialog modal over the main window; true when it posted CP_SCRIVI_ASSI.
  static bool Apri(const AmbientePagina& ambiente);
  static bool Apri(const ContestoAssi& contesto, QWidget* proprietario);

  // True once OK (or Default, or a preset) posted CP_SCRIVI_ASSI.
  bool Inviato() const { return inviato_; }

  QTableWidget* MSFGAssi = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdAnnulla = nullptr;
  QPushButton* CmdDefault = nullptr;
  std::array<QPushButton*, 2> CmdReducto{};
  QPushButton* CmdAutoscaleX = nullptr;
  QPushButton* CmdAutoscaleY = nullptr;
  QCheckBox* ChkMarcatore = nullptr;
  QLabel* lblrpm = nullptr;
  QLabel* lbltnj = nullptr;
  std::array<QComboBox*, NUMERO_COMBO_ASSI> CmbRPM{};
  std::array<QComboBox*, NUMERO_COMBO_ASSI> CmbTINJ{};

  // The grid's texts (row 0 the headings; row r axis index r - 1).
  const GrigliaAssi& Griglia() const { return griglia_; }
  // A cell's text as the installer typed it (for the map pages' tests and the key
  // handlers); the widget follows.
  void ImpostaCella(int riga, int colonna, const std::string& testo);
  // The current cell (grid row 1..24, column 0/1), as a click on it sets it.
  void ImpostaCellaCorrente(int riga, int colonna);
  int RigaCorrente() const;
  int ColonnaCorrente() const;
  // A character typed into the current cell (KeyPress), the key-up of Delete.
  void MSFGAssi_KeyPress(int carattere);
  void MSFGAssi_KeyUp(int tasto);

  // Entry k of the "[Frm_Assi]" section (current language).
  std::string Voce(int k) const;

 public slots:
  void CmdOk_Click();
  void CmdAnnulla_Click();
  void CmdDefault_Click();
  void CmdReducto_Click(int indice);
  void CmdAutoscaleX_Click();
  void CmdAutoscaleY_Click();
  void CmbRPM_Click(int k);
  void CmbTINJ_Click(int k);
  void reject() override;

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  // Esc cancels on its release: the release of an Esc that closed the dialog would
  // reach the page under it, which leaves for the home menu on it.
  void keyPressEvent(QKeyEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;

 private:
  void Form_Load();
  void InizializzaGrafica();
  void RiempiLeCombo();
  void CaricaLingua();
  void InizializzaDati();
  void CaricaComboAssi();
  void PredisponiAssiDef();
  void PreparaVettori();
  void MostraGriglia();
  void ValidaCella(int riga, int colonna);
  void Cella_Changed(int riga, int colonna, int rigaPrecedente, int colonnaPrecedente);
  bool ControllaPassiAssi();
  void AdattaScala(int ultimaRiga, int colonna);
  void SequenzaOk();
  void Scelta(bool giri, int k);
  std::string Separatore() const;

  ContestoAssi c_;
  GrigliaAssi griglia_;
  AsseGiri giriPrecedenti_{};
  AsseTempi tempiPrecedenti_{};
  std::vector<uint8_t> vettoreRpmPrecedente_;
  std::vector<uint8_t> vettoreTempiPrecedente_;
  std::vector<std::string> elencoRpm_;
  std::vector<std::string> elencoTinj_;
  std::vector<int> listaTInjStandard_;
  std::vector<int> listaTInjRestricted_;
  bool inRiempimento_ = false;
  bool inviato_ = false;
  bool chiuso_ = false;
  bool escPremuto_ = false;  // an Esc pressed here (not in an open list) not released yet
  int16_t base_ = -1;
  std::string domandaPreset_;
};
