#pragma once
// The ECU's commissioning data (the last CMD_READ_DCOL_FL reply, held whole in
// ClsComm::MemoDataCollaudo; its layout in common/CampiSecondaLinea.h): its coil
// count, which fits a default configuration to the engine, and its write-back after
// the main window's coil combo edited it.

#include <cstdint>

#include "secondline/link/ContestoSecondaLinea.h"

class VistaFrmZU315;

namespace ModZU315 {

// The cylinder count a default configuration is fitted to: 8 or 6 when the coil count
// of the commissioning data says so, 4 for any other count and without data.
uint8_t CilindriDaCollaudo(const ClsComm& comm);

// Writes the commissioning data back (CMD_WRIT_DCOL), has the ECU save its flash
// (CMD_SAVE_FLASH, with a 6 s reply wait) and reads them again (CMD_READ_DCOL_FL),
// then refreshes the window's block-3 controls: -1. 0 when any step failed or the
// link lost its ECU meanwhile, the reply wait restored wherever it was raised; 0 with
// nothing sent when no whole commissioning reply is held.
int16_t ScriviDatiCollaudo(ContestoSecondaLinea& c, VistaFrmZU315& vista);

}  // namespace ModZU315
