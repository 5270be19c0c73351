#pragma once
// Whether the connected ECU's firmware is recent enough for a feature the settings
// file dates: "[TESTER]" (the scan-tool data, blocks 18 and 19) and "[CANC_ERR_SEL]"
// (the selective fault erase, blocks 20 and 21) each list, per product line, the
// identity reply of the oldest firmware release that has it. The connect, the
// configuration files and the OBD page all ask here.

#include <string>
#include <string_view>
#include <vector>

namespace ModTester {

// The product word of identity data (6 version and date bytes, then the text): the
// second word of the text after those six bytes, the text split at every blank (two
// blanks give an empty word). The binary bytes never count, so a version, day or
// year byte that happens to be 0x20 shifts nothing. "" when there is none.
std::string ParolaProdotto(std::string_view identita);

// identita: the ECU's identity data (block 0's last reply). riferimenti: identity
// reply frames (bytes), in the settings file's order. The reference is the first frame
// whose identity data (the frame less its first five bytes and its last one) has the
// ECU's product word; true when the ECU reaches it: a higher major version, or the
// same major and a higher minor, or the same version with a release date (year, month,
// day) not earlier. False when it does not, when no reference has the ECU's product
// word, or when the ECU's identity is too short to hold its version and date.
bool VerificaVersioneRichiesta(std::string_view identita, const std::vector<std::string>& riferimenti);

}  // namespace ModTester
