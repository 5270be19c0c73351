#pragma once
// Inside the platform layer only: how the port listing finds the ports. The folders
// are parameters so that the rules can be tried on a tree made for the purpose.

#include <string>
#include <string_view>
#include <vector>

namespace Piattaforma::PorteLinux {

struct PortaRilevata {
  int Numero = 0;            // the COM number
  std::string Descrizione;   // never empty
  bool Bluetooth = false;
};

// The COM number of an entry name of the GSK_PORTE_DIR folder ("COM7" -> 7); 0 when
// the name is not exactly "COM" and 1..255 in decimal without leading zeros.
int NumeroDaVoceCartella(std::string_view nome);

// The COM number of a terminal name of /sys/class/tty ("ttyUSB2" -> 35) by the
// serial port layer's ranges; 0 when the name is outside them.
int NumeroDaTerminale(std::string_view nome);

// The ports of a GSK_PORTE_DIR folder. False with errno in errore when the folder
// cannot be read.
bool PorteDaCartella(const std::string& cartella, std::vector<PortaRilevata>& porte, int& errore);

// The ports sysfs shows under <radice>/class/tty ("/sys" on a running system).
// False with errno in errore when that folder cannot be read.
bool PorteDaSysfs(const std::string& radice, std::vector<PortaRilevata>& porte, int& errore);

// The friendly name of a port: "<description> (COMn)", with the word Bluetooth put
// in for a Bluetooth link whose description lacks it.
std::string NomeAmichevole(const PortaRilevata& porta);

}  // namespace Piattaforma::PorteLinux
