#pragma once
// The ECU's four sample tables of 15 x 16 cells (petrol samples, gas samples, the
// history and the corrected samples) as the tool keeps them in
// ContestoSecondaLinea::TabelleEcu.CampioniEcu: their reads in halves of 120 bytes, the
// decoder of the replies, the clears and the write of the corrected samples.
//
//   table      kind  read                   cleared / written by
//   petrol     0     CMD_READ_CAMP_BEN 0x65  CMD_CANC_SMPL_BNZ 0x1D
//   gas        1     CMD_READ_CAMP_GAS 0x64  CMD_CANC_SMPL_GAS 0x1E
//   history    2     CMD_READ_CAMP_IST 0x66  CMD_CANC_ISTO 0x3F
//   corrected  3     CMD_READ_CAMP_RIS 0x67  CMD_WRIT_CAMP_RIS 0x68
// A read request carries the half (0: bytes 0..119, 1: bytes 120..239); its reply is
// 127 bytes long: the half at byte 6, the 120 bytes from byte 7. The write carries the
// half and its 120 bytes. The clears carry nothing. The reply dispatcher decodes the
// sample replies and zeroes a buffer whose clear the ECU confirmed (the corrected one
// on a confirmed write, unless that write is the map page's download being served).

#include <cstdint>
#include <string>
#include <string_view>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/GrigliaCampioni.h"
#include "secondline/link/TabelleSecondaLinea.h"

namespace ModZU315 {

// Both halves of every table the kind selects (TipoCampioni; -1 all four, in the
// order petrol, gas, history, corrected); a failed exchange does not stop the others.
// True only when every half came whole in the reply to its own request; false when
// the kind selects nothing.
bool LeggiCampioni(ContestoSecondaLinea& c, int32_t tipo);

// CMD_CANC_SMPL_BNZ (petrol) or CMD_CANC_SMPL_GAS (gas), then CMD_CANC_ISTO only when
// the first was answered; the result of the last exchange made.
bool CancellaCampioniBenzina(ContestoSecondaLinea& c);
bool CancellaCampioniGas(ContestoSecondaLinea& c);

// The grid's cells, rows 1 to 15 and columns 1 to 16, as the 240 corrected samples
// (an empty cell is sent as 0 and gets the text "0"; a negative value n as n + 256),
// half 0 then half 1; a first half not answered stops it. A cell that is no whole
// number from -256 to 255 refuses the whole write before anything is sent: false,
// with the cell named in `rifiuto` (and in the trace). The buffer is not changed.
bool ScriviCampioniCorretti(ContestoSecondaLinea& c, GrigliaCampioni& griglia, std::string* rifiuto = nullptr);

// Both halves of the corrected samples written as zeros, half 0 first; a first half
// not answered stops it.
bool AzzeraCampioniCorretti(ContestoSecondaLinea& c);

// The dispatcher's rows of the sample commands, bound into the context's hooks.
void CollegaGanciCampioni(ContestoSecondaLinea& c);

}  // namespace ModZU315

namespace ModComm {

// A sample reply (a whole frame): at least 127 bytes, command 0x64..0x67, half 0 or
// 1; it replaces that half of its buffer with bytes 7..126. Anything else changes
// nothing. The command argument is not used: the frame's own is.
void DecodificaCampioni(ContestoSecondaLinea& c, std::string_view trama, uint8_t comando);

}  // namespace ModComm
