#pragma once
// The firmware identity an ECU of a family ought to carry, read from that family's
// firmware image (Motorola S2 records, plain or scrambled) laid over the flash
// sectors of its sector file. The image, the sector table and the identity address
// stay as the last read left them: the firmware page writes that image.
//
// Sector file (Flash.ini for Hw3, Flash_HW5.ini for the other families): one row per
// non-empty line, at most 14, "H" and eight hexadecimal digits for the first address,
// the same for the last address at the end of the line.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "main/startup/PercorsiProgramma.h"

struct RecSettoreFlash {
  bool Usato = false;
  uint32_t Inizio = 0;
  uint32_t Fine = 0;
};

struct DatiFirmware {
  std::array<RecSettoreFlash, 14> SettoriFlash{};
  int64_t DimensioneFlash = 0;   // last end minus first start
  std::string ImmagineFirmware;  // bytes 0 to DimensioneFlash
  std::string AdrFrmwarEcu = "00FFE000";  // ECU address of the identity, hexadecimal
};

namespace ModMain {

// The text that stands for "no identity": 36 "0" characters.
std::string IdentitaFirmwareAssente();

// The 38 identity bytes (6 identity bytes, then 32 text bytes) of the family's image
// (1 Hw5, 2 48P, any other Hw3); IdentitaFirmwareAssente() when the image or its
// sector table cannot be read or the identity lies outside the image. No image is
// built into the program: without the family's .frh file there is no identity.
std::string LeggiIdentitaFirmware(int32_t famiglia, const PercorsiProgramma& percorsi, DatiFirmware& firmware);

// Reads a sector file into the table and the size. A missing file leaves both as
// they are; false for a malformed or empty file or more than 14 rows (the rows read
// before the fault stay).
bool CaricaSettoriFlash(std::string_view percorso, DatiFirmware& firmware);

}  // namespace ModMain
