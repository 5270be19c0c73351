#pragma once
// Inside the platform layer only: what sysfs tells about a terminal and the USB
// device behind it. The sysfs root is a parameter so that the walk can be tried on
// a tree made for the purpose.

#include <string>
#include <vector>

namespace Piattaforma::Sysfs {

// The first line of a small text file, without its line end; "" when unreadable.
std::string LeggiRiga(const std::string& percorso);

struct TerminaleUsb {
  std::string Nome;           // "ttyUSB0"
  std::string CartellaUsb;    // the USB device's folder (holds idVendor, product, serial)
  std::string Topologia;      // the USB device's name, e.g. "1-1.2" (bus, then ports)
  int Interfaccia = 0;        // bInterfaceNumber of the interface the terminal hangs on
  int NumeroInterfacce = 1;   // bNumInterfaces of the device
  std::string Vendor;         // idVendor, lower-case hex ("0403")
  std::string Prodotto;       // product string
  std::string Seriale;        // serial string
};

// The terminals of <radice>/class/tty that hang on a USB device, in no set order.
std::vector<TerminaleUsb> TerminaliUsb(const std::string& radice);

// The USB facts of one terminal ("ttyACM0"); false when it is not on USB.
bool DatiUsb(const std::string& radice, const std::string& nome, TerminaleUsb& t);

}  // namespace Piattaforma::Sysfs
