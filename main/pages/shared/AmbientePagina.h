#pragma once
// A page's one handle on the program: the program's state a page reads and writes,
// the session's pending-command slot and files, and the few things a page asks of the
// main window (its caption, the page change, the group enable, its font size, the
// owner of the page's dialogs and where another form lies on screen). The program's
// page factory builds it over the main window and hands it to every page it creates;
// tests build pages the same way. A page keeps its own copy: every member refers to
// state that outlives the pages.
//
// Pages include this header, never the main window's or the program context's, and
// never another page's: what two page groups share lives beside this header.

#include <cstdint>
#include <string>

#include "main/link/CollegamentoPonte.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/DatiReplay.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModPipe.h"
#include "main/link/ModelloEcu.h"
#include "main/link/PassiDecodifica.h"
#include "main/link/RegistroPagine.h"
#include "main/link/ServiziModulo.h"
#include "main/link/StatoLogger.h"
#include "main/link/StatoSessioneCondiviso.h"
#include "main/link/TabelleEstese.h"
#include "main/session/DatiConnessione.h"
#include "main/session/DatiSessione.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "main/shell/FabbricaForm.h"
#include "main/startup/ContestoConfigurazione.h"
#include "main/startup/FilePreset.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/GlobaliAvvio.h"
#include "main/startup/IdentitaFirmware.h"
#include "main/startup/ModArchivioDatiInstallatore.h"
#include "main/startup/ModLingue.h"
#include "main/startup/NomiMarchio.h"
#include "main/startup/PercorsiProgramma.h"
#include "main/startup/ServiziConfigurazioneEcu.h"

class FormPagina;
class MDIFrm;
class QWidget;

class AmbientePagina {
 public:
  // Over the main window, once its session exists: the page factory builds it, and
  // a test bench's window converts to it where a page is built by hand.
  AmbientePagina(MDIFrm& finestra);  // NOLINT(google-explicit-constructor)

  // ---- The program's state. ----
  ModelloEcu& Modello;
  MemorieEcu& Memorie;
  TabelleEstese& Estese;  // the adaptive map's tables and lock bits
  ContestoLingue& Lingue;
  TabelleFile& Tabelle;
  RegistroPagine& Pagine;
  DatiServiziModulo& ServiziModulo;
  GlobaliAvvio& Globali;
  ElencoPreset& Preset;
  ImpostazioniProgramma& Impostazioni;
  const DatiMarchio& Marchio;
  const std::string& CartellaProgramma;
  const std::string& CartellaRadice;
  ModArchivioDatiInstallatore::ArchivioInstallatore& ArchivioInstallatore;
  std::string& CartellaDati;           // the data folder, with its final "\"
  // The session state (offline, connected, ...) and the main loop's requests.
  StatoSessioneCondiviso& Sessione;
  // The logger's recording state and rings, and the block decode steps (their clock
  // and conversion factors).
  StatoLogger& Logger;
  // The smoothed display copy of block 1 (the live lambda signals; its last reply
  // starts a recording).
  const RecBloccoEcu& TempoRealeFiltrato;
  PassiDecodifica& Decodifica;
  // The log replay's frames and position (the misc page loads them, the replay plays).
  DatiReplay& Replay;

  // ---- The session's. ----
  ComandiPendenti& Comandi;
  DatiSessione& Dati;
  DatiConnessione& Connessione;
  ContestoConfigurazione& Configurazione;
  ServiziConfigurazioneEcu& ServiziConfigurazione;
  DatiEsecutore& Esecuzione;  // the executor's inputs (the archive record to erase)
  const PercorsiProgramma& Percorsi;
  const RecStatoPonte& StatoPonte;  // the bridge's last reply (its current port)
  // The bridge itself, for the one page that talks to it (the firmware update), and
  // the family's firmware image that update writes.
  CollegamentoPonte& Ponte;
  DatiFirmware& Firmware;

  // ---- The main window. ----
  std::string Titolo() const;
  void ImpostaTitolo(const std::string& titolo) const;
  void SelezioneScheda(int32_t id) const;
  // The language switch of the language bar, whatever control asked for it: the
  // dictionary's current language, every text of the program (the live strip's too),
  // the current page again.
  void CambiaLingua(int16_t lingua) const;
  void AbilitaDisabilitaForm(bool stato) const;
  // The font size in points the layout chose for the window's width.
  int32_t DimensioneFont() const;
  // The main window as a widget: the owner of a page's dialogs, its icon and caption.
  QWidget* Principale() const;
  // Another form of the window (null before the load and after the close): its
  // widget, for placing and reading it, or its page role.
  QWidget* Finestra(IdForm id) const;
  FormPagina* Form(IdForm id) const;

 private:
  MDIFrm* finestra_;
};
