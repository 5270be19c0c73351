#pragma once
// The firmware update run by the firmware page's start button: it keeps the ECU's
// production data (block 5) and configuration, puts the ECU into programming mode,
// erases the flash, writes the family's image in 128-byte frames, ends programming,
// waits for the ECU to identify itself again, writes the production data back and
// restores the configuration (from the backup taken before, or from the defaults
// file of the ECU's fuel).
//
// Everything the update needs comes in: the bridge, the wait that keeps window
// messages flowing, the page it reports on (step texts, progress bar, boxes), the
// configuration save and load, the dictionary texts. Nothing here knows a widget,
// and nothing here builds a frame: every bridge request and ECU exchange is the link's
// (ProgrammazioneEcu); this holds the update's steps, its page and its files.
//
// Safety rules kept on every path:
//  - the image text is checked record by record (digits, byte count, checksum), and an
//    empty or record-less image refused, before anything is sent to the ECU (outcome
//    ImmagineDanneggiata, the reason in Errore());
//  - an ECU exchange counts as good only when the reply is an intact frame of the same
//    command with status 0 (a refused write frame is a refused write);
//  - the ECU counts as identified again only with a full identity (not the boot
//    loader's short reply);
//  - a production-data read that failed stops the update (outcome A), except for an
//    ECU in boot mode whose installer agrees to the default production data;
//  - a configuration restore whose file is missing or whose load fails is a failure;
//  - block 2 is written only through the write-and-verify road: a value the ECU does
//    not hold afterwards fails the step;
//  - the backup is the ECU's configuration as it stands (block 2 as it was before
//    the update switched OBD off), and it goes back as it stands: after a good
//    update the ECU holds what it held before, but for its new firmware.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "main/link/CollegamentoPonte.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModelloEcu.h"
#include "main/link/ProgrammazioneEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/startup/GlobaliAvvio.h"
#include "main/startup/IdentitaFirmware.h"

// How an update ended: A before the flash was touched (or around it, by the waits and
// the programming commands), B the erase or a write frame, C from the identification on;
// ImmagineDanneggiata: the image file failed its check, nothing reached the ECU.
enum class EsitoAggiornamento { Riuscito, A, B, C, ImmagineDanneggiata };

// What the update shows on its page.
class PaginaProgrammazione {
 public:
  virtual ~PaginaProgrammazione() = default;
  // The step text (LblBackBar); "" empties it.
  virtual void TestoPasso(const std::string& testo) = 0;
  // The progress bar (ShpBarUpDate): shown or hidden, width in twips.
  virtual void Barra(bool visibile, int32_t larghezza) = 0;
  virtual bool BarraVisibile() const = 0;
  virtual int32_t LarghezzaBarra() const = 0;
  // Width of the step text in twips: the full progress bar is that less 90.
  virtual int32_t LarghezzaTestoPasso() const = 0;
  // The update starts: the page's buttons, the navigation bars and the fuel switch off.
  virtual void Inizio() = 0;
  // A warning box; a yes/no question (true: yes).
  virtual void Avviso(const std::string& testo) = 0;
  virtual bool Conferma(const std::string& testo) = 0;
};

struct ContestoProgrammazione {
  CollegamentoPonte& Ponte;
  ModelloEcu& Modello;                  // blocks 0, 2, 5, 3 (the fuel), their request frames
  const DatiFirmware& Firmware;         // the image, its sectors and size
  const GlobaliAvvio& Globali;          // FwSecondaGenerazione, IdBootLoader
  const ImpostazioniProgramma& Impostazioni;
  ComandiPendenti& Comandi;             // the slot holds code 18 while a configuration loads
  RegistroPagine& Registro;             // for the block write road
  std::function<void(int64_t us)> Attendi;
  // The family's firmware text as the image was read from (its record addresses).
  std::function<std::optional<std::vector<std::string>>(std::string& errore)> TestoFirmware;
  // The ECU's configuration into the update's backup file, with block 2 as the
  // given reply frame holds it (the ECU's own before the update touched it); a file
  // into the ECU. True when done.
  std::function<bool(const std::string& percorso, const std::string& rispostaBlocco2)> SalvaConfigurazione;
  std::function<bool(const std::string& percorso)> CaricaConfigurazione;
  std::string PercorsoBackup;
  // The defaults file of the ECU's fuel (block 3 as the connection read it).
  std::string PercorsoDefault;
  // The page's dictionary entry marker + n, current language.
  std::function<std::string(int n)> Voce;
};

class ProgrammazioneFlash {
 public:
  // Entries after the page's marker.
  static constexpr int VOCE_PASSO_INIZIO = 8;
  static constexpr int VOCE_PASSO_PREPARAZIONE = 9;
  static constexpr int VOCE_PASSO_CANCELLAZIONE = 10;
  static constexpr int VOCE_PASSO_SCRITTURA = 11;
  static constexpr int VOCE_PASSO_FINE_SCRITTURA = 12;
  static constexpr int VOCE_PASSO_RIPRISTINO = 13;
  static constexpr int VOCE_IMMAGINE_SENZA_RECORD = 32;  // warning: the image holds no record
  static constexpr int VOCE_CONFERMA_COLLAUDO = 34;      // boot mode: use the default production data?
  static constexpr int VOCE_IMMAGINE_DANNEGGIATA = 35;   // the image is damaged, nothing was sent
  static constexpr int RIGA = ProgrammazioneEcu::RIGA;   // image bytes of one write frame
  static constexpr int TENTATIVI_IDENTIFICAZIONE = 21;

  // The production data an ECU gets back when its own could not be read: a whole
  // block-5 reply frame (16 data bytes).
  static std::string CollaudoPredefinito() { return ProgrammazioneEcu::CollaudoPredefinito(); }

  ProgrammazioneFlash(ContestoProgrammazione contesto, PaginaProgrammazione& pagina);

  // The whole update; the outcome decides the page's message.
  EsitoAggiornamento Esegui();

  // The record addresses of the family's firmware text (one empty text when it has
  // none or cannot be read).
  std::vector<std::string> CaricaAdrFlash();
  // One erase frame at the first sector holding a record; false when refused, when no
  // record lies in a sector, or when the text has no record (a warning box then).
  bool EraseAllFlash();
  // The link's write frame for the image's 128 bytes from the address; "%OK" when
  // accepted or skipped (all 0xFF), "%KO" when refused.
  std::string WriteMemoryToTab(uint32_t indirizzo);

  // The write frame for the image's 128 bytes from the address (the image starting
  // at its first sector), as the link builds it.
  static std::string TramaScrittura(const DatiFirmware& firmware, uint32_t indirizzo);

  // Why the update stopped ("" after a success), and the write frames sent.
  const std::string& Errore() const { return errore_; }
  int FrameInviati() const { return ecu_.FrameInviati(); }

 private:
  void Avanza(int volte);
  bool Fallisce(const std::string& perche);
  bool RipristinaDaBackup();
  bool RipristinaDaDefault(const std::string& percorso);

  ContestoProgrammazione c_;
  PaginaProgrammazione& p_;
  ProgrammazioneEcu ecu_;
  std::string errore_;
};
