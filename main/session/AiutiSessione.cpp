/*
 * Three edits made in place on the ECU model the caller passes in, two on block values and one on
 * the configuration bytes.
 */
#include "main/session/AiutiSessione.h"

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/TempoReale.h"

using namespace ElementiBlocchi;

namespace ModSessione {

void AzzeraTempoReale(ModelloEcu& modello) {
  RecBloccoEcu& b = modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  for (int32_t i = 0; i <= TempoReale::PERIOD_GM; ++i) b.ImpostaValore(i, 0);
}

void ImpostaCilindriAbilitati(ModelloEcu& modello) {
  RecBloccoEcu& b = modello.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
  // A count of 0 or less clears all eight enables, one of 8 or more sets them all.
  const int32_t cilindri = b.Valore(Configurazione::NUMERO_CILINDRI);
  for (int32_t i = 0; i <= 7; ++i) b.ImpostaValore(Configurazione::STATO_INIETTORE - i, i < cilindri ? 1 : 0);
}

void ApplicaByteConfig(ModelloEcu& modello) { modello.ByteConfig = modello.ByteConfigModificati; }

}  // namespace ModSessione
