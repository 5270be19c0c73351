// The second-line tool's link: the state machine of the 1 ms tick, the exchange, the
// reply checks and resends, the frame readers, the handle file and the trace.

#include "secondline/link/ModComm.h"

#include <utility>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "secondline/link/MessaggiFileZU740.h"

namespace ModComm {
namespace {

constexpr double ATTESA_RIAVVIO_US = 400000;
constexpr double ATTESA_APERTURA_FALLITA_US = 200000;
constexpr uint8_t NESSUNA_RICERCA = 255;
constexpr uint8_t ULTIMA_COM = 9;

std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

std::string PercorsoHandle(const ContestoSecondaLinea& c) { return c.CartellaRadice + "\\BIN\\Handle.ini"; }

// The box is shown by the link's next tick that runs outside every wait for the line:
// a box's own message loop would let clicks and timers start exchanges, or open
// windows, on a link that cannot move until the box is closed.
void MostraErroreCom(ContestoSecondaLinea& c, const std::string& testo) {
  if (c.MostraErroriCom) c.ErroreComDaMostrare = testo;
}

void MostraErroreComInAttesa(ContestoSecondaLinea& c) {
  if (c.ErroreComDaMostrare.empty() || c.Orologio.InAttesaLinea()) return;
  const std::string testo = std::move(c.ErroreComDaMostrare);
  c.ErroreComDaMostrare.clear();
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Critico);
}

// The exchange whose frame is on the line is over: a success with the reply it got,
// or a failure.
void ConcludiScambio(ContestoSecondaLinea& c, bool riuscito, std::string risposta = {}) {
  if (EsitoScambio* e = c.ScambioInViaggio) {
    e->Concluso = true;
    e->Riuscito = riuscito;
    e->Risposta = std::move(risposta);
    c.ScambioInViaggio = nullptr;
  }
}

// The exchange failed after all resends: the port restarts.
void ErroreScambio(ContestoSecondaLinea& c, const std::string& testo) {
  MostraErroreCom(c, testo);
  c.Comm.ComState = COM_ERRORE;
  ConcludiScambio(c, false);
}

// What an earlier exchange queued and its requester never took is taken out before a
// new exchange goes out, so that no requester receives another request's data.
void ScartaDatiNonPresi(ContestoSecondaLinea& c) {
  while (c.Coda.Numero() > 0) {
    const CodaDatiRicevuti::Voce v = c.Coda.Estrai();
    ScriviLogRxTx(c, "CodaDatiRicevuti Drop ", Hex(v.Dati));
  }
}

// The last reply came only after its frame had been sent again: what the ECU sends
// within one more reply wait answers the other copy, not the next frame, and a frame
// of the same command would take it for its own reply (a frame of another command
// would refuse it for its echo). Before such a frame the line is held (no keep-alive,
// no other request) until then, and what came is thrown away.
void AttendiQuieteDopoRinvio(ContestoSecondaLinea& c, std::string_view trama) {
  ClsComm& p = c.Comm;
  const double resto = c.QuieteDopoRinvio - c.Orologio.Microsecondi();
  const bool stessoComando = LeggiComandoTrama(trama) == c.ComandoDopoRinvio;
  c.QuieteDopoRinvio = 0;
  if (!(resto > 0) || !stessoComando) return;
  p.ComState = COM_INVIO;
  c.Orologio.AttendiLinea(resto);
  if (p.ComState != COM_INVIO) return;  // offline or a restart meanwhile
  p.CleanInputCom();
  p.InBuffer.clear();
  p.ComState = COM_LIBERA;
}

void InviaKeepAlive(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  p.CleanInputCom();
  p.CleanOutputCom();
  p.InBuffer.clear();
  p.OutBuffer.clear();
  ConcludiScambio(c, false);
  c.RinvioDopoSilenzio = false;
  p.SendMsg(TramaKeepAlive());
  p.Silenzio(p.Attesa_Silenzio, true);
}

void PassoRicezione(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  p.ReciveMsg();
  if (!p.CtrlEndRecive()) return;
  ScriviLogRxTx(c, "R ", Hex(p.InBuffer));
  VerificaRisposta(c);
  p.Silenzio(p.Attesa_Silenzio, true);
}

void PassoWatchdog(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  p.SenzaRisposta = true;
  if (RinviaMessaggio(c, p.OutBuffer)) {
    c.RinvioDopoSilenzio = true;
    return;
  }
  if (p.FlagRicercaCom != NESSUNA_RICERCA) {
    // No ECU on this port: the next one.
    ConcludiScambio(c, false);
    ++p.FlagRicercaCom;
    p.CloseComPort();
    p.ComState = COM_RICERCA;
    return;
  }
  MostraErroreCom(c, "COMUNICATION ERROR: WDOG ERR");
  p.InBuffer.clear();
  p.WDogPresente = true;
  p.ImpostaNumWDogSend(static_cast<int16_t>(p.NumWDogSend() + 1));
  p.TimeCom_RSet();
  p.ComState = COM_ERRORE;
  ConcludiScambio(c, false);
}

void PassoApertura(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  ConcludiScambio(c, false);
  if (p.FlagRicercaCom != NESSUNA_RICERCA) {
    // After an FTDI device, the next one while there are more.
    if (p.FlagRicercaCom == 1 && c.IndiceDispositivoUsb < c.NumeroDispositiviUsb - 1) p.FlagRicercaCom = 0;
    if (p.FlagRicercaCom == 0) {
      p.UsbCom = true;
      p.ImpostaComPort(0);
    } else {
      p.UsbCom = false;
      p.ImpostaComPort(p.FlagRicercaCom);
    }
  }
  if (p.UsbCom) {
    uint32_t numero = 0;
    if (c.Porte.ContaFtdi(numero) != Piattaforma::FT_OK || numero == 0) {
      c.NumeroDispositiviUsb = 0;
      c.IndiceDispositivoUsb = 0;
      c.NumeroDispositiviUsbPrecedente = 0;
    } else {
      c.NumeroDispositiviUsb = static_cast<int32_t>(numero);
      if (c.IndiceDispositivoUsb < c.NumeroDispositiviUsb - 1 &&
          c.NumeroDispositiviUsb == c.NumeroDispositiviUsbPrecedente) {
        ++c.IndiceDispositivoUsb;
      } else {
        c.IndiceDispositivoUsb = 0;
        c.NumeroDispositiviUsbPrecedente = c.NumeroDispositiviUsb;
      }
      p.NumReSendState = 0;
    }
  }
  if (p.SetComm()) {
    p.CleanInputCom();
    p.CleanOutputCom();
    p.InBuffer.clear();
    p.OutBuffer.clear();
    p.ComState = COM_LIBERA;
    // Its reply tells that an ECU answers on this port.
    p.SendMsg(TramaKeepAlive());
    p.Silenzio(p.Attesa_Silenzio, true);
    return;
  }
  p.ComState = COM_RIAVVIO;
  if (p.FlagRicercaCom == NESSUNA_RICERCA) return;
  c.Orologio.AttendiLinea(ATTESA_APERTURA_FALLITA_US);
  p.FlagRicercaCom = p.FlagRicercaCom >= ULTIMA_COM ? uint8_t{0} : static_cast<uint8_t>(p.FlagRicercaCom + 1);
}

// Runs one step of the tick; a fault skips the step and the tick goes on.
template <typename F>
void Passo(F&& passo) {
  try {
    passo();
  } catch (...) {
  }
}

}  // namespace

