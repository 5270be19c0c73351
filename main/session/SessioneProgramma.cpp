#include "main/session/SessioneProgramma.h"

#include "main/startup/ContestoPrincipale.h"

namespace {

ContestoSessione ContestoDi(ContestoPrincipale& c, DatiSessione& dati, ComandiPendenti& comandi) {
  return ContestoSessione{c.Sessione,      dati,     c.Globali,   comandi,
                          c.Modello,       c.Impostazioni,        c.Collegamento,
                          c.Pagine,        c.Lingue.Dizionario,   c.Marchio.Emblema == EmblemaMarchio::Tessaro};
}

}  // namespace

SessioneProgramma::SessioneProgramma(ContestoPrincipale& c) : Sessione(ContestoDi(c, Dati, Comandi)) {
  // The table file may name its own defaults file; start-up has read it by now.
  Dati.FileDefaultGpl = c.Tabelle.PercorsoDefaultLpg.empty() ? c.Percorsi.PercorsoDefaultLpg
                                                             : c.Tabelle.PercorsoDefaultLpg;
}
