#pragma once
// The pattern every ECU transfer of the main tool follows: the bridge is put in direct
// mode for the transfer and given back its previous mode afterwards, on every path;
// each request goes out with PIPE_LEGGI_MESSAGGIO and its reply counts only when it is
// the ECU's own, complete answer to that request.

#include <cstdint>
#include <string>
#include <string_view>

#include "main/link/CollegamentoPonte.h"

namespace ModTrasferimento {

enum class EsitoScambio {
  Ok = 0,
  ErrorePipe,       // the exchange with the bridge failed (its own message was shown)
  LinkAssente,      // the bridge's link status is not "connected"
  SenzaRisposta,    // the bridge gave up on the ECU: no reply frame
  TramaErrata,      // not a well-formed reply frame (head, length byte, XOR)
  EcoErrata,        // it answers another command
  EsitoErrato,      // the ECU refused it (status 254) or got a bad checksum (255)
  LunghezzaErrata,  // not the number of data bytes the request asks for
};

// A short text for traces and messages ("ok", "no reply", ...).
const char* TestoEsito(EsitoScambio esito);

// The check of an ECU reply to `richiesta`: well formed (0x42 or 0x44, 0x01, length
// byte = size - 2, XOR 0), the request's command echoed, status neither 254 nor 255,
// and, when datiAttesi >= 0, exactly that many data bytes.
EsitoScambio VerificaRispostaEcu(std::string_view richiesta, std::string_view risposta, int datiAttesi = -1);

// One ECU request through the bridge. risposta receives the ECU's reply frame when
// the result is Ok (it is left empty otherwise). attesaUs < 0: the usual time-out.
// codicePipe, when given, receives what the pipe exchange returned (0 unless the
// result is ErrorePipe).
EsitoScambio ScambiaEcu(CollegamentoPonte& ponte, std::string_view richiesta, std::string& risposta,
                        int datiAttesi = -1, int32_t attesaUs = -1, int32_t* codicePipe = nullptr);

// The CodiceEsitoPipe a transfer reports for a failed exchange: the pipe's own code
// when the pipe exchange failed, ESITO_PIPE_DATI when the bridge answered but not
// with the ECU's good reply; 0 for Ok.
int32_t CodiceEsito(EsitoScambio esito, int32_t codicePipe);

// Direct mode for the lifetime of the object: the mode of the bridge's last reply is
// saved, PIPE_IMPOSTA_MODO with MODO_DIRETTO is sent at construction and the saved
// mode is sent back at destruction, whatever happened in between.
class ModoDiretto {
 public:
  explicit ModoDiretto(CollegamentoPonte& ponte);
  ~ModoDiretto();
  ModoDiretto(const ModoDiretto&) = delete;
  ModoDiretto& operator=(const ModoDiretto&) = delete;

  // True when the bridge took the direct mode.
  bool Attivo() const { return attivo_; }
  uint8_t ModoSalvato() const { return salvato_; }

  // Sends the saved mode now, for a transfer that must know whether the bridge took
  // it back. True when it did; then the destructor sends nothing more, otherwise it
  // sends the saved mode once again.
  bool Ripristina();

  // What the pipe exchange of the switch to direct mode, and of the last restore,
  // returned (0 = accepted).
  int32_t CodiceAttivazione() const { return codiceAttivazione_; }
  int32_t CodiceRipristino() const { return codiceRipristino_; }

 private:
  CollegamentoPonte& ponte_;
  uint8_t salvato_;
  bool attivo_ = false;
  bool ripristinato_ = false;
  int32_t codiceAttivazione_ = 0;
  int32_t codiceRipristino_ = 0;
};

}  // namespace ModTrasferimento
