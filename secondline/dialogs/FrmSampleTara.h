#pragma once
// The petrol and gas time comparison window: a small borderless window beside the
// Modeling page that shows the petrol injection time measured on petrol and on gas
// and their difference in large figures, with the held sample, its sampling period,
// a reset and the filter. It reads live values only and sends nothing to the ECU.
// Made by the program's factory while the Modeling page's sampling box is checked;
// the main window's 14 ms timer refreshes it every fourth tick (Aggiorna).

#include <QWidget>
#include <array>

#include "secondline/dialogs/LogicaFrmSampleTara.h"
#include "secondline/link/ContestoSecondaLinea.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
struct StatoLiveGenerale;

class FrmSampleTara final : public QWidget {
  Q_OBJECT

 public:
  // stato outlives the window (the filtered time goes on when it opens again); live
  // is the General page's smoothed times.
  FrmSampleTara(ContestoSecondaLinea& c, StatoSampleTara& stato, const StatoLiveGenerale& live, QWidget* principale);

  // The refresh (VisualizzaSampleTara2).
  void Aggiorna();

  std::array<QLabel*, 4> LblTInj{};
  std::array<QLineEdit*, 4> TxtTimePet{};
  QLineEdit* TxtDelay = nullptr;
  QPushButton* CmdResetSample = nullptr;
  QSlider* SldFiltro = nullptr;
  bool DelayInAttesa() const { return delayInAttesa_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  LiveSampleTara Live() const;
  void MostraTesti();
  void SegnaDelay(bool inAttesa);

  ContestoSecondaLinea& c_;
  StatoSampleTara& s_;
  const StatoLiveGenerale& live_;
  bool inCaricamento_ = false;
  bool delayInAttesa_ = false;
};
