#pragma once
// The main tool's settings file (SetBrm.ini, brand B SetTzr.ini, in the bin folder):
// the ECU block definitions from which TabellaBlocchi is built, the waits towards the
// bridge, the port type and the firmware identity lists. Stored plain or scrambled.
//
// Text lines; a key line holds a key in square brackets and its value lines follow
// it. Keys are compared with the line upper-cased and not trimmed ("[msg]" is a key,
// " [MSG]" is not); "[TESTER]" and "[CANC_ERR_SEL]" are matched exactly. Lines that
// are no key are skipped, so comment lines may stand between entries.
//
//   [MSG]               1 id, 2 name, 3 request frame (hex), 4 polled ("1"), 5 and 6
//                       not read (the bridge's poll period and log depth), 7 variable
//                       list "TYPE,offset,multiplier;..." (8 is the bridge's cache flag)
//   [AttesaPipe_usec]   1 whole number, us        [AttesaGlobale_usec]  1 whole number, us
//   [MolAttesaGlobale]  1 whole number            [TipoPort]            1 "0", "1", else 2
//   [FIRMWARE]          1 identity reply frame (hex), 2 family number
//   [VersioneEcuFault]  1 boot identity reply (hex), 2 family number
//   [TESTER], [CANC_ERR_SEL]  1 identity reply frame (hex)
//
// Every "[MSG]" entry appends one record in file order: the first is record 0, and
// the file lists them in the order of their ids. "[FIRMWARE]", "[VersioneEcuFault]",
// "[TESTER]" and "[CANC_ERR_SEL]" add one entry per occurrence; the single-value keys
// keep their last good occurrence.
//
// The file is checked as it is read, and everything wrong in it is reported together
// in one message naming the file and each entry: a missing file or timing key (the
// documented default is used), a "[MSG]" entry cut short by the next key or the end of
// the file, an id that is not its place, a request that is not a hexadecimal ECU
// request frame, a variable whose type is none of the five codes, whose offset is
// below 1 or whose multiplier is 0 (it keeps its element number, and the codec leaves
// it alone), fewer than 22 entries (the missing blocks get empty records), and an
// identity entry that is not a hexadecimal identity reply with a family 0 to 2 (it is
// left out of its list).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModelloEcu.h"

namespace ModBlck {

struct EsitoImpostazioni {
  bool FileLetto = false;              // the file existed and its lines were read
  int32_t VociMsg = 0;                 // "[MSG]" entries found
  std::vector<std::string> Problemi;   // one text per fault, in file order, then the missing keys

  bool Corretto() const { return FileLetto && Problemi.empty(); }
};

// Reads the settings file at percorso (a Windows-style or native path) into the
// model's block table and the settings record, both replaced whole. The table always
// ends with at least NUMERO_BLOCCHI records. With mostraProblemi, a file with problems
// gives one warning box (TestoProblemiImpostazioni) through the message service.
EsitoImpostazioni LeggiFileImpostazioni(std::string_view percorso, ModelloEcu& modello,
                                        ImpostazioniProgramma& impostazioni, bool mostraProblemi = true);

// The text of that box: the file, then one line per problem (at most 25, then how
// many more there are).
std::string TestoProblemiImpostazioni(std::string_view percorso, const std::vector<std::string>& problemi);

}  // namespace ModBlck
