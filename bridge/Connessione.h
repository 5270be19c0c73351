#pragma once
// Finding the ECU: the connect on one COM port or on the FTDI devices in turn, the
// identification match against the expected identities, "PortCom.ini", and the
// scan that asks every COM port at once.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/ContestoPonte.h"

namespace Ponte::ModCom {

// The identification request: command 0x21 with 11 zero bytes in protocol mode 2,
// else 54.
std::string RichiestaIdentificazione(int32_t modoProtocollo);
// The short reply of an ECU without application firmware: 6 bytes 42 01 04 21, any
// status, and a right checksum.
bool RispostaBootCorta(std::string_view risposta);
// The identification match. `attesa` is one expected identity or several joined
// with "//"; the reply matches when it is the short boot reply, or when its words 2
// and 3 after the first 12 characters equal (and are not empty) those of any one
// expected identity.
bool IdentificazioneCorrisponde(std::string_view risposta, std::string_view attesa);
// The expected identities of a "//"-joined text, each a whole reply frame where one
// can be read (so that a "//" inside a frame does not cut it), else the pieces
// between the separators.
std::vector<std::string> DividiIdentita(std::string_view attesa);
// "PortCom.ini": " <PortaCom> " and CR LF, written atomically. False when it could
// not be written.
bool ScriviPortCom(ContestoPonte& c, const std::string& percorso);
// The COM scan: the first COM number whose reply matches, with its reply; -1 and an
// empty reply when none did. Leaves no port open; never touches the bridge's own port.
int32_t CercaCentralinaSuCom(ContestoPonte& c, const std::string& idAtteso, std::string& risposta);

}  // namespace Ponte::ModCom
