#pragma once
// The car's OBD-II services beyond the supported-PID ranges, as the simulated car
// answers them through the gas ECU's command 0x0B (data: service, parameters, the
// engine ECU's four address bytes), and what the gas ECU itself keeps of the car in
// its blocks. Every figure is made up for tests and demonstrations.
//
//   02 PID 00   freeze frame: 0x42, PID, 0x00, A, B, C, D for a PID the frame holds
//               (PID 2 is the trouble code that stored it; 00 00 = none stored);
//               0x7F 0x02 0x12 for any other PID; 0x02 0xFF 0xFF for a silent one
//   03 / 07     stored / pending trouble codes: 0x43 / 0x47 then the codes, two bytes
//               each, high byte first, no count byte
//   04          clear codes and MIL: 0x44 (codes, pending codes and freeze frame
//               gone), 0x7F 0x04 0x22, or 0x04 0xFF 0xFF, as set
//   09 type     vehicle information, types 0..6; on CAN (protocols 4..8) one message
//               0x49, type, count, data...; on the K-line one 7-byte message per 4
//               data bytes (0x49, type, message number, 4 bytes) joined (type 0 on
//               CAN: 0x49, 0x00 and the bitmap, no count byte). Type 0 the
//               support bitmap (bit 8 - i for type i), 2 the VIN (17 characters), 4 the
//               calibration id (16), 6 the CVN (4 bytes), 1/3/5 their message counts;
//               a type the car lacks gets 0x7F 0x09 0x12
// A service in Negativi gets 0x7F, service, 0x11 whatever its parameters; a request
// to an address that is no engine ECU's gets service, 0xFF, 0xFF (nobody answers).
//
// With AggiornaBlocchi the gas ECU also keeps block 19's supported-PID bitmap
// (elements 20..51) from the car's ranges at each read of it, fills block 18 with the
// live values of the PIDs in block 19's slots 0..15 and block 12's slot data with
// those of the PIDs in its first five slots (fuel system and trims) while OBD is on
// (block 2 element 2 bit 2), and carries out the clear-MIL request (block 2 element 2
// bit 6 written) on the car: its codes and freeze frame are cleared.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace SimEcu {

class ModelloEcu;
class LatoObd;

struct ServiziAuto {
  // PID -> A, B, C, D of the freeze frame; PID 2 the trouble code that stored it.
  std::map<uint8_t, std::array<uint8_t, 4>> FreezeFrame;
  std::set<uint8_t> PidSilenziosi;  // freeze-frame PIDs that get no answer
  std::vector<uint16_t> Memorizzati;
  std::vector<uint16_t> Pendenti;
  enum class Cancellazione { Riuscita, Negativa, NessunaRisposta };
  Cancellazione EsitoCancellazione = Cancellazione::Riuscita;
  std::string Vin;             // "" : type 2 not supported
  std::string IdCalibrazione;  // "" : type 4 not supported
  std::array<uint8_t, 4> Cvn{};
  bool ConCvn = false;
  std::set<uint8_t> Negativi;  // services answered negatively
  // PID -> A, B, C, D of its live value (block 18).
  std::map<uint8_t, std::array<uint8_t, 4>> Valori;
  bool AggiornaBlocchi = false;
  bool Trovata = false;    // --auto: the ECU starts as after a search for the car
  int Cancellazioni = 0;  // clears carried out (service 04 and the clear-MIL bit)

  // A car with a stored code (P0301, freeze frame of rpm, speed, coolant, load), one
  // pending code, a VIN, a calibration id and a CVN, and live values for the usual PIDs
  // (the fuel system in closed loop, trims near 0 %).
  static ServiziAuto Tipici();
  void Cancella();
};

// The ecusim options of the car's services (each also switches AggiornaBlocchi on):
//   --auto          the usual car of Tipici(), which the gas ECU has found
//                   (ImpostaAutoTrovata)
//   --freeze LIST   the freeze frame: PID=AABBCCDD items, comma-separated (hexadecimal
//                   data bytes; PID decimal or 0x..), e.g. 2=03010000,12=0C800000
//   --codici LIST   the stored trouble codes, e.g. P0301,P0420 (an empty list: none)
//   --pendenti LIST the pending trouble codes
//   --vin TEXT      the VIN (at most 17 characters)
// True when nome is one of them; errore tells a value that is not understood.
bool OpzioneAuto(const std::string& nome, const std::string& valore, ServiziAuto& s, std::string& errore);
// Whether the option takes a value.
bool OpzioneAutoConValore(const std::string& nome);

// The answer data to a request of services 02 .. 09 (the request's data bytes).
std::string RispostaServizio(const LatoObd& lato, ServiziAuto& s, const std::string& dati);

// Every freeze-frame PID (PID 2 included) marked supported in the engine ECUs' ranges
// that exist, as a car that stores them reports.
void SupportaFreezeFrame(LatoObd& lato);

// The gas ECU as after a successful OBD search for this car: OBD on with its
// adaptivity option (block 2 element 2 bits 2 and 3; with Valvetronic, block 15
// element 5 bit 3, also block 3 element 50 bit 0), one OBD ECU (block 12 element 0),
// the car's protocol (block 12 element 1, block 14 element 1), the first engine ECU's
// address (block 12 elements 14..17) and the fixed PIDs the car has in the ECU's
// slots (block 19 elements 0..7, block 12 elements 18..25).
void ImpostaAutoTrovata(ModelloEcu& ecu, const LatoObd& lato);

// Block 19's bitmap, block 18's live values and the clear-MIL bit (see above).
void CollegaBlocchiObd(ModelloEcu& ecu, LatoObd& lato);

}  // namespace SimEcu
