#pragma once
// The two writers of the configuration file. Both write the 43 sections in the same
// order (FileConfigurazione.h); they differ only in where the frames come from.
//
//   from memory  the block table's last replies, the map, ByteConfig, the vectors
//                rebuilt from the axes, the sample texts; no ECU exchange. The
//                configuration page and the OBD small-map window use it offline.
//   from the ECU every section read afresh through the bridge in direct mode, then
//                written; the executor (save command) and the firmware page (backup
//                before an update) use it.
//
// Both write atomically: a temporary file in the same folder, renamed over the old
// one, so an interrupted save never leaves a broken file and a failed one leaves the
// old file as it was.

#include <string>
#include <string_view>

#include "main/link/CollegamentoPonte.h"
#include "main/startup/ContestoConfigurazione.h"
#include "main/startup/FileConfigurazione.h"

namespace ModMain {

// The "[INFO]" line: entry 0 of the current language, the release, the date and
// time of now in the user's locale, the system record. No CR or LF in it.
std::string RigaInfoConfigurazione(const ContestoConfigurazione& contesto);

// The 43 value lines from what the program holds (step by step as the memory writer
// takes them: the open map editor's grid first, the vectors rebuilt from the axes).
// Synthesized frames carry their fixed length byte; a source of the wrong size (an
// identity that is not 38 bytes, vectors never read) gives an empty section rather
// than a frame whose length byte lies.
FileConfigurazione::ContenutoConfigurazione ContenutoDaMemoria(ContestoConfigurazione& contesto);

// Writes the file from memory. False when it could not be written: a message naming
// the file and the reason is shown, and an existing file is left as it was.
bool SalvaConfigurazioneDaMemoria(ContestoConfigurazione& contesto, std::string_view percorso);

// Reads every section from the ECU, then writes the file. False, with nothing
// written, when an exchange failed or the bridge did not take its mode back; also
// when the file could not be written. The bridge gets its mode back on every path.
// No message is shown: errore (when given) receives the reason, for the caller's
// own message.
//
// The block table is left as it was, except the last replies of blocks 18 and 19
// (read from the ECU when the firmware has the scan-tool data, else taken from the
// fuel default file and decoded) and of blocks 20 and 21 (from the default file
// and decoded when the firmware lacks the selective fault erase); these change only
// once every exchange succeeded. The four sample texts are replaced by the fresh
// replies.
//
// The saved "[BLK_3]" has its injector states brought to the start state (byte 26
// of the frame set to 1, bytes 19 to 25 that are not 0 set to 1) and its checksum
// made to match.
bool SalvaConfigurazioneDaEcu(ContestoConfigurazione& contesto, CollegamentoPonte& ponte, std::string_view percorso,
                              std::string* errore = nullptr);

// The firmware update's backup: what SalvaConfigurazioneDaEcu writes, but the ECU's
// configuration exactly as it stands, for the update to put back as it was. No
// section is changed on its way into the file and none comes from a default file:
// "[BLK_2]" is the given reply frame (block 2 as the ECU had it before the update
// switched OBD off); "[BLK_3]" keeps its injector states; "[COM_MULTIAIR]" and
// "[BLK_DINST]" are the ECU's own when its firmware has them and empty otherwise;
// blocks 18 and 19 are the ECU's own with the scan-tool firmware, block 20 read from
// the ECU with the selective fault erase, and empty (not written back) otherwise.
// The block table's blocks 18 to 21 are not replaced by default values.
bool SalvaBackupAggiornamento(ContestoConfigurazione& contesto, CollegamentoPonte& ponte, std::string_view percorso,
                              const std::string& rispostaBlocco2, std::string* errore = nullptr);

// The fuel default file: the CNG one when block 3 element 33 has bit 0x20 set, else
// the LPG one.
const std::string& PercorsoDefaultCarburante(const ContestoConfigurazione& contesto);

}  // namespace ModMain
