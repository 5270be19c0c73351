#pragma once
// The devices of a setup class, as the port listing asks for them: the class
// identifiers of a class name, the set of present devices of a class, and three
// text properties of each device (description, friendly name, class name).
//
// The one class this system knows is "Ports", the serial ports. Which ports are
// present, and their COM numbers, follow the rule of the serial port layer
// (PortaSeriale.h), so that every number listed here is one that layer opens:
// - When GSK_PORTE_DIR names a folder, its entries "COMn" (n from 1 to 255, in
//   decimal without leading zeros, an existing file or a link to one) are the ports,
//   and nothing else is. Beside an entry, "COMn.description" gives its description
//   (first line) and "COMn.bluetooth" (any content) makes it a Bluetooth link.
// - Otherwise /sys/class/tty tells: ttySk with a UART behind it is COM k+1
//   (k 0..31), ttyUSBk is COM 33+k and ttyACMk COM 65+k (k 0..31), rfcommk is
//   COM 97+k (k 0..3). A terminal outside those ranges is not listed.
//
// Every port is listed with the class name "Ports", a description (the USB product
// name when the adapter gives one) and the friendly name "<description> (COMn)";
// a Bluetooth link's friendly name always holds the word "Bluetooth". Texts are
// UTF-8 as the system keeps them. Devices come in ascending COM number.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Piattaforma {

// A class identifier in the 16-byte layout the programs copy around.
struct GuidClasse {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};
  friend bool operator==(const GuidClasse&, const GuidClasse&) = default;
};

// Our own fixed identifier of the "Ports" class (nothing on this system needs the
// identifiers of any other one).
inline constexpr GuidClasse GUID_CLASSE_PORTE = {0x6B2F1E90, 0x47C3, 0x4D1A,
                                                 {0x9A, 0x5E, 0x31, 0x0C, 0x7D, 0x42, 0xB8, 0x01}};

enum class EsitoDispositivi : int {
  Ok = 0,
  ClasseSconosciuta,  // no class of that name
  NonAperto,          // the device set could not be read (see UltimoErrore)
  FineElenco,         // no device at that position
  BufferPiccolo,      // the property does not fit; the size it needs is returned
  NonDisponibile,     // the device has no such property
};

// The registry property numbers the listing reads.
enum class ProprietaDispositivo : uint32_t {
  Descrizione = 0,      // SPDRP_DEVICEDESC
  Classe = 7,           // SPDRP_CLASS
  NomeAmichevole = 12,  // SPDRP_FRIENDLYNAME
};

// The identifiers of a class name, compared case-insensitively; ClasseSconosciuta
// (and an empty list) when the name is not a class.
EsitoDispositivi GuidDaNomeClasse(std::string_view nome, std::vector<GuidClasse>& guid);

// The system's text for an error number; never empty.
std::string TestoErroreSistema(int codice);

// One reading of the present devices, kept until it is closed or read again.
class InsiemeDispositivi {
 public:
  // Reads the present devices of one class, or of every class when classe is null.
  // A class this system does not know has no devices (Ok, empty set). NonAperto
  // when the system could not be asked; UltimoErrore then tells why.
  EsitoDispositivi Apri(const GuidClasse* classe);

  bool Aperto() const { return aperto_; }
  size_t Numero() const { return voci_.size(); }

  // The device at a position counted from 0: its instance number (unique within
  // the set, never 0) and its class. FineElenco past the last one.
  EsitoDispositivi Dispositivo(size_t indice, uint32_t& istanza, GuidClasse& classe) const;

  // One text property with its terminating NUL into buf (at most dimensione bytes).
  // necessari is the size the text needs with its NUL, also when it does not fit
  // (BufferPiccolo, buf untouched). NonDisponibile when the device lacks it.
  EsitoDispositivi LeggiProprieta(size_t indice, ProprietaDispositivo proprieta, char* buf, size_t dimensione,
                                  size_t& necessari) const;

  // Forgets the set; a closed set has no devices.
  void Chiudi();

  // The errno behind the last NonAperto; 0 after a successful Apri.
  int UltimoErrore() const { return ultimoErrore_; }

 private:
  struct Voce {
    uint32_t Istanza = 0;
    GuidClasse Classe;
    std::string Descrizione;
    std::string NomeAmichevole;
    std::string NomeClasse;
  };
  std::vector<Voce> voci_;
  bool aperto_ = false;
  int ultimoErrore_ = 0;
};

}  // namespace Piattaforma
