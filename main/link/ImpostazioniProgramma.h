#pragma once
// The main tool's settings values from its settings file (SetBrm.ini, brand B
// SetTzr.ini): the waits towards the bridge, the port type and the firmware identity
// lists. Filled once at start by ModBlck::LeggiFileImpostazioni.

#include <cstdint>
#include <string>
#include <vector>

// Used when the file or the key is missing or unusable. A zero pipe time-out would
// end the program at the first slow reply, a zero reply window would fail every ECU
// command, so there is always a working value.
// Pipe time-out: above the bridge's own 15 s limit of one ECU exchange with all its
// resends, so the bridge always answers before the tool gives up on it.
inline constexpr int32_t ATTESA_PIPE_PREDEFINITA_USEC = 20000000;
// Normal ECU reply window and its multiplier for long commands (5 s).
inline constexpr int32_t ATTESA_GLOBALE_PREDEFINITA_USEC = 250000;
inline constexpr int32_t MOL_ATTESA_GLOBALE_PREDEFINITO = 20;

struct ImpostazioniProgramma {
  // "[AttesaPipe_usec]": time-out of one request to the bridge, in us.
  int32_t AttesaPipe_usec = ATTESA_PIPE_PREDEFINITA_USEC;
  // "[AttesaGlobale_usec]": the normal ECU reply window, in us (the bridge is given
  // it in ms, value / 1000 rounded).
  int32_t AttesaGlobale_usec = ATTESA_GLOBALE_PREDEFINITA_USEC;
  // "[MolAttesaGlobale]": long-command window = AttesaGlobale_usec / 1000 x this, ms.
  int32_t MolAttesaGlobale = MOL_ATTESA_GLOBALE_PREDEFINITO;
  // "[TipoPort]": 2 = serial COM ports only (no USB entry); 0 and 1 keep both.
  int32_t TipoPort = 0;

  // "[FIRMWARE]": the identity reply frames (bytes) of the known firmware, with the
  // ECU family (0 Hw3, 1 Hw5, 2 48P) of each. Joined with "//" they are the
  // identification the bridge expects; at connect the ECU's identity is matched
  // against each in order. Always at least one element (empty text, family 0).
  std::vector<std::string> ElencoFirmware{std::string{}};
  std::vector<int32_t> FamiglieFirmware{0};

  // "[VersioneEcuFault]": the short identity replies (bytes) of an ECU in its boot
  // or fault state, with the family of each. Always at least one element.
  std::vector<std::string> ElencoEcuFault{std::string{}};
  std::vector<int32_t> FamiglieEcuFault{0};

  // "[TESTER]" and "[CANC_ERR_SEL]" (keys matched exactly, case and blanks count):
  // the identity reply frames (bytes) of the oldest firmware release with the
  // scan-tool data, resp. the selective fault erase, one per product line.
  std::vector<std::string> ElencoTester;
  std::vector<std::string> ElencoCancErrSel;

  bool operator==(const ImpostazioniProgramma&) const = default;
};
