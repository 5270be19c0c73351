#pragma once
// How a wait keeps window messages flowing. A program with windows sets a pump that
// runs its event loop; without one, a wait only sleeps.

#include <cstdint>
#include <functional>
#include <memory>

// A wait for one descriptor that keeps window messages flowing, made once and kept
// by its owner for as long as the descriptor lives, so that no objects are made for
// each wait.
class AttesaIngresso {
 public:
  virtual ~AttesaIngresso() = default;
  // Dispatches events until the descriptor has something to read (bytes waiting, or
  // its other end closed) or massimoUs is over; returns at the latest then (it may
  // return earlier). Must not spin a core.
  virtual void Attendi(int64_t massimoUs) = 0;
};

class PompaMessaggi {
 public:
  virtual ~PompaMessaggi() = default;
  // Dispatches the pending events, then waits for further events for at most
  // massimoUs microseconds, dispatching them as they come; returns at the latest
  // when that time is over (it may return earlier). Must not spin a core.
  virtual void ElaboraMessaggi(int64_t massimoUs) = 0;
  // The same, returning as soon as the descriptor has something to read (it may
  // return earlier, never later). A pump that cannot watch descriptors waits for
  // events alone; its caller then looks at the descriptor when it returns.
  virtual void ElaboraMessaggiFinoAIngresso(int64_t massimoUs, int descrittore) {
    (void)descrittore;
    ElaboraMessaggi(massimoUs);
  }
  // A wait on the descriptor to keep (see AttesaIngresso). By default each wait goes
  // to ElaboraMessaggiFinoAIngresso of the pump in use at that moment.
  virtual std::unique_ptr<AttesaIngresso> CreaAttesaIngresso(int descrittore);
  // Paints what the windows have pending, and nothing else: no input, no timer, no
  // other event (for a wait that must not let anything else run).
  virtual void Ridisegna() {}

  // The user's input held back (see Pompa::TrattieniIngresso): a hold begins, one
  // ends (they nest), whether one is on. A pump without windows holds nothing.
  virtual void IniziaTrattenuta() {}
  virtual void FinisciTrattenuta() {}
  virtual bool InTrattenuta() const { return false; }
  // Runs the call from the event loop once no hold is on, after the input held back
  // before it; without a hold on, at the event loop's next turn. A pump without
  // windows runs it at once.
  virtual void AFineTrattenuta(std::function<void()> chiamata) { chiamata(); }
  // Serves now, in its order, what waits for the end of the holds (input, calls, timer
  // ticks), as the event loop serves it once no hold is on; nothing while a hold is on.
  // A pump without windows has nothing waiting.
  virtual void ServiInAttesa() {}
};

namespace Pompa {
// The program's pump; nullptr (the default) means no events to keep flowing.
PompaMessaggi* Attuale();
void Imposta(PompaMessaggi* pompa);

// For its lifetime the waits serve no input of the user: a click, a key or the wheel
// that comes meanwhile is kept and served, in its order, from the event loop once the
// last hold is over, so nothing it opens opens inside the hold. The windows that open
// while a hold is on (its own message boxes and dialogs) and the controls marked to be
// served inside it get their input at once. Timers and repaints go on. An exchange
// with the ECU and the main loop's tick hold the input so.
class TrattieniIngresso {
 public:
  TrattieniIngresso();
  ~TrattieniIngresso();
  TrattieniIngresso(const TrattieniIngresso&) = delete;
  TrattieniIngresso& operator=(const TrattieniIngresso&) = delete;

 private:
  PompaMessaggi* pompa_;
};

// True while a hold is on.
bool IngressoTrattenuto();
// The pump's AFineTrattenuta; without a pump, at once.
void AFineTrattenuta(std::function<void()> chiamata);
// The pump's ServiInAttesa: for a long run inside the main loop's tick that holds the
// input only during each of its steps, so that what came during one step is served
// before the next one begins. Without a pump, nothing.
void ServiInAttesa();
}  // namespace Pompa
