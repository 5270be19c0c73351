#pragma once
// The rows of the reply dispatcher (ModComm::ElaboraRisposta) whose stores belong to
// the tool's data model: the live data and blocks 2, 3 and 7, the sample buffers and
// the firmware identity. The module that owns a store fills its hook once, when the
// program starts; an empty hook does nothing. The dispatcher calls a hook with the
// whole accepted reply (0x42 0x01 len cmd status data xor) while the request that
// caused it is still in ClsComm::OutBuffer, and clears both buffers after it.

#include <functional>
#include <string_view>

struct ContestoSecondaLinea;

struct GanciRisposta {
  using Gestore = std::function<void(ContestoSecondaLinea&, std::string_view risposta)>;

  Gestore DecodificaMem1;             // 0x0C CMD_READ_MEM1: the live data
  Gestore DecodificaBlocco2;          // 0x0D CMD_READ_MEM2: block 2
  Gestore DecodificaBlocco3;          // 0x0E CMD_READ_MEM3: block 3
  Gestore ScrittoBlocco2;             // 0x10 CMD_WRT_MEM2: the two fuel edits back to "no change"
  Gestore CancellatiCampioniBenzina;  // 0x1D CMD_CANC_SMPL_BNZ: the petrol samples zeroed
  Gestore CancellatiCampioniGas;      // 0x1E CMD_CANC_SMPL_GAS: the gas samples zeroed
  Gestore DecodificaFirmwareEcu;      // 0x21 CMD_READ_FIRMWARE: the ECU's identity
  Gestore CancellatoStorico;          // 0x3F CMD_CANC_ISTO: the history samples zeroed
  Gestore DecodificaCampioni;         // 0x64..0x67 CMD_READ_CAMP_*: a half of a sample table
  Gestore ScrittiCampioniCorretti;    // 0x68 CMD_WRIT_CAMP_RIS: the corrected samples
  Gestore LettoBlocco7;               // 0x70 CMD_READ_MEM7: block 7
  Gestore ScrittoBlocco7;             // 0x71 CMD_WRT_MEM7: block 7 as written
};
