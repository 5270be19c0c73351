/*
 * Tests and applies write lists on a block's values in memory and guards the single command slot;
 * the page registry hears of a change only after the whole list has been applied.
 */
#include "main/link/ComandiPendenti.h"

#include "main/link/RegistroPagine.h"

bool ListaSenzaModifiche(const ListaScrittura& lista) {
  for (const RecScrittura& r : lista)
    if (r.Elemento >= 0) return false;
  return true;
}

bool ApplicaVoci(RecBloccoEcu& blocco, const ListaScrittura& lista, RegolaMaschera regola) {
  for (const RecScrittura& r : lista) {
    if (r.Elemento < 0) continue;
    if (r.Elemento >= blocco.NumeroVariabili()) return false;
    int32_t& v = blocco.Valori[static_cast<size_t>(r.Elemento)];
    if (r.Maschera <= 0) {
      v = r.Valore;
    } else if (regola == RegolaMaschera::Sostituisci) {
      // The mask limits what is cleared, not what is set: 0x35 with mask 0x0F and value 0x02
      // becomes 0x32.
      v = (v & ~r.Maschera) | r.Valore;
    } else if (r.Valore != 0) {
      v |= r.Maschera;
    } else {
      v &= ~r.Maschera;
    }
  }
  return true;
}

bool ComandiPendenti::RichiediComando(int32_t codice, bool avviso) {
  if (SlotComandoPendente != 0 || SlotChiuso) return false;
  // The slot is taken before the notice starts, so the callback already finds the code pending.
  SlotComandoPendente = codice;
  if (avviso && AvviaAvvisoAggiornamento) AvviaAvvisoAggiornamento();
  return true;
}

namespace ModBlck {

bool ApplicaListaScrittura(RecBloccoEcu& blocco, const ListaScrittura& lista, RegistroPagine& registro) {
  if (!ApplicaVoci(blocco, lista)) return false;
  registro.BloccoAggiornato(blocco.Id);
  return true;
}

}  // namespace ModBlck
