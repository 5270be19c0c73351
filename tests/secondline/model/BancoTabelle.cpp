/*
 * Routes requests through one callback on the fake port: it logs the frame, offers it to the
 * test's scripted reply, and otherwise lets the simulated ECU answer. The constructor installs the
 * callback before it starts the timer and connects. The other functions read that log or set the
 * request flags.
 */
#include "tests/secondline/model/BancoTabelle.h"

#include "common/ComandoEcu.h"
#include "secondline/model/ModZU315.h"

namespace {
constexpr const char* RAPIDO =
    "[AttesaGlobale_usec]\r\n60000\r\n[Idle_usec]\r\n2000\r\n[NumResend]\r\n1\r\n[AttesaByteTx_usec]\r\n100\r\n";
}

BancoTabelle::BancoTabelle() : BancoCollegamento(RAPIDO) {
  porta.Ecu = [this](const std::string& richiesta) -> std::string {
    const auto cmd = static_cast<uint8_t>(richiesta[3]);
    // Logged before a reply is chosen, so an unanswered request and its resend both count.
    if (cmd != CMD_GET_ECO) Ricevute.push_back({richiesta, orologio.Microsecondi()});
    if (Risposta) {
      if (auto r = Risposta(richiesta)) return *r;
    }
    // Reached only without a scripted reply, which would leave the simulated memory untouched.
    const SimEcu::RispostaEcu r = Ecu.Esegui(richiesta);
    return r.Silenzio ? std::string() : TramaEcu::CostruisciRisposta(cmd, r.Esito, r.Dati);
  };
  AvviaTimer();
  Connetti();
}

std::vector<int> BancoTabelle::Comandi() const {
  std::vector<int> v;
  for (const Ricevuta& r : Ricevute) v.push_back(static_cast<uint8_t>(r.Trama[3]));
  return v;
}

std::vector<int> BancoTabelle::SlotRichieste() {
  Azzera();
  c.Richieste.EcuVerificata = true;
  for (int i = 0; i < 4; ++i) ModZU315::PassoTimerRichieste(c);
  return Comandi();
}

void BancoTabelle::AbbassaRichieste() {
  RichiesteEcu& r = c.Richieste;
  for (int16_t* f : {&r.RICH_SCRIVI_BLOCCO3, &r.RICH_SCRIVI_BLOCCO2, &r.RICH_SCRIVI_BLOCCO7, &r.RICH_LEGGI_TABELLA_COR,
                     &r.RICH_LEGGI_BLOCCO3, &r.RICH_LEGGI_COLLAUDO, &r.RICH_LEGGI_BLOCCO2, &r.RICH_LEGGI_MEM1,
                     &r.RICH_LEGGI_BLOCCO7, &r.RICH_LEGGI_CAMPIONI, &r.RICH_CANCELLA_CAMPIONI_BENZINA,
                     &r.RICH_CANCELLA_CAMPIONI_GAS, &r.RICH_SCRIVI_CAMPIONI_CORRETTI, &r.RICH_LEGGI_COMPENSAZIONI})
    *f = RichiesteEcu::NO;
}

std::string DatiRichiesta(const std::string& trama) {
  // Drops the four leading bytes and the last one; the length check also keeps size() - 5 from
  // wrapping.
  return trama.size() < 5 ? std::string() : BancoSecondaLinea::Hex(trama.substr(4, trama.size() - 5));
}
