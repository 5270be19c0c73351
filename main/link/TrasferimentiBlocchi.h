#pragma once
// The one road that changes an ECU data block: read-modify-write with verification.
// Every writer of a block's write list goes through here. The block is read fresh from
// the ECU, the page's queued changes are applied to a working copy of the fresh values,
// the whole block is encoded and written with the block's own write command, and the
// block is read back, so that TabellaBlocchi holds what the ECU holds afterwards (the
// ECU may change some bits itself, so the read-back need not equal what was written).
//
// Rules every member keeps:
//   - the bridge is in direct mode for the transfer and gets its previous mode back
//     on every path (ModTrasferimento::ModoDiretto);
//   - a request counts only when the ECU's own reply came: the command echoed, the
//     status "executed" (ModTrasferimento::ScambiaEcu); a bridge reply without an ECU
//     frame is a failure;
//   - the write list is copied when the transfer starts, so changes a page makes
//     while the transfer waits never travel with it, and the list is put back to its
//     resting form at the end, whatever the outcome: a failed write is not repeated
//     silently by a later, unrelated command (the lambda emulation list alone keeps
//     its entries after a failure: its page's next filler replaces it whole);
//   - TabellaBlocchi never holds changes the ECU did not confirm: the values take the
//     fresh read, then the read-back; after a failure once the write was sent, the
//     block is read once more so the table shows what the ECU holds;
//   - after a write that succeeded (read-back included) the page registry is told
//     BloccoAggiornato for the block, and for a mirrored block read again; a failed
//     write and a plain read tell nothing: the pages redraw a block only on a change
//     the ECU confirmed, never over a choice the installer has not written yet.
// Nothing here shows a message box except the report of a reply window the bridge
// cannot carry; the executor reports failures with its own texts.

#include <cstdint>
#include <string>

#include "main/link/CollegamentoPonte.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/link/ComandiPendenti.h"

class TrasferimentiBlocchi {
 public:
  TrasferimentiBlocchi(CollegamentoPonte& ponte, ModelloEcu& modello, ComandiPendenti& comandi,
                       const ImpostazioniProgramma& impostazioni, RegistroPagine& registro);

  // The ECU's reply to block n's read request (its hexadecimal request text as a
  // frame), checked as ScambiaEcu checks it. False, with nothing sent, for a block
  // that has no request or no variables.
  bool LeggiRispostaBlocco(int32_t blocco, std::string& risposta);
  // Reads block n, stores the reply as its last reply and decodes it. False (block
  // unchanged) when the read failed.
  bool LeggiBlocco(int32_t blocco);

  // Write-and-verify of one block with its write list. True when every step
  // succeeded; the list is in its resting form afterwards either way.
  bool ScriviListaBlocco2();   // CMD_WRT_MEM2, ListaScritturaBlocco2
  bool ScriviListaBlocco3();   // CMD_WRT_MEM3; then CostanteGiri
  bool ScriviListaBlocco12();  // CMD_WRIT_OBD_DATA; block 19 re-read for elements 18..25
  bool ScriviListaBlocco14();  // CMD_WRIT_OBD_DAT2, ListaScritturaObd
  bool ScriviListaBlocco15();  // CMD_WRIT_MEM6
  bool ScriviListaBlocco17();  // CMD_WRIT_DINST
  bool ScriviListaBlocco19(bool opzione = false);  // 0x93; block 12 re-read for elements 0..7
  bool ScriviListaBlocco20();  // 0x9C, ListaErroriSelettivi (mask bits replaced)
  bool ScriviListaEmulazione();  // block 11, CMD_WRIT_EMUS, ListaScritturaLambda

  // Write-and-verify of block 2 with a list of the caller's own (no slot list is
  // touched), for writes that must hold exactly: after the read-back every element
  // the list names must read as it was asked, except the bit that asks the ECU for a
  // new service interval (element 9 bit 15), which the ECU may take and clear. A
  // difference is a failure naming the element, the value written and the value read.
  bool ScriviEVerificaBlocco2(const ListaScrittura& voci);

  // Sends the prepared production-data frame, saves the ECU memory to flash under the
  // long reply window ("[AttesaGlobale_usec]" / 1000 x "[MolAttesaGlobale]" ms), puts
  // the normal window back (also when the save failed) and re-reads block 5. True
  // only when every step, the re-read included, succeeded.
  bool InviaComandoSalvaFlash(const std::string& trama);

  // Reads block 21 into a copy; the copy replaces the block only when its element 0
  // has bit 3 set. True when the read succeeded. The bridge mode is not touched.
  bool LeggiOBDInfoError();

  // What the last failed member found, for traces and tests ("" after a success).
  const std::string& UltimoErrore() const { return errore_; }

 private:
  // What the write list becomes when the transfer failed.
  enum class ListaDopoErrore { ARiposo, Conservata };
  struct Scrittura {
    int32_t Blocco;
    uint8_t Comando;
    RegolaMaschera Regola;
    int32_t BloccoSpecchio;  // read again when a record touches the mirrored elements; -1 none
    int32_t DaElemento, AElemento;
    ListaDopoErrore DopoErrore = ListaDopoErrore::ARiposo;
    uint8_t ComandoLettura = 0;  // when set, the block's request must be this read; else nothing is sent
    bool Verifica = false;       // the read-back must hold every element the list names
  };
  bool RichiestaDiLettura(int32_t blocco, uint8_t comando) const;
  bool ScriviLista(const Scrittura& s, ListaScrittura& lista);
  bool EseguiScrittura(const Scrittura& s, const ListaScrittura& voci);
  bool EseguiSalvaFlash(const std::string& trama);
  bool Fallito(int32_t blocco, const std::string& passo);
  void RileggiDopoErrore(int32_t blocco);
  void AggiornaCostanteGiri();
  // Tells the open page and the floating windows that the block holds what the ECU holds.
  void Notifica(int32_t blocco);
  bool PosaAttesa(const ModBlck::AttesaGlobale& attesa);

  CollegamentoPonte& ponte_;
  ModelloEcu& modello_;
  ComandiPendenti& comandi_;
  const ImpostazioniProgramma& impostazioni_;
  RegistroPagine& registro_;
  std::string errore_;
  bool attesaSegnalata_ = false;
  bool specchioRiletto_ = false;  // the last write read its mirrored block again
};
