#pragma once
// Block 15, the service block.

#include <cstdint>

#include "common/ElementiBlocchi/ServizioRetta.h"  // OFFSET_RETTA (73)

namespace ElementiBlocchi::Servizio {

inline constexpr int32_t TEMPO_MORTO_INIETTORE = 0;
inline constexpr int32_t MAXDUTY_TEMPO = 1;
inline constexpr int32_t MAXDUTY_ISTERESI = 2;
inline constexpr int32_t TEMPERATURA_MINIMA_GAS = 3;
inline constexpr int32_t DELTA_TEMPERATURA_MINIMA = 4;
inline constexpr int32_t OPZIONI = 5;
inline constexpr int32_t BIT_MAXDUTY = 0x01;
inline constexpr int32_t BIT_TEMPERATURA_MINIMA = 0x02;
inline constexpr int32_t BIT_SOGLIA_SEGNALE_GIRI = 0x04;
inline constexpr int32_t BIT_VALVETRONIC = 0x08;
inline constexpr int32_t BIT_COMMUTATORE = 0x10;
inline constexpr int32_t BIT_MULTIAIR_1 = 0x40;
inline constexpr int32_t BIT_PARTENZA_A_CALDO = 0x80;
inline constexpr int32_t TABELLA_USCITE = 6;  // 6 + c, the gas output of petrol channel c
inline constexpr int32_t GUASTI = 15;         // 15 + n, the flag byte of fault n
inline constexpr int32_t DIAGNOSI_1 = 32;     // the flag bytes of faults 17 and 18, which the wizard's
                                              // solenoid-valve routine runs with
inline constexpr int32_t DIAGNOSI_2 = 33;
inline constexpr int32_t CONFIGURAZIONE_SISTEMA = 47;
inline constexpr int32_t PARTENZA_A_CALDO = 70;
inline constexpr int32_t RISCALDAMENTO_INIETTORI = 71;  // RISCALDAMENTO_SPENTO: off
inline constexpr int32_t RISCALDAMENTO_SPENTO = 127;
inline constexpr int32_t SOGLIA_SEGNALE_GIRI = 72;
// 73, OFFSET_RETTA: in ServizioRetta.h
inline constexpr int32_t MAXP_ISTERESI_GIRI = 74;
inline constexpr int32_t MAXP_ISTERESI_TEMPO = 75;
inline constexpr int32_t INIEZIONI_RIENTRO = 76;
inline constexpr int32_t TIPO_INIEZIONE = 77;
inline constexpr int32_t ORDINE_ACCENSIONE = 78;       // 78 + k, the k-th cylinder to fire
inline constexpr int32_t SOGLIA_RPM_MULTIAIR = 86;     // rpm, a multiple of 16
inline constexpr int32_t SOGLIA_VACUUM_MULTIAIR = 87;  // thousandths of a bar, a multiple of 8

}  // namespace ElementiBlocchi::Servizio
