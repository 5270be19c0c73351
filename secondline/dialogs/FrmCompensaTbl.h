#pragma once
// The compensation tables window: the ECU's four compensation tables (gas and reducer
// temperature, reducer pressure, lean-out in acceleration), each a two-row grid of 15
// points with its enable box, edited with the keyboard; the lean-out table also in a
// slider view, with its spreading buttons and a monitor of the ECU's lean-out step;
// markers over each grid at the engine's working point. The window never talks to
// the ECU: it edits the layer's tables and schedules their write, which the main
// window's timer carries out (RichiesteEcu). Every activation shows the tables anew.
//
// Made by the program's factory, shown modeless over the main window; closing it
// unloads it (the next opening starts from the design state) and tells the owner,
// which turns the sampling view of the Modeling page off.

#include <QWidget>
#include <array>
#include <functional>

#include "secondline/dialogs/LogicaCompensazioni.h"
#include "secondline/link/ContestoSecondaLinea.h"

class GrigliaZU740;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

class FrmCompensaTbl final : public QWidget {
  Q_OBJECT

 public:
  FrmCompensaTbl(ContestoSecondaLinea& c, QWidget* principale);

  // Shown (first time: placed by the main window) or brought to the front; the tables
  // are shown anew either way.
  void Apri();
  // Called when the window closes.
  std::function<void()> Chiusa;

  // ---- what the window shows, for its tests
  const LogicaCompensazioni::VistaCompensazioni& Vista() const { return v_; }
  GrigliaZU740* GrigliaDi(LogicaCompensazioni::Griglia g) const { return grd_[Indice(g)]; }
  QCheckBox* CheckDi(LogicaCompensazioni::Griglia g) const { return chk_[Indice(g)]; }
  QGroupBox* FrameDi(LogicaCompensazioni::Griglia g) const { return frm_[Indice(g)]; }
  QLabel* MarcatoreDi(LogicaCompensazioni::Griglia g) const { return pct_[Indice(g)]; }

  QLabel* LblHelp = nullptr;
  QLabel* LblTempAttiva = nullptr;
  QComboBox* CmbTempAttiva = nullptr;
  QComboBox* CmbSmagAcc = nullptr;
  QPushButton* CmdCambiaBarra = nullptr;
  QPushButton* CmdAutoMinMaxSmagTInj = nullptr;
  QPushButton* CmdAutoMinMaxSmagPerc = nullptr;
  QWidget* PctSlider = nullptr;
  QLabel* LBL_SmagMonitor = nullptr;
  QFrame* SHP_Contorno = nullptr;
  QFrame* SHP_Interno = nullptr;
  QLabel* LBL_Correzione = nullptr;
  QLineEdit* TXT_Correzione = nullptr;
  QScrollBar* HSC_Correzione = nullptr;
  QLabel* LBL_Permanenza = nullptr;
  QLineEdit* TXT_Permanenza = nullptr;
  QScrollBar* HSC_Permanenza = nullptr;
  QTimer* Timer1 = nullptr;
  // The held edit key's repeat (150 ms).
  QTimer* TmrTasto = nullptr;

  int RigaSelezionata() const { return rigaSelezionata_; }
  int ColonnaSelezionata() const { return colonnaSelezionata_; }
  bool TastoPremuto() const { return tastoPremuto_; }

  // Timer1's work, one tick.
  void Timer1_Timer();

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  static size_t Indice(LogicaCompensazioni::Griglia g) { return static_cast<size_t>(static_cast<int>(g) - 1); }
  void CreaFrame(LogicaCompensazioni::Griglia g, const char* frame, const char* griglia, const char* check,
                 const char* marcatore, int top);
  void CreaVistaSlider();
  void CaricaTestiDizionario();
  void Didascalia(const std::string& coda);

  void AggiornaGriglieDaTabelle();
  void AggiornaTabelleDaGriglie();
  // The view's texts, boxes, lists and sliders into the controls.
  void MostraVista();
  void ScriviCella(LogicaCompensazioni::Griglia g, int riga, int colonna, const std::string& testo);

  // The grid's key press; true when the key was an edit key (taken).
  bool TastoGiu(LogicaCompensazioni::Griglia g, int codice, int shift);
  void PassoTasto();
  void FineTasto();
  void EvidenziaCella(LogicaCompensazioni::Griglia g);
  void RilasciaCella(LogicaCompensazioni::Griglia g, int riga, int colonna);
  void CommutaModificaAsse(LogicaCompensazioni::Griglia g, Qt::MouseButton pulsante, int shift);
  void MostraFrameTemperaturaGas();

  void ClickCheck(LogicaCompensazioni::Griglia g, bool acceso);
  void ClickTempAttiva(int indice);
  void ClickSmagAcc(int indice);
  void CambiaBarra();
  void DisponiRigaMonitor();
  void SpargiCorrezioni();
  void SpargiAsse();
  void SliderCambiato(bool correzione);

  ContestoSecondaLinea& c_;
  QWidget* principale_;
  LogicaCompensazioni::VistaCompensazioni v_;
  LogicaCompensazioni::AssestamentoSlider slider_;
  std::array<QGroupBox*, 4> frm_{};
  std::array<GrigliaZU740*, 4> grd_{};
  std::array<QCheckBox*, 4> chk_{};
  std::array<QLabel*, 4> pct_{};
  int rigaSelezionata_ = -1;
  int colonnaSelezionata_ = -1;
  bool aggiornamentoInCorso_ = false;
  bool tastoPremuto_ = false;
  bool aperta_ = false;
  // The key edit running: its grid, cell, rule, direction, step and value.
  LogicaCompensazioni::Griglia grigliaTasto_ = LogicaCompensazioni::Griglia::Temp;
  int rigaTasto_ = 0, colonnaTasto_ = 0, direzioneTasto_ = 0, shiftTasto_ = 0;
  int32_t valoreTasto_ = 0;
};
