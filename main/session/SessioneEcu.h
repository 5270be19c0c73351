#pragma once
// The main tool's ECU session: the main window's 50 ms Timer1 tick as plain C++. The
// program drives Timer1_Timer from a QTimer; tests call it tick by tick.
//
// Every other part of the program asks for session work by raising a one-shot
// request flag or by posting a code into the pending-command slot; only this tick
// consumes them. One tick serves the requests in a fixed order (connect, stop,
// auto-calibration, firmware update, exit) and then acts by the session state:
// connected, it runs the executor when a code waits, else the idle poll; during an
// auto-calibration one calibration step; offline it applies the pending code to the
// block table alone and opens a recorded log when asked.
//
// Waits keep events flowing, so a tick can be entered again from inside a transfer:
// Timer1Occupato makes such a nested tick return at once. A fault inside a tick is
// reported once and the guard is freed. The waits of a tick serve no input of the
// installer (common/PompaMessaggi.h, Pompa::TrattieniIngresso): what the installer
// does meanwhile is served once the tick is over, so no dialog of a page opens inside
// a tick and the ticks go on behind it; the tick's own boxes, the port search's stop
// and, during an auto-calibration, its page are served at once. The port search
// holds the input only during each of its attempts, and serves it between them.
//
// While a firmware update runs (SESSIONE_AGGIORNAMENTO_FW) only the update request
// is served: connect, stop, auto-calibration and exit wait for the update to end, so
// nothing unloads the main window or talks to the ECU in the middle of a flash write.

#include <cstdint>
#include <optional>
#include <string>

#include "common/PompaMessaggi.h"

#include "main/link/CollegamentoPonte.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/StatoSessioneCondiviso.h"
#include "main/link/TrasferimentiBlocchi.h"
#include "main/session/ComandiPendenti.h"
#include "main/session/DatiSessione.h"
#include "main/session/InterfacceSessione.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/GlobaliAvvio.h"

// The fixed part of the main window's caption after dictionary entry 0.
inline constexpr const char* VERSIONE_PROGRAMMA = " 5.75.00 - 08/05/2015";

// The data the session works on, owned by the program.
struct ContestoSessione {
  StatoSessioneCondiviso& Stato;
  DatiSessione& Dati;
  GlobaliAvvio& Globali;  // the first-connect marker and the expected identities
  ComandiPendenti& Comandi;
  ModelloEcu& Modello;
  MemorieEcu& Memorie;  // the gas map, its line table and line record
  const ImpostazioniProgramma& Impostazioni;
  CollegamentoPonte& Ponte;
  RegistroPagine& Registro;
  const ClsLingue& Dizionario;
  bool MarcaB = false;  // brand B build: offline code 1 applies the block-2 list only
};

// The parts the session calls; a missing one is a null object.
struct CollaboratoriSessione {
  EsecutoreComandi* Esecutore = nullptr;
  ConnessioneCentralina* Connessione = nullptr;
  AutoTaratura* Taratura = nullptr;
  CaricamentoOffline* Offline = nullptr;
  FinestraSessione* Finestra = nullptr;
  OrologioSessione* Orologio = nullptr;
};

class SessioneEcu {
 public:
  explicit SessioneEcu(const ContestoSessione& contesto, const CollaboratoriSessione& collaboratori = {});
  SessioneEcu(const SessioneEcu&) = delete;
  SessioneEcu& operator=(const SessioneEcu&) = delete;

  // Replaces the collaborators (a null pointer: the null object).
  void ImpostaCollaboratori(const CollaboratoriSessione& collaboratori);

  // One 50 ms tick.
  void Timer1_Timer();

  // The idle poll, one call per tick while connected with no code pending: block 1
  // every call; on a cycle of six calls block 2 (status), and blocks 12 and 18, whose
  // cyclic polling in the bridge it switches on or off (12 while the ECU reports OBD,
  // 18 while OBD is on and the scan tool is open).
  void LeggiTempoReale();

  // The counter of the idle poll's cycle (0 when the window is created, then 1..6).
  uint8_t ContatoreLettura() const { return contatoreLettura_; }

  TrasferimentiBlocchi& Trasferimenti() { return trasferimenti_; }
  OrologioSessione& Orologio() { return *orologio_; }

 private:
  void PassoTimer1();
  // The connect and the firmware check; the tick's hold is lifted for the search.
  void ServiConnessione(std::optional<Pompa::TrattieniIngresso>& trattenuta);
  void ServiStop();
  // The exit while the automatic adaptivity is suspended: the restore is written
  // before the bridge goes, or the installer is told that the adaptivity stays off.
  void RipristinaAdattivitaAllUscita();
  void ServiAggiornamentoFw();
  void RamoOffline();
  void ApplicaComandoOffline(int32_t codice);
  void ApplicaListaOffline(int32_t blocco, ListaScrittura& lista, uint8_t comando, bool svuota = true,
                           RegolaMaschera regola = RegolaMaschera::ImpostaAzzera);
  void BloccoDaTrama(int32_t blocco, std::string& trama, uint8_t comando, size_t minimo);
  void SincronizzaObdDat3(int32_t codice);
  void CommutaPolling(int32_t blocco, bool attivo);
  int32_t SchedaEditorMappa() const;
  std::string Voce(int16_t voce) const;
  RecBloccoEcu& Blocco(int32_t n) { return c_.Modello.TabellaBlocchi[static_cast<size_t>(n)]; }

  ContestoSessione c_;
  TrasferimentiBlocchi trasferimenti_;
  EsecutoreNullo esecutoreNullo_;
  ConnessioneCentralina connessioneNulla_;
  AutoTaraturaNulla taraturaNulla_;
  CaricamentoOffline offlineNullo_;
  FinestraSessione finestraNulla_;
  OrologioProgramma orologioProgramma_;
  EsecutoreComandi* esecutore_ = nullptr;
  ConnessioneCentralina* connessione_ = nullptr;
  AutoTaratura* taratura_ = nullptr;
  CaricamentoOffline* offline_ = nullptr;
  FinestraSessione* finestra_ = nullptr;
  OrologioSessione* orologio_ = nullptr;
  uint8_t contatoreLettura_ = 0;
};
