/*
 * Drives the link's tick and the slower request tick, either from real time through the message
 * pump or from a virtual clock that jumps between due times. Waits made inside a tick can come
 * back into the same driver, so each timer ignores a nested tick and each due time is moved on
 * before its tick runs. The request timer is looked at only right after a link tick has come due.
 */
#include "tests/secondline/support/TimerCollegamento.h"

#include <algorithm>

#include "common/platform/Orologio.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"

namespace {
constexpr int64_t PERIODO_US = 1000;
constexpr int64_t PERIODO_RICHIESTE_US = 14000;
}

void TimerCollegamento::Tick() {
  if (inCorso_) return;
  inCorso_ = true;
  // Taken before an offline request is applied, so DopoTick gets the state from before that
  // switch.
  const uint8_t prima = c_.Comm.ComState;
  if (RichiestaOffline) {
    RichiestaOffline = false;
    // Set ahead of the checks below, so the offline steps run in this same tick.
    c_.Comm.ComState = COM_OFFLINE;
    c_.Comm.ImpostaNumWDogSend(0);
  }
  if (c_.Comm.ComState == COM_RIAVVIO || c_.Comm.ComState == COM_OFFLINE) ModZU315::RialzaLettureRiavvio(c_);
  if (c_.Comm.ComState == COM_OFFLINE) ModZU315::FermaRichiesteOffline(c_);
  ModComm::GestisciStatoComunicazione(c_);
  ++eseguiti_;
  inCorso_ = false;
  // Called with the guard already released, so a tick started from the callback runs in full.
  if (DopoTick) DopoTick(prima);
}

TimerRichieste::TimerRichieste(ContestoSecondaLinea& c) : c_(c) {
  VerificaFirmware = [](ContestoSecondaLinea& k) {
    const ClsComm& p = k.Comm;
    // Leaves EcuVerificata unset, so the check is tried again on the next tick.
    if (p.ComState != COM_LIBERA || p.WDogPresente) return;
    ModComm::LeggiFirmwareEcu(k);
    ModZU315::VerificaVersioneSmagrimento(k);
    ModZU315::VerificaVersioneBlocco7(k);
    k.Richieste.EcuVerificata = true;
  };
}

void TimerRichieste::Tick() {
  if (inCorso_) return;
  inCorso_ = true;
  if (!c_.Richieste.EcuVerificata) {
    if (VerificaFirmware) VerificaFirmware(c_);
  } else {
    ModZU315::PassoTimerRichieste(c_);
  }
  ++eseguiti_;
  inCorso_ = false;
}

// ---- real time --------------------------------------------------------------------------

PompaCollegamento::PompaCollegamento(TimerCollegamento& timer) : timer_(timer), precedente_(Pompa::Attuale()) {
  // Due at once: the first pumping runs a tick.
  prossimo_ = Piattaforma::MicrosecondiMonotoni();
  Pompa::Imposta(this);
}

PompaCollegamento::~PompaCollegamento() { Pompa::Imposta(precedente_); }

void PompaCollegamento::TickSeDovuto() {
  const int64_t ora = Piattaforma::MicrosecondiMonotoni();
  if (ora < prossimo_) return;
  // A late tick is not made up for: the next one comes a period after this one.
  prossimo_ = ora + PERIODO_US;
  timer_.Tick();
  if (richieste_ && Piattaforma::MicrosecondiMonotoni() >= prossimoRichieste_) {
    prossimoRichieste_ = Piattaforma::MicrosecondiMonotoni() + PERIODO_RICHIESTE_US;
    richieste_->Tick();
  }
}

void PompaCollegamento::ImpostaTimerRichieste(TimerRichieste* t) {
  richieste_ = t;
  prossimoRichieste_ = Piattaforma::MicrosecondiMonotoni() + PERIODO_RICHIESTE_US;
}

void PompaCollegamento::ElaboraMessaggi(int64_t massimoUs) {
  TickSeDovuto();
  const int64_t ora = Piattaforma::MicrosecondiMonotoni();
  // Sleeps to the nearer of the two limits: with a tick due in 400 us and massimoUs at 1000, it
  // sleeps 400 and the second call ticks. Zero or negative limits skip the sleep.
  const int64_t fino = std::min(ora + std::max<int64_t>(0, massimoUs), prossimo_);
  if (fino > ora) Piattaforma::Dormi(fino - ora);
  TickSeDovuto();
}

bool PompaCollegamento::EseguiFinche(const std::function<bool()>& cond, int64_t massimoUs) {
  const int64_t fine = Piattaforma::MicrosecondiMonotoni() + massimoUs;
  while (!cond()) {
    if (Piattaforma::MicrosecondiMonotoni() > fine) return false;
    ElaboraMessaggi(PERIODO_US);
  }
  return true;
}

void PompaCollegamento::Esegui(int64_t us) {
  EseguiFinche([] { return false; }, us);
}

// ---- virtual time -----------------------------------------------------------------------

void OrologioVirtuale::TickSeDovuto(bool soloLinea) {
  if (!timer_ || ora_ < prossimo_) return;
  prossimo_ = ora_ + PERIODO_US;
  timer_->Tick();
  // A request tick held back by soloLinea stays due and runs with the next full tick.
  if (!soloLinea && richieste_ && ora_ >= prossimoRichieste_) {
    prossimoRichieste_ = ora_ + PERIODO_RICHIESTE_US;
    richieste_->Tick();
  }
}

// From a tick due now, a wait of 2500 ticks at 0, 1000 and 2000, then stops at 2500. A tick
// falling exactly on the end still runs.
void OrologioVirtuale::Attendi(double us) {
  const double fine = ora_ + std::max(0.0, us);
  for (;;) {
    TickSeDovuto();
    if (ora_ >= fine) break;
    // The inner max keeps the clock from going back when waits inside the tick have carried it
    // past prossimo_.
    ora_ = timer_ ? std::min(fine, std::max(prossimo_, ora_)) : fine;
  }
}

// Takes an absolute time, not a duration; one already past only runs a due tick.
void OrologioVirtuale::AttendiSoloLinea(double istante) {
  for (;;) {
    TickSeDovuto(true);
    if (ora_ >= istante) break;
    ora_ = timer_ ? std::min(istante, std::max(prossimo_, ora_)) : istante;
  }
}

void OrologioVirtuale::ElaboraMessaggi(double massimoUs) {
  if (massimoUs <= 0 || !timer_) {
    if (massimoUs > 0) ora_ += massimoUs;
    TickSeDovuto();
    return;
  }
  // Advances 300 if the tick is 300 away, even when 5000 is allowed.
  Attendi(std::min(massimoUs, std::max(0.0, prossimo_ - ora_)));
}

bool OrologioVirtuale::EseguiFinche(const std::function<bool()>& cond, double massimoUs) {
  const double fine = ora_ + massimoUs;
  while (!cond()) {
    if (ora_ > fine) return false;
    ElaboraMessaggi(PERIODO_US);
  }
  return true;
}
