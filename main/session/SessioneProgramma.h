#pragma once
// The session of the running program: its data, the pending-command slot with the
// write lists, and the main loop over the program's state (the block table, the
// settings, the bridge, the page registry, the dictionary, start-up's globals). One
// object, created once start-up is over (it takes the LPG defaults path from the
// table file) and kept until the end; the main window owns it and drives its tick.
//
// The parts of the loop that are built elsewhere (connect, executor, calibration,
// offline load) plug in through Collegamenti(); a part left out is the loop's null
// object.

#include "main/session/ComandiPendenti.h"
#include "main/session/DatiConnessione.h"
#include "main/session/DatiSessione.h"
#include "main/session/InterfacceSessione.h"
#include "main/session/SessioneEcu.h"

class ContestoPrincipale;

class SessioneProgramma {
 public:
  explicit SessioneProgramma(ContestoPrincipale& c);
  SessioneProgramma(const SessioneProgramma&) = delete;
  SessioneProgramma& operator=(const SessioneProgramma&) = delete;

  DatiSessione Dati;
  DatiConnessione Connessione;  // what the last connect found out about the ECU
  ComandiPendenti Comandi;
  SessioneEcu Sessione;

  // The collaborators the loop calls; change them, then ApplicaCollegamenti().
  CollaboratoriSessione& Collegamenti() { return collaboratori_; }
  void ApplicaCollegamenti() { Sessione.ImpostaCollaboratori(collaboratori_); }

 private:
  CollaboratoriSessione collaboratori_;
};