// ---- frames ---------------------------------------------------------------------------

std::string TramaKeepAlive() {
  return ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, CMD_GET_ECO, "ECO");
}

uint8_t LeggiInizioTrama(std::string_view trama) { return TramaEcu::Byte(trama, TramaEcu::POS_INIZIO); }
uint8_t LeggiIndirizzoTrama(std::string_view trama) { return TramaEcu::Byte(trama, TramaEcu::POS_INDIRIZZO); }
uint8_t LeggiLunghezzaTrama(std::string_view trama) { return TramaEcu::Byte(trama, TramaEcu::POS_LUNGHEZZA); }

uint8_t LeggiComandoTrama(std::string_view trama) {
  return trama.size() >= 5 ? TramaEcu::Byte(trama, TramaEcu::POS_COMANDO) : uint8_t{0};
}

uint8_t LeggiEsitoTrama(std::string_view trama) {
  return trama.size() >= 5 ? TramaEcu::Byte(trama, TramaEcu::POS_ESITO) : uint8_t{0};
}

std::string EstraiDatiRisposta(std::string_view risposta) {
  if (risposta.size() < 6) return {};
  return std::string(risposta.substr(TramaEcu::POS_DATI_RISPOSTA - 1, risposta.size() - 6));
}

bool VerificaEcoComando(std::string_view risposta, std::string_view richiesta) {
  if (risposta.size() < 4 || richiesta.size() < 4) return false;
  return risposta[3] == richiesta[3] || LeggiEsitoTrama(risposta) == ESITO_CKSUM;
}

