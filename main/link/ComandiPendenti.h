#pragma once
// The pending-command slot and the write lists. Pages never talk to the ECU from
// their own handlers: a page describes a change of one block as a write list of
// RecScrittura records (or prepares a whole write frame) and posts one
// ComandoPendente code into the single slot; the main timer carries it out at its
// next tick and frees the slot. Only one code waits at a time.
//
// One object, created at start and passed by reference to the pages, the executor,
// the session loop and the transfers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "main/link/BloccoEcu.h"

class RegistroPagine;

// One change of one block value.
//   Valore    the new value, or, with a mask, whether the mask bits are set (not 0)
//             or cleared (0)
//   Elemento  index of the value in the block's values; negative = changes nothing
//   Maschera  0 or negative: the value replaces the element; positive: the bits that
//             change
struct RecScrittura {
  int32_t Valore = 0;
  int32_t Elemento = -1;
  int32_t Maschera = 0;

  bool operator==(const RecScrittura&) const = default;
};

// A write list; its resting (empty) form is one record with Elemento -1.
using ListaScrittura = std::vector<RecScrittura>;

inline ListaScrittura ListaVuota() { return ListaScrittura{RecScrittura{}}; }

// True for the resting form, or a list whose every record is skipped.
bool ListaSenzaModifiche(const ListaScrittura& lista);

// How a positive mask acts. Every block sets the mask bits for a value other than 0
// and clears them for 0; the selective OBD fault block (20) replaces the bits under
// the mask with the record's value instead.
enum class RegolaMaschera {
  ImpostaAzzera,
  Sostituisci,
};

// Applies the records in list order to the block's values (later records see what
// earlier ones did, so two masks on one element change two bits of it). False at the
// first record whose element lies past the block's values: the records before it
// stay applied.
bool ApplicaVoci(RecBloccoEcu& blocco, const ListaScrittura& lista,
                 RegolaMaschera regola = RegolaMaschera::ImpostaAzzera);

// The codes of the slot. What the executor does for each is the session's; here
// they are opaque non-zero numbers.
enum ComandoPendente : int32_t {
  CP_NESSUNO = 0,
  CP_SCRIVI_CONFIG_OBD = 1,
  CP_SCRIVI_BLOCCO3 = 7,
  CP_SCRIVI_MAPPA = 11,
  CP_COMMUTA_CARBURANTE = 12,
  CP_SCRIVI_CILINDRI = 13,
  CP_SCRIVI_RITARDI_COMMUTAZIONE = 14,
  CP_SCRIVI_COMPENSAZIONI = 15,
  CP_SCRIVI_TEMPERATURA_COMMUTAZIONE = 16,
  CP_CARICA_CALIBRAZIONE = 17,
  CP_CARICA_CONFIGURAZIONE = 18,
  CP_SCRIVI_DATI_OBD = 21,
  CP_SCRIVI_ASSI = 23,
  CP_SCRIVI_RETTA = 24,
  CP_SCRIVI_SERVIZI = 25,
  CP_SCRIVI_BLOCCO2 = 27,
  CP_SCRIVI_CONFIG_MAPPA = 28,
  CP_CARICA_MAPPE_VCM = 38,
  CP_SCRIVI_BANCO_INIETTORI = 39,
  CP_SCRIVI_EMULAZIONE_LAMBDA = 40,
  CP_SCRIVI_SONDA_LAMBDA = 41,
  CP_SCRIVI_TEMPI_OBD = 49,
  CP_RILEGGI_MAPPA = 50,
  CP_SCRIVI_RETTA_CARBURAZIONE = 51,
  CP_CARICA_COMPENSAZIONI = 53,
  CP_SCRIVI_BLOCCO15 = 54,
  CP_ACQUISISCI_SEQUENZA = 56,
  CP_SCRIVI_TIPO_INIETTORI = 57,
  CP_AGGIORNA_CURSORI_MAPPA = 58,
  CP_SCRIVI_BIT_BLOCCA_MAPPA = 71,
  CP_SCRIVI_TEMPI_OBD_BLOCCO3 = 86,
  CP_SCRIVI_OBD_DAT3 = 87,
  CP_SCRIVI_ERRORI_SELETTIVI = 99,
  CP_SCRIVI_DATI_OBD_ERRORI_SELETTIVI = 102,
  // ---- pending-command executor ----
  CP_LEGGI_BLOCCO3 = 2,
  CP_CANCELLA_ERRORI = 4,
  CP_SALVA_CONFIGURAZIONE = 8,
  CP_SCRIVI_COLLAUDO = 19,
  CP_RICERCA_PROTOCOLLO_OBD = 20,
  CP_LEGGI_ERRORI = 22,
  CP_CANCELLA_STORICO = 32,
  CP_LEGGI_CAMPIONI = 33,
  CP_SCRIVI_ABILITAZIONE_OBD = 36,
  CP_CANCELLA_ARCHIVIO_INSTALLATORE = 48,
  CP_WIZARD_PASSO_59 = 59,
  CP_WIZARD_PASSO_60 = 60,
  CP_WIZARD_COMANDO = 61,
  CP_SCRIVI_ARCHIVIO_INSTALLATORE = 63,
  CP_LEGGI_CAMPIONI_BENZINA_EXT = 64,
  CP_LEGGI_CAMPIONI_GAS_EXT = 65,
  CP_LEGGI_RISULTATO_EXT = 66,
  CP_LEGGI_ISTOGRAMMA_EXT = 67,
  CP_CANCELLA_CAMPIONI_BENZINA_EXT = 68,
  CP_CANCELLA_CAMPIONI_GAS_EXT = 69,
  CP_CANCELLA_ISTOGRAMMA_EXT = 70,
  CP_SCRIVI_VALORI_RISULTATO_EXT = 72,
  CP_SCRIVI_RISULTATO_EXT = 73,
  CP_TESTER_RICHIESTA = 90,
  CP_LEGGI_DTC = 91,
  CP_LEGGI_INFO_VEICOLO = 92,
  CP_CANCELLA_DTC = 93,
  CP_LEGGI_DTC_PENDENTI = 95,
  CP_CANCELLA_CAMPIONI_BENZINA = 96,
  CP_LEGGI_INFO_ERRORI_OBD = 103,
  CP_RISERVATO_MAPPETTA = 104,
};

