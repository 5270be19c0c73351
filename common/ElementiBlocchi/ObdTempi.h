#pragma once
// Block 14, the OBD times and the adaptive map's limits.

#include <cstdint>

namespace ElementiBlocchi::ObdTempi {

inline constexpr int32_t GESTIONE = 0;        // the OBD management mode (0..2)
inline constexpr int32_t AGENTE = 1;          // the corrective agent's timing (0..10)
inline constexpr int32_t PROTOCOLLO = 1;      // the same byte as the scan tool reads it: the car's protocol
inline constexpr int32_t RITARDO_ANELLO = 2;  // the closed-loop delay, ms
inline constexpr int32_t ORE = 3;             // the adaptation hours; 65535 none
inline constexpr int32_t ORE_RESIDUE = 4;     // written 65535 with every hours edit: the count restarts
inline constexpr int32_t SALTI = 30;          // 30..44, the adaptive map's jump limit of MAP row 1..15
inline constexpr int32_t RIGHE_SALTI = 15;

}  // namespace ElementiBlocchi::ObdTempi
