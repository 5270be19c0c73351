#pragma once
// Whether the connected ECU's firmware is recent enough for a feature the settings
// file dates: "[TESTER]" (the scan-tool data, blocks 18 and 19) and "[CANC_ERR_SEL]"
// (the selective fault erase, blocks 20 and 21) each list, per product line, the
// identity reply of the oldest firmware release that has it.

#include <string>
#include <string_view>
#include <vector>

namespace ModTester {

// identita: the ECU's identity data (block 0's last reply: 6 version and date bytes,
// then the text). riferimenti: identity reply frames (bytes). The reference is the
// first frame whose identity data (the frame less its first five bytes and its last
// one) has the ECU's product word (the third word of the identity data); true when
// the ECU reaches it: a higher major version, or the same major and a higher minor,
// or the same version with a release date not earlier. False when it does not, when
// no reference has the ECU's product word, or when either identity is too short to
// hold its version and date.
bool VerificaVersioneRichiesta(std::string_view identita, const std::vector<std::string>& riferimenti);

}  // namespace ModTester
