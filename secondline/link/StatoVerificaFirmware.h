#pragma once
// The firmware check's state that the context keeps between the check's runs; the
// check itself is LogicaFirmwareSecondaLinea (secondline/model/).

#include <cstdint>

// What the check keeps between its runs (module-level data of the main window).
struct StatoVerificaFirmware {
  // Consecutive checks that met a foreign project code; 0 after every completed one.
  uint8_t NumErroriCodice = 0;
  // The next check opens the update window (the About box's button, an ECU without a
  // project code, Yes to the older-release question).
  bool AggiornamentoFwRichiesto = false;
  // The program closes at the end of the current 14 ms tick.
  bool RichiestaChiusura = false;
  // The box about the missing or unreadable image has been shown.
  bool AvvisoImmagineMostrato = false;
};
