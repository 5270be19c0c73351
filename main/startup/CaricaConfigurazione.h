#pragma once
// Configuration files back into the ECU, and the small readers of single values,
// the axis vectors and the map.
//
// The loader reads the whole file, checks every section and prepares every write
// before it sends anything: a file that is cut short, holds a section twice, or has
// a section that is not what it should be (not hexadecimal, an odd number of digits,
// not a reply frame, a length byte or checksum that does not match, the reply to
// another command, a data length the block does not have) is refused as a whole with
// a message naming the section, and the ECU is not touched. Only then is the fuel
// switched (when the ECU runs on gas), the sections written in their fixed order and
// the configuration saved to flash. The fuel is switched back and the bridge given
// its mode back on every path.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/CollegamentoPonte.h"
#include "main/startup/ContestoConfigurazione.h"
#include "main/startup/FileConfigurazione.h"

class ClsLingue;

// What a load writes: the pending command being served.
namespace ModoCaricamento {
inline constexpr int32_t Calibrazione = 17;    // the gas map and the two axis vectors
inline constexpr int32_t Configurazione = 18;  // everything the file carries
inline constexpr int32_t Compensazioni = 53;   // the compensation tables
}  // namespace ModoCaricamento

namespace ModMain {

// One step of the load's first part: a write of a section (its ECU command and
// data), or one of the clears of the extended tables that stand between the writes.
struct PassoCaricamento {
  enum class Azione { Scrivi, CancellaCampioniBenzinaExt, CancellaCampioniGasExt, CancellaIstogrammaExt };
  Azione Tipo = Azione::Scrivi;
  int Sezione = -1;  // for a write
  uint8_t Comando = 0;
  std::string Dati;
};

// Everything a load will do, prepared from the file and the block table before any
// exchange.
struct PianoCaricamento {
  int32_t Modo = ModoCaricamento::Configurazione;
  bool Firmware = false;              // also writes "[BLK_DINST]" (the firmware page)
  bool Backup = false;                // the file is the firmware-update backup
  // The firmware update putting its own backup back (Firmware and Backup): the ECU
  // gets its configuration back as it was, so the rules meant for a file loaded into
  // a car (the firing order marked "not acquired here", data byte 24 of "[OBD_DATA]"
  // cleared, the scan-tool blocks an older file lacks taken from the LPG default)
  // leave it alone, and a section the backup could not read is not written.
  bool RipristinoAggiornamento = false;
  bool Preset = false;                // the file name ends with the preset extension
  bool ConfigurazioneCompatibile = false;
  bool AbilitaObd = false;            // "[BLK_2]" data byte 2 had bit 0x04
  bool Marino = false;                // "[BLK_2]" data byte 7 had bit 0x20
  bool Tester = false;                // the ECU's firmware has the scan-tool data
  bool CancErrSel = false;            // ... and the selective fault erase
  // The data of each section as it will be written (after every adjustment); empty
  // for a section that is absent or not written.
  std::array<std::string, FileConfigurazione::NUMERO_SEZIONI> Dati;
  // Block 12 after the conversion of an old firmware's "[OBD_DATA]": the table's
  // block 12 takes it when the load goes ahead.
  std::optional<RecBloccoEcu> Blocco12;
  // The first part in sending order, only the steps this mode and file call for.
  // The clears, the fault erase and the flash save that follow come from Modo.
  std::vector<PassoCaricamento> Passi;
};

// Reads and checks the file and prepares the load. Nothing when the file is refused;
// errore then says which section and why. Changes nothing, anywhere.
std::optional<PianoCaricamento> PreparaCaricamento(const ContestoConfigurazione& contesto, std::string_view percorso,
                                                   bool firmware, int32_t modo, std::string& errore);

// Writes the file into the connected ECU. modo: 17, 18 or 53 (the pending command);
// firmware true (the firmware page) also writes "[BLK_DINST]". True when every step
// succeeded. A refused file shows its message and sends nothing; a failed exchange
// shows nothing (the caller reports it) and stops the load, the steps already done
// staying done in the ECU. errore, when given, receives the reason.
//
// Of the program's memory only block 4 (re-read in mode 18), block 2 (re-read and
// changed when the OBD bit is set again) and block 12 (when an old firmware's
// "[OBD_DATA]" is converted) change.
// rifiutato, when given, is set when the file itself was refused (its message shown,
// nothing sent) and cleared otherwise.
bool CaricaConfigurazioneInEcu(ContestoConfigurazione& contesto, CollegamentoPonte& ponte, std::string_view percorso,
                               bool firmware, int32_t modo, std::string* errore = nullptr, bool* rifiutato = nullptr);

// Element `elemento` of a block as a file's section holds it: the line after the key
// decoded (typed decode only) into a copy of the block's record; the table is not
// changed. False, with valore 0, when the file or the key is missing, the line is no
// good frame of the block, or the line does not reach the element (the copy would
// otherwise give the table's own value as if it came from the file).
bool CaricaBloccoDaFile(const ModelloEcu& modello, int32_t blocco, std::string_view percorso, std::string_view chiave,
                        int32_t elemento, int32_t& valore);

// The two axis vectors of a file (128 and 180 bytes) into the arrays. When one of the
// four vector sections is empty, dictionary entry 360 is shown; when one is damaged,
// or the file cannot be read, a message naming it; both arrays then stay as they were
// and the result is False.
bool LeggiVettoriAssiDaFile(std::vector<uint8_t>& rpm, std::vector<uint8_t>& tempoInj, std::string_view percorso,
                            const ClsLingue* dizionario);

// Writes the file's vector halves that are present into the ECU (0x4C, 0x4F; the
// caller has set the bridge mode), then reads both vectors back into the memories
// and rebuilds the axes from them. True when every write and the read-back
// succeeded. A damaged section sends nothing (False).
bool ScriviVettoriAssiDaFile(ContestoConfigurazione& contesto, CollegamentoPonte& ponte, std::string_view percorso);

// The gas map of a file: each map section that is present fills its own cells
// (offsets 0, 110, 220, 330, 440); the cells of a missing section keep their value.
// The correction table is then rebuilt from the map. False, with nothing changed,
// when the file cannot be read or a map section is damaged.
bool CaricaMappaDaFile(std::string_view percorso, MatriceMappa& mappa, TabellaCorrezioni& tabella,
                       ServiziConfigurazione& servizi);

}  // namespace ModMain
