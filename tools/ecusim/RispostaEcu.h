#pragma once
// What the simulated ECU does with one request (its models answer with this).

#include <cstdint>
#include <string>

namespace SimEcu {

struct RispostaEcu {
  bool Silenzio = false;   // no reply at all
  uint8_t Esito = 0;       // status byte
  std::string Dati;        // data bytes of the reply
  int64_t DurataUs = 0;    // time the ECU works before it starts answering
  bool Riavvio = false;    // the ECU restarts once this reply is out
};

}  // namespace SimEcu
