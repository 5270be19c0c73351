#pragma once
// The session's own data beside the shared state and flags of
// main/link/StatoSessioneCondiviso.h: the further one-shot requests, the marker of an
// interrupted calibration, the caption suffix, the pages' working copy of block 3
// and the flags of the windows the two timers look at. One object, created with the session and passed by reference to the pages that
// raise these requests. The marker of the first connect and the expected identities
// are start-up's (GlobaliAvvio), which the session reads by reference; what a connect
// finds out is DatiConnessione's.

#include <cstdint>
#include <optional>
#include <string>

#include "main/link/BloccoEcu.h"

// The floating OBD window's sample collection (ModoRaccoltaCampioni): for which
// information button of the OBD page it collects petrol samples.
inline constexpr uint8_t RACCOLTA_NESSUNA = 0;
inline constexpr uint8_t RACCOLTA_DIFFERENZA_MINIMA = 1;
inline constexpr uint8_t RACCOLTA_TARGET = 2;

// The floating OBD window's modes, all clear at start and at its close. At most one
// runs: the correction mode the small map page's button opens (ObdMobileAttivo), or
// a sample collection an information button of the OBD page opened; each opener
// refuses while the other mode runs. CampioniSufficienti: more than 10 sample cells
// are filled, so the main window's tick closes the window and runs the button again.
struct StatoObdMobile {
  bool ObdMobileAttivo = false;
  uint8_t ModoRaccoltaCampioni = RACCOLTA_NESSUNA;
  bool CampioniSufficienti = false;
};

struct DatiSessione {
  // One-shot requests (raising a flag sets it to 1; the firmware page uses 1 to arm
  // an update and 2 to end or cancel it).
  uint8_t RichiestaAutoTaratura = 0;
  uint8_t RichiestaAggiornamentoFw = 0;
  uint8_t RichiestaApriLogger = 0;

  // -1.0: a calibration ended while the link was lost; the next connect that
  // succeeds writes back the blocks saved before it. 0 otherwise.
  double MarcatoreAutoTaratura = 0.0;

  // Caption suffix naming the configuration file in use (" - [name] ") or empty.
  std::string TitoloFileAperto;
  // The suffix of the file a posted load names (empty: no file, as for a preset); it
  // becomes TitoloFileAperto once the file is loaded, and is dropped when the load
  // fails. Nothing: the load leaves the caption alone.
  std::optional<std::string> TitoloFileInCaricamento;
  // The LPG defaults configuration file, loaded into the block table at the first stop.
  std::string FileDefaultGpl;

  // Working copy of block 3 in which the switching page prepares a new cylinder
  // count (values 0 and 1) before it posts code 13.
  RecBloccoEcu CopiaBlocco3;

  // Windows the two timers look at: the satellite small map (1 while open), the scan
  // tool (-1 while open), the live variables window (-1 while open) and the
  // installation wizard (-1 while open).
  uint8_t MappettaAperta = 0;
  int16_t TesterAperto = 0;
  int16_t FinestraDatiAperta = 0;
  int16_t WizardAperto = 0;
  // The floating OBD correction window's modes, the one copy the window, the OBD
  // page, the small map page and the main window's tick read and set.
  StatoObdMobile ObdMobile;

  // Busy guards of the main window's two timers (1 while their tick runs): the
  // main window's Timer1Occupato and Timer2Occupato.
  uint8_t Timer1Occupato = 0;
  uint8_t Timer2Occupato = 0;
};
