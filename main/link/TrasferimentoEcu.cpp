/*
 * Sends single ECU requests through the bridge and judges their replies, and holds the bridge in
 * direct mode for the life of a guard object. An exchange passes three gates in order: the pipe
 * code, the link status, then the checks on the frame itself. The reply frame is taken from the
 * bridge's stored state, so it must be read before another exchange on the same connection.
 */
#include "main/link/TrasferimentoEcu.h"

#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"

namespace ModTrasferimento {

const char* TestoEsito(EsitoScambio esito) {
  switch (esito) {
    case EsitoScambio::Ok: return "ok";
    case EsitoScambio::ErrorePipe: return "bridge exchange failed";
    case EsitoScambio::LinkAssente: return "ECU not connected";
    case EsitoScambio::SenzaRisposta: return "no reply from the ECU";
    case EsitoScambio::TramaErrata: return "malformed reply";
    case EsitoScambio::EcoErrata: return "reply to another command";
    case EsitoScambio::EsitoErrato: return "command refused by the ECU";
    case EsitoScambio::LunghezzaErrata: return "reply of the wrong length";
  }
  return "?";
}

EsitoScambio VerificaRispostaEcu(std::string_view richiesta, std::string_view risposta, int datiAttesi) {
  if (risposta.empty()) return EsitoScambio::SenzaRisposta;
  // The size test comes first so that the fixed-position reads below stay inside the frame.
  if (risposta.size() < 6 || !TramaEcu::IntegraTrama(risposta)) return EsitoScambio::TramaErrata;
  uint8_t inizio = TramaEcu::Byte(risposta, TramaEcu::POS_INIZIO);
  if ((inizio != TramaEcu::INIZIO_RISPOSTA && inizio != TramaEcu::INIZIO_RISPOSTA_ALTERNATIVO) ||
      TramaEcu::Byte(risposta, TramaEcu::POS_INDIRIZZO) != TramaEcu::INDIRIZZO_RISPOSTA)
    return EsitoScambio::TramaErrata;
  if (richiesta.size() < 4 ||
      TramaEcu::Byte(risposta, TramaEcu::POS_COMANDO) != TramaEcu::Byte(richiesta, TramaEcu::POS_COMANDO))
    return EsitoScambio::EcoErrata;
  uint8_t esito = TramaEcu::Byte(risposta, TramaEcu::POS_ESITO);
  if (esito == 254 || esito == 255) return EsitoScambio::EsitoErrato;
  // Six bytes of a frame are not data: with datiAttesi 110 the reply must be 116 bytes long.
  // Checked last, so a short refusal is reported as a refusal, not as a wrong length.
  if (datiAttesi >= 0 && static_cast<int>(risposta.size()) - 6 != datiAttesi) return EsitoScambio::LunghezzaErrata;
  return EsitoScambio::Ok;
}

EsitoScambio ScambiaEcu(CollegamentoPonte& ponte, std::string_view richiesta, std::string& risposta, int datiAttesi,
                        int32_t attesaUs, int32_t* codicePipe) {
  risposta.clear();
  std::string grezza;
  int32_t r = ponte.InviaRiceviPipe(PIPE_LEGGI_MESSAGGIO, richiesta,
                                    attesaUs < 0 ? ponte.AttesaPredefinitaUs() : attesaUs, grezza);
  if (codicePipe) *codicePipe = r;
  if (r != 0) return EsitoScambio::ErrorePipe;
  const RecStatoPonte& stato = ponte.StatoPonte();
  // Tested before the frame, so a dropped link is not reported as a missing reply.
  if (stato.StatoLink != LINK_PONTE_ATTIVO) return EsitoScambio::LinkAssente;
  EsitoScambio e = VerificaRispostaEcu(richiesta, stato.Dati, datiAttesi);
  if (e == EsitoScambio::Ok) risposta = stato.Dati;
  return e;
}

int32_t CodiceEsito(EsitoScambio esito, int32_t codicePipe) {
  if (esito == EsitoScambio::Ok) return ESITO_PIPE_OK;
  // A pipe error with code 0 falls through to ESITO_PIPE_DATI, so a failure never returns success.
  if (esito == EsitoScambio::ErrorePipe && codicePipe != 0) return codicePipe;
  return ESITO_PIPE_DATI;
}

// The mode is saved in the initialiser list, before the body sends the switch.
ModoDiretto::ModoDiretto(CollegamentoPonte& ponte)
    : ponte_(ponte), salvato_(static_cast<uint8_t>(ponte.StatoPonte().Modo)) {
  std::string risposta;
  codiceAttivazione_ =
      ponte_.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_DIRETTO)), risposta);
  attivo_ = codiceAttivazione_ == 0;
}

bool ModoDiretto::Ripristina() {
  std::string risposta;
  codiceRipristino_ = ponte_.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(salvato_)), risposta);
  ripristinato_ = codiceRipristino_ == 0;
  return ripristinato_;
}

// Runs even if the switch to direct mode failed; the result of this last attempt is not reported.
ModoDiretto::~ModoDiretto() {
  if (ripristinato_) return;
  std::string risposta;
  ponte_.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(salvato_)), risposta);
}

}  // namespace ModTrasferimento