// ---- the link -------------------------------------------------------------------------

void GestisciStatoComunicazione(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  Passo([&] { MostraErroreComInAttesa(c); });
  Passo([&] {
    if (p.ComState != c.UltimoStatoTracciato) {
      ScriviLogRxTx(c, "C ", std::to_string(p.ComState));
      c.UltimoStatoTracciato = p.ComState;
    }
  });
  switch (p.ComState) {
    case COM_RIAVVIO:
      Passo([&] { ConcludiScambio(c, false); });
      Passo([&] { p.CloseComPort(); });
      Passo([&] { c.Orologio.AttendiLinea(ATTESA_RIAVVIO_US); });
      p.ComState = COM_RICERCA;
      p.WDogPresente = true;
      break;
    case COM_LIBERA:
      Passo([&] {
        if (p.Silenzio(p.Attesa_Silenzio, false) && (p.EcuState == ECU_RUN || p.EcuState == ECU_SLAVE))
          InviaKeepAlive(c);
      });
      break;
    case COM_INVIO:
      break;
    case COM_ATTESA:
      Passo([&] {
        if (!p.IsOpen()) {
          // The port was closed under the exchange: no reply can come on it, nor
          // should a resend go out on it. The exchange fails and the port restarts.
          ConcludiScambio(c, false);
          p.NumReSendState = 0;
          p.InBuffer.clear();
          p.ComState = COM_RIAVVIO;
        } else if (p.CkWDogSend()) {
          PassoRicezione(c);
        } else {
          PassoWatchdog(c);
        }
      });
      break;
    case COM_ERRORE:
      Passo([&] { ConcludiScambio(c, false); });
      p.ComState = COM_RIAVVIO;
      break;
    case COM_RICERCA:
      Passo([&] { PassoApertura(c); });
      break;
    case COM_OFFLINE:
      Passo([&] { ConcludiScambio(c, false); });
      Passo([&] { p.CloseComPort(); });
      p.WDogPresente = false;
      p.SenzaRisposta = false;
      p.InBuffer.clear();
      p.OutBuffer.clear();
      break;
    default:
      break;
  }
}

bool InviaEAttendiRisposta(ContestoSecondaLinea& c, std::string_view trama, RispostaScambio* risposta) {
  if (risposta) *risposta = {};
  ClsComm& p = c.Comm;
  EsitoScambio esito;
  try {
    // The program is ending: nothing more goes out.
    if (c.FineInCorso) return false;
    // The line is waited for here, as SendMsg would, so that the exchange is this
    // one from the moment its frame takes the line.
    if (!p.AttendiComLibera()) return false;
    AttendiQuieteDopoRinvio(c, trama);
    if (!p.AttendiComLibera()) return false;
    esito.Numero = ++c.ScambiIniziati;
    c.RinvioDopoSilenzio = false;
    ScartaDatiNonPresi(c);
    c.ScambioInViaggio = &esito;
    if (!p.SendMsg(trama)) ConcludiScambio(c, false);
    while (!esito.Concluso) {
      c.Orologio.AttendiTickLinea();
      if (esito.Concluso) break;
      // The link left the exchange without concluding it (the main window switched
      // it offline or restarted it between two ticks), or the program is ending: it
      // failed.
      if ((p.ComState != COM_ATTESA && p.ComState != COM_INVIO) || c.FineInCorso) {
        if (c.ScambioInViaggio == &esito) c.ScambioInViaggio = nullptr;
        esito.Concluso = true;
        esito.Riuscito = false;
      }
    }
    if (p.ComState == COM_ERRORE) p.ComState = COM_RIAVVIO;
  } catch (...) {
    esito.Riuscito = false;
  }
  if (c.ScambioInViaggio == &esito) c.ScambioInViaggio = nullptr;
  if (esito.Riuscito && risposta) {
    risposta->Risposta = esito.Risposta;
    risposta->Dati = EstraiDatiRisposta(esito.Risposta);
  }
  return esito.Riuscito;
}

