#pragma once
// The service reminder window: block 2's service settings and counters, refreshed
// every 500 ms; its check boxes, entry boxes and record button edit block 2 through
// its edit record (rules in LogicaFrmServ). A close from its own close box waits for
// the next tick, so that a just-made edit is shown first.

#include <QWidget>
#include <string>

#include "secondline/dialogs/LogicaFrmServ.h"
#include "secondline/shell/AmbientePaginaZU740.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class FrmServ final : public QWidget {
  Q_OBJECT

 public:
  FrmServ(AmbientePaginaZU740& ambiente, QWidget* proprietario);

  // Loads and shows the window, or brings it to the front when it is open.
  void Apri();
  // The program ends: the window closes at once.
  void ChiudiSubito();

  // ---- handlers
  void Timer1_Timer();
  void CmdRecCheck_Click();

  QCheckBox* ChkAbilService = nullptr;
  QCheckBox* ChkPrimoCheck = nullptr;
  QLabel* LblPrimoCheck = nullptr;
  QLineEdit* TxtPrimoCheck = nullptr;
  QLabel* LblManu = nullptr;
  QLineEdit* TxtManuKm = nullptr;
  QLineEdit* TxtManuH = nullptr;
  QLabel* LblNumCheck = nullptr;
  QLineEdit* TxtNumCheck = nullptr;
  QPushButton* CmdRecCheck = nullptr;
  QLabel* LblManuPrev = nullptr;
  QLineEdit* TxtManuPrevKm = nullptr;
  QLineEdit* TxtManuPrevH = nullptr;
  QLabel* LblManuOver = nullptr;
  QLineEdit* TxtManuOverKm = nullptr;
  QLineEdit* TxtManuOverH = nullptr;
  QLabel* LblOreBenz = nullptr;
  QLineEdit* TxtOreBenz = nullptr;
  QLabel* LblOreGas = nullptr;
  QLineEdit* TxtOreGas = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void CaricaTestiDizionario();
  void MostraImpostazioni();
  void MostraContatori();
  void Invio(QLineEdit& casella);

  AmbientePaginaZU740& a_;
  LogicaFrmServ logica_;
  std::string testoConferma_ = "Record a service check?";
  std::string testoLimite_ = "The first check distance is limited to what the ECU can store:";
  bool chiusuraForzata_ = false;
  bool dopoInvio_ = false;
};
