#pragma once
// The configuration files of the second-line tool as the data model meets them
// (FileConfigurazioneZU740.h holds their text): the writer, the reader that loads a
// file into the data model and, online, writes it into the ECU in a fixed order, the
// sample loader of the offline window, and the fitting of a fuel default to the
// engine the ECU was built for.
//
// An online load writes, each step only after the ones before it succeeded: block 2
// (CMD_WRT_MEM2), block 3 (CMD_WRT_MEM3), block 7 (CMD_WRT_MEM7, on an ECU with it and
// when the file holds it), the gas-temperature, reducer-temperature, pressure and
// lean-out compensation tables (0x3A, 0x39, 0x3B, 0x5E), the correction table in its
// four parts, read back at once and compared word by word with what was written, then
// the clears of the gas samples, the petrol samples and the history
// (0x1E, 0x1D, 0x3F) and the corrected samples in two halves (0x68). A failed block-2
// write puts blocks 2 and 3 back as they were, a failed block-3 write block 3. A load
// whose file is missing or damaged changes and sends nothing. Online, block 2's fuel
// asked and fuel running are not taken from the file: the car stays on its fuel.

#include <cstdint>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"

namespace ModZU315 {

// The tables a configuration file is written with: online, the sample tables read
// afresh from the ECU, and every block or table the tool has not read yet (a read the
// start-up, a restart or a send raised that is still pending) read first (as held
// offline); or as held, for a caller that has just read them all.
enum class CampioniSalvati : uint8_t { LettiOra, Tenuti };

// Writes the configuration file (a temporary file, then a rename, so a broken file is
// never left): blocks 2 and 3 as their encoders give them (block 2 saying petrol, every
// injector that is not on petrol as 1; the states and offsets in memory kept), block 7
// as held (none from an ECU without it), the four compensation tables held to their ranges, the four sample tables
// (as `campioni` says) and the correction table.
// False, after a message naming the file and why, when it could not be written; online
// with `LettiOra`, also (after a message that nothing was written) while the ECU has
// not been accepted yet or when what was not read yet cannot be read.
bool SalvaFileConfigurazione(ContestoSecondaLinea& c, const std::string& percorso,
                             CampioniSalvati campioni = CampioniSalvati::LettiOra);

enum class EsitoCaricamento : uint8_t {
  Scritto,    // online: everything written; the correction table's write answered
  Fallito,    // a write failed, or the load ran offline (the data model holds the file)
  Rifiutato,  // the file is missing or damaged: nothing changed, nothing sent
  // online: the correction table's writes were answered but the ECU read back other
  // entries; said once, naming them; nothing sent after it
  CorrezioneNonTenuta,
};

// True when the file can be read and holds every section whole; otherwise false after
// a message that names the file and why (the section that is missing or damaged).
bool VerificaFileConfigurazione(const ContestoSecondaLinea& c, const std::string& percorso);

// Loads the file into the data model and, unless the link is offline, writes it into
// the ECU. A damaged file is refused with a message naming its section.
// The hour counters and the service fields (next service, first check, check count,
// interval, the service bits) are the car's: a ".tzv" keeps those of block 2 as held,
// a ".xar" sends 0xFFFF as gas and petrol hours. With `servizio` given (the firmware
// update's restore, whose ECU was erased meanwhile, and "Reset All") they are that
// record's, whatever the kind of file.
EsitoCaricamento CaricaFileConfigurazioneEsito(ContestoSecondaLinea& c, const std::string& percorso,
                                               const RecBlocco2* servizio = nullptr);
// The same: -1 when the correction table was written (and everything before it), else 0.
int16_t CaricaFileConfigurazione(ContestoSecondaLinea& c, const std::string& percorso);

// The four sample tables from the file's sample sections; a file that cannot be read
// or is damaged leaves them as they are.
void CaricaCampioniDaFile(ContestoSecondaLinea& c, const std::string& percorso);

// The four compensation tables from the file's sections, as the offline window shows
// a loaded file (a table the file lacks stays as it is).
void CaricaCompensazioniDaFile(ContestoSecondaLinea& c, const std::string& percorso);

// For the two fuel defaults only (CartellaRadice + "\LNG\Default.Xar" or
// "\LNG\DefaultCng.Xar", exactly): Blocco3 gets the cylinder count of the
// commissioning data (ModZU315::CilindriDaCollaudo) as its coils and cylinders; when
// the cylinders change, the first that many injectors are set to 1 and the others to
// 0, and CostanteGiri follows. The switch-over speed stays what the file says in rpm.
void AdattaCilindriDefault(ContestoSecondaLinea& c, const std::string& percorso);

}  // namespace ModZU315
