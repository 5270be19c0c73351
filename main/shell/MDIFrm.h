#pragma once
// The main window of the main tool: the frame the pages live in, its two timers and
// its load and close. The session's main loop runs on Timer1 (50 ms), the page
// refresh on Timer2 (100 ms); each tick is guarded so that a tick arriving while the
// previous one still runs (inside a wait that keeps events flowing) returns at once.

#include <QMainWindow>
#include <QTimer>
#include <cstdint>

class ContestoPrincipale;
class ModelloEcu;

class MDIFrm : public QMainWindow {
  Q_OBJECT

 public:
  explicit MDIFrm(ContestoPrincipale& c, QWidget* parent = nullptr);

  QTimer Timer1;
  QTimer Timer2;
  uint8_t Timer1Occupato = 0;
  uint8_t Timer2Occupato = 0;

  // The load handler, the last step of start-up: icon, open page, block values before
  // any ECU is connected, both timers on, a connect requested, the splash told to
  // fade.
  void MDIForm_Load();

  // Closes the window on behalf of the program (not the user): the bridge is told to
  // quit and ended.
  void ChiudiDaProgramma();

  // True once the window has let itself be closed.
  bool Chiusa() const { return chiusa_; }

 public slots:
  void Timer1_Timer();
  void Timer2_Timer();

 signals:
  // The window has closed: the program ends.
  void FinestraChiusa();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  // The program's close: PIPE_ESCI while the bridge runs, then the bridge ended.
  void MDIForm_QueryUnload();

  ContestoPrincipale& c_;
  bool chiusuraDaProgramma_ = false;
  bool chiusa_ = false;
};

namespace ModMain {

// The block values the main window sets before any ECU is connected: block 3
// elements 0 and 1 = 8, element 42 = 1, block 5 element 6 = 8, and the speed
// constant of 8 cylinders with 8 coils.
void ImpostaValoriSenzaCentralina(ModelloEcu& modello);

}  // namespace ModMain
