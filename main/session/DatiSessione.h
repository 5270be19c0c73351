#pragma once
// The session's own data beside the shared state and flags of
// main/link/StatoSessioneCondiviso.h: the further one-shot requests, the markers of
// the first connect and of an interrupted calibration, the caption suffix, the
// expected identities, the pages' working copy of block 3 and the flags of the
// windows the loop looks at. One object, created at start with the session and
// passed by reference to the pages that raise these requests.

#include <cstdint>
#include <string>

#include "main/link/BloccoEcu.h"

struct DatiSessione {
  // One-shot requests (raising a flag sets it to 1; the firmware page uses 1 to arm
  // an update and 2 to end or cancel it).
  uint8_t RichiestaAutoTaratura = 0;
  uint8_t RichiestaAggiornamentoFw = 0;
  uint8_t RichiestaApriLogger = 0;

  // 1 from start-up until the first successful connect, or the first stop that
  // could post the load of the LPG defaults.
  uint8_t NessunaConnessioneDaAvvio = 1;

  // -1.0: a calibration ended while the link was lost; the next connect that
  // succeeds writes back the blocks saved before it. 0 otherwise.
  double MarcatoreAutoTaratura = 0.0;

  // Caption suffix naming the configuration file in use (" - [name] ") or empty.
  std::string TitoloFileAperto;
  // The LPG defaults configuration file, loaded into the block table at the first stop.
  std::string FileDefaultGpl;

  // The firmware image's identity for the connected family, and the identity reply
  // of an ECU without application firmware (0x42 0x01 0x04 0x21 0x00 0x66 until a
  // boot identity of the settings file replaces it).
  std::string FirmwareAtteso;
  std::string IdBootLoader = std::string("\x42\x01\x04\x21\x00\x66", 6);

  // Working copy of block 3 in which the switching page prepares a new cylinder
  // count (values 0 and 1) before it posts code 13.
  RecBloccoEcu CopiaBlocco3;

  // Windows the loop looks at: the satellite small map (1 while open) and the scan
  // tool (-1 while open).
  uint8_t MappettaAperta = 0;
  int16_t TesterAperto = 0;

  // Busy guards of the main window's two timers (1 while their tick runs).
  uint8_t Timer1Occupato = 0;
  uint8_t Timer2Occupato = 0;
};
