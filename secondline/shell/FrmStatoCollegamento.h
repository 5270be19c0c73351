#pragma once
// The second-line tool's window until its main window comes: it shows the state of the
// link and drives the tool as the main window's timers will, the 1 ms link tick
// (Timer1) and the 14 ms polling step (Timer2). Closing it takes the link offline,
// stops both timers and closes the port.

#include <QWidget>
#include <functional>
#include <string>

class QLabel;
class QTimer;
struct ContestoSecondaLinea;

class FrmStatoCollegamento : public QWidget {
  Q_OBJECT

 public:
  explicit FrmStatoCollegamento(ContestoSecondaLinea& c, QWidget* parent = nullptr);
  ~FrmStatoCollegamento() override;

  // The load: a new traffic trace with the tool's title.
  void Form_Load();
  // Enables Timer1 and Timer2 (the start-up's last step).
  void AvviaTimer();

  // The 14 ms step the window runs after the link's own; empty: none.
  std::function<void()> PassoPolling;

  // The state line the window shows: the port, the link state and whether the ECU
  // answers, then the connection time.
  static std::string TestoStato(ContestoSecondaLinea& c);

  QLabel* LblStato = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* Timer2 = nullptr;

 signals:
  void FinestraChiusa();

 public slots:
  void Timer1_Timer();
  void Timer2_Timer();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  ContestoSecondaLinea& c_;
  bool tick1InCorso_ = false;
  bool tick2InCorso_ = false;
  bool chiusa_ = false;
};
