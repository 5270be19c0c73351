#pragma once
// The adaptivity suspension prompt of the Modeling page: the question whether to
// suspend the ECU's automatic adaptivity, under the main window's caption; after a yes
// it shrinks to a blinking restore button beside the main window until the installer
// restores adaptivity, or until block 2 read back shows the suspension did not reach
// the ECU.

#include <QWidget>
#include <string>

#include "secondline/calibration/SospensioneAdattivita.h"
#include "secondline/link/ContestoSecondaLinea.h"

class QLabel;
class QPushButton;
class QTimer;

class FrmAbilAutoAdat final : public QWidget {
  Q_OBJECT

 public:
  FrmAbilAutoAdat(ContestoSecondaLinea& c, RecSospensioneAdattivita& s, QWidget* principale);

  // Shows the question (or brings the window to the front when already open).
  void Apri();
  bool Ridotto() const { return ridotto_; }

  QLabel* LblDomanda = nullptr;
  QPushButton* CmdSi = nullptr;
  QPushButton* CmdNo = nullptr;
  QPushButton* CmdRipristina = nullptr;
  QTimer* TmrLampeggio = nullptr;

  // The restore button's size, twips.
  static constexpr int LARGHEZZA_RIDOTTA = 2895;
  static constexpr int ALTEZZA_RIDOTTA = 1110;

 signals:
  // A yes stands (the restore button shows) or no longer does (restored, closed, or
  // the ECU kept adaptivity on).
  void SospensioneCambiata();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void CaricaTesti();
  void Si();
  void Chiudi();
  void Passo();

  ContestoSecondaLinea& c_;
  RecSospensioneAdattivita& s_;
  QWidget* principale_;
  bool ridotto_ = false;
  bool acceso_ = false;
  bool chiusuraInCorso_ = false;
};
