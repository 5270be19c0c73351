#include "main/link/ScambiTaratura.h"

#include <string>

#include "common/ComandoEcu.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"

bool ScambiTaratura::ModoDiretto() {
  return t_.InviaPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_DIRETTO)), "direct mode");
}

void ScambiTaratura::ModoPolling() {
  std::string risposta;
  t_.Ponte.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_POLLING_PERIODICO)), risposta);
}

bool ScambiTaratura::LeggiZona5(ByteConfigurazione& configurazione) {
  std::string risposta;
  if (!t_.Scambia(TramaEcu::Richiesta(CMD_READ_MEM5), risposta, 16, "zone 5 read")) return false;
  for (size_t i = 0; i < configurazione.size(); ++i) configurazione[i] = static_cast<uint8_t>(risposta[5 + i]);
  return true;
}

bool ScambiTaratura::ScriviZona5(const ByteConfigurazione& configurazione) {
  std::string risposta;
  return t_.Scambia(TramaEcu::Richiesta(CMD_WRIT_MEM5, std::string(configurazione.begin(), configurazione.end())),
                    risposta, -1, "zone 5 write");
}

bool ScambiTaratura::CancellaErrori() {
  std::string risposta;
  return t_.Scambia(TramaEcu::Richiesta(CMD_CANC_ERR), risposta, -1, "fault erase");
}

bool ScambiTaratura::LinkAttivo() const { return t_.Ponte.StatoPonte().StatoLink == LINK_PONTE_ATTIVO; }

bool ScambiTaratura::LinkPerso() const { return t_.UltimoCodice == ESITO_PIPE_TIMEOUT || !LinkAttivo(); }
