#pragma once
// The OBD protocol search (pending code 20): over which OBD protocol, and at which
// address, the gas ECU reaches the car's engine ECU, and which PIDs that engine ECU
// offers. The findings go into the gas ECU (blocks 12 and 19, block 20 when the
// firmware has the selective fault erase), the ECU's OBD functions are switched on,
// and the small dialog FrmInitObd keeps the installer informed.
//
// The search, phase by phase (the dialog's title in brackets):
//   1. the bridge in direct mode;
//   2. wait until the engine runs: blocks 1 and 2 every 250 ms until block 1
//      element 37 bit 0 was seen set 11 times more than clear [entry 27];
//   3. when block 2 element 2 has bit 2 (OBD on): that bit cleared in the ECU, then
//      5 s of polling [entry 26];
//   4. the long reply window ("[AttesaGlobale_usec]" / 1000 x "[MolAttesaGlobale]"
//      ms), since the ECU answers an OBD initialisation only after trying the line;
//   5. block 12 read: its stored protocol chooses the first try and the search
//      group (0-3 K-line, 4-8 CAN, 11 all; 9, 10 and above 11 end the search);
//   6-7. the stored protocol first, then the group's protocols in the order of
//      ModEvoObd::ScegliProtocolloSuccessivo [the protocol's name]; an Hw3 ECU with
//      8 cylinders and the stored "GENERIC" gets protocol 4 before the tries;
//   8. the first of up to three engine ECU addresses that reports PID 06 [entry 28];
//   9. block 12 written with protocol, address, PID list and support bytes;
//   10. block 19 written with the supported-PID ranges;
//   11. block 20 (selective erase), block 2 (OBD and OBD adaptivity on), block 3
//      (element 50 bit 0, when block 15 element 5 has bit 3), each read, changed,
//      written and read back.
// The dialog's button cancels the search only in the two waiting phases; once the
// result is shown (entry 33 green, or 29, 30, 31, 32 red) it closes the dialog.
//
// Every way out puts the bridge's normal reply window and its earlier mode back.
// A search that does not succeed also puts back in the ECU what it changed there
// (OBD switched off, the stored protocol replaced, findings half written): each
// changed block is read, the changed elements (or bits) take their values from
// before the search, it is written and read back, at most TENTATIVI_RIPRISTINO
// times; the blocks go back in the order 3, 20, 12, 19, 2, so OBD is switched on
// again only once its settings are back. A message box then tells the installer
// whether the ECU is as it was. A failed restore makes the outcome a communication
// error (entry 29).
//
// Every exchange is checked as ModTrasferimento::ScambiaEcu checks it (the ECU's own
// reply, command echoed, status not refused), so a write the ECU refused is a failure.
// A failed exchange of one supported-PID range only skips that range, unless the
// bridge itself failed (ErrorePipe): then the search ends there.

#include <cstdint>
#include <string>
#include <vector>

#include "main/link/CollegamentoPonte.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModelloEcu.h"
#include "main/link/TrasferimentoEcu.h"
#include "main/session/InterfacceSessione.h"
#include "main/startup/ClsLingue.h"

// The outcome of one search; it chooses the dialog's final title.
enum EsitoRicercaObd : uint8_t {
  ESITO_OBD_ANNULLATO = 0,          // cancelled in a waiting phase; also: a protocol answered (entry 32)
  ESITO_OBD_COMUNICAZIONE = 1,      // an exchange failed, or an initialisation reply was short (entry 29)
  ESITO_OBD_NESSUN_PROTOCOLLO = 2,  // no protocol answered, or the stored one cannot be searched (entry 30)
  ESITO_OBD_NESSUN_PID = 3,         // no engine ECU address reports PID 06 (entry 31)
  ESITO_OBD_NESSUNO = 255,          // the bridge refused the direct mode (entry 32)
};

// What the search and its dialog share.
struct DatiRicercaObd {
  // Set by the dialog's button CmdAnnulla; the search clears it when it starts, reads
  // it in its two waiting phases and, at the end, waits for it to close the dialog.
  bool RicercaObdAnnullata = false;
  // The protocol being tried (ProtocolloObd code; 255 = none).
  uint8_t ProtocolloInProva = 255;
};

// FrmInitObd as the search drives it: a modeless dialog owned by the main window,
// with a title (LblTitolo) on a status field (ShpStato) lying on a band (ShpBack),
// and one button (CmdAnnulla) that sets DatiRicercaObd::RicercaObdAnnullata. Texts
// are bytes (Windows-1252), colours &HBBGGRR.
class FinestraInitObd {
 public:
  virtual ~FinestraInitObd() = default;
  virtual void ImpostaTitolo(const std::string& testo) = 0;        // LblTitolo
  virtual void ImpostaPulsante(const std::string& caption) = 0;    // CmdAnnulla
  virtual void ImpostaColoreBack(uint32_t colore) = 0;             // fill of ShpBack
  virtual void ImpostaColoreStato(uint32_t colore) = 0;            // fill of ShpStato
  virtual void ImpostaStatoVisibile(bool visibile) = 0;            // ShpStato shown
  virtual bool StatoVisibile() const = 0;
  // Shows the dialog without blocking.
  virtual void Mostra() = 0;
  // Closes the dialog (from the search, never from the dialog's own handlers).
  virtual void Scarica() = 0;
};

