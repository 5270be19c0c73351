#pragma once
// The few session values the link layer reads and raises: the session state and the
// one-shot request flags the main window's timer consumes. One object, owned by the
// session and handed to the link layer by reference.

#include <cstdint>

enum StatoSessione : int32_t {
  SESSIONE_RICERCA = 0,           // connecting: port search and identification
  SESSIONE_CONNESSA = 2,          // connected and idle
  SESSIONE_OCCUPATA = 3,          // the executor of a pending command runs
  SESSIONE_OFFLINE = 4,           // no ECU: pending codes act on the block table only
  SESSIONE_USCITA = 5,            // the program is closing
  SESSIONE_AGGIORNAMENTO_FW = 6,  // a firmware update runs
  SESSIONE_AUTOTARATURA = 7,      // an automatic calibration runs
};

struct StatoSessioneCondiviso {
  int32_t StatoSessioneAttuale = SESSIONE_RICERCA;
  uint8_t RichiestaConnessione = 0;  // 1: connect at the next tick
  uint8_t RichiestaStop = 0;         // 1: go offline at the next tick
  uint8_t RichiestaUscita = 0;       // 1: close the program at the next tick (never lowered)
};
