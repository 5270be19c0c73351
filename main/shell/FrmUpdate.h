#pragma once
// The "UPDATE" notice: a small borderless child window at the main window's top left
// corner whose label blinks while a pending command waits or runs, and hides
// 250,000 µs after the slot was last seen free (AvvisoAggiornamento holds the rule).

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "main/link/AvvisoAggiornamento.h"
#include "main/link/ComandiPendenti.h"

class FrmUpdate : public QWidget {
  Q_OBJECT

 public:
  // Hooks itself into comandi.AvviaAvvisoAggiornamento for its lifetime, so that a
  // post with the notice flag starts its timer.
  FrmUpdate(QWidget* mainWindow, ComandiPendenti& comandi);
  ~FrmUpdate() override;

  // The program font on the controls (ModMain::ApplicaFontForm with the program's
  // face and character set), applied at every resize; none when empty.
  std::function<void(QWidget&)> ApplicaFontForm;
  // The microsecond clock; the program's by default.
  std::function<double()> Orologio;

  QLabel* Label1 = nullptr;
  QTimer* Timer1 = nullptr;

  // Starts the timer (what a post with the notice flag does).
  void Avvia();
  const AvvisoAggiornamento& Stato() const { return stato_; }

 public slots:
  void Timer1_Timer();

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Form_Resize();
  void ApplicaEtichetta();

  ComandiPendenti& comandi_;
  AvvisoAggiornamento stato_;
};
