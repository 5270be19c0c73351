#pragma once
// The level sensor thresholds window: four rows (1/4 at the bottom, 4/4 at the top),
// each with its lamp, its threshold in the sensor's unit and a scroll bar in sensor
// counts; Default; the live reading in volts, refreshed with the lamps every 500 ms.
// It never talks to the ECU: a move goes into the block-3 edit record with the write
// countdown at 4, Default with it at 1.

#include <QWidget>
#include <array>

#include "secondline/dialogs/LogicaFrmLevelSetting.h"
#include "secondline/link/ContestoSecondaLinea.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;

class FrmLevelSetting final : public QWidget {
  Q_OBJECT

 public:
  FrmLevelSetting(ContestoSecondaLinea& c, QWidget* principale);

  void Apri();
  // The Default button.
  void CmdDefaultLevel_Click();
  // One 500 ms refresh: the live volts, the lamps, the thresholds again when the
  // configured type changed.
  void Timer1_Timer();
  bool Acceso(int k) const { return accesi_[static_cast<size_t>(k)]; }
  bool GestioneAttiva() const { return gestioneAttiva_; }

  static constexpr int LARGHEZZA = 5205;
  static constexpr int ALTEZZA = 4620;

  QLabel* LblGasLevel = nullptr;
  std::array<QLabel*, LogicaFrmLevelSetting::RIGHE> LblLevel{};
  std::array<QFrame*, LogicaFrmLevelSetting::RIGHE> ShpLevAct{};
  std::array<QLineEdit*, LogicaFrmLevelSetting::RIGHE> TxtLevel{};
  std::array<QScrollBar*, LogicaFrmLevelSetting::RIGHE> HScrLevel{};
  std::array<QLabel*, LogicaFrmLevelSetting::RIGHE> LblMisura{};
  QPushButton* CmdDefaultLevel = nullptr;
  QLabel* LblSensVal = nullptr;
  QLabel* LblSensVolt = nullptr;
  QLabel* LblSensVoltNofiltro = nullptr;
  QLabel* LblSensValNoFiltro = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void CaricaTestiDizionario();
  void DisponiLivelli();
  void MostraSoglie();
  void HScrLevel_Change(int k);
  void Lampada(int k, bool acceso);

  ContestoSecondaLinea& c_;
  bool gestioneAttiva_ = false;
  int16_t idSensore_ = 0;
  bool fase_ = false;
  std::array<bool, LogicaFrmLevelSetting::RIGHE> accesi_{};
};
