#pragma once
// The COM-number rule of the Linux layer, in one place: the serial port layer opens
// by it and the port listing numbers the terminals by it.
//   COM1..32  -> /dev/ttyS0..31     COM33..64 -> /dev/ttyUSB0..31
//   COM65..96 -> /dev/ttyACM0..31   COM97..100 -> /dev/rfcomm0..3

#include "common/platform/PortaSeriale.h"

namespace Piattaforma {

struct FasciaCom {
  int Primo;             // first COM number of the range
  int Ultimo;            // last COM number of the range
  const char* Terminale; // name prefix of the terminals in /dev
  InfoCom::Tipo Genere;
  const char* Descrizione;
};

inline constexpr FasciaCom FASCE_COM[] = {
    {1, 32, "ttyS", InfoCom::Tipo::Seriale, "Serial port"},
    {33, 64, "ttyUSB", InfoCom::Tipo::Usb, "USB serial port"},
    {65, 96, "ttyACM", InfoCom::Tipo::Usb, "USB modem port"},
    {97, 100, "rfcomm", InfoCom::Tipo::Bluetooth, "Bluetooth serial link"},
};

}  // namespace Piattaforma
