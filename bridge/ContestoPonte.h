#pragma once
// Everything the bridge keeps while it runs, in one object: the pipe to the main
// tool, the communication settings, the poll table, the trace, the status bytes of
// every reply, the request being served and the port state.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/CadenzaByte.h"
#include "common/FileHandle.h"
#include "common/ImpostazioniCom.h"
#include "common/ProtocolloPipe.h"
#include "common/TracciaRxTx.h"
#include "common/platform/DispositiviFtdi.h"
#include "common/platform/Orologio.h"
#include "common/platform/PortaSeriale.h"

namespace Ponte {

class PortaEcu;

// The pipes to the main tool as the bridge uses them (its standard input and
// output; tests put a fake in their place).
class CanalePipe {
 public:
  virtual ~CanalePipe() = default;
  // Bytes waiting; 0 none; -1 the pipe cannot be asked (counts as none).
  virtual long ByteDisponibili() = 0;
  virtual std::string Leggi(size_t n) = 0;
  // Writes one whole reply; false when it could not be written.
  virtual bool Scrivi(std::string_view dati) = 0;
  // Waits at most attesaUs for a request to come (sooner when one does).
  virtual void AttendiRichiesta(int64_t attesaUs) { Piattaforma::Dormi(attesaUs); }
  // The main tool has closed its end (nothing more can ever come).
  virtual bool FineIngresso() const = 0;
  // The process that started the bridge is no longer its parent (it has ended).
  virtual bool GenitoreCambiato() const = 0;
  virtual void Chiudi() = 0;
};

// One ECU message of the poll table ("[MSG]" of SetCom.ini). Flags are -1 / 0.
struct RecMessaggioPolling {
  int32_t Id = 0;
  std::string Nome;
  std::string Comando;        // the whole ECU request frame; also the key requests look for
  int16_t Abilitato = 0;      // polled by period in mode 0, answered from the cache then
  double ScadenzaUsec = 0;    // next due time on the microsecond clock
  int32_t PeriodoMs = 0;
  int32_t ProfonditaLog = 0;  // replies the log keeps
  int32_t RecordResidui = 0;  // replies the log may still grow by
  std::string UltimaRisposta; // the cache: last reply frame stored
  // The cached reply was stored since the last mode change: only then does it answer.
  bool RispostaAttuale = false;
  int32_t TempoRispostaMs = 0;
  std::string Log;            // records: 4-byte stamp, then the reply frame
  int16_t SoloCache = 0;      // polled in turn in mode 1, answered from the cache then
};

// What one ECU exchange keeps while it runs (nothing of it matters between
// exchanges).
struct StatoScambio {
  std::string TramaInviata;       // the request of the current try; emptied after a failed try
  std::string RispostaEcu;        // reply bytes of the current try, through TabellaRx
  int32_t ContaResend = 0;        // failed tries, against NumResend
  int32_t ContaInterruzioni = 0;  // sends aborted because bytes were waiting
  bool InvioInterrotto = false;
  int16_t ErroreIO = 0;           // -1: a port call of this try failed
  double LimiteScambio = 0;       // µs: no try is awaited after this
  double ScadenzaRisposta = 0;    // µs: reply deadline of the current try
  double FineInvio = 0;           // µs: when the send of the current try was over (its last gap)
  uint8_t EsitoInvio = 0;         // 0 all written, 1 aborted (bytes waiting), 2 a write failed
};

struct ContestoPonte {
  explicit ContestoPonte(CanalePipe& canale) : Canale(canale) {}
  ContestoPonte(const ContestoPonte&) = delete;
  ContestoPonte& operator=(const ContestoPonte&) = delete;

  CanalePipe& Canale;
  std::string Cartella;  // the program's own folder; files beside it: Cartella + "\\SetCom.ini"

  // Settings and poll table (SetCom.ini); the table always holds at least one entry.
  ImpostazioniCom Impostazioni;
  std::vector<RecMessaggioPolling> TabellaPolling = std::vector<RecMessaggioPolling>(1);
  double AttesaGlobaleCorrente = 0;  // the ECU reply window in force, µs
  // The pacing of the request bytes, with what it learnt of the system timer's lateness.
  CadenzaByte Cadenza;
  TracciaRxTx Traccia;

  // Pipe side.
  std::string BufferIngresso;         // bytes read from the pipe, not yet a whole request
  double InizioTramaParziale = 0;     // when the first byte of an incomplete request came
  std::string RichiestaSospesa;       // a request kept back for the main loop
  std::string Richiesta;              // the request being served
  int32_t ComandoRichiesta = -1;
  std::string DatiRichiesta;          // its payload, cut as the command takes it
  int16_t UscitaPonte = 0;            // -1: the main loop ends
  uint64_t RisposteScritte = 0;       // replies written so far (each request gets one)

  // Status bytes of every reply.
  uint8_t StatoLink = LINK_PONTE_ASSENTE;
  uint8_t Modo = MODO_POLLING_PERIODICO;
  uint8_t PortaCom = 0;  // port byte: 0 FTDI / none, n COMn
  uint8_t ModoLinea = 0; // 1 while line mode 1 (a Bluetooth serial link) is selected

  std::string IdentificazioneAttesa;
  std::string NomeProcessoPadre;  // empty: the name watchdog is off
  double OraAvvioPonte = 0;       // every elapsed-ms stamp counts from here
  double ProssimoControlloPadre = 0;

  // Port state. The port is either the COM port or the FTDI device, never both;
  // PortaScelta is the kind picked at the last open (nullptr: none opened yet).
  Piattaforma::PortaSeriale Porta;
  Piattaforma::DispositivoFtdi Ftdi;
  PortaEcu* PortaScelta = nullptr;
  int32_t IndiceUsb = 0;
  int32_t HandlePorta = 0;     // 0: no port open
  uint32_t FtStatus = 0;       // result of the last port call (FTDI: 0 success)
  int UltimoErroreDll = 0;     // the system error saved after the last port call
  StatoScambio Scambio;
  FileHandle Handle;           // "Handle.ini" and the handle this process wrote into it
  int32_t NumeroDispositiviUsb = 0;
  std::vector<std::string> SerialiUsb = std::vector<std::string>(1);
  std::vector<std::string> DescrizioniUsb = std::vector<std::string>(1);
  std::string RispostaIdentificazione;
  size_t TurnoPolling = 0;     // mode 1: the entry whose turn is next
};

// A bridge request that arrives in pieces is given up when it is still incomplete
// this long after its first byte (the main tool writes every request at once).
inline constexpr double ATTESA_TRAMA_INCOMPLETA_US = 500000;

}  // namespace Ponte
