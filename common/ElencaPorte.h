#pragma once
// The list of ports a port search tries: one leading entry for the USB (FTDI)
// devices, then the COM ports the system lists, each an ordinary or a Bluetooth
// serial port. Shared by the main tool and the launcher; each keeps its own list.

#include <cstdint>
#include <vector>

class DevLister;

// The kinds of RecPorta::Tipo.
inline constexpr int32_t TIPO_PORTA_USB = 0;        // the leading entry; its number 0 is the bridge's port 0
inline constexpr int32_t TIPO_PORTA_SERIALE = 1;
inline constexpr int32_t TIPO_PORTA_BLUETOOTH = 2;

struct RecPorta {
  int32_t Numero = 0;  // n of COM n; 0 the USB devices
  int32_t Tipo = TIPO_PORTA_USB;
  friend bool operator==(const RecPorta&, const RecPorta&) = default;
};

namespace ModPorte {

// The last COM number of the main tool's fixed list, used when the system cannot list
// its ports (the launcher uses 99).
inline constexpr int32_t ULTIMA_PORTA_RISERVA = 60;

// The ports of the listed devices, in listing order, appended to elenco: {n, 1}, or
// {n, 2} for a Bluetooth link, for each device whose name gives a COM number n > 0.
// A number already in elenco is not added again.
void AggiungiPorteDispositivi(const DevLister& dispositivi, std::vector<RecPorta>& elenco);

// elenco = {0, 0} and the COM ports of the "Ports" class. When the system cannot
// list them, an error box tells why (unless mostraErrore is false) and elenco is the
// fixed list {0, 1} .. {ultimaRiserva, 1}, so that a port search still runs. False
// when the listing failed.
bool RaccogliPorte(std::vector<RecPorta>& elenco, int32_t ultimaRiserva, bool mostraErrore = true);

// The main tool's list (RaccogliPorte with the fixed list up to COM60); with port
// type ("[TipoPort]") 2 the USB entry is dropped and an empty list becomes {1, 1}.
// Always true.
bool ElencaPorteSeriali(std::vector<RecPorta>& elenco, int32_t tipoPort);

}  // namespace ModPorte
