#pragma once
// FrmWizard: the always-on-top dialog of the installation-check wizard. It holds the
// step machine (LogicaWizard) and shows it: the instruction text, the Exit, No and Yes
// buttons and the progress bar. Its buttons only set the machine's click flags; the
// main window's 100 ms tick steps it (TMR_Wizard_Proc). A close of the window is
// refused with a beep until the machine allows it.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "main/pages/diagnosis/LogicaWizard.h"

class PulsanteGsk;
class QLabel;
class QProgressBar;

class FrmWizard final : public QDialog {
  Q_OBJECT

 public:
  FrmWizard(LogicaWizard::Ambiente ambiente, QWidget* principale);
  ~FrmWizard() override;

  // Form_Load for the opener's state and title, then shown modeless.
  void Form_Load(int32_t step, const std::string& titolo);
  // One tick of the machine and its showing; the dialog hides itself once the
  // machine closed it.
  void TMR_Wizard_Proc();
  // The program's exit: closed without a tick (AbletoExit set first).
  void ChiudiPerUscita();

  // The program's font on the dialog, and a text of the dictionary as the screen
  // shows it (the page sets both; by default the code page's conversion).
  std::function<void(QWidget&)> ApplicaFont;
  std::function<QString(const std::string&)> TestoSchermo;

  LogicaWizard::Macchina& Macchina() { return *macchina_; }
  bool Aperto() const { return aperto_; }

  QLabel* TXT_Istruzioni = nullptr;
  PulsanteGsk* CMD_Ex = nullptr;
  PulsanteGsk* CMD_No = nullptr;
  PulsanteGsk* CMD_Si = nullptr;
  QProgressBar* Prog_Bar = nullptr;

 public slots:
  void CMD_Si_Click();
  void CMD_No_Click();
  void CMD_Ex_Click();

 signals:
  // The machine closed the dialog (WizardAttivo goes back to 0).
  void Chiuso();

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  void Mostra();
  std::unique_ptr<LogicaWizard::Macchina> macchina_;
  QWidget* principale_;
  bool aperto_ = false;
};
