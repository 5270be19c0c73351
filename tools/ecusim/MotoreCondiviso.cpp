/*
 * Lets two engines and a simulated person at the pedal share one ECU by replacing and stacking the
 * handlers bound on its commands. GestoriDelMotore copies the handlers bound at that moment,
 * UnisciMotori builds its dispatcher from two such copies, and Installatore::Collega then puts
 * observers in front. The installer is a stage machine guarded by mutex_ that moves only when a
 * command arrives, as no timer drives it. Handlers hold it by weak_ptr, so once it is gone they
 * fall through to the engines.
 */
#include "tools/ecusim/MotoreCondiviso.h"

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/NumeroBlocco.h"

namespace SimEcu {

namespace {

constexpr uint8_t ACQUISIZIONE_SEQUENZA = 4;  // data byte of CMD_DIAG_ATT
using ElementiBlocchi::Stato::CARBURANTE;
using ElementiBlocchi::Stato::CORREZIONE_GAS;
using ElementiBlocchi::Stato::GAS;

// A handler that runs passo first, then the one bound before.
void Davanti(ModelloEcu& m, uint8_t comando, std::function<void(ModelloEcu&, std::string_view)> passo) {
  // Copied before ImpostaGestore replaces it, so repeated calls stack and the step added last runs
  // first. With no earlier handler the result is nullopt, which leaves the answer to the ECU
  // itself.
  ModelloEcu::Gestore dopo = m.GestoreDi(comando);
  m.ImpostaGestore(comando, [passo, dopo](ModelloEcu& e, std::string_view richiesta) -> std::optional<RispostaEcu> {
    passo(e, richiesta);
    return dopo ? dopo(e, richiesta) : std::nullopt;
  });
}

}  // namespace

GestoriMotore GestoriDelMotore(const ModelloEcu& m) {
  GestoriMotore g;
  if (const DefinizioneBlocco* b = m.Blocco(BLOCCO_TEMPO_REALE); b && b->ComandoLettura)
    g.LetturaTempoReale = m.GestoreDi(*b->ComandoLettura);
  if (const DefinizioneBlocco* b = m.Blocco(BLOCCO_STATO); b && b->ComandoLettura)
    g.LetturaStato = m.GestoreDi(*b->ComandoLettura);
  if (const auto c = m.ComandoScrittura(BLOCCO_STATO)) g.ScritturaStato = m.GestoreDi(*c);
  return g;
}

Installatore::Installatore(std::shared_ptr<PiantaAnelloChiuso> pianta, std::function<int64_t()> orologio,
                           TempiInstallatore tempi)
    : pianta_(std::move(pianta)), orologio_(std::move(orologio)), tempi_(tempi) {}

bool Installatore::Collega(ModelloEcu& m) {
  const DefinizioneBlocco* b1 = m.Blocco(BLOCCO_TEMPO_REALE);
  if (!b1 || !b1->ComandoLettura || !pianta_) return false;
  // Needs a shared_ptr that already owns the installer: without one this pointer is empty and the
  // observers do nothing.
  std::weak_ptr<Installatore> debole = weak_from_this();
  Davanti(m, *b1->ComandoLettura, [debole](ModelloEcu& e, std::string_view) {
    if (auto self = debole.lock(); self && e.Stato() == StatoEcu::Applicazione) self->Lettura(e);
  });
  Davanti(m, CMD_DIAG_ATT, [debole](ModelloEcu& e, std::string_view richiesta) {
    // 0x41 0x02 len cmd data xor
    if (auto self = debole.lock(); self && e.Stato() == StatoEcu::Applicazione && richiesta.size() >= 6 &&
                                   static_cast<uint8_t>(richiesta[4]) == ACQUISIZIONE_SEQUENZA)
      self->Acquisizione(e);
  });
  for (uint8_t fine : {m.ComandoScrittura(BLOCCO_COLLAUDO).value_or(CMD_WRIT_DCOL),
                       m.ComandoScrittura(BLOCCO_COMP_PRESSIONE).value_or(CMD_WRITE_COMP_PRES_GAS)})
    Davanti(m, fine, [debole](ModelloEcu& e, std::string_view) {
      if (auto self = debole.lock(); self && e.Stato() == StatoEcu::Applicazione) self->FineTaratura();
    });
  return true;
}

bool Installatore::Tiene() const {
  std::lock_guard l(mutex_);
  return fase_ != Fase::Libero;
}

Installatore::Fase Installatore::FaseAttuale() const {
  std::lock_guard l(mutex_);
  return fase_;
}

void Installatore::Piede(bool alto) {
  pianta_->Imposta([alto](ParametriPianta& p) { p.Alto = alto; });
}

void Installatore::Acquisizione(const ModelloEcu& m) {
  // A missing fuel element counts as gas here, so the acquisition is ignored.
  if (m.Elemento(BLOCCO_STATO, CARBURANTE).value_or(GAS) == GAS) return;  // not the calibration's
  std::lock_guard l(mutex_);
  fase_ = Fase::Minimo;
  da_ = orologio_();
  // FineTaratura can end the hold only after a block-1 read that follows this acquisition.
  letto_ = false;
  Piede(false);
}

void Installatore::FineTaratura() {
  std::lock_guard l(mutex_);
  if (fase_ == Fase::Libero || !letto_) return;
  fase_ = Fase::Libero;
  Piede(false);
}

void Installatore::Lettura(ModelloEcu& m) {
  std::lock_guard l(mutex_);
  if (fase_ == Fase::Libero) return;
  letto_ = true;
  const int64_t ora = orologio_();
  // Stages advance on block-1 reads alone: with the acquisition at 5 s and reads at 16.9 s and
  // 17.1 s, the default 12 s at idle end on the second.
  if (fase_ == Fase::Minimo && ora - da_ >= tempi_.MinimoUs) {
    fase_ = Fase::Alto;
    da_ = ora;
    correzione_ = -1;
    Piede(true);
    return;
  }
  if (fase_ != Fase::Alto) return;
  const bool aGas = m.Elemento(BLOCCO_STATO, CARBURANTE).value_or(0) == GAS;
  const int64_t correzione = m.Elemento(BLOCCO_STATO, CORREZIONE_GAS).value_or(0);
  // Petrol or a changed correction restarts the wait. With the default 10 s, a correction seen
  // going from 40 to 42 at 26 s and still 42 at 36 s ends the raised speed; Ritorno then holds the
  // engine until FineTaratura or a new acquisition.
  if (!aGas || correzione != correzione_) {
    correzione_ = aGas ? correzione : -1;
    fermaDa_ = ora;
  } else if (ora - fermaDa_ >= tempi_.FermoUs) {
    fase_ = Fase::Ritorno;
    da_ = ora;
    Piede(false);
  }
}

bool UnisciMotori(ModelloEcu& m, const GestoriMotore& demo, std::shared_ptr<Installatore> installatore) {
  const GestoriMotore scriptato = GestoriDelMotore(m);
  const DefinizioneBlocco* b1 = m.Blocco(BLOCCO_TEMPO_REALE);
  const DefinizioneBlocco* b2 = m.Blocco(BLOCCO_STATO);
  const auto scrittura2 = m.ComandoScrittura(BLOCCO_STATO);
  // Checked before the first ImpostaGestore, so false leaves the bindings as they were. Of the
  // demo engine only the block-1 read is needed.
  if (!demo.LetturaTempoReale || !scriptato.LetturaTempoReale || !scriptato.LetturaStato ||
      !scriptato.ScritturaStato || !b1 || !b1->ComandoLettura || !b2 || !b2->ComandoLettura || !scrittura2)
    return false;
  std::weak_ptr<Installatore> debole = installatore;
  m.ImpostaGestore(*b1->ComandoLettura,
                   [demo, scriptato, debole](ModelloEcu& e, std::string_view r) -> std::optional<RispostaEcu> {
                     auto chi = debole.lock();
                     // The scripted engine always runs: the fuel switches on its delay.
                     auto risposta = scriptato.LetturaTempoReale(e, r);
                     if (chi && chi->Tiene()) return risposta;
                     // The scripted answer is dropped here, but a fuel switch it made in block 2
                     // stays.
                     return demo.LetturaTempoReale(e, r);
                   });
  m.ImpostaGestore(*b2->ComandoLettura, scriptato.LetturaStato);
  m.ImpostaGestore(*scrittura2, scriptato.ScritturaStato);
  return true;
}

}  // namespace SimEcu
