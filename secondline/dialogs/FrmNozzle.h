#pragma once
// The nozzle size window: the injector model, injection kind, cylinders and engine
// output chosen, the LPG and CNG nozzle to fit looked up in the nozzle table (rules
// in LogicaFrmNozzle). Any change of an input clears the results until the next
// look-up (Enter on an input, or the button).

#include <QWidget>
#include <array>
#include <string>

#include "secondline/shell/AmbientePaginaZU740.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmNozzle final : public QWidget {
  Q_OBJECT

 public:
  FrmNozzle(AmbientePaginaZU740& ambiente, QWidget* proprietario);

  // Loads and shows the window, or brings it to the front when it is open.
  void Apri();

  // ---- handlers
  void CalcolaUgello();
  void PulisciRisultati();

  QLabel* LblNomeInj = nullptr;
  QComboBox* CmbNomeInj = nullptr;
  QLabel* LblIniezione = nullptr;
  QComboBox* CmbTipoSeq = nullptr;
  QLabel* LblCil = nullptr;
  QComboBox* CmbCil = nullptr;
  QLabel* LblPotenza = nullptr;
  QLineEdit* TxtPotenza = nullptr;
  QLabel* LblNozzle = nullptr;
  QLineEdit* TxtNozzle = nullptr;
  QLabel* LblNozzleCng = nullptr;
  QLineEdit* TxtNozzleCng = nullptr;
  QPushButton* CmdOk = nullptr;
  QFrame* Line1 = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CaricaTestiDizionario();
  void RiempiListe();

  AmbientePaginaZU740& a_;
  std::array<std::string, 3> testiSequenza_ = {"Normal", "Half sequential", "Full sequential"};
};
