#pragma once
// The injector settings window: one row per cylinder (made at load for the cylinder
// count) with the live gas time, the gas-time offset on a slider in steps of 10 ECU
// counts and the injector's operating mode; below the rows the sensitivity slider.
// Offsets go into the block-3 edit record with the write countdown at 4, the
// sensitivity with it at 1; a mode is posted as a cylinder switch-over that the
// polling steps (cylinder 1's mode is not switched here).

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "secondline/dialogs/LogicaFrmInjSet.h"
#include "secondline/link/ContestoSecondaLinea.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSlider;
class QTimer;

class FrmInjSet final : public QWidget {
  Q_OBJECT

 public:
  FrmInjSet(ContestoSecondaLinea& c, QWidget* principale);

  void Apri();
  // One 500 ms refresh of the live gas times.
  void Timer1_Timer();
  // Fills the combos and offsets from block 3 as last read.
  void MostraImpostazioni();
  int Righe() const { return static_cast<int>(LblInj.size()); }
  const LogicaFrmInjSet::GeometriaRighe& Geometria() const { return geometria_; }

  static constexpr int LARGHEZZA = 8850;

  QFrame* FrmInj = nullptr;
  QLabel* LblInjNum = nullptr;
  QLabel* LblTime = nullptr;
  QLabel* LblEnricht = nullptr;
  QLabel* LblInjSet = nullptr;
  std::vector<QFrame*> ShpBack;
  std::vector<QLabel*> LblInj;
  std::vector<QLineEdit*> TxtInjFuelGas;
  std::vector<QLineEdit*> TxtInjGas;
  std::vector<QScrollBar*> HScrTime;
  std::vector<QPushButton*> CmdDefaultTime;
  std::vector<QComboBox*> CmbSelect;
  QLabel* LblBadBitTitolo = nullptr;  // LblBadBit(1), the caption
  QLabel* LblBadBit = nullptr;        // LblBadBit(0), the box
  QSlider* SldBadBit = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CaricaTestiDizionario();
  void DisponiIniettori(int n);
  void CreaRiga(int i);
  void HScrTime_Change(int i);
  void CmbSelect_Click(int i, int indice);

  ContestoSecondaLinea& c_;
  bool inAggiornamento_ = false;
  std::array<std::string, 3> testiModo_ = {"Gas", "Gas 2", "Petrol"};
  std::string titolo_ = "Injectors";
  LogicaFrmInjSet::GeometriaRighe geometria_;
};
