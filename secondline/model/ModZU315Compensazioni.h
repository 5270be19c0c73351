#pragma once
// The ECU's four compensation tables as the tool keeps them in
// ContestoSecondaLinea::TabelleEcu: their reads and their writes with the limits of
// each table (the 14 ms timer's request slot writes them when their countdown runs
// out, ModZU315Tabelle.h). A table is 16 pairs, the even entry the pair's axis value,
// the odd one its correction:
//
//   which  table         read  write  on the wire         axis (even)   correction
//   1      CompTempGas   0x37  0x3A   32 signed bytes     -128..127     -100..100
//                                                         (entry 30 always 0)
//   2      CompTempRid   0x36  0x39   32 signed bytes     -128..127     -100..100
//   3      CompPress     0x38  0x3B   32 words            0..4000       -100..100
//   4      CompSmag      0x5D  0x5E   32 words            0..20000      -100..100
// Words are signed 16-bit, low byte first; a byte entry outside -127..127 (-128
// included) goes out as 0. The reads carry no data. The lean-out table (4) exists
// only on an ECU whose firmware has it (SmagrimentoSupportato).
// An exchange counts as answered when the link returns a good reply and the reply
// watchdog is not set afterwards.

#include <cstdint>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"

namespace ModZU315 {

// In the order reducer temperature, gas temperature, pressure and, when the ECU has
// it, lean-out; each reply's data also into its text. A reply too short for its table
// (32 bytes, or 64 for the word tables) leaves the table as it was and the reading
// goes on; the first exchange not answered stops it with false. True when every
// exchange made was answered.
bool LeggiTabelleCompensazione(ContestoSecondaLinea& c, std::string& datiTempGas, std::string& datiTempRid,
                               std::string& datiPress, std::string& datiSmag);
bool LeggiTabelleCompensazione(ContestoSecondaLinea& c);

// Writes one table (which 1..4) or all four (0), in the order gas temperature,
// reducer temperature, pressure, lean-out, each first held to its limits in the table
// itself; the lean-out table is left out when the ECU does not have it. The first
// write not answered stops it with false; true after the last selected table.
bool ScriviTabelleCompensazione(ContestoSecondaLinea& c, int32_t quale);

}  // namespace ModZU315
