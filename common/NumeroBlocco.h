#pragma once
// The numbers of the main family's ECU data blocks, shared by the main tool and the
// simulated ECU. The element names of each block are in common/ElementiBlocchi.h.

#include <cstdint>

// The place of each block in the main tool's TabellaBlocchi and in the simulated
// ECU (the settings file lists the "[MSG]" entries in this order).
enum NumeroBlocco : int32_t {
  BLOCCO_IDENTITA = 0,
  BLOCCO_TEMPO_REALE = 1,
  BLOCCO_STATO = 2,
  BLOCCO_CONFIGURAZIONE = 3,
  BLOCCO_ERRORI = 4,
  BLOCCO_COLLAUDO = 5,
  BLOCCO_RITARDO_COMMUTAZIONE = 6,
  BLOCCO_COMP_RIDUTTORE = 7,
  BLOCCO_COMP_GAS = 8,
  BLOCCO_COMP_PRESSIONE = 9,
  BLOCCO_FREEZE_FRAME = 10,
  BLOCCO_EMULA_LAMBDA = 11,
  BLOCCO_OBD_DATA = 12,
  BLOCCO_COMP_SMAGRIMENTO = 13,
  BLOCCO_OBD_TEMPI = 14,
  BLOCCO_SERVIZIO = 15,
  BLOCCO_COMP_MULTIAIR = 16,
  BLOCCO_ARCHIVIO_INSTALLATORE = 17,
  BLOCCO_OBD_DATA_VAR = 18,
  BLOCCO_OBD_DAT3 = 19,
  BLOCCO_OBD_ERR = 20,
  BLOCCO_OBD_INFO_ERR = 21,
};

inline constexpr int32_t NUMERO_BLOCCHI = 22;
