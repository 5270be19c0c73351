#include "main/startup/ContestoConfigurazione.h"

std::string DatiIdentita(const ModelloEcu& modello) {
  if (modello.TabellaBlocchi.empty()) return {};
  return modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta;
}
