#pragma once
// The session of the running program: its data, the pending-command slot with the
// write lists, the main loop over the program's state (the block table, the
// settings, the bridge, the page registry, the dictionary, start-up's globals), and
// the parts the loop calls: the connect, the executor of pending commands with the
// configuration files and the OBD search, and the offline load. One object, created
// once start-up is over (it takes the LPG defaults path from the table file) and
// kept until the end; the main window owns it and drives its tick.
//
// The windows the connect and the search drive are the main window's; it gives them
// at construction (a missing one does nothing). Tests may replace any collaborator of
// the loop through Collegamenti().

#include <memory>

#include "main/link/TrasferimentiEcu.h"
#include "main/session/CaricamentoConfigurazione.h"
#include "main/session/ComandiPendenti.h"
#include "main/session/ConnessioneEcu.h"
#include "main/session/DatiConnessione.h"
#include "main/session/DatiSessione.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "main/session/InterfacceSessione.h"
#include "main/session/SessioneEcu.h"
#include "main/session/SottosistemiProgramma.h"
#include "main/startup/ContestoConfigurazione.h"
#include "main/startup/ServiziConfigurazioneEcu.h"

class ContestoPrincipale;

// The main window's parts as the session drives them.
struct FinestreProgramma {
  FinestraSessione* Finestra = nullptr;
  FinestraConnessione* Connessione = nullptr;
  StrisciaRicercaPorte* Striscia = nullptr;
  CreaFinestraInitObd FinestraRicercaObd;
  // The open scan tool window the executor's codes 90..95 report in (none: closed).
  std::function<ModTester::FinestraRichieste*()> ScanTool;
  // The system's port list (default: the COM ports with "[TipoPort]"); tests name
  // their own.
  std::function<void(std::vector<RecPorta>&)> ElencaPorte;
};

class SessioneProgramma {
 public:
  explicit SessioneProgramma(ContestoPrincipale& c, const FinestreProgramma& finestre = {});
  ~SessioneProgramma();
  SessioneProgramma(const SessioneProgramma&) = delete;
  SessioneProgramma& operator=(const SessioneProgramma&) = delete;

  DatiSessione Dati;
  DatiConnessione Connessione;  // what the last connect found out about the ECU
  ComandiPendenti Comandi;
  DatiEsecutore Esecuzione;     // the executor's own inputs and flags
  ContestoTrasferimenti Trasferimenti;
  ServiziConfigurazioneEcu ServiziConfigurazione;
  ContestoConfigurazione Configurazione;
  SessioneEcu Sessione;

  ConnessioneEcu& Connetti() { return *connessione_; }
  EsecutoreComandiEcu& Esecutore() { return *esecutore_; }
  CaricamentoOfflineEcu& Offline() { return *offline_; }
  SottosistemiProgramma& Sottosistemi() { return *sottosistemi_; }

  // The collaborators the loop calls; change them, then ApplicaCollegamenti().
  CollaboratoriSessione& Collegamenti() { return collaboratori_; }
  void ApplicaCollegamenti() { Sessione.ImpostaCollaboratori(collaboratori_); }

 private:
  std::unique_ptr<SottosistemiProgramma> sottosistemi_;
  std::unique_ptr<ConnessioneEcu> connessione_;
  std::unique_ptr<EsecutoreComandiEcu> esecutore_;
  std::unique_ptr<CaricamentoOfflineEcu> offline_;
  CollaboratoriSessione collaboratori_;
};