// The dialog's colours.
namespace ColoriInitObd {
inline constexpr uint32_t VERDE = 0x00FF00;         // band while running and after success
inline constexpr uint32_t VERDE_CHIARO = 0xC0FFC0;  // status field while running and after success
inline constexpr uint32_t ROSSO = 0x0000FF;         // band after a failure or a cancel
inline constexpr uint32_t ROSSO_CHIARO = 0x8080FF;  // status field after a failure or a cancel
}  // namespace ColoriInitObd

// What the search did about the changes it had made in the ECU.
enum class RipristinoObd {
  NonNecessario,  // it succeeded, or changed nothing in the ECU
  Riuscito,       // the ECU holds again what it held before the search
  NonRiuscito,    // at least one change could not be put back
};

struct ContestoRicercaObd {
  CollegamentoPonte& Ponte;
  ModelloEcu& Modello;
  const ImpostazioniProgramma& Impostazioni;
  const ClsLingue& Dizionario;
  OrologioSessione& Orologio;  // waits keep window messages flowing
  FinestraInitObd& Finestra;
  DatiRicercaObd& Dati;
  int32_t FamigliaEcu = 0;                // FAMIGLIA_HW3 0, FAMIGLIA_HW5 1, FAMIGLIA_48P 2
  bool ErroriSelettiviSupportati = false;  // the firmware has the selective fault erase
  // The main window's caption (title of the entry-73 box); "" = entry 0 and the version.
  std::string TitoloFinestraPrincipale;
};

class RicercaProtocolloObd {
 public:
  // How many times each change is put back at most before the search gives up on it.
  static constexpr int TENTATIVI_RIPRISTINO = 3;
  // The dictionary section of the restore messages.
  static constexpr const char* MARCATORE_DIZIONARIO = "[Ricerca_Obd]";

  explicit RicercaProtocolloObd(const ContestoRicercaObd& contesto);
  RicercaProtocolloObd(const RicercaProtocolloObd&) = delete;
  RicercaProtocolloObd& operator=(const RicercaProtocolloObd&) = delete;

  // The whole search, dialog included; returns once the dialog has closed. True when
  // the search succeeded and all its writes went through.
  bool CercaProtocolloObd();

  // About the last search.
  EsitoRicercaObd Esito() const { return esito_; }
  RipristinoObd Ripristino() const { return ripristino_; }
  // Where it failed, for traces and tests ("" after a success).
  const std::string& UltimoErrore() const { return errore_; }
  // True when the bridge took back the normal reply window and its earlier mode.
  bool PonteRipristinato() const { return finestraRipristinata_ && modoRipristinato_; }

 private:
  // One element (or some of its bits) the search changed, with its value from before.
  struct Modifica {
    int32_t Blocco;
    uint8_t Comando;   // the block's write command
    int32_t Elemento;
    int32_t Maschera;  // 0: the whole value
    int32_t Originale;
  };

  bool Esegui();
  bool AttendiMotore();
  bool SpegniObd();
  bool ProvaProtocolli(std::string& inizializzazione);
  bool CercaIndirizzo(const std::string& inizializzazione);
  bool ScriviIntervalliPid();
  bool ScrittureFinali();
  void PassiFinali(bool riuscita, ModTrasferimento::ModoDiretto& modo);
  void ChiudiFinestra(bool riuscita);

  bool Ripristina();
  bool RipristinaBlocco(int32_t blocco, const std::vector<Modifica>& voci);
  void Annota(int32_t blocco, uint8_t comando, int32_t elemento, int32_t maschera, int32_t originale);
  bool ModificaBits(int32_t blocco, uint8_t comando, int32_t elemento, int32_t imposta, int32_t azzera);

  ModTrasferimento::EsitoScambio Leggi(int32_t blocco);
  ModTrasferimento::EsitoScambio Scrivi(const RecBloccoEcu& valori, uint8_t comando);
  ModTrasferimento::EsitoScambio RichiestaObd(const std::string& dati, std::string& risposta);
  ModTrasferimento::EsitoScambio Nota(ModTrasferimento::EsitoScambio e);
  bool Inizializza(const std::string& dati, std::string& risposta);
  bool PosaAttesa(double millisecondi);
  bool Comunicazione(const std::string& passo, ModTrasferimento::EsitoScambio e = ModTrasferimento::EsitoScambio::Ok);
  bool Annullata() const { return c_.Dati.RicercaObdAnnullata; }
  void Attendi(double us) { c_.Orologio.AttendiUs(us); }
  void CommutaStato();
  void Titolo(const std::string& testo);
  std::string Voce(int16_t voce) const;
  std::string VoceSezione(int k, const char* predefinita) const;
  RecBloccoEcu& B(int32_t n) { return c_.Modello.TabellaBlocchi[static_cast<size_t>(n)]; }

  ContestoRicercaObd c_;
  EsitoRicercaObd esito_ = ESITO_OBD_NESSUNO;
  RipristinoObd ripristino_ = RipristinoObd::NonNecessario;
  std::string errore_;
  bool finestraRipristinata_ = false;
  bool modoRipristinato_ = false;
  bool ponteGuasto_ = false;     // an exchange failed at the bridge itself
  bool pid03Mancante_ = false;   // the engine ECU found does not report PID 03
  RecBloccoEcu copia12_;         // working copy of block 12
  RecBloccoEcu originale12_;     // block 12 as the ECU held it before the tries
  std::vector<Modifica> modifiche_;
};
