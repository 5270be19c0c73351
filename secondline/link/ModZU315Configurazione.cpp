// The configuration files as the data model meets them.

#include "secondline/link/ModZU315Configurazione.h"

#include "secondline/link/ModZU315.h"
#include "secondline/link/ModZU315Collaudo.h"

namespace ModZU315 {

void AdattaCilindriDefault(ContestoSecondaLinea& c, const std::string& percorso) {
  if (percorso != c.CartellaRadice + "\\LNG\\DefaultCng.Xar" && percorso != c.CartellaRadice + "\\LNG\\Default.Xar")
    return;
  RecBlocco3& blocco3 = c.Dati.Blocco3;
  const uint8_t n = CilindriDaCollaudo(c.Comm);
  const int16_t prima = blocco3.Cilindri;
  blocco3.Cilindri = n;
  blocco3.Bobine = n;
  if (prima == n) return;
  for (size_t i = 0; i < blocco3.StatoIniettori.size(); ++i) blocco3.StatoIniettori[i] = i < n ? 1 : 0;
  // The field holds the speed in rpm; the block's encoder turns it into the ECU's
  // period count with the new constant, so the switch-over speed stays.
  c.Dati.CostanteGiri = CalcolaCostanteGiri(c);
}

}  // namespace ModZU315
