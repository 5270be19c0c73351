#pragma once
// Block 1, the live data (read only), by the ECU's own names. The injector and
// cylinder groups count down: element base + 7 - i is injector (or cylinder) i + 1.

#include <cstdint>

namespace ElementiBlocchi::TempoReale {

inline constexpr int32_t RIS_INJ = 0;        // 0..7, gas time of injector 8..1 (µs)
inline constexpr int32_t TIME_ON_INJ = 8;    // 8..15, petrol time of cylinder 8..1 (µs)
inline constexpr int32_t TIME_INJ = 16;      // 16..23, gas time before the corrections
inline constexpr int32_t TIME_INJ_COR = 24;  // 24..31, corrected gas time
inline constexpr int32_t INIETTORI = 8;      // the size of each group
inline constexpr int32_t RIS_INJ_1 = RIS_INJ + INIETTORI - 1;          // injector 1's gas time
inline constexpr int32_t TIME_ON_INJ_1 = TIME_ON_INJ + INIETTORI - 1;  // cylinder 1's petrol time
// The engine period as the ECU sends it; the block decoder turns it into rpm.
inline constexpr int32_t PERIOD_GM = 32;
inline constexpr int32_t PRESS_1 = 33;       // gas pressure, mbar
inline constexpr int32_t TENS_BAT = 34;      // battery, counts of 5/1024 V behind a 6.72 divider
inline constexpr int32_t LAMBDA_VAL_1 = 35;  // the lambda probe inputs (decoded to mV)
inline constexpr int32_t LAMBDA_VAL_2 = 36;
inline constexpr int32_t FLAG01_0 = 37;                // status bits
inline constexpr int32_t BIT_CHIAVE = 0x01;            // ignition key on, the engine turns
inline constexpr int32_t BIT_GIRI_DA_RIGA = 0x08;      // the rpm from the map row while the period is 0
inline constexpr int32_t BIT_ALLARME_DIAGNOSI = 0x10;  // the ECU has found a fault
inline constexpr int32_t BIT_MASSIMA_POTENZA = 0x20;   // back to petrol at high load
inline constexpr int32_t BIT_BASSI_GIRI = 0x40;        // back to petrol at idle
inline constexpr int32_t BIT_RISCALDAMENTO = 0x80;     // injector heating
inline constexpr int32_t BIT_LIVELLO_FILTRATO = 0x01;  // the filtered level reading is valid
inline constexpr int32_t LAMBDA_OUT_1 = 38;            // the emulated lambda outputs (decoded to mV)
inline constexpr int32_t LAMBDA_OUT_2 = 39;
inline constexpr int32_t VAL_LEVEL_RC = 40;  // filtered level reading, counts of 5/1024 V
inline constexpr int32_t VAL_LEVEL = 41;     // unfiltered level reading, counts
inline constexpr int32_t TEMP = 42;          // reducer water temperature
inline constexpr int32_t TEMP_1 = 43;        // gas temperature
// The compensation tables' points in use (index from 0); the lean-out one in bits 0..3.
inline constexpr int32_t TAB_SMAG = 44;
inline constexpr int32_t MASCHERA_PUNTO_SMAG = 0x0F;
inline constexpr int32_t BIT_LIMITE_MAXDUTY = 0x10;      // the maximum-duty limit acts
inline constexpr int32_t BIT_SMAG_BENZINA = 0x20;        // the live strip shows petrol
inline constexpr int32_t BIT_CONTRIBUTO_BENZINA = 0x40;  // the petrol contribution acts
inline constexpr int32_t TAB_CRID = 45;
inline constexpr int32_t TAB_CGAS = 46;
inline constexpr int32_t TAB_CPRE = 47;      // also the MultiAir table's
inline constexpr int32_t PRESS_MAP = 48;     // manifold pressure, mbar: the load maps' row
inline constexpr int32_t STATO_LED_SW = 49;  // the fuel switch's seven 2-bit LED codes
inline constexpr int32_t TAB_X = 50;         // the gas map's rpm row of the working point
inline constexpr int32_t TAB_Y = 51;         // its injection-time column
inline constexpr int32_t FLAG01_MAP = 52;    // the adaptation's flags (low byte)
inline constexpr int32_t FLAG01_OBD = 53;
inline constexpr int32_t ELEMENTI = 54;

}  // namespace ElementiBlocchi::TempoReale
