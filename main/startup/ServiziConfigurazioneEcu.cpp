/*
 * Adapts the configuration code's service interface to the transfer, axis, table and version
 * routines. Most transfers run on the context given at construction and ignore the bridge
 * argument, so that context must already be bound to the same bridge. The results go into the
 * memory structures passed by the caller, and the return codes are handed on unchanged.
 */
#include "main/startup/ServiziConfigurazioneEcu.h"

#include <tuple>

#include "main/link/IdentitaEcu.h"
#include "main/link/TabellaRetta.h"
#include "main/link/VersioneRichiesta.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/ModLingue.h"

// The context and settings are held by reference and the dictionary by pointer, so all three must
// outlive this object; only the caption is its own copy.
ServiziConfigurazioneEcu::ServiziConfigurazioneEcu(ContestoTrasferimenti& trasferimenti,
                                                   const ImpostazioniProgramma& impostazioni,
                                                   const ClsLingue* dizionario, std::string titolo)
    : t_(trasferimenti), impostazioni_(impostazioni), dizionario_(dizionario), titolo_(std::move(titolo)) {}

bool ServiziConfigurazioneEcu::CommutaCarburante(CollegamentoPonte&) { return ModBlck::CommutaCarburante(t_); }

int32_t ServiziConfigurazioneEcu::LeggiCampioni(CollegamentoPonte&, MemorieEcu& m) {
  return ModBlck::LeggiCampioni(t_, m.CampioniBenzina, m.CampioniGas, m.CampioniRisultato, m.CampioniIstogramma);
}

int32_t ServiziConfigurazioneEcu::CancellaCampioniGas(CollegamentoPonte&, MemorieEcu&) {
  return ModBlck::CancellaCampioniGas(t_);
}
int32_t ServiziConfigurazioneEcu::CancellaCampioniBenzina(CollegamentoPonte&, MemorieEcu&) {
  return ModBlck::CancellaCampioniBenzina(t_);
}
int32_t ServiziConfigurazioneEcu::CancellaIstogramma(CollegamentoPonte&, MemorieEcu&) {
  return ModBlck::CancellaIstogramma(t_);
}
int32_t ServiziConfigurazioneEcu::AzzeraTabellaAdattiva(CollegamentoPonte&, MemorieEcu&) {
  return ModBlck::AzzeraTabellaAdattiva(t_);
}

// The three extended erases use the bridge argument itself, unlike the transfers above, and also
// pass on the matching text of the extended tables.
int32_t ServiziConfigurazioneEcu::CancellaCampioniBenzinaExt(CollegamentoPonte& ponte, TabelleEstese& e) {
  return ModBlck::CancellaCampioniBenzinaExt(ponte, e.CampioniBenzinaExt);
}
int32_t ServiziConfigurazioneEcu::CancellaCampioniGasExt(CollegamentoPonte& ponte, TabelleEstese& e) {
  return ModBlck::CancellaCampioniGasExt(ponte, e.CampioniGasExt);
}
int32_t ServiziConfigurazioneEcu::CancellaIstogrammaExt(CollegamentoPonte& ponte, TabelleEstese& e) {
  return ModBlck::CancellaIstogrammaExt(ponte, e.CampioniIstogrammaExt);
}

int32_t ServiziConfigurazioneEcu::TrasferisciVettoriAssi(CollegamentoPonte&, std::vector<uint8_t>& rpm,
                                                         std::vector<uint8_t>& tempo, bool scrivi) {
  return ModBlck::TrasferisciVettoriAssi(t_, rpm, tempo, scrivi);
}

bool ServiziConfigurazioneEcu::VerificaOrdineAssi(MemorieEcu& m, bool vettoriInAssi) {
  // The language is looked up at each call, so a message follows a change of language.
  auto voce = [this](int32_t n) {
    return dizionario_ ? dizionario_->VoceDizionario(dizionario_->IdLingua(), static_cast<int16_t>(n)) : std::string();
  };
  return ModBlck::VerificaOrdineAssi(m.VettoreRpm, m.VettoreTempoInj, m.AsseRpm, m.AsseTempoInj, vettoriInAssi, voce,
                                     titolo_);
}

void ServiziConfigurazioneEcu::EstraiTabellaDaMatrice(const MatriceMappa& mappa, TabellaCorrezioni& tabella) {
  ModRetta::EstraiTabellaDaMatrice(mappa, tabella);
}

// Each key has its own version list in the settings. An unknown key gives false, so callers treat
// that feature as absent.
bool ServiziConfigurazioneEcu::VerificaVersioneRichiesta(std::string_view datiIdentita, std::string_view chiave) {
  if (chiave == "[TESTER]") return ModTester::VerificaVersioneRichiesta(datiIdentita, impostazioni_.ElencoTester);
  if (chiave == "[CANC_ERR_SEL]") return ModTester::VerificaVersioneRichiesta(datiIdentita, impostazioni_.ElencoCancErrSel);
  return false;
}

// The context's own wait takes precedence when one is set, so these pauses go through the same
// function as the context provides.
void ServiziConfigurazioneEcu::AttendiMicrosecondi(double us) {
  if (t_.Attendi)
    t_.Attendi(us);
  else
    ModLingue::AttendiMicrosecondi(us);
}

