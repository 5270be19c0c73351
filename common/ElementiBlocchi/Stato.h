#pragma once
// Block 2, status and enable flags.

#include <cstdint>

namespace ElementiBlocchi::Stato {

inline constexpr int32_t RICHIESTA_CARBURANTE = 0;  // the fuel asked for: BENZINA or GAS
inline constexpr int32_t CARBURANTE = 1;            // the fuel in use: not 0 while on gas
inline constexpr int32_t BENZINA = 0;
inline constexpr int32_t GAS = 3;
inline constexpr int32_t FLAG = 2;
inline constexpr int32_t BIT_PULSANTE = 0x01;        // the on-screen fuel switch pressed
inline constexpr int32_t BIT_TARATURA = 0x02;        // the auto-calibration runs
inline constexpr int32_t BIT_ADATTIVITA_OBD = 0x04;  // OBD enabled / adaptivity running
inline constexpr int32_t BIT_OPZIONE_ADATTIVITA = 0x08;
inline constexpr int32_t BIT_EMULAZIONE_LAMBDA = 0x10;
inline constexpr int32_t BIT_ADATTIVITA_MAP = 0x20;
inline constexpr int32_t BIT_DIAGNOSI = 0x40;  // clear the warning lamp / a diagnosis asked for
inline constexpr int32_t BIT_MONOFUEL = 0x80;
inline constexpr int32_t FLAG_ADATTIVITA = 5;
inline constexpr int32_t BIT_ACQUISIZIONE_OBD = 0x01;
inline constexpr int32_t BIT_ACQUISIZIONE_MAP = 0x02;
inline constexpr int32_t BIT_MAPPA_ADATTATIVA = 0x04;   // the adaptive map is enabled
inline constexpr int32_t BIT_CAMPIONI_BLOCCATI = 0x08;  // the petrol samples are locked
inline constexpr int32_t BIT_MONITOR_MAP = 0x10;
inline constexpr int32_t BIT_MOTORE_MARINO = 0x20;
inline constexpr int32_t BIT_SERVIZIO_RISCALDATORE = 0x40;
inline constexpr int32_t CORREZIONE_GAS = 6;             // the gas-time correction the calibration tunes (µs)
inline constexpr int32_t ORE_GAS = 3;                    // whole hours on gas; 65535 restarts
inline constexpr int32_t ORE_BENZINA = 4;                // whole hours on petrol; 65535 restarts
inline constexpr int32_t ORE_DAL_SERVICE = 7;            // hours since the service countdown restarted
inline constexpr int32_t INTERVALLO_SERVICE = 9;         // service interval in hours, 0 none
inline constexpr int32_t BIT_NUOVO_INTERVALLO = 0x8000;  // written: a new interval, countdown restarted
inline constexpr int32_t MINUTI_GAS = 10;                // minutes to add to ORE_GAS and ORE_DAL_SERVICE
inline constexpr int32_t MINUTI_BENZINA = 11;            // minutes to add to ORE_BENZINA

}  // namespace ElementiBlocchi::Stato