void VerificaRisposta(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  // Bytes beyond the length the frame gives are another frame's (two whole frames
  // together pass the XOR): the reply is bad.
  const bool lunghezzaGiusta = p.InBuffer.size() == static_cast<size_t>(LeggiLunghezzaTrama(p.InBuffer)) + 2;
  if (ModBlck::CalcolaXor(p.InBuffer) != 0 || !lunghezzaGiusta) {
    if (!RinviaMessaggio(c, p.OutBuffer)) ErroreScambio(c, "COMUNICATION ERROR: RX CHECK SUM ");
    return;
  }
  std::string testo;
  if (!VerificaEcoComando(p.InBuffer, p.OutBuffer)) {
    testo = "COMUNICATION ERROR: ECO COMMAND";
  } else {
    switch (LeggiEsitoTrama(p.InBuffer)) {
      case ESITO_ECU_OK: {
        std::string risposta = p.InBuffer;
        ElaboraRisposta(c);
        // After a resend for silence the ECU may still answer the other copy, up to
        // the end of this copy's reply wait; a resend for a spoiled reply leaves
        // nothing to come (that reply was the ECU's answer, and it was read whole).
        if (c.RinvioDopoSilenzio && p.ScadenzaWDog > c.Orologio.Microsecondi()) {
          c.QuieteDopoRinvio = p.ScadenzaWDog;
          c.ComandoDopoRinvio = LeggiComandoTrama(risposta);  // the request's, echoed
        }
        c.RinvioDopoSilenzio = false;
        p.WDogPresente = false;
        p.SenzaRisposta = false;
        p.ImpostaNumWDogSend(0);
        p.NumReSendState = 0;
        p.ComState = COM_LIBERA;
        ConcludiScambio(c, true, std::move(risposta));
        return;
      }
      case ESITO_EXE_ERR:
        testo = "COMUNICATION ERROR: EXE ERR";
        break;
      case ESITO_CKSUM:
        // The ECU's receiver lost the frame: it is brought back in step, then the
        // frame goes out again.
        p.RirpistinaErroreCheckSum();
        if (!RinviaMessaggio(c, p.OutBuffer)) ErroreScambio(c, "COMUNICATION ERROR: TX CHECK SUM");
        return;
      default:
        testo = "COMUNICATION ERROR: NOT DEFINE";
        break;
    }
  }
  if (!RinviaMessaggio(c, p.OutBuffer)) ErroreScambio(c, testo);
}

bool RinviaMessaggio(ContestoSecondaLinea& c, std::string trama) {
  ClsComm& p = c.Comm;
  p.CleanInputCom();
  p.InBuffer.clear();
  p.CleanOutputCom();
  p.OutBuffer.clear();
  ++p.NumReSendState;
  if (p.NumReSendState > p.NumReSend) {
    p.NumReSendState = 0;
    c.RinvioDopoSilenzio = false;
    return false;
  }
  p.ComState = COM_LIBERA;
  p.SendMsg(trama);
  return true;
}

// ---- handle file ----------------------------------------------------------------------

void ScriviFileHandle(ContestoSecondaLinea& c, int32_t handle) {
  std::string motivo;
  // A folder that cannot be written (a read-only installation) costs the stale-handle
  // check, not the port.
  if (!c.Handle.Scrivi(PercorsoHandle(c), handle, &motivo)) ScriviLogRxTx(c, "ScriviFileHandle Error ", motivo);
}

void AzzeraFileHandle(ContestoSecondaLinea& c) {
  std::string motivo;
  if (!c.Handle.Azzera(PercorsoHandle(c), &motivo)) ScriviLogRxTx(c, "AzzeraFileHandle Error ", motivo);
}

void FileHandleVerificaChiusura(ContestoSecondaLinea& c) {
  int32_t nostro = 0;
  std::string motivo;
  if (!c.Handle.HandleNostro(PercorsoHandle(c), nostro, &motivo)) {
    Messaggi::Mostra("FileHandleVerificaChiusura: " + MessaggiFileZU740::FileIllegibile(c, PercorsoHandle(c), motivo));
    return;
  }
  if (nostro == 0 || c.Porte.HandleCom() != nostro) return;
  c.Porte.ChiudiCom();
  if (c.Porte.HandleCom() >= 0) return;
  if (c.Comm.nPorta == nostro) c.Comm.nPorta = 0;
  AzzeraFileHandle(c);
}

// ---- trace ----------------------------------------------------------------------------

void ScriviLogRxTx(ContestoSecondaLinea& c, std::string_view etichetta, std::string_view testo) {
  c.Traccia.ScriviLogRxTx(etichetta, testo);
}

}  // namespace ModComm
