#include "main/link/ModPipe.h"

#include <algorithm>
#include <cmath>

#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ProtocolloPipe.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/AttesaDescrittore.h"
#include "common/platform/File.h"

namespace ModPipe {
namespace {

enum class EsitoScrittura { Scritta, NonCostruibile, NonScritta };

// How long a write may wait for the pipe to take a request. The pipe is empty when a
// request is written (one request in flight), so a request normally goes in at once.
constexpr int64_t ATTESA_SCRITTURA_US = 1000000;

// The step the time-out is counted on: the deadline is looked at once a step.
constexpr double PASSO_ATTESA_US = 10000;

double Ora() { return ::ModGlobFunct::LeggiTempoMicrosecondi(); }

// Waits until `fino` for the reply pipe to have something to read (bytes, or its
// end: the bridge has gone), keeping window messages flowing; it may return sooner.
// The wait on the pipe is made once and kept with the pipe, so an exchange makes no
// objects of its own.
void AttendiRisposta(DatiPipe& d, double fino) {
  const double resto = fino - Ora();
  if (resto <= 0) return;
  const int64_t us = static_cast<int64_t>(std::ceil(resto));
  const int tubo = d.Ponte.DescrittoreUscita();
  PompaMessaggi* pompa = Pompa::Attuale();
  if (!pompa) {
    Piattaforma::AttendiLeggibile(tubo, us);
    return;
  }
  if (tubo < 0) {
    pompa->ElaboraMessaggi(us);
    return;
  }
  if (!d.Attesa || d.PompaAttesa != pompa || d.TuboAttesa != tubo) {
    d.Attesa = pompa->CreaAttesaIngresso(tubo);
    d.PompaAttesa = pompa;
    d.TuboAttesa = tubo;
  }
  d.Attesa->Attendi(us);
}

// The bridge has gone: its end of the reply pipe is closed with nothing left in it,
// or the process has ended.
bool PonteFinito(DatiPipe& d, bool chiediProcesso) {
  if (d.Ponte.FineUscita()) return true;
  return chiediProcesso && d.Ponte.Pid() > 0 && !d.Ponte.InVita();
}

EsitoScrittura Scrivi(DatiPipe& d, int32_t comando, std::string_view dati) {
  auto richiesta = ProtocolloPipe::CodificaRichiesta(comando, dati);
  if (!richiesta) {
    Messaggi::Mostra("WritePipe_Err: Overflow", PulsantiMessaggio::Ok, IconaMessaggio::Nessuna, "");
    return EsitoScrittura::NonCostruibile;
  }
  return d.Ponte.Scrivi(*richiesta, ATTESA_SCRITTURA_US) ? EsitoScrittura::Scritta : EsitoScrittura::NonScritta;
}

// Drops what is waiting from before this exchange: a reply that came after its
// request was given up must not be taken for the next one.
void ScartaRicevuti(DatiPipe& d) {
  d.Ricevuti.clear();
  for (long n = d.Ponte.ByteDisponibili(); n > 0; n = d.Ponte.ByteDisponibili()) {
    if (d.Ponte.Leggi(static_cast<size_t>(n)).empty()) break;
  }
}

// The bridge cannot be reached: the session stops and the program closes.
void PonteIrraggiungibile(DatiPipe& d) {
  d.Sessione.RichiestaStop = 1;
  d.Sessione.RichiestaConnessione = 0;
  d.Sessione.RichiestaUscita = 1;
}

// A reply that answers this request: its echo, or the refusal of the frame itself
// (echo 0 with ESITO_PIPE_TRAMA).
bool RispostaNostra(std::string_view trama, int32_t comando) {
  if (trama.size() < ProtocolloPipe::LUNGHEZZA_INTESTAZIONE) return true;
  int32_t eco = static_cast<uint8_t>(trama[2]);
  if (eco == comando) return true;
  return eco == 0 && static_cast<uint8_t>(trama[7]) == ESITO_PIPE_TRAMA;
}

}  // namespace

DatiPipe::~DatiPipe() { ChiudiProcessoPipe(*this, 2000000); }

std::string PercorsoPonte(const std::string& cartellaProgramma, const std::string& nomeEseguibile) {
  return Piattaforma::PercorsoNativo(cartellaProgramma + "\\" + nomeEseguibile);
}

void CreaProcessoPipe(DatiPipe& d, const std::string& percorso) {
  std::string p = Piattaforma::PercorsoNativo(percorso);
  if (!::ModGlobFunct::EsisteFile(p) && p.size() > 4) {
    std::string estensione = p.substr(p.size() - 4);
    for (char& ch : estensione) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    if (estensione == ".exe") p = Piattaforma::PercorsoNativo(p.substr(0, p.size() - 4));
  }
  const char* testo = nullptr;
  // A new bridge has new pipes: the wait on the old one goes, and it is not gone.
  d.Attesa.reset();
  d.PonteAndato = false;
  switch (d.Ponte.Avvia(p, {})) {
    case Piattaforma::EsitoAvvio::Ok:
    case Piattaforma::EsitoAvvio::GiaAvviato: return;
    case Piattaforma::EsitoAvvio::ErroreTuboIngresso: testo = "Error 004 - CreatePipe(hPipeRead, hPipeWrite, sa, 0)"; break;
    case Piattaforma::EsitoAvvio::ErroreTuboUscita: testo = "Error 004 - CreatePipe(hPipeRead1, hPipeWrite1, sa, 0)"; break;
    case Piattaforma::EsitoAvvio::ErroreIngressoFiglio:
      testo = "Error 004 - SetStdHandle(STD_INPUT_HANDLE, hPipeRead)";
      break;
    case Piattaforma::EsitoAvvio::ErroreUscitaFiglio:
      testo = "Error 004 - SetStdHandle(STD_OUTPUT_HANDLE, hPipeWrite1)";
      break;
    case Piattaforma::EsitoAvvio::ErroreProcesso: testo = "Error 005 - Can't create process"; break;
  }
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Nessuna, "");
}

