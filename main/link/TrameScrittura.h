#pragma once
// The write frames the pages post as pending commands: a block record that holds what
// the installer asked for, encoded and framed with that block's write command. The
// pages decide what goes into the record and when it is posted; the executor sends
// the frame (ModBlck::ScriviRitardiCommutazione, ScriviCompensazioni, the flash save
// of the production data).
//
// Every builder gives an empty frame rather than one that could write a made-up or
// shifted value: a record that cannot be encoded is never framed.

#include <cstdint>
#include <string>

#include "main/link/BloccoEcu.h"

namespace TrameScrittura {

// The frame that writes block 5 (CMD_WRIT_DCOL) with element k = valore and every
// other element as the ECU's last reply holds it; the last reply is a block-5 read
// reply: 0x42, 0x01, length, command, status, the elements' bytes, XOR (decoded by
// the record's own variables). Empty when that reply does not cover every element, the
// record has no element k, or the copy cannot be encoded whole.
std::string Collaudo(const RecBloccoEcu& collaudo, int32_t k, int32_t valore);

// The block-6 write frame (CMD_WRIT_RIT_COMM) carrying the record's values. Empty
// when the record cannot be encoded.
std::string RitardiCommutazione(const RecBloccoEcu& copia);

// The write command of a compensation block: blocks 7 (CMD_WRITE_COMP_RID_TEMP), 8
// (CMD_WRITE_COMP_GAS_TEMP), 9 (CMD_WRITE_COMP_PRES_GAS), 13 (CMD_WRIT_CMP_SMAG) and
// 16 (CMD_WRITE_COMP_MULTIAIR); 0 for any other block.
uint8_t ComandoCompensazione(int32_t blocco);

// The write frame of compensation block `blocco` carrying the record's values. Empty
// for a block that is not a compensation block or a record that cannot be encoded.
std::string Compensazione(int32_t blocco, const RecBloccoEcu& copia);

}  // namespace TrameScrittura
