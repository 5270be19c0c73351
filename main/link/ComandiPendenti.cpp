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
  if (SlotComandoPendente != 0) return false;
  SlotComandoPendente = codice;
  if (avviso && AvviaAvvisoAggiornamento) AvviaAvvisoAggiornamento();
  return true;
}

namespace ModBlck {

bool ApplicaListaScrittura(RecBloccoEcu& blocco, const ListaScrittura& lista, RegistroPagine& registro) {
  if (!ApplicaVoci(blocco, lista)) return false;
  ServiziPagine& s = registro.Servizi();
  switch (registro.SchedaCorrente) {
    case SCHEDA_DIAGNOSI_INIETTORI:
      s.FrmInjSetPopUp_AggiornaSelezioni(true);
      break;
    case SCHEDA_SENSORI:
      s.FRM_GSKSensori_CaricaSoglieLivello();
      registro.Pagina(SCHEDA_SENSORI).AggiornaSelezioni();
      break;
    case SCHEDA_COMMUTAZIONE:
      registro.Pagina(SCHEDA_COMMUTAZIONE).AggiornaSelezioni();
      break;
    case SCHEDA_OBD: registro.BloccoAggiornato(blocco.Id); break;
    case SCHEDA_LAMBDA:
      registro.Pagina(SCHEDA_LAMBDA).AggiornaSelezioni();
      break;
    case SCHEDA_ERRORI:
      s.FrmError_AggiornaAbilitazioni();
      s.FrmError_AggiornaVisualizzazioni(true);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace ModBlck
