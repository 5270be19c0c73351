/*
 * Answers pipe requests in memory: a queued reply comes first, then the Rispondi callback, then an
 * echo of the request's data.
 */
#include "tests/support/PonteFinto.h"

#include "common/ProtocolloPipe.h"

int32_t PonteFinto::InviaRiceviPipe(int32_t comando, std::string_view dati, int32_t, std::string& risposta) {
  Richiesta q{comando, std::string(dati)};
  richieste_.push_back(q);
  Risposta r;
  if (!coda_.empty()) {
    r = std::move(coda_.front());
    coda_.pop_front();
  } else if (Rispondi) {
    r = Rispondi(q);
  } else if (comando != PIPE_LEGGI_MESSAGGIO) {
    r.Dati = q.Dati;
  }
  // Set before the reply is encoded, which therefore already carries the new mode.
  if (r.Esito == 0 && comando == PIPE_IMPOSTA_MODO && !dati.empty()) modo_ = static_cast<uint8_t>(dati[0]);
  risposta.clear();
  // Other outcomes leave risposta empty and stato_ as the previous call left it.
  if (r.Esito != 0 && r.Esito != 1) return r.Esito;
  stato_.StatoLink = r.StatoLink;
  stato_.Modo = modo_;
  stato_.Comando = comando;
  stato_.Esito = 0;
  stato_.Dati = r.Dati;
  risposta = ProtocolloPipe::CodificaRisposta(comando, r.StatoLink, 0, modo_, 0, 0, r.Dati);
  return r.Esito;
}
