#pragma once
// Block 3, the configuration.

#include <cstdint>

namespace ElementiBlocchi::Configurazione {

inline constexpr int32_t NUMERO_BOBINE = 0;
inline constexpr int32_t NUMERO_CILINDRI = 1;
inline constexpr int32_t TEMPERATURA_COMMUTAZIONE = 2;
inline constexpr int32_t SOGLIA_GIRI_FILO = 3;  // the switching rpm as an rpm-wire period
inline constexpr int32_t TIPO_INIETTORE = 4;
inline constexpr int32_t SOVRAPPOSIZIONE = 5;  // petrol/gas overlap time
inline constexpr int32_t PILOTAGGIO_1 = 6;     // 6..8, the injector type's drive values
inline constexpr int32_t PILOTAGGIO_2 = 7;
inline constexpr int32_t PILOTAGGIO_3 = 8;
inline constexpr int32_t STATO_INIETTORE = 16;       // 16 - k, injector k (0-based)
inline constexpr int32_t CORREZIONE_INIETTORE = 24;  // 24 - k, injector k's time offset
inline constexpr int32_t TIPO_SENSORE_LIVELLO = 25;
inline constexpr int32_t OPZIONI_SENSORE_LIVELLO = 26;  // bit 0x20: falling output
inline constexpr int32_t LIVELLO_0 = 27;                // 27..32, the six level words; 28..31 the thresholds
inline constexpr int32_t OPZIONI = 33;
inline constexpr int32_t BIT_NO_FILO_RPM = 0x01;
inline constexpr int32_t BIT_DIREZIONE = 0x02;  // switching on acceleration / deceleration
inline constexpr int32_t BIT_CONDIZIONE_TEMPERATURA = 0x04;
inline constexpr int32_t BIT_USCITA_SERVIZI = 0x08;
inline constexpr int32_t BIT_METANO = 0x20;  // a CNG installation
inline constexpr int32_t BIT_TURBO = 0x40;
inline constexpr int32_t BIT_FINE_GAS_PRESSIONE = 0x80;  // end of gas detected by pressure
inline constexpr int32_t ISTERESI_DECELERAZIONE = 34;
inline constexpr int32_t SOGLIA_GIRI_INIETTORI = 35;  // the switching rpm as an injector period
inline constexpr int32_t TEMPO_MINIMO_APERTURA = 36;
inline constexpr int32_t COMMUTAZIONE_FORZATA = 37;  // ms; COMMUTAZIONE_FORZATA_SPENTA: off
inline constexpr int32_t COMMUTAZIONE_FORZATA_SPENTA = 1638375;
inline constexpr int32_t TIPO_SONDA_LAMBDA = 38;
inline constexpr int32_t PRESSIONE_FINE_GAS = 39;  // millibar
inline constexpr int32_t TEMPO_FINE_GAS = 40;      // ms
inline constexpr int32_t RITARDO_SINGOLI = 41;     // delay between injectors at switching
inline constexpr int32_t MOLTIPLICATORE_SEGNALE = 42;
inline constexpr int32_t MOTORE_CALDO = 43;
inline constexpr int32_t RISCALDATORE_IN = 44;
inline constexpr int32_t RISCALDATORE_OUT = 45;
inline constexpr int32_t TIPO_SENSORE_TEMPERATURA = 46;  // the sensor's code
inline constexpr int32_t TIPO_SENSORE_PRESSIONE = 47;
inline constexpr int32_t SENSIBILITA = 48;         // the lean-out sensitivity, in tenths
inline constexpr int32_t MASSIMA_CORREZIONE = 49;  // the OBD / adaptive correction's ceiling
inline constexpr int32_t FLAG = 50;
inline constexpr int32_t BIT_OBD_ATTIVO = 0x01;
inline constexpr int32_t BIT_RISOLUZIONE_64 = 0x02;  // map resolution 64 µs
inline constexpr int32_t BIT_AVVIO_EMERGENZA = 0x04;
inline constexpr int32_t BIT_START_STOP = 0x08;
inline constexpr int32_t BIT_MULTIAIR_2 = 0x10;   // also: the turbo choice is refused while set
inline constexpr int32_t MINIMA_DIFFERENZA = 51;  // the minimum OBD difference / adaptive tolerance

}  // namespace ElementiBlocchi::Configurazione
