// One ECU exchange: the request goes out byte by byte with the configured gap, the
// reply is collected until it is complete or its deadline passes, checked (XOR,
// command echo, status byte), and the request is sent again when the reply is
// missing or bad, up to NumResend resends within the overall limit. Frames are
// plain here; the substitution tables are applied only at the port.

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "bridge/ModCom.h"
#include "bridge/ModGlobFunct.h"
#include "bridge/ModMain.h"
#include "bridge/TracciaPorta.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"

namespace Ponte::ModCom {
namespace {

using Piattaforma::EsitoSeriale;
using TracciaPorta::ErroreSistema;
using TracciaPorta::Esa;

// The look at the port while a reply is incomplete.
constexpr double PASSO_RICEZIONE_US = 5000;
// FTDI: the pause before the receive side is emptied when bytes came unasked.
constexpr double PAUSA_DISALLINEAMENTO_US = 300000;
// Aborted sends one exchange may take.
constexpr int32_t MASSIMO_INTERRUZIONI = 10;

constexpr uint8_t ESITO_EXE_ERR = 0xFE;
constexpr uint8_t ESITO_CKSUM = 0xFF;

std::string Hex(std::string_view s) { return ::ModGlobFunct::ConvertiTestoInEsadecimale(s); }

double Ora() { return ::ModGlobFunct::LeggiTempoMicrosecondi(); }

void Attendi(double us) { ::ModGlobFunct::AttendiMicrosecondi(us); }

// The waits of the line (after each byte, after a frame): slept whole, never spun,
// so that an exchange costs the processor nothing while it waits. The bridge runs
// with fine sleeps (Piattaforma::ImpostaAtteseFini), so they end on time.
void AttendiLinea(double us) { Piattaforma::Dormi(static_cast<int64_t>(std::ceil(us))); }

// Up to `us` for the reply's next bytes: the port is looked at again as soon as
// bytes come, so the reply is taken when it is whole, not at the next step. True
// when bytes are waiting.
bool AttendiPorta(ContestoPonte& c, double us) {
  if (c.Porta.Aperta()) return c.Porta.AttendiIngresso(static_cast<int64_t>(us));
  if (c.Ftdi.Aperto()) return c.Ftdi.AttendiIngresso(static_cast<int64_t>(us));
  Attendi(us);
  return false;
}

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

// The wait while a reply is incomplete. Once its head is in and bytes are still
// coming, the rest takes its wire time: slept whole rather than woken for every
// byte. Otherwise the port is watched and the wait ends with the next byte. A poll
// waits one step at most, so that the main tool's requests are looked at between
// steps; any other exchange waits up to its reply deadline.
void AttendiResto(ContestoPonte& c, bool arrivati, uint8_t polling) {
  const std::string& r = c.Scambio.RispostaEcu;
  // Until the length byte is in, the head's three bytes are what is awaited.
  const size_t attesi = r.size() < 3 ? 3 : LunghezzaAttesa(r);
  const double passo =
      polling != 0 ? PASSO_RICEZIONE_US : std::max(0.0, c.Scambio.ScadenzaRisposta - Ora()) + 1;
  if (arrivati && attesi > r.size()) {
    AttendiLinea(std::min(passo, static_cast<double>(attesi - r.size()) * TempoByte(c)));
  } else {
    AttendiPorta(c, passo);
  }
}

// Two byte times of the line: bytes that follow a complete reply this closely are
// part of what the ECU sent and take part in its checks.
double CodaRisposta(const ContestoPonte& c) { return std::max(100.0, 2 * TempoByte(c)); }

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

void ErroreFtdi(ContestoPonte& c, const std::string& etichetta, Piattaforma::StatoFtdi st) {
  c.FtStatus = st;
  c.UltimoErroreDll = c.Ftdi.UltimoErrore();
  ScriviLogRxTx(c, etichetta, "");
  ScriviLogRxTx(c, "FtStatus ", Esa(st));
  ScriviLogRxTx(c, "LastDllError ", Esa(static_cast<uint32_t>(c.UltimoErroreDll)));
}

void ErroreCom(ContestoPonte& c, const std::string& etichetta, const std::string& testo, uint32_t errori,
               int errore) {
  c.FtStatus = 0;
  ScriviLogRxTx(c, etichetta, testo);
  ScriviLogRxTx(c, "lpErrors ", Esa(errori));
  ErroreSistema(c, errore);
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
  c.Scambio.ScadenzaRisposta = Ora() + c.AttesaGlobaleCorrente + c.Impostazioni.Idle_usec;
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
  const bool ftdi = UsaFtdi(c);
  // Byte n goes out AttesaByteTx_usec x n after the first, on the clock, so that the
  // time the calls themselves take is not added to every gap; but never sooner than
  // AttesaByteTx_usec after the byte before it, so that a late wake-up is not made
  // up by bytes back to back, which the ECU may not take.
  const double intervallo = c.Impostazioni.AttesaByteTx_usec;
  double primo = 0, scritto = 0;
  for (size_t i = 0; i < trama.size(); ++i) {
    if (i == 0) primo = Ora();
    scritto = Ora();
    const uint8_t b = tx[static_cast<uint8_t>(trama[i])];
    bool scritturaFallita = false;
    if (!ftdi) {
      // Only the receive queue is asked for each byte; the line's error flags are
      // fetched when a call has failed.
      Piattaforma::StatoCodaSeriale stato;
      if (c.Porta.ByteInAttesa(stato.InIngresso) != EsitoSeriale::Ok) {
        const int errore = c.Porta.UltimoErrore();
        c.Porta.Stato(stato);
        ErroreCom(c, "ClearCommError Send", "", stato.Errori, errore);
        x.ErroreIO = -1;
      } else if (stato.InIngresso > 0) {
        // The ECU (or the line) is still talking: this request would cross it.
        CleanInputCom(c);
        x.EsitoInvio = 1;
        break;
      }
      size_t scritti = 0;
      if (c.Porta.Scrivi(&b, 1, scritti) != EsitoSeriale::Ok || scritti != 1) {
        const int errore = c.Porta.UltimoErrore();
        c.Porta.Stato(stato);
        ErroreCom(c, "WriteFile Send", "", stato.Errori, errore);
        x.ErroreIO = -1;
        scritturaFallita = true;
      } else {
        c.FtStatus = 1;
        c.UltimoErroreDll = 0;
      }
    } else {
      uint32_t inAttesa = 0;
      Piattaforma::StatoFtdi st = c.Ftdi.StatoCoda(inAttesa);
      if (st != Piattaforma::FT_OK) {
        ErroreFtdi(c, "FT_GetQueueStatus Send", st);
        x.ErroreIO = -1;
      }
      // The queue is not looked at before the last byte: a reply that starts while
      // it goes out is the answer, not a crossing.
      if (i + 1 < trama.size() && st == Piattaforma::FT_OK && inAttesa > 0) {
        Attendi(PAUSA_DISALLINEAMENTO_US);
        CleanInputCom(c);
        x.EsitoInvio = 1;
        break;
      }
      uint32_t scritti = 0;
      st = c.Ftdi.Scrivi(&b, 1, scritti);
      if (st != Piattaforma::FT_OK || scritti != 1) {
        ErroreFtdi(c, "FT_Write Send", st != Piattaforma::FT_OK ? st : Piattaforma::FT_IO_ERROR);
        x.ErroreIO = -1;
        scritturaFallita = true;
      } else {
        c.FtStatus = st;
        c.UltimoErroreDll = 0;
      }
    }
    AttendiLinea(std::max(primo + intervallo * static_cast<double>(i + 1), scritto + intervallo) - Ora());
    if (scritturaFallita) {
      x.EsitoInvio = 2;
      break;
    }
  }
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
  StatoScambio& x = c.Scambio;
  const auto& rx = ModCript::TabellaRx();
  auto accoda = [&](const std::string& letti) {
    for (char b : letti) x.RispostaEcu.push_back(static_cast<char>(rx[static_cast<uint8_t>(b)]));
  };
  if (!UsaFtdi(c)) {
    // Only the receive queue is asked; the line's error flags are fetched when a
    // call has failed.
    Piattaforma::StatoCodaSeriale stato;
    if (c.Porta.ByteInAttesa(stato.InIngresso) != EsitoSeriale::Ok) {
      const int errore = c.Porta.UltimoErrore();
      c.Porta.Stato(stato);
      ErroreCom(c, "ClearCommError Recive", " ", stato.Errori, errore);
      x.ErroreIO = -1;
      return true;
    }
    if (stato.InIngresso == 0) return true;
    std::string buf(stato.InIngresso, '\0');
    size_t letti = 0;
    EsitoSeriale e = c.Porta.Leggi(buf.data(), buf.size(), letti);
    buf.resize(letti);
    accoda(buf);
    if (e != EsitoSeriale::Ok) {
      const int errore = c.Porta.UltimoErrore();
      c.Porta.Stato(stato);
      ErroreCom(c, "ReadFile Recive", "", stato.Errori, errore);
      ScriviLogRxTx(c, "R ", Hex(x.RispostaEcu));
      x.ErroreIO = -1;
    }
    return true;
  }
  uint32_t inAttesa = 0;
  Piattaforma::StatoFtdi st = c.Ftdi.StatoCoda(inAttesa);
  if (st != Piattaforma::FT_OK) {
    ErroreFtdi(c, "FT_GetQueueStatus Recive", st);
    x.ErroreIO = -1;
    return true;
  }
  if (inAttesa == 0) return true;
  std::string buf(inAttesa, '\0');
  uint32_t letti = 0;
  st = c.Ftdi.Leggi(buf.data(), inAttesa, letti);
  buf.resize(letti);
  accoda(buf);
  if (st != Piattaforma::FT_OK) {
    ErroreFtdi(c, "FT_Read Recive", st);
    ScriviLogRxTx(c, "R ", Hex(x.RispostaEcu));
    x.ErroreIO = -1;
  }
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
    if (Ora() > x.LimiteScambio) {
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
    do {
      inTempo = VerificaScadenzaRisposta(c);
      const size_t visti = x.RispostaEcu.size();
      if (inTempo && x.ErroreIO == 0) RiceviTrama(c);
      if (inTempo && x.ErroreIO == 0) {
        if (VerificaFineRisposta(x.RispostaEcu)) {
          AttendiCoda(c);
          ScriviLogRxTx(c, "R ", Hex(x.RispostaEcu));
          if (VerificaRisposta(c)) {
            risposta = x.RispostaEcu;
            c.Traccia.Scarica();
            return true;
          }
          inTempo = false;
        } else {
          AttendiResto(c, x.RispostaEcu.size() > visti, polling);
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
