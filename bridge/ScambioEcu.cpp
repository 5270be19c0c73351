// Frames are plain here; the substitution tables are applied only at the port.

#include "bridge/ScambioEcu.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "bridge/ModCom.h"
#include "bridge/ModGlobFunct.h"
#include "bridge/ModMain.h"
#include "bridge/PortaEcu.h"
#include "bridge/TracciaPorta.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/Orologio.h"

namespace Ponte::ModCom {
namespace {


// The look at the port while a reply is incomplete.
constexpr double PASSO_RICEZIONE_US = 5000;
// Aborted sends one exchange may take.
constexpr int32_t MASSIMO_INTERRUZIONI = 10;

constexpr uint8_t ESITO_EXE_ERR = 0xFE;
constexpr uint8_t ESITO_CKSUM = 0xFF;

std::string Hex(std::string_view s) { return ::ModGlobFunct::ConvertiTestoInEsadecimale(s); }

double Ora() { return ::ModGlobFunct::LeggiTempoMicrosecondi(); }

// The waits of the line (after each byte, after a frame): slept whole, never spun,
// so that an exchange costs the processor nothing while it waits. The bridge runs
// with fine sleeps (Piattaforma::ImpostaAtteseFini), so they end on time.
void AttendiLinea(double us) { Piattaforma::Dormi(static_cast<int64_t>(std::ceil(us))); }

// Up to `us` for the reply's next bytes: the port is looked at again as soon as
// bytes come, so the reply is taken when it is whole, not at the next step. True
// when bytes are waiting.
bool AttendiPorta(ContestoPonte& c, double us) { return AttendiIngressoPorta(c, static_cast<int64_t>(us)); }

// The time the line takes for one byte (start bit, 8 data bits, stop bit), µs.
double TempoByte(const ContestoPonte& c) {
  const double baud = c.Impostazioni.Baud > 0 ? c.Impostazioni.Baud : 38400;
  return 10e6 / baud;
}

// The whole length of a reply whose head is in (0 while it is not).
size_t LunghezzaAttesa(std::string_view r) {
  if (r.size() < 3) return 0;
  const uint8_t testa = LeggiPrimoByte(r);
  if ((testa != TramaEcu::INIZIO_RISPOSTA && testa != TramaEcu::INIZIO_RISPOSTA_ALTERNATIVO) ||
      LeggiSecondoByte(r) != TramaEcu::INDIRIZZO_RISPOSTA)
    return 0;
  return static_cast<size_t>(LeggiTerzoByte(r)) + 2;
}

// A poll's sleep for the rest of its reply: a request from the main tool ends it
// early, so that the request is looked at at once, without waking the bridge in
// steps while nothing comes. A request already held, or a pipe the main tool has
// closed, leaves nothing to look at: the sleep is whole.
void AttendiRestoPolling(ContestoPonte& c, double us) {
  if (!c.RichiestaSospesa.empty() || c.Canale.FineIngresso()) {
    AttendiLinea(us);
    return;
  }
  const double fine = Ora() + us;
  c.Canale.AttendiRichiesta(static_cast<int64_t>(std::ceil(us)));
  // Woken without a request (or by a channel that does not wait): the rest is slept.
  const double resto = fine - Ora();
  if (resto > 0 && c.Canale.ByteDisponibili() <= 0) AttendiLinea(resto);
}

// Two byte times of the line: bytes that follow a complete reply this closely are
// part of what the ECU sent and take part in its checks.
double CodaRisposta(const ContestoPonte& c) { return std::max(100.0, 2 * TempoByte(c)); }

// The wait while a reply is incomplete. Once its head is in and bytes are still
// coming, the rest takes its wire time: slept whole rather than woken for every
// byte, never past the reply deadline; a poll's sleep ends early when a request
// comes. Any other exchange sleeps the quiet time after the reply (CodaRisposta) in
// the same sleep, and says so: true when the reply, whole when it wakes, has already
// had it. Otherwise the port is watched and the wait ends with the next byte: a poll
// waits one step at most, so that the main tool's requests are looked at between
// steps; any other exchange waits up to its reply deadline.
bool AttendiResto(ContestoPonte& c, bool arrivati, uint8_t polling) {
  const std::string& r = c.Scambio.RispostaEcu;
  // Until the length byte is in, the head's three bytes are what is awaited.
  const size_t attesi = r.size() < 3 ? 3 : LunghezzaAttesa(r);
  const double finoAScadenza = std::max(0.0, c.Scambio.ScadenzaRisposta - Ora()) + 1;
  if (arrivati && attesi > r.size()) {
    const double filo = static_cast<double>(attesi - r.size()) * TempoByte(c);
    if (polling != 0) {
      AttendiRestoPolling(c, std::min(finoAScadenza, filo));
      return false;
    }
    // The quiet time is waited only after the whole reply, not after its head.
    const bool conCoda = r.size() >= 3 && filo + CodaRisposta(c) <= finoAScadenza;
    AttendiLinea(conCoda ? filo + CodaRisposta(c) : std::min(finoAScadenza, filo));
    return conCoda;
  }
  AttendiPorta(c, polling != 0 ? PASSO_RICEZIONE_US : finoAScadenza);
  return false;
}

// The check of a complete reply that VerificaRisposta traces: the text of the first
// check it fails, nullptr when it passes.
const char* ControlloFallito(std::string_view r, std::string_view inviata) {
  if (ModBlck::CalcolaXor(r) != 0) return "RX ESITO_CKSUM";
  if (!VerificaEcoComando(r, inviata)) return "ECO COMANDO";
  if (LeggiQuintoByte(r) == ESITO_EXE_ERR) return "ESITO_EXE_ERR";
  if (LeggiQuintoByte(r) == ESITO_CKSUM) return "TX ESITO_CKSUM";
  return nullptr;
}

// A complete reply that passes its checks is taken only once the line has stayed
// quiet for CodaRisposta after it: bytes the ECU sends right behind it belong to it
// and fail it. A reply that fails as it stands fails whatever follows, so it is not
// waited on.
void AttendiCoda(ContestoPonte& c) {
  StatoScambio& x = c.Scambio;
  while (x.ErroreIO == 0 && ControlloFallito(x.RispostaEcu, x.TramaInviata) == nullptr &&
         VerificaScadenzaRisposta(c) && AttendiPorta(c, CodaRisposta(c))) {
    RiceviTrama(c);
  }
}

// The gap before a request byte, to the byte's time prossimo (monotonic ns), paced by
// the shared byte pacing; ora becomes the time the byte goes out. True when received
// bytes came in during the gap: the queue is looked at again before the byte.
bool PausaTraByte(ContestoPonte& c, PortaEcu& porta, int64_t prossimo, int64_t intervallo, int64_t& ora) {
  return c.Cadenza.AttendiFinoA(prossimo, intervallo, ora,
                                [&](int64_t risveglio) { return porta.AttendiIngressoFinoA(c, risveglio); });
}

}  // namespace

uint8_t LeggiPrimoByte(std::string_view s) { return TramaEcu::Byte(s, 1); }
uint8_t LeggiSecondoByte(std::string_view s) { return TramaEcu::Byte(s, 2); }
uint8_t LeggiTerzoByte(std::string_view s) { return TramaEcu::Byte(s, 3); }
uint8_t LeggiQuintoByte(std::string_view s) { return TramaEcu::Byte(s, 5); }

bool VerificaEcoComando(std::string_view risposta, std::string_view inviata) {
  return risposta.size() >= 4 && inviata.size() >= 4 && risposta[3] == inviata[3];
}

void ImpostaScadenzaRisposta(ContestoPonte& c) {
  c.Scambio.ScadenzaRisposta = c.Scambio.FineInvio + c.AttesaGlobaleCorrente + c.Impostazioni.Idle_usec;
}

bool VerificaScadenzaRisposta(const ContestoPonte& c) { return !(Ora() > c.Scambio.ScadenzaRisposta); }

bool VerificaFineRisposta(std::string_view r) {
  if (r.size() <= 2) return false;
  const uint8_t testa = LeggiPrimoByte(r);
  if (testa != TramaEcu::INIZIO_RISPOSTA && testa != TramaEcu::INIZIO_RISPOSTA_ALTERNATIVO) return false;
  if (LeggiSecondoByte(r) != TramaEcu::INDIRIZZO_RISPOSTA) return false;
  return r.size() >= static_cast<size_t>(LeggiTerzoByte(r)) + 2;
}

bool VerificaRisposta(ContestoPonte& c) {
  const char* errore = ControlloFallito(c.Scambio.RispostaEcu, c.Scambio.TramaInviata);
  if (!errore) return true;
  ScriviLogRxTx(c, "COMUNICATION ERROR:", errore);
  return false;
}

bool InviaTrama(ContestoPonte& c, std::string_view trama) {
  StatoScambio& x = c.Scambio;
  x.TramaInviata = trama;
  x.RispostaEcu.clear();
  x.EsitoInvio = 0;
  const auto& tx = ModCript::TabellaTx();
  PortaEcu& porta = PortaInUso(c);
  // Each byte goes out AttesaByteTx_usec after the one before it went out, never
  // sooner (a late wake-up is not made up by bytes closer together, which the ECU may
  // not take), and no later than the system's timer allows (PausaTraByte). The
  // receive queue is looked at before the first byte; before each further byte only
  // when bytes came in during its gap, which the gap's wait watches for.
  const int64_t intervallo = std::llround(std::max(0.0, c.Impostazioni.AttesaByteTx_usec) * 1000.0);
  const int64_t quattroByte = std::llround(4 * TempoByte(c) * 1000.0);
  bool guarda = true;
  int64_t ora = Piattaforma::NanosecondiMonotoni();
  for (size_t i = 0; i < trama.size(); ++i) {
    const bool ultimo = i + 1 == trama.size();
    const uint8_t b = tx[static_cast<uint8_t>(trama[i])];
    const PortaEcu::EsitoByte e = guarda ? porta.InviaByte(c, b, ultimo) : porta.ScriviByte(c, b);
    if (e == PortaEcu::EsitoByte::Interrotto) {
      x.EsitoInvio = 1;
      break;
    }
    const int64_t prossimo = ora + intervallo;
    if (e == PortaEcu::EsitoByte::Scritto && ultimo) {
      // The send is over with the last gap; but no reply's head can be whole before
      // that byte has crossed the line and three have come back, so the port is first
      // looked at then, in the same sleep.
      x.FineInvio = static_cast<double>(prossimo) / 1000.0;
      Piattaforma::DormiFinoA(std::max(prossimo, ora + quattroByte));
      break;
    }
    if (e == PortaEcu::EsitoByte::Fallito) {
      Piattaforma::DormiFinoA(prossimo);  // the gap also after a failed write
      x.EsitoInvio = 2;
      break;
    }
    guarda = PausaTraByte(c, porta, prossimo, intervallo, ora);
  }
  if (x.EsitoInvio != 0 || trama.empty()) x.FineInvio = Ora();
  switch (x.EsitoInvio) {
    case 1:
      ScriviLogRxTx(c, "ERR_DISAL ", " # " + std::to_string(x.ContaInterruzioni) + " " + Hex(trama));
      x.InvioInterrotto = true;
      break;
    case 2: ScriviLogRxTx(c, "ERR_H ", std::to_string(c.UltimoErroreDll) + Hex(trama)); break;
    default: ScriviLogRxTx(c, "T ", Hex(trama)); break;
  }
  return true;
}

bool RiceviTrama(ContestoPonte& c) {
  PortaInUso(c).Ricevi(c);
  return true;
}

bool InviaRiceviEcu(ContestoPonte& c, std::string_view trama, std::string& risposta, uint8_t polling) {
  StatoScambio& x = c.Scambio;
  const ImpostazioniCom& s = c.Impostazioni;
  // The frame may be a poll entry's own text, which a cache answer must not see
  // change under it.
  const std::string richiesta(trama);
  x.ContaResend = 0;
  risposta.clear();
  x.ContaInterruzioni = 0;
  x.LimiteScambio = Ora() + s.AttesaPipe_usec;
  for (;;) {
    x.InvioInterrotto = false;
    x.ErroreIO = 0;
    InviaTrama(c, richiesta);
    if (x.FineInvio > x.LimiteScambio) {
      // Past the overall limit: this try is the last and waits for nothing.
      x.ScadenzaRisposta = 0;
      x.ContaResend = s.NumResend;
    } else {
      ImpostaScadenzaRisposta(c);
    }
    // The port is looked at as the reply's bytes come, from the end of the send on:
    // a reply that is whole and good is taken at once. Idle_usec is in the deadline,
    // within which a reply that has not begun, or not finished, is waited for.
    bool inTempo = false;
    bool codaAttesa = false;  // the last sleep already held the quiet time after the reply
    do {
      inTempo = VerificaScadenzaRisposta(c);
      const size_t visti = x.RispostaEcu.size();
      if (inTempo && x.ErroreIO == 0) RiceviTrama(c);
      if (inTempo && x.ErroreIO == 0) {
        if (VerificaFineRisposta(x.RispostaEcu)) {
          // Whole with no byte behind it after a sleep that held the quiet time: the
          // line has been quiet after it. Otherwise the quiet time is waited now.
          if (!codaAttesa || x.RispostaEcu.size() != LunghezzaAttesa(x.RispostaEcu)) AttendiCoda(c);
          ScriviLogRxTx(c, "R ", Hex(x.RispostaEcu));
          if (VerificaRisposta(c)) {
            risposta = x.RispostaEcu;
            c.Traccia.Scarica();
            return true;
          }
          inTempo = false;
        } else {
          codaAttesa = AttendiResto(c, x.RispostaEcu.size() > visti, polling);
          if (polling != 0 && c.RichiestaSospesa.empty()) ControllaRispondiPipe(c);
        }
      }
    } while (inTempo && x.ErroreIO == 0 && !x.InvioInterrotto);

    // The try has failed.
    CleanInputCom(c);
    x.RispostaEcu.clear();
    InterrompiRicezione(c);
    x.TramaInviata.clear();
    if (x.ErroreIO != 0 || x.InvioInterrotto) {
      x.ErroreIO = 0;
      x.ContaResend = s.NumResend;
      if (x.InvioInterrotto) {
        // Crossing the ECU's talk costs no resend, only one of the aborts.
        x.ContaResend = 0;
        x.InvioInterrotto = false;
        ++x.ContaInterruzioni;
      }
    }
    ++x.ContaResend;
    if (x.ContaResend > s.NumResend || x.ContaInterruzioni > MASSIMO_INTERRUZIONI) {
      x.ContaInterruzioni = 0;
      risposta.clear();
      c.StatoLink = LINK_PONTE_ASSENTE;
      ChiudiPorta(c);
      c.Traccia.Scarica();
      return false;
    }
  }
}

void ControllaRispondiPipe(ContestoPonte& c) {
  if (!c.RichiestaSospesa.empty()) return;
  try {
    std::string richiesta = ModMain::PrendiRichiestaDallaPipe(c);
    if (richiesta.empty()) return;
    // Kept for the main loop unless the cache answers it here.
    c.RichiestaSospesa = richiesta;
    int32_t comando = -1;
    std::string dati;
    if (ModMain::ScomponiRichiestaPipe(richiesta, comando, dati) != ESITO_PIPE_OK) return;
    std::string payload;
    if (comando == PIPE_LEGGI_MESSAGGIO) {
      // Only what the main loop itself would answer from the cache: an entry polled
      // in this mode with a reply already stored. Anything else needs the ECU or a
      // "not ready" answer, which the main loop gives once the poll is over.
      const RecMessaggioPolling* e = ModGlobFunct::VoceInCache(c, dati);
      if (!e) return;
      payload = e->UltimaRisposta;
    } else if (comando == PIPE_SCARICA_LOG) {
      size_t indice = 0;
      if (!ModGlobFunct::VoceConLog(c, dati, indice)) return;
      payload = ModGlobFunct::ScaricaLog(c, indice);
    } else {
      return;
    }
    ModMain::ScriviRispostaPipe(c, comando, c.StatoLink, 0, c.Modo, c.PortaCom, ESITO_PIPE_OK, payload);
    c.RichiestaSospesa.clear();
  } catch (const std::exception& e) {
    Messaggi::Mostra(std::string("ControllaRispondiPipe_Err: ") + e.what());
  } catch (...) {
    Messaggi::Mostra("ControllaRispondiPipe_Err: ");
  }
}

}  // namespace Ponte::ModCom
