#pragma once
// The main tool's side of the pipes to the bridge: it starts the bridge as a child
// process and offers the one exchange through which the main tool talks to it,
// InviaRiceviPipe (one request, one reply). Frames: common/ProtocolloPipe.h.
//
// A reply is collected until its header's length is satisfied, so a reply that
// arrives in pieces is whole before it is checked; a reply whose command echo is not
// the request's (a late answer to an earlier, given-up request) is passed over, not
// taken as the answer. A silent bridge, or one that no longer takes requests, is
// turned into the session's stop and exit flags.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/PompaMessaggi.h"
#include "common/platform/ProcessoFiglio.h"
#include "main/link/StatoSessioneCondiviso.h"

// The last reply's header as the callers read it. StatoLink, Modo, Porta and Esito
// describe the last reply whose length was right; Comando and Dati the last reply
// checked (Comando -1 and Dati empty after a failed length check).
struct RecStatoPonte {
  int32_t StatoLink = 0;  // StatoLinkPonte
  int16_t Modo = 0;       // ModoPonte: saved before MODO_DIRETTO, sent back afterwards
  int16_t Porta = 0;
  int16_t Esito = 0;      // stored; callers test the exchange's result instead
  int32_t Comando = 0;
  std::string Dati;       // payload as the echo takes it (PIPE_LEGGI_MESSAGGIO: the ECU reply)
};

namespace ModPipe {

// The module's data: the bridge process with its two pipes and the last reply.
class DatiPipe {
 public:
  explicit DatiPipe(StatoSessioneCondiviso& sessione) : Sessione(sessione) {}
  // Ends the bridge if it still runs (ChiudiProcessoPipe), so none is left behind.
  ~DatiPipe();
  DatiPipe(const DatiPipe&) = delete;
  DatiPipe& operator=(const DatiPipe&) = delete;

  StatoSessioneCondiviso& Sessione;
  Piattaforma::ProcessoFiglio Ponte;
  RecStatoPonte StatoPonte;
  std::string Ricevuti;    // bytes of the current exchange not yet cut into a reply
  bool InScambio = false;  // an exchange is running (they never nest)
  bool PonteMuto = false;  // the last exchange ran out of time (a reply clears it)
  bool PonteAndato = false;  // the bridge was found gone (a new start clears it)
  // The wait on the reply pipe, made at the first wait for the pump in use then and
  // kept with the pipe.
  std::unique_ptr<AttesaIngresso> Attesa;
  PompaMessaggi* PompaAttesa = nullptr;
  int TuboAttesa = -1;
};

// The bridge's path: program folder + "\" + executable name, in native form.
std::string PercorsoPonte(const std::string& cartellaProgramma, const std::string& nomeEseguibile);

// Starts the bridge at `percorso` (a name ending ".exe" that does not exist is
// started without the extension). Failures are shown in a box ("Error 004 - ...",
// "Error 005 - Can't create process") and the main tool goes on; every exchange then
// fails. Called once at start-up.
void CreaProcessoPipe(DatiPipe& d, const std::string& percorso);

// Builds one request and writes it whole. 0, or 4 when it cannot be built (box
// "WritePipe_Err: ...": command outside 0..255, payload above 65,527 bytes) or could
// not be written whole.
int32_t WritePipe(DatiPipe& d, int32_t comando, std::string_view dati);

// One exchange: 0 a well-formed reply; 1 to 3 a reply that failed its check ("Error
// 006" box); 4 not sent ("Error 008" box) or no reply within three time-out periods
// ("Error 007" box). risposta receives the whole reply as read, header included
// (empty after 4); the payload is in d.StatoPonte.Dati. A reply whose link status is
// not 1 raises RichiestaConnessione outside the connecting, offline, firmware-update
// and auto-calibration states. A time-out, or a bridge that no longer takes
// requests, raises RichiestaStop and RichiestaUscita and lowers RichiestaConnessione.
// A bridge that goes while its reply is awaited (its end of the reply pipe closes, or
// the process ends) is that same failure at once ("Error 008" box, not shown while
// the program closes); once the bridge is known gone, every further exchange fails
// at once with no box.
// The reply is awaited keeping window messages flowing (timers, repaints), but with
// the installer's input held back until the exchange is over (Pompa::TrattieniIngresso).
// While the program closes (RichiestaUscita 1, no firmware update running) one
// time-out period is waited, not three, and once an exchange has run out of time
// every further one fails at once with no box: a bridge that is alive but hung holds
// the close for one period at most.
int32_t InviaRiceviPipe(DatiPipe& d, int32_t comando, std::string_view dati, int32_t attesaUs,
                        std::string& risposta);

// The reply check: 0 to 3 (ProtocolloPipe::DecodificaRisposta); fills stato as
// RecStatoPonte says.
int32_t DecodificaRispostaPipe(std::string_view risposta, RecStatoPonte& stato);

// True while the bridge this client started runs.
bool PonteInVita(DatiPipe& d);

// Closes the request pipe (the bridge sees end of file and ends), waits at most
// attesaUs for it and kills it when it is still there. True when it ended by itself.
bool ChiudiProcessoPipe(DatiPipe& d, int64_t attesaUs);

}  // namespace ModPipe
