#pragma once
// The message pump of the programs with windows: a wait runs the Qt event loop, so
// timers, repaints and clicks go on while a transfer waits.
//
// A wait makes no objects of its own: it runs the event loop until a timer it keeps
// fires (one timer for each level of waits inside waits, made the first time that
// level is reached and kept), or, for a kept descriptor wait (CreaAttesaIngresso), until
// that wait's own notifier or timer fires.
//
// The user's input held back (Pompa::TrattieniIngresso): the mouse, the wheel, the keys
// and the shortcuts the window system brings to a window are kept while a hold is on,
// and given to the same window, in order, one at a time from the event loop once the
// last hold is over; the next one waits behind a dialog the previous one opened, in that
// dialog's own loop. So the installer's click is served as it would have been right
// after the hold, through the same window (a window that a dialog opened meanwhile now
// blocks gets none). Served at once: the windows shown while the hold is on, and the
// controls marked with ServitoInTrattenuta. A wait that a hold came and went in serves
// what it kept before it returns, and every event keeps its own time (a key's press
// and release, a button's), so what is measured from them is what the installer did.

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "common/PompaMessaggi.h"

class QSocketNotifier;
class QTimer;
class QWidget;

class PompaMessaggiQt final : public PompaMessaggi {
 public:
  PompaMessaggiQt();
  ~PompaMessaggiQt() override;
  void ElaboraMessaggi(int64_t massimoUs) override;
  // The event loop also wakes when the descriptor becomes readable.
  void ElaboraMessaggiFinoAIngresso(int64_t massimoUs, int descrittore) override;
  std::unique_ptr<AttesaIngresso> CreaAttesaIngresso(int descrittore) override;
  // The widgets' pending update requests are delivered.
  void Ridisegna() override;

  void IniziaTrattenuta() override;
  void FinisciTrattenuta() override;
  bool InTrattenuta() const override;
  void AFineTrattenuta(std::function<void()> chiamata) override;
  void ServiInAttesa() override;

  // The control, and all it holds, gets its input also while a hold is on (a hold's
  // own control, such as the stop of a search that runs inside it).
  static void ServitoInTrattenuta(QWidget& controllo);
  // The timer's ticks that come while a hold is on wait for its end, where it ticks
  // once however many came (a timer whose handler may open a window).
  static void ScattaFuoriTrattenuta(QTimer& timer);

 private:
  struct Livello;
  class Custode;
  Custode* CustodeAttivo();
  std::vector<std::unique_ptr<Livello>> livelli_;
  size_t profondita_ = 0;
  std::unique_ptr<Custode> custode_;
};

// A kept wait on one descriptor: a read notifier and a deadline timer, both made once.
class AttesaIngressoQt final : public AttesaIngresso {
 public:
  explicit AttesaIngressoQt(int descrittore);
  ~AttesaIngressoQt() override;
  void Attendi(int64_t massimoUs) override;

 private:
  int descrittore_;
  std::unique_ptr<QSocketNotifier> notifica_;
  std::unique_ptr<QTimer> scadenza_;
  bool finita_ = false;
  bool inCorso_ = false;
};
