#pragma once
// Start-up's shared flags and texts, in a header of their own so the session and the
// executor can take them by reference without the whole program state.

#include <cstdint>
#include <string>

// The shared flags and texts that start-up sets before anything is read.
struct GlobaliAvvio {
  bool RichiestaVecchioProgramma = false;   // start the older main program at exit
  bool InAvvio = true;                      // start-up has not sent its first pipe commands yet
  bool FinestraObdMobileAperta = false;
  uint8_t RichiestaInfoObd = 0;
  bool RichiestaAggiornaObdMobile = false;
  bool WizardInCorso = false;
  bool WizardConcluso = false;
  // The connected ECU's hardware family and firmware features: every successful
  // connect sets them, and they keep their values until the next one. The only copy:
  // the connect, the executor, the configuration files and the OBD search read them
  // here.
  int32_t FamigliaEcu = 0;                  // FAMIGLIA_HW3
  bool FwNuovoHw3 = true;
  bool FwDatiInstallatore = true;
  bool FwSecondaGenerazione = true;
  bool ErroriSelettiviSupportati = false;   // the firmware has the selective OBD fault erase
  bool ParametriScritti = false;
  // The hidden service panels (switching page, per-injector popup, misc and
  // configuration-files pages): 1 shown, 0 hidden; Ctrl+Shift+Alt+X flips it.
  int32_t ParametriNascostiVisibili = 0;
  // 1 from the end of start-up until the first successful connect, or the first stop
  // that posts the load of the LPG defaults.
  uint8_t NessunaConnessioneDaAvvio = 0;

  std::string CodicePc;         // this workstation's code (installer archive)
  std::string FirmwareAtteso;   // identity expected for FamigliaEcu
  // The identity reply of an ECU without application firmware (start-up sets it
  // again; a boot identity of the settings file may replace it at a connect).
  std::string IdBootLoader = std::string("\x42\x01\x04\x21\x00\x66", 6);
};
