#pragma once
// The names of the ECU data blocks' elements: the element numbers a write list, a
// decode step, the simulated ECU and the tests use, one namespace per block (the
// block numbers are BloccoEcu.h's). A bit mask that belongs to an element follows it,
// named after what the bit means. Only elements the code reaches are named here; add
// a name before writing a new element number.

#include <cstdint>

namespace ElementiBlocchi {

// Block 1, the live data (read only).
namespace TempoReale {
inline constexpr int32_t GIRI = 32;
inline constexpr int32_t PRESS_1 = 33;       // gas pressure
inline constexpr int32_t TENS_BAT = 34;      // battery, counts of 5/1024 V behind a 6.72 divider
inline constexpr int32_t FLAG01_0 = 37;      // status bits
inline constexpr int32_t BIT_CHIAVE = 0x01;            // ignition key on
inline constexpr int32_t BIT_ALLARME_DIAGNOSI = 0x10;  // the ECU has found a fault
inline constexpr int32_t BIT_LIVELLO_FILTRATO = 0x01;  // the filtered level reading is valid
inline constexpr int32_t VAL_LEVEL_RC = 40;  // filtered level reading, counts of 5/1024 V
inline constexpr int32_t VAL_LEVEL = 41;     // unfiltered level reading, counts
inline constexpr int32_t TEMP = 42;          // reducer water temperature
inline constexpr int32_t TEMP_1 = 43;        // gas temperature
inline constexpr int32_t MAP = 48;           // manifold pressure, the load maps' row
inline constexpr int32_t STATO_LED_SW = 49;  // the fuel switch's seven 2-bit LED codes
// The compensation tables' points in use (index from 0); the lean-out one in bits 0..3.
inline constexpr int32_t TAB_SMAG = 44;
inline constexpr int32_t TAB_CRID = 45;
inline constexpr int32_t TAB_CGAS = 46;
inline constexpr int32_t TAB_CPRE = 47;  // also the MultiAir table's
}  // namespace TempoReale

// Block 2, status and enable flags.
namespace Stato {
inline constexpr int32_t CARBURANTE = 1;  // not 0 while the engine runs on gas
inline constexpr int32_t FLAG = 2;
inline constexpr int32_t BIT_ADATTIVITA_OBD = 0x04;  // OBD enabled / adaptivity running
inline constexpr int32_t BIT_OPZIONE_ADATTIVITA = 0x08;
inline constexpr int32_t BIT_EMULAZIONE_LAMBDA = 0x10;
inline constexpr int32_t BIT_ADATTIVITA_MAP = 0x20;
inline constexpr int32_t BIT_MONOFUEL = 0x80;
inline constexpr int32_t FLAG_ADATTIVITA = 5;
inline constexpr int32_t BIT_MOTORE_MARINO = 0x20;
inline constexpr int32_t BIT_SERVIZIO_RISCALDATORE = 0x40;
inline constexpr int32_t ORE_GAS = 3;             // whole hours on gas; 65535 restarts
inline constexpr int32_t ORE_BENZINA = 4;         // whole hours on petrol; 65535 restarts
inline constexpr int32_t ORE_DAL_SERVICE = 7;     // hours since the service countdown restarted
inline constexpr int32_t INTERVALLO_SERVICE = 9;  // service interval in hours, 0 none
inline constexpr int32_t BIT_NUOVO_INTERVALLO = 0x8000;  // written: a new interval, countdown restarted
inline constexpr int32_t MINUTI_GAS = 10;         // minutes to add to ORE_GAS and ORE_DAL_SERVICE
inline constexpr int32_t MINUTI_BENZINA = 11;     // minutes to add to ORE_BENZINA
}  // namespace Stato

// Block 4, the fault states (read only).
namespace Errori {
inline constexpr int32_t STATO = 0;              // 0 + n, the state of fault n (0..31)
inline constexpr int32_t STATO_MEMORIZZATO = 32; // 32 + n, its stored state
}  // namespace Errori

// Block 3, the configuration.
namespace Configurazione {
inline constexpr int32_t NUMERO_BOBINE = 0;
inline constexpr int32_t NUMERO_CILINDRI = 1;
inline constexpr int32_t TEMPERATURA_COMMUTAZIONE = 2;
inline constexpr int32_t SOGLIA_GIRI_FILO = 3;  // the switching rpm as an rpm-wire period
inline constexpr int32_t TIPO_INIETTORE = 4;
inline constexpr int32_t SOVRAPPOSIZIONE = 5;   // petrol/gas overlap time
inline constexpr int32_t PILOTAGGIO_1 = 6;      // 6..8, the injector type's drive values
inline constexpr int32_t PILOTAGGIO_2 = 7;
inline constexpr int32_t PILOTAGGIO_3 = 8;
inline constexpr int32_t STATO_INIETTORE = 16;      // 16 - k, injector k (0-based)
inline constexpr int32_t CORREZIONE_INIETTORE = 24; // 24 - k, injector k's time offset
inline constexpr int32_t TIPO_SENSORE_LIVELLO = 25;
inline constexpr int32_t OPZIONI_SENSORE_LIVELLO = 26;  // bit 0x20: falling output
inline constexpr int32_t LIVELLO_0 = 27;  // 27..32, the six level words; 28..31 the thresholds
inline constexpr int32_t OPZIONI = 33;
inline constexpr int32_t BIT_NO_FILO_RPM = 0x01;
inline constexpr int32_t BIT_DIREZIONE = 0x02;     // switching on acceleration / deceleration
inline constexpr int32_t BIT_CONDIZIONE_TEMPERATURA = 0x04;
inline constexpr int32_t BIT_USCITA_SERVIZI = 0x08;
inline constexpr int32_t BIT_METANO = 0x20;  // a CNG installation
inline constexpr int32_t BIT_TURBO = 0x40;
inline constexpr int32_t BIT_FINE_GAS_PRESSIONE = 0x80;  // end of gas detected by pressure
inline constexpr int32_t ISTERESI_DECELERAZIONE = 34;
inline constexpr int32_t SOGLIA_GIRI_INIETTORI = 35;  // the switching rpm as an injector period
inline constexpr int32_t TEMPO_MINIMO_APERTURA = 36;
inline constexpr int32_t COMMUTAZIONE_FORZATA = 37;
inline constexpr int32_t TIPO_SONDA_LAMBDA = 38;
inline constexpr int32_t PRESSIONE_FINE_GAS = 39;  // millibar
inline constexpr int32_t TEMPO_FINE_GAS = 40;      // ms
inline constexpr int32_t RITARDO_SINGOLI = 41;        // delay between injectors at switching
inline constexpr int32_t MOLTIPLICATORE_SEGNALE = 42;
inline constexpr int32_t MOTORE_CALDO = 43;
inline constexpr int32_t RISCALDATORE_IN = 44;
inline constexpr int32_t RISCALDATORE_OUT = 45;
inline constexpr int32_t TIPO_SENSORE_TEMPERATURA = 46;  // the sensor's code
inline constexpr int32_t TIPO_SENSORE_PRESSIONE = 47;
inline constexpr int32_t SENSIBILITA = 48;  // the adaptivity sensitivity, in tenths
inline constexpr int32_t FLAG = 50;
inline constexpr int32_t BIT_AVVIO_EMERGENZA = 0x04;
inline constexpr int32_t BIT_START_STOP = 0x08;
inline constexpr int32_t BIT_MULTIAIR_2 = 0x10;  // also: the turbo choice is refused while set
}  // namespace Configurazione

// Block 11, the lambda emulation: a 4 x 12 threshold map with its axes, the delay,
// the four levels and the probes.
namespace Emulazione {
inline constexpr int32_t GIRI = 0;       // 0..11, one per column
inline constexpr int32_t PRESSIONI = 12; // 12..15, one per row
inline constexpr int32_t SOGLIE = 16;    // 16..63, row r of column c = 16 + 4c + r
inline constexpr int32_t RITARDO = 64;   // ms
inline constexpr int32_t LIVELLO_ALTO_ANTE = 65;
inline constexpr int32_t LIVELLO_BASSO_ANTE = 66;
inline constexpr int32_t LIVELLO_ALTO_POST = 67;
inline constexpr int32_t LIVELLO_BASSO_POST = 68;
inline constexpr int32_t SONDA1 = 69;
inline constexpr int32_t FILTRO_SONDA2 = 70;  // bits 4..7 filter, bits 0..3 kind of probe 2
inline constexpr int32_t RIGHE = 4;
inline constexpr int32_t COLONNE = 12;

inline constexpr int32_t Soglia(int32_t colonna, int32_t riga) { return SOGLIE + RIGHE * colonna + riga; }
}  // namespace Emulazione

// Block 12, the OBD data.
namespace ObdData {
// 26..33: the live PIDs 0x03, 0x06, 0x07, 0x08, 0x09, 0x11, 0x14, 0x15 in this order.
inline constexpr int32_t PID_VIVI = 26;
inline constexpr int32_t NUMERO_PID_VIVI = 8;
inline constexpr int32_t TEMPO_RALLENTAMENTO = 82;  // slowing time, shown as value x 5 + 5
inline constexpr int32_t CICLI_BENZINA = 83;  // petrol cycles before switching to gas
}  // namespace ObdData

// Block 15, the service block.
namespace Servizio {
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
inline constexpr int32_t DIAGNOSI_1 = 32;  // the flag bytes of faults 17 and 18, which the wizard's
                                          // solenoid-valve routine runs with
inline constexpr int32_t DIAGNOSI_2 = 33;
inline constexpr int32_t CONFIGURAZIONE_SISTEMA = 47;
inline constexpr int32_t PARTENZA_A_CALDO = 70;
inline constexpr int32_t RISCALDAMENTO_INIETTORI = 71;
inline constexpr int32_t SOGLIA_SEGNALE_GIRI = 72;
inline constexpr int32_t OFFSET_RETTA = 73;
inline constexpr int32_t MAXP_ISTERESI_GIRI = 74;
inline constexpr int32_t MAXP_ISTERESI_TEMPO = 75;
inline constexpr int32_t INIEZIONI_RIENTRO = 76;
inline constexpr int32_t TIPO_INIEZIONE = 77;
inline constexpr int32_t ORDINE_ACCENSIONE = 78;  // 78 + k, the k-th cylinder to fire
inline constexpr int32_t SOGLIA_RPM_MULTIAIR = 86;     // rpm, a multiple of 16
inline constexpr int32_t SOGLIA_VACUUM_MULTIAIR = 87;  // thousandths of a bar, a multiple of 8
}  // namespace Servizio

// Blocks 7, 8, 9, 13 and 16, the five compensation tables: point k (0..14) is the axis
// value in element 2k and the correction in 2k + 1.
namespace Compensazione {
inline constexpr int32_t PUNTI = 0;
inline constexpr int32_t CORREZIONE_ULTIMA = 29;  // the last point's correction
inline constexpr int32_t ABILITAZIONE = 30;
inline constexpr int32_t CHIUSURA = 31;  // the enable copy, the lean-out threshold, the pressure table's own value
}  // namespace Compensazione

}  // namespace ElementiBlocchi
