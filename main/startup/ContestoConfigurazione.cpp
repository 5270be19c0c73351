/*
 * Supplies the firmware state, read live from the program's globals when they are attached, and
 * block 0's last reply, empty while the block table is.
 */
#include "main/startup/ContestoConfigurazione.h"

#include "main/startup/ContestoPrincipale.h"

StatoFirmware ContestoConfigurazione::FirmwareAttuale() const {
  if (!Globali) return Firmware;
  return {Globali->FamigliaEcu, Globali->FwNuovoHw3, Globali->FwDatiInstallatore};
}

std::string DatiIdentita(const ModelloEcu& modello) {
  if (modello.TabellaBlocchi.empty()) return {};
  return modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta;
}
