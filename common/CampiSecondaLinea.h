#pragma once
// The layouts of the older ECU family's data blocks, as the second-line tool ZU740,
// its simulated ECU and their tests read and write them: the byte position (from 0,
// in the reply's data) of every field, one namespace per block, and the bit masks
// that belong to a field after it. Code never writes a bare byte number of these
// blocks: it names the field here.
//
// Words are little-endian. The per-cylinder arrays of eight travel with the eighth
// cylinder first: element e of an array lies at Cilindro(base, e, width).

#include <cstddef>
#include <cstdint>

namespace CampiSecondaLinea {

// Wire position of element e (0..7) of a per-cylinder array that starts at base and
// has fields of `larghezza` bytes: wire slot i holds element 7 - i.
inline constexpr size_t Cilindro(size_t base, size_t elemento, size_t larghezza) {
  return base + (7 - elemento) * larghezza;
}

inline constexpr size_t CILINDRI_MAX = 8;

// The fuel codes of block 2 and of the injector states.
inline constexpr uint8_t CARBURANTE_BENZINA = 0;
inline constexpr uint8_t CARBURANTE_GAS = 3;

// Live data (CMD_READ_MEM1 0x0C, read only).
namespace TempoReale {
inline constexpr size_t LUNGHEZZA = 91;
inline constexpr size_t TEMPO_BENZINA = 0;      // 8 x signed word, injection steps
inline constexpr size_t TEMPO_GAS = 16;         // 8 x word
inline constexpr size_t TEMPO_INIEZIONE3 = 32;  // 8 x word
inline constexpr size_t TEMPO_INIEZIONE4 = 48;  // 8 x signed word
inline constexpr size_t RPM = 64;               // word: the period count
inline constexpr size_t PRESSIONE_GAS = 66;     // word, pressure steps
inline constexpr size_t PRESSIONE2 = 68;        // word, second pressure steps
inline constexpr size_t TENSIONE_SONDA = 70;    // word, 5/1024 V
inline constexpr size_t CHIAVE = 72;            // 1: ignition key on
inline constexpr size_t ELETTROVALVOLA = 73;    // 1: gas valve on
inline constexpr size_t BYTE74 = 74;
inline constexpr size_t LETTURA_LIVELLO1 = 75;  // count / 4
inline constexpr size_t LETTURA_LIVELLO2 = 76;
inline constexpr size_t TEMP_RIDUTTORE = 77;    // signed word, temperature steps
inline constexpr size_t TEMP_GAS = 79;          // signed word, second temperature steps
inline constexpr size_t TENSIONE_ALIMENTAZIONE = 81;  // word, 33.6/1024 V
inline constexpr size_t PAROLA_STATO = 83;      // word
inline constexpr size_t PRESSIONE_MAPPA = 85;   // word, second pressure steps
inline constexpr size_t RISERVATO87 = 87;       // word, not decoded
inline constexpr size_t ERRORI_PRESENTI = 89;
inline constexpr size_t BYTE90 = 90;
}  // namespace TempoReale

// Block 2, switching and service (CMD_READ_MEM2 0x0D, CMD_WRT_MEM2 0x10).
namespace Blocco2 {
inline constexpr size_t LUNGHEZZA = 14;
inline constexpr size_t CARBURANTE_RICHIESTO = 0;  // the fuel asked of the ECU
inline constexpr size_t CARBURANTE_ATTUALE = 1;    // the fuel the ECU runs on
inline constexpr size_t MODO_ECU = 2;              // 0 run, 1 slave
inline constexpr uint8_t MODO_RUN = 0;
inline constexpr uint8_t MODO_SLAVE = 1;
inline constexpr size_t ORE_GAS = 3;               // word
inline constexpr size_t ORE_PROSSIMO_SERVICE = 5;  // word
inline constexpr size_t ORE_BENZINA = 7;           // word
inline constexpr size_t PRIMO_CONTROLLO = 9;
inline constexpr size_t NUMERO_CONTROLLI = 10;
inline constexpr size_t OPZIONI = 11;
inline constexpr uint8_t BIT_SEMPRE_1 = 0x01;      // set by every write
inline constexpr uint8_t BIT_TURBO = 0x08;
inline constexpr uint8_t BIT_MAPPA_DINAMICA = 0x10;
inline constexpr uint8_t BIT_AVVISO_SERVICE = 0x20;
inline constexpr uint8_t BIT_CONTROLLO_FATTO = 0x40;
inline constexpr uint8_t BIT_SEMPRE_0 = 0x80;      // cleared by every write
inline constexpr size_t INTERVALLO_MANUTENZIONE = 12;
inline constexpr size_t BYTE13 = 13;
}  // namespace Blocco2

// Block 3, configuration (CMD_READ_MEM3 0x0E, CMD_WRT_MEM3 0x11).
namespace Blocco3 {
inline constexpr size_t LUNGHEZZA = 74;
inline constexpr size_t BOBINE = 0;
inline constexpr size_t CILINDRI = 1;
inline constexpr size_t TEMP_COMMUTAZIONE = 2;     // word, temperature steps
inline constexpr size_t RPM_COMMUTAZIONE = 4;      // word: the period count, 65535 none
inline constexpr size_t TIPO_INIETTORE = 6;
inline constexpr size_t OPZIONI = 7;
inline constexpr uint8_t BIT_METANO = 0x01;        // fuel kind: 0 LPG, 1 CNG
inline constexpr uint8_t BIT_DIREZIONE_COMMUTAZIONE = 0x02;
inline constexpr uint8_t BIT_SERVICE = 0x04;
inline constexpr uint8_t BIT_BLOCCO_BENZINA = 0x08;
inline constexpr uint8_t MASCHERA_SOVRAPPOSIZIONE = 0xF0;  // overlap setting 0..15
inline constexpr size_t TEMPO_INIETTORE = 8;       // word, injection steps
inline constexpr size_t TEMPO_PWM1 = 10;           // PWM steps
inline constexpr size_t TARGET = 11;               // signed byte
inline constexpr size_t TEMPO_PWM2 = 12;
inline constexpr size_t TEMPO_ATTESA = 13;         // low 4 bits the setting
inline constexpr size_t STATO_INIETTORI = 14;      // 8 bytes, eighth cylinder first
inline constexpr size_t OFFSET_INIETTORI = 22;     // 8 x signed word, eighth first
inline constexpr size_t TIPO_SENSORE_LIVELLO = 38;
inline constexpr size_t BYTE39 = 39;
inline constexpr size_t SOGLIE_LIVELLO = 40;       // 6 x word, first threshold first
inline constexpr size_t NUMERO_SOGLIE = 6;
inline constexpr size_t MINIMO_APERTURA = 52;
inline constexpr size_t ISTERESI_DECELERAZIONE = 53;  // hundreds of rpm
inline constexpr size_t SEQUENZA_COMMUTAZIONE = 54;
inline constexpr size_t RITARDO_COMMUTAZIONE = 55;    // word, timer steps
inline constexpr size_t MIN_DIFF_CORREZIONE = 57;
inline constexpr size_t MAX_VAL_CORREZIONE = 58;
inline constexpr size_t FORZA_COMMUTAZIONE = 59;      // word, timer steps
inline constexpr size_t TIPO_SONDA_LAMBDA = 61;
inline constexpr size_t PRESSIONE_FINE_GAS = 62;      // word, pressure steps
inline constexpr size_t RITARDO_FINE_GAS = 64;        // word, timer steps
inline constexpr size_t ABIL_MIN_POTENZA = 66;
inline constexpr size_t GAS_VUOTO = 67;
inline constexpr size_t SOGLIA_MAX_POTENZA = 68;      // hundreds of rpm
inline constexpr size_t SOGLIA_MIN_POTENZA_L = 69;    // hundreds of rpm
inline constexpr size_t SOGLIA_MIN_POTENZA_H = 70;    // hundreds of rpm
inline constexpr size_t TIPO_SENSORE_TEMP = 71;
inline constexpr size_t TIPO_SENSORE_PRESSIONE = 72;
inline constexpr size_t BAD_BIT = 73;

// Injector states of the switch-over, per cylinder.
inline constexpr uint8_t INIETTORE_BENZINA = 0;
inline constexpr uint8_t INIETTORE_VERSO_GAS = 1;
inline constexpr uint8_t INIETTORE_QUASI_GAS = 2;
inline constexpr uint8_t INIETTORE_GAS = 3;
inline constexpr uint8_t INIETTORE_SECONDO_GAS = 4;
}  // namespace Blocco3

// Block 7, the extension of newer firmware (CMD_READ_MEM7 0x70, CMD_WRT_MEM7 0x71).
namespace Blocco7 {
inline constexpr size_t LUNGHEZZA = 96;
inline constexpr size_t ABILITAZIONI_ERRORI = 0;  // 32 bytes, one per ECU error (bits 0, 1)
inline constexpr size_t NUMERO_ERRORI = 32;
inline constexpr size_t TIPO_SEQUENZA = 32;       // injection sequence 0, 1 or 2
inline constexpr size_t OPZIONI = 33;
inline constexpr uint8_t BIT_ABILITA_TEMPERATURA = 0x01;
}  // namespace Blocco7

// The commissioning data (CMD_READ_DCOL_FL 0x30, CMD_WRIT_DCOL 0x2C).
namespace Collaudo {
inline constexpr size_t LUNGHEZZA = 16;
inline constexpr size_t BOBINE = 10;  // the coil count the ECU was built for (frame byte 15)
}  // namespace Collaudo

}  // namespace CampiSecondaLinea
