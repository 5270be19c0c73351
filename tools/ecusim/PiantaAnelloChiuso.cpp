/*
 * Closes a loop between the gas correction held in the ECU model and the petrol time that
 * MotoreScriptato reports. Each block-1 read in the application state runs Aggiorna, which reads
 * fuel and correction from block 2, derives the petrol time and writes block 1 again through the
 * engine.
 */
#include "tools/ecusim/PiantaAnelloChiuso.h"

#include "common/ElementiBlocchi/Stato.h"
#include "common/NumeroBlocco.h"
#include "tools/ecusim/ConfigurazioneEcu.h"

namespace SimEcu {

namespace Stato = ElementiBlocchi::Stato;

PiantaAnelloChiuso::PiantaAnelloChiuso(std::shared_ptr<MotoreScriptato> motore) : motore_(std::move(motore)) {}

void PiantaAnelloChiuso::Imposta(const std::function<void(ParametriPianta&)>& cambia) {
  // cambia runs with the lock held, so it must not call this object's own methods.
  std::lock_guard<std::mutex> l(mutex_);
  cambia(p_);
}

ParametriPianta PiantaAnelloChiuso::Parametri() const {
  std::lock_guard<std::mutex> l(mutex_);
  return p_;
}

int64_t PiantaAnelloChiuso::TempoBenzina(int64_t carburante, int64_t correzione) {
  std::lock_guard<std::mutex> l(mutex_);
  const int64_t base = p_.Alto ? p_.BenzinaAlta : p_.BenzinaMinimo;
  if (carburante != Stato::GAS) return base;
  seme_ = seme_ * 1103515245u + 12345u;
  // With Rumore 6 the remainder is 0..12, shifted to -6..+6.
  const int64_t rumore = p_.Rumore > 0 ? static_cast<int64_t>((seme_ >> 16) % (2 * p_.Rumore + 1)) - p_.Rumore : 0;
  if (p_.Ostinata) return base + base / 5 + rumore;
  // Too little gas: the mixture runs lean and the car's ECU lengthens the petrol time.
  return base + static_cast<int64_t>(p_.Guadagno * static_cast<double>(p_.CorrezioneGiusta - correzione)) + rumore;
}

void PiantaAnelloChiuso::Aggiorna(ModelloEcu& m) {
  // Brings the fuel in use up to date before it is read below.
  motore_->Aggiorna(m);
  const int64_t carburante = m.Elemento(BLOCCO_STATO, Stato::CARBURANTE).value_or(0);
  const int64_t correzione = m.Elemento(BLOCCO_STATO, Stato::CORREZIONE_GAS).value_or(0);
  const int64_t tempo = TempoBenzina(carburante, correzione);
  const ParametriPianta p = Parametri();
  motore_->Imposta([&](LettureMotore& l) {
    l.TempoBenzinaUs = tempo;
    // A stopped engine stays stopped.
    if (l.Giri != 0) l.Giri = p.Alto ? p.GiriAlti : p.GiriMinimo;
  });
  motore_->Aggiorna(m);
}

bool PiantaAnelloChiuso::Collega(ModelloEcu& m) {
  const DefinizioneBlocco* b1 = m.Blocco(BLOCCO_TEMPO_REALE);
  if (!b1 || !b1->ComandoLettura) return false;
  // The handler doesn't keep this object alive; once it is gone, reads leave block 1 as it stands.
  std::weak_ptr<PiantaAnelloChiuso> debole = weak_from_this();
  m.ImpostaGestore(*b1->ComandoLettura, [debole](ModelloEcu& e, std::string_view) -> std::optional<RispostaEcu> {
    if (auto pianta = debole.lock(); pianta && e.Stato() == StatoEcu::Applicazione) pianta->Aggiorna(e);
    return std::nullopt;
  });
  return true;
}

}  // namespace SimEcu
