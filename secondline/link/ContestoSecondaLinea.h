#pragma once
// ContestoSecondaLinea: everything the second-line tool keeps while it runs, in one
// object created once by the program's start-up and passed by reference to every
// module (ModComm and the modules that come after it). No module of the tool keeps
// data of its own elsewhere.
//
// What it holds so far, the link layer:
// - CartellaRadice, the tool's root (the parent of the program's folder): its files
//   lie under it in "\BIN\" (SetCom.ini, Handle.ini, RxTx.TXT) and "\LNG\";
// - the clock and the port calls the link uses (the system's, or a test's);
// - the traffic trace, the port object ClsComm and the link's own state (the last
//   state traced, the FTDI device listing of the port search, the exchange in flight);
// - MostraErroriCom, the main window's switch for the link's error boxes;
// - the received-data queue and the hooks of the reply dispatcher that the data
//   model fills;
// - the data model (ModZU315): the table file's constants and type tables, the live
//   data and the blocks with their edit records, the request flags and countdowns;
// - the ECU's tables (TabelleSecondaLinea.h): correction table and modeling points,
//   calibration profile, samples, compensation tables. The context binds their
//   dispatcher rows and the polling step's table actions when it is made;
// - what the firmware check keeps between its runs (LogicaFirmwareSecondaLinea);
// - what the start-up reads: the decimal separator, the dictionary with its font and
//   its ECU error table, the nozzle table.
// Further tables are added here by the modules that own them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/FileHandle.h"
#include "secondline/link/AccessoPorta.h"
#include "secondline/link/ClsComm.h"
#include "secondline/link/CodaDatiRicevuti.h"
#include "secondline/link/DatiZU315.h"
#include "secondline/link/DizionarioSecondaLinea.h"
#include "secondline/link/GanciRisposta.h"
#include "secondline/link/OrologioSecondaLinea.h"
#include "secondline/link/RecTabNoz.h"
#include "secondline/link/RichiesteEcu.h"
#include "secondline/link/StatoVerificaFirmware.h"
#include "secondline/link/TabelleConfigScale.h"
#include "secondline/link/TabelleSecondaLinea.h"
#include "secondline/link/TracciaRxTxSecondaLinea.h"

// What became of one request of ModComm::InviaEAttendiRisposta. The link fills in the
// record of the exchange whose frame is on the line: a dispatched reply with status 0
// concludes it as a success, anything that gives the frame up (the resends used up, a
// watchdog during a search, a restart, offline) as a failure.
struct EsitoScambio {
  uint64_t Numero = 0;    // the exchange's number, counted from 1
  bool Concluso = false;
  bool Riuscito = false;
  std::string Risposta;   // the reply that was dispatched
};

struct ContestoSecondaLinea {
  // The program's context: the system clock and the platform layer's ports.
  explicit ContestoSecondaLinea(std::string cartellaRadice);
  // A context over the given clock and port calls (kept by reference; they must
  // outlive it).
  ContestoSecondaLinea(std::string cartellaRadice, OrologioSecondaLinea& orologio, AccessoPorta& porte);
  // (Both are defined with the data model, secondline/model/ContestoSecondaLinea.cpp:
  // they bind its hooks.)
  ContestoSecondaLinea(const ContestoSecondaLinea&) = delete;
  ContestoSecondaLinea& operator=(const ContestoSecondaLinea&) = delete;

 private:
  void Avvia();
  std::unique_ptr<OrologioSecondaLinea> orologioProprio_;
  std::unique_ptr<AccessoPorta> porteProprie_;

 public:
  const std::string CartellaRadice;
  OrologioSecondaLinea& Orologio;
  AccessoPorta& Porte;
  TracciaRxTxSecondaLinea Traccia;

  // The port object (created with the context; the settings file is read into it by
  // the start-up, ClsComm::ReadSetCom).
  ClsComm Comm;
  // The firmware image file the identity check compares with.
  std::string PercorsoFirmware = CartellaRadice + "\\BIN\\EcuInj905.frh";

  // The main window's switch: the link shows its "COMUNICATION ERROR: " boxes only
  // while it is true.
  bool MostraErroriCom = false;

  // ---- link state (ModComm)
  int16_t UltimoStatoTracciato = 0;          // the last ComState written to the trace
  int32_t NumeroDispositiviUsb = 0;          // FTDI devices at the last listing
  int32_t NumeroDispositiviUsbPrecedente = 0;
  int32_t IndiceDispositivoUsb = 0;          // the device SetComm opens
  uint64_t ScambiIniziati = 0;               // exchanges numbered so far
  EsitoScambio* ScambioInViaggio = nullptr;  // the exchange whose frame is on the line
  // After a reply that came only once the frame had gone out again for silence, the
  // ECU may still answer the other copy, with the same command: no frame of that
  // command goes out before this time (µs of Orologio), the end of the reply wait of
  // the copy answered.
  double QuieteDopoRinvio = 0;
  uint8_t ComandoDopoRinvio = 0;
  bool RinvioDopoSilenzio = false;  // the frame on the line went out again for silence
  // A "COMUNICATION ERROR: " box to show at the link's next tick outside every wait
  // for the line (empty: none).
  std::string ErroreComDaMostrare;
  FileHandle Handle;                         // "\BIN\Handle.ini" and the handle written into it
  // The session asked the program to end (SIGTERM, SIGINT, SIGHUP): no exchange starts
  // any more, and one awaiting its reply is given up, so that the window's close comes
  // at once. Never lowered.
  bool FineInCorso = false;
  // A firmware update is programming the ECU (from its programming mode to the
  // configuration written back): a request to end waits for it, the exchanges going on.
  bool ProgrammazioneInCorso = false;
  // A long run owns the ECU: the guided calibration from its start to its close, the
  // firmware update while its window is open. Meanwhile no page, menu or window but the
  // run's own posts a write or a load: the main window shuts them, and the polling step
  // drops whatever is asked of it (ModZU315::ScartaRichiesteDuranteEsclusiva), so that
  // nothing asked meanwhile goes out during the run or after it.
  enum class Esclusiva : uint8_t { Nessuna, Taratura, Aggiornamento };
  Esclusiva EcuInEsclusiva = Esclusiva::Nessuna;

  // ---- reply dispatch (ModComm::ElaboraRisposta)
  CodaDatiRicevuti Coda;
  GanciRisposta Ganci;

  // ---- data model (ModZU315)
  TabelleConfigScale Tabelle;  // "\LNG\ConfigScale.ini"
  DatiZU315 Dati;              // live data, blocks 2, 3, 7 and their edit records
  RichiesteEcu Richieste;      // request flags, countdowns, fuel and cylinder switch

  // ---- the ECU's tables (ModZU315Correzione, ModZU315Taratura, ModZU315Campioni,
  // ModZU315Compensazioni); their write countdowns are in Richieste
  TabelleSecondaLinea TabelleEcu;
  // ---- firmware check (LogicaFirmwareSecondaLinea::VerificaVersioneFirmware)
  StatoVerificaFirmware VerificaFirmware;

  // ---- start-up, dictionary and files (ModGlobFunct::InizializzaProgramma, ModDiz,
  // the configuration files)
  // The user's decimal separator, read at start; the configuration files write their
  // correction entries with it.
  std::string SeparatoreDecimale = ",";
  DizionarioSecondaLinea Dizionario;
  std::vector<RecTabNoz> TabNoz;  // the nozzle table, read at start
  // 1 until the first offline switch or the first complete round of reads: an offline
  // switch by the user then loads the LPG defaults.
  uint8_t DefaultDaCaricare = 0;
};