struct ComandiPendenti {
  // The single pending code; 0 = free. Besides RichiediComando, the executor, the
  // offline branch of the main timer, the firmware page and the logger's file-open
  // write it directly.
  int32_t SlotComandoPendente = 0;

  // Starts the blinking UPDATE notice (the notice window sets it; none in tests).
  std::function<void()> AvviaAvvisoAggiornamento;

  // Posts a code: false, nothing changed, while another code waits or the slot is
  // closed (the caller's write list stays as filled); otherwise the slot takes the
  // code, the notice starts when asked, and the result is true.
  bool RichiediComando(int32_t codice, bool avviso);

  // Closed while a long run owns the ECU (the automatic calibration): no code is
  // taken, so nothing posted meanwhile waits to go out after the run.
  bool SlotChiuso = false;

  // A code may be posted now: none waits and the slot is not closed.
  bool Libero() const { return SlotComandoPendente == 0 && !SlotChiuso; }

  // The write lists, one per block that pages change record by record.
  ListaScrittura ListaScritturaBlocco2 = ListaVuota();
  ListaScrittura ListaScritturaBlocco3 = ListaVuota();
  ListaScrittura ListaScritturaBlocco12 = ListaVuota();
  ListaScrittura ListaScritturaObd = ListaVuota();  // block 14
  ListaScrittura ListaScritturaBlocco15 = ListaVuota();
  ListaScrittura ListaScritturaBlocco17 = ListaVuota();
  ListaScrittura ListaScritturaBlocco19 = ListaVuota();
  ListaScrittura ListaErroriSelettivi = ListaVuota();  // block 20
  ListaScrittura ListaScritturaLambda = ListaVuota();  // block 11

  // Complete ECU write frames prepared by the pages (one character per byte): the
  // switching delays (block 6) and the five compensation tables.
  std::string TramaScritturaBlocco6;
  std::string TramaScritturaBlocco7;   // reducer temperature (table 2)
  std::string TramaScritturaBlocco8;   // gas temperature (table 1)
  std::string TramaScritturaBlocco9;   // gas pressure (table 3)
  std::string TramaScritturaBlocco13;  // acceleration lean-out (table 4)
  std::string TramaScritturaBlocco16;  // MultiAir (table 5)
  std::string TramaCollaudo;           // production data (CMD_WRIT_DCOL)
  // Which compensation frames the compensation command sends: 0 all five; 1 block 8,
  // 2 block 7, 3 block 9, 4 block 13, 5 block 16.
  int32_t CompensazioneDaScrivere = 0;

  // The one-shot cylinder request the switching and diagnosis pages prepare for
  // ModBlck::ScriviCilindri, which consumes it whatever its outcome:
  //   ModoScritturaCilindri  0 nothing to do, 1 switch one injector, 2 new count
  //   ParametroCilindri      mode 1: the injector k (0..7); mode 2: the new count
  //   AzioneIniettori        3 enable, 0 disable; -1 once consumed
  //   BloccoConfigurazioneModificato  the switching page's edited copy of block 3,
  //                          from which mode 2 takes elements 0, 1, 3, 9..16, 17..24
  uint8_t ModoScritturaCilindri = 0;
  uint8_t ParametroCilindri = 0;
  int16_t AzioneIniettori = -1;
  RecBloccoEcu BloccoConfigurazioneModificato;

  // Configuration files of the load codes (17, 18, 53, 38) and of the save code (8).
  std::string FileDaCaricare;
  std::string FileDaSalvare;
};

namespace ModMain {

// Posting a code: -1 (true) when posted, 0 (false) when the slot was busy.
inline bool RichiediComando(ComandiPendenti& comandi, int32_t codice, bool avviso) {
  return comandi.RichiediComando(codice, avviso);
}

}  // namespace ModMain

namespace ModBlck {

// The offline application of a write list: the records change the record's values
// by the rule of ApplicaVoci (set/clear mask bits), then the registry is told
// BloccoAggiornato for the record's block (its Id): the open page and the windows on
// screen redraw what they show of it.
// False when a record names an element past the record's values: the records before
// it stay applied and no page is told or refreshed.
bool ApplicaListaScrittura(RecBloccoEcu& blocco, const ListaScrittura& lista, RegistroPagine& registro);

}  // namespace ModBlck
