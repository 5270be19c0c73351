#pragma once
// The car's side of the OBD line behind the simulated ECU's command 0x0B (CMD_EOBD):
// the engine ECUs reached over one protocol, their addresses and their supported-PID
// bitmaps. Installed as the ECU model's handler for 0x0B; without it the ECU answers
// "nothing on the line" to every 0x0B.
//
// Requests (data bytes of the 0x0B frame) and what this side answers:
//   0, bus kind, protocol, try kind (initialisation)
//       the car's protocol with the bus kind of its line (1 K-line for 1-3, 4 CAN for
//       4-8): 0x00, bus kind, protocol in use, N, then three addresses of 4 bytes (the
//       first N + 1 are the engine ECUs', the rest 0); any other: 0x00, 0xFF, 0xFF.
//       An initialisation that fails leaves the line closed.
//   1, PID, a1..a4 (service 01, supported-PID ranges)
//       on an open line, to an engine ECU's address: 0x41, PID, A, B, C, D for a range
//       it has, 0x7F 0x01 0x12 when it answers negatively; otherwise 0x01, 0xFF, 0xFF
//       (no answer).
//   services 02, 03, 04, 07, 09: as LatoObdServizi.h tells (Servizi);
//   any other service: its code, 0xFF, 0xFF.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/ecusim/LatoObdServizi.h"
#include "tools/ecusim/ModelloEcu.h"

namespace SimEcu {

// One engine ECU on the OBD line.
struct CentralinaObd {
  std::array<uint8_t, 4> Indirizzo{};
  // Support bytes A to D of the ranges 0x00, 0x20, ... 0xE0 (index = PID / 0x20);
  // a range left empty gets no answer.
  std::array<std::optional<std::array<uint8_t, 4>>, 8> Supporto{};
  // Every service-01 request gets a negative reply.
  bool Negativa = false;
};

class LatoObd {
 public:
  // The protocol the car answers on; 0 = no car (nothing answers).
  uint8_t Protocollo = 0;
  // The protocol byte of the initialisation reply; by default the protocol asked for.
  std::optional<uint8_t> ProtocolloRisposta;
  // The engine ECUs, at most three are listed.
  std::vector<CentralinaObd> Centraline;
  // The address count N of the initialisation reply; by default the number of engine
  // ECUs minus one (the count of further addresses).
  std::optional<uint8_t> NumeroIndirizzi;
  // Fault: only the first n data bytes of an answered initialisation go out (< 0: all).
  int DatiInizio = -1;
  // Time the ECU works on an initialisation and on a service request, in µs.
  int64_t DurataInizioUs = 0;
  int64_t DurataServizioUs = 0;
  // The car's other services and what the gas ECU keeps of them (LatoObdServizi.h).
  ServiziAuto Servizi;

  // Installs this side as the model's 0x0B handler; it must outlive the model's use.
  void Collega(ModelloEcu& ecu);

  // The answer to one whole 0x0B request frame.
  RispostaEcu Esegui(std::string_view richiesta);

  // The data of every 0x0B request in arrival order.
  const std::vector<std::string>& Richieste() const { return richieste_; }
  // The initialisation tries in order, as (bus kind, protocol, try kind).
  std::vector<std::array<uint8_t, 3>> Inizializzazioni() const;
  bool LineaAperta() const { return aperta_; }

  // A car on the protocol with one engine ECU (address 00 00 07 E8) that offers the
  // usual PIDs in the ranges 0x00 to 0x40, 1 s for an initialisation and 20 ms for
  // a service request.
  static LatoObd AutoTipica(uint8_t protocollo);

  // The support bytes A to D of a range that holds the given PIDs (base + 1 ..
  // base + 0x20; base + 0x20 says that the next range exists).
  static std::array<uint8_t, 4> Supportati(uint8_t base, std::initializer_list<int> pid);
  // The bus kind of a protocol's line: 1 for 1-3, 4 for 4-8, 0 for any other.
  static uint8_t TipoBus(uint8_t protocollo);

 private:
  RispostaEcu Inizializza(std::string_view dati);
  RispostaEcu Servizio01(std::string_view dati);

  std::vector<std::string> richieste_;
  bool aperta_ = false;
};

}  // namespace SimEcu
