#pragma once
// The launcher's ECU probes: a tool's communication settings ("SetCom.ini", the key
// form the bridge reads), the identification request, the judging of a reply against
// the tool's expected identities, and one probe over the COM ports or over the FTDI
// devices. A probe keeps no port open when it returns, shows nothing and traces
// nothing; a port or device whose calls fail counts as not answering.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ElencaPorte.h"

namespace Corvane {

// The settings of the tool being probed; the launcher's own defaults (a 4 s reply
// wait, the scrambled protocol when the file does not say).
struct ImpostazioniComStrumento {
  int32_t BaudRate = 38400;
  uint8_t BitDati = 8;
  uint8_t BitStop = 0;  // 0 one stop bit
  uint8_t Parita = 0;   // 0 none
  double AttesaByteTxUsec = 500;
  double AttesaGlobaleUsec = 4000000;
  int32_t DcbFlagBits = 0;    // when not 0, the flag word of the COM port's settings
  int32_t ModoProtocollo = 1; // 1 substituted bytes; 2 plain, short request; 0 plain
  std::vector<std::string> FirmwareAttesi;   // "[FIRMWARE]", byte strings
  std::vector<std::string> VersioniEcuFault; // "[VersioneEcuFault]"
  bool VersioniEcuFaultPresenti = false;
};

// What the probes keep between calls: the settings of the last tool read, the COM
// port list, and whether the failing port listing was already reported.
struct StatoSonde {
  ImpostazioniComStrumento Impostazioni;
  std::vector<RecPorta> ElencoPorteCom;
  bool ErroreElencoMostrato = false;
};

namespace ModCom {

// Resets s to the defaults, then reads the file into it. False (defaults) when the
// file does not exist. A value that does not convert leaves its field as it was.
bool LeggiSetComStrumento(const std::string& percorso, ImpostazioniComStrumento& s);

// The identification request: command 0x21 with 54 zero bytes, or 11 in mode 2.
std::string RichiestaIdentificazione(int32_t modoProtocollo);

// Words 0..3 of a reply after its first 12 characters, split at single blanks.
std::vector<std::string> ParoleRisposta(std::string_view testo);

// True when the reply is one of the fault identities (whole and exact), or when its
// words 1 and 2 equal those of an expected identity of more than 12 characters, none
// of the four words empty.
bool RispostaCorrisponde(std::string_view risposta, const ImpostazioniComStrumento& s);

// One probe: the COM number (or the 0-based FTDI device index) of the first port
// whose reply matches, -1 when none does.
int32_t SondaCentralinaCom(const std::string& fileSetCom, StatoSonde& stato);
int32_t SondaCentralinaUsb(const std::string& fileSetCom, StatoSonde& stato);

}  // namespace ModCom

namespace ModMain {

// The COM ports to probe: {0, 0}, then the listed ports. When the system cannot list
// them, the fallback COM1..COM99; the box that says why is shown once per run.
void RaccogliPorteCom(StatoSonde& stato);

}  // namespace ModMain

}  // namespace Corvane
