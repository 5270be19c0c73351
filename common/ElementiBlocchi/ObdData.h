#pragma once
// Block 12, the OBD data: what the gas ECU reads from the car's engine ECU. Every
// element is one byte. Elements 18..25 are block 19's elements 0..7 in the ECU.

#include <cstdint>

namespace ElementiBlocchi::ObdData {

inline constexpr int32_t CENTRALINE_OBD = 0;  // engine ECUs that answer; > 0: OBD data present
inline constexpr int32_t PROTOCOLLO = 1;      // the OBD protocol in use (1..11)
inline constexpr int32_t PROTOCOLLO_GENERICO = 11;
inline constexpr int32_t INDIRIZZO = 14;  // 14..17, the engine ECU's address bytes
// 18..25, the monitored PID slots: the PID of slot s in 18 + s, 0 for none.
inline constexpr int32_t PID_MONITORATI = 18;
inline constexpr int32_t SLOT_PID = 8;
inline constexpr int32_t PID_STATO_CARBURANTE = 18;  // PID 03, the fuel-system status
inline constexpr int32_t PID_TRIM_BREVE_1 = 19;
inline constexpr int32_t PID_TRIM_LUNGO_1 = 20;
inline constexpr int32_t PID_TRIM_BREVE_2 = 21;  // 21, 22: the second bank's trims
inline constexpr int32_t PID_TRIM_LUNGO_2 = 22;
inline constexpr int32_t PID_SONDA_1 = 23;  // PID 0x15, the first oxygen sensor
inline constexpr int32_t PID_SONDA_2 = 24;
inline constexpr int32_t SPEGNI_SPIA = 25;  // 1: the warning lamp is switched off
// 26..57, the slots' data, four bytes a slot (slot s at 26 + 4s).
inline constexpr int32_t DATI_SLOT = 26;
inline constexpr int32_t STATO_CARBURANTE_1 = 26;  // the fuel-system status bits, bank 1 and 2
inline constexpr int32_t STATO_CARBURANTE_2 = 27;
inline constexpr int32_t MASCHERA_ANELLO_CHIUSO = 0x12;
inline constexpr int32_t TRIM_BREVE_1 = 30;  // fuel trims: byte x 100 / 128 - 100 per cent
inline constexpr int32_t TRIM_LUNGO_1 = 34;
inline constexpr int32_t MEDIA_CORREZIONE = 32;  // the average the OBD page shows (signed)
inline constexpr int32_t TRIM_BREVE_2 = 38;
inline constexpr int32_t TRIM_LUNGO_2 = 42;
inline constexpr int32_t SONDA_1 = 46;       // the first oxygen sensor: its voltage byte (x 5 mV)
inline constexpr int32_t TRIM_SONDA_1 = 48;  // and its trim
inline constexpr int32_t SONDA_2 = 50;
inline constexpr int32_t TRIM_SONDA_2 = 52;
// 26..33 as the log replay's header lists them: PIDs 0x03, 0x06, 0x07, 0x08, 0x09,
// 0x11, 0x14, 0x15 in this order.
inline constexpr int32_t PID_VIVI = 26;
inline constexpr int32_t NUMERO_PID_VIVI = 8;
inline constexpr int32_t TEMPO_RALLENTAMENTO = 82;  // slowing time, shown as value x 5 + 5
inline constexpr int32_t CICLI_BENZINA = 83;        // petrol cycles before switching to gas
inline constexpr int32_t PID_SUPPORTATI = 84;       // 84..87, the engine ECU's PID 00 bytes A..D
inline constexpr int32_t BIT_SECONDA_BANCA = 0x01;  // of 84: PID 08, a second bank
inline constexpr int32_t BIT_SPEGNI_SPIA = 0x80;    // of 84: PID 01, the lamp switch-off offered

}  // namespace ElementiBlocchi::ObdData