int32_t WritePipe(DatiPipe& d, int32_t comando, std::string_view dati) {
  return Scrivi(d, comando, dati) == EsitoScrittura::Scritta ? 0 : ESITO_PIPE_TIMEOUT;
}

int32_t DecodificaRispostaPipe(std::string_view risposta, RecStatoPonte& stato) {
  RecRispostaPipe r;
  int32_t esito = ProtocolloPipe::DecodificaRisposta(risposta, r);
  stato.Comando = r.Comando;
  stato.Dati = std::move(r.Dati);
  if (esito != 1) {
    stato.StatoLink = r.StatoLink;
    stato.Modo = r.Modo;
    stato.Porta = r.Porta;
    stato.Esito = r.Esito;
  }
  return esito;
}

int32_t InviaRiceviPipe(DatiPipe& d, int32_t comando, std::string_view dati, int32_t attesaUs,
                        std::string& risposta) {
  risposta.clear();
  // One request at a time: a second exchange started from inside the wait of the
  // first would interleave two conversations on one pipe.
  if (d.InScambio) return ESITO_PIPE_TIMEOUT;
  struct Guardia {
    bool& f;
    explicit Guardia(bool& flag) : f(flag) { f = true; }
    ~Guardia() { f = false; }
  } guardia(d.InScambio);
  // Its waits serve no input of the installer: nothing opens a window, or asks for
  // another exchange, in the middle of this one.
  Pompa::TrattieniIngresso trattenuta;
  // (A firmware update holds the close off: its exchanges keep their full patience.)
  const bool inChiusura =
      d.Sessione.RichiestaUscita == 1 && d.Sessione.StatoSessioneAttuale != SESSIONE_AGGIORNAMENTO_FW;
  // A bridge already found gone, or silent while the program closes: told once, so
  // every further exchange fails at once, with no box.
  if (d.PonteAndato || (inChiusura && d.PonteMuto)) {
    PonteIrraggiungibile(d);
    return ESITO_PIPE_TIMEOUT;
  }

  ScartaRicevuti(d);
  EsitoScrittura scritta = Scrivi(d, comando, dati);
  if (scritta != EsitoScrittura::Scritta) {
    Messaggi::Mostra("Error 008 - Pipe send error ", PulsantiMessaggio::Ok, IconaMessaggio::Critico,
                     "Comunication error");
    if (scritta == EsitoScrittura::NonScritta) {
      PonteIrraggiungibile(d);
      if (d.Ponte.Pid() == 0 || !d.Ponte.InVita()) d.PonteAndato = true;
    }
    return ESITO_PIPE_TIMEOUT;
  }

  // The deadline is looked at when it has passed, but never sooner than
  // PASSO_ATTESA_US after the last look (so that a zero time-out is two steps); in
  // between, the wait ends as soon as bytes come, and a reply that is whole is taken
  // at once. One period is above the bridge's own limit for an ECU exchange, so the
  // further two are only patience, which a closing program does not spend.
  const int periodi = inChiusura ? 1 : 3;
  double scadenza = Ora() + attesaUs;
  double passo = Ora();
  int scadute = 0;
  std::string testo;
  bool presa = false;
  while (!presa) {
    long n = d.Ponte.ByteDisponibili();
    if (n > 0) d.Ricevuti += d.Ponte.Leggi(static_cast<size_t>(n));
    while (!presa && !d.Ricevuti.empty()) {
      auto e = ProtocolloPipe::EstraiTrama(d.Ricevuti, true, testo);
      if (e == ProtocolloPipe::EsitoEstrazione::Incompleta) break;
      // An impossible header is checked as it is (and fails); a whole frame is ours
      // unless it answers another request.
      presa = e == ProtocolloPipe::EsitoEstrazione::Malformata || RispostaNostra(testo, comando);
    }
    if (presa) break;
    const double ora = Ora();
    const bool aScadenza = ora >= passo && ora > scadenza;
    // The bridge has gone (killed, crashed): no reply can come, not even the rest of
    // one begun, and waiting out the periods would leave the program showing values
    // that are no longer read. Told as a failed exchange with the bridge, at once;
    // the session stops and the program closes. (While it already closes, nobody is
    // left to tell.)
    if (PonteFinito(d, aScadenza)) {
      d.PonteAndato = true;
      d.Ricevuti.clear();
      if (d.Sessione.RichiestaUscita != 1) {
        Messaggi::Mostra("Error 008 - Pipe send error ", PulsantiMessaggio::Ok, IconaMessaggio::Critico,
                         "Comunication error");
      }
      PonteIrraggiungibile(d);
      return ESITO_PIPE_TIMEOUT;
    }
    if (aScadenza) {
      if (!d.Ricevuti.empty()) {
        // A reply begun but not finished within the period: checked as it stands.
        testo.swap(d.Ricevuti);
        d.Ricevuti.clear();
        break;
      }
      if (scadute >= periodi - 1) {
        d.PonteMuto = true;
        Messaggi::Mostra("Error 007 - Time Out", PulsantiMessaggio::Ok, IconaMessaggio::Informazione, "");
        PonteIrraggiungibile(d);
        return ESITO_PIPE_TIMEOUT;
      }
      ++scadute;
      scadenza = Ora() + attesaUs;
      passo = Ora() + PASSO_ATTESA_US;
    }
    // Just past the next look at the deadline, unless something comes first.
    AttendiRisposta(d, std::max(passo, scadenza) + 1);
  }

  d.PonteMuto = false;
  int32_t esito = DecodificaRispostaPipe(testo, d.StatoPonte);
  if (esito != 0) {
    Messaggi::Mostra("Error 006 - Comunication error", PulsantiMessaggio::Ok, IconaMessaggio::Critico,
                     "Comunication  error");
  }
  int32_t stato = d.Sessione.StatoSessioneAttuale;
  if (d.StatoPonte.StatoLink != LINK_PONTE_ATTIVO && stato != SESSIONE_RICERCA && stato != SESSIONE_OFFLINE &&
      stato != SESSIONE_AGGIORNAMENTO_FW && stato != SESSIONE_AUTOTARATURA) {
    d.Sessione.RichiestaConnessione = 1;
  }
  risposta = std::move(testo);
  return esito;
}

bool PonteInVita(DatiPipe& d) { return d.Ponte.InVita(); }

bool ChiudiProcessoPipe(DatiPipe& d, int64_t attesaUs) {
  d.Attesa.reset();
  if (d.Ponte.Pid() == 0) return true;
  d.Ponte.ChiudiIngresso();
  bool finito = d.Ponte.Attendi(attesaUs);
  d.Ponte.Termina();
  return finito;
}

}  // namespace ModPipe
