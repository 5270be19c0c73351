#pragma once
// The expert settings window: seven block-3 settings the normal pages do not show,
// at the level of the main window's view (two rows in the normal view, all rows, the
// threshold and the code box in the extended view). Every activation fills and
// selects the combos from block 3 as last read; a choice goes into the block-3 edit
// record with the write countdown at 1.

#include <QWidget>
#include <array>

#include "secondline/dialogs/LogicaFrmSetExpert.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/shell/StatoFrmZU315.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

class FrmSetExpert final : public QWidget {
  Q_OBJECT

 public:
  FrmSetExpert(ContestoSecondaLinea& c, const StatoFrmZU315& stato, QWidget* principale);

  // Shows the window at the level of the current view, or brings it to the front.
  void Apri();
  // Fills and selects the combos from the block-3 record (what an activation does).
  void Form_Activate();
  LogicaFrmSetExpert::Livello Livello() const { return livello_; }

  static constexpr int LARGHEZZA = 5190;

  QLabel* LblPw = nullptr;
  QLineEdit* TxtPw = nullptr;
  QFrame* FrmExp = nullptr;
  QLabel* LblSogliaMinPower = nullptr;
  QLineEdit* TxtSogliaMinPower = nullptr;
  QLabel* LblMinPowerSol = nullptr;
  QLabel* LblMaxpower = nullptr;
  QLabel* LblPressSens = nullptr;
  QLabel* LblTempSens = nullptr;
  QLabel* LblRpmHyst = nullptr;
  // By LogicaFrmSetExpert::Combo: CmbRpmLow, CmbMaxPowerSoh, CmbTypSensMap,
  // CmbTypSensTemp, CmbIsteresi.
  std::array<QComboBox*, LogicaFrmSetExpert::NUMERO_COMBO> Combo{};

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CaricaTestiDizionario();
  void ImpostaLivello(LogicaFrmSetExpert::Livello livello);
  void Dimensiona();
  void Scelta(LogicaFrmSetExpert::Combo combo, int indice);

  ContestoSecondaLinea& c_;
  const StatoFrmZU315& stato_;
  LogicaFrmSetExpert::ContenutoFrmSetExpert contenuto_;
  LogicaFrmSetExpert::Livello livello_ = LogicaFrmSetExpert::Livello::Base;
  bool caricamentoInCorso_ = false;
};
