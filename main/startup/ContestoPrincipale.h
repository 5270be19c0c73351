#pragma once
// The main tool's state for the whole run, in one object: created by the program
// before the start sequence and passed by reference to the main window, the session
// and the pages, which add their own members here as they come.

#include <QPointer>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/platform/BloccoFile.h"
#include "main/link/CollegamentoPonte.h"
#include "main/link/DatiReplay.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModPipe.h"
#include "main/link/ModelloEcu.h"
#include "main/link/PassiDecodifica.h"
#include "main/link/RegistroPagine.h"
#include "main/link/ServiziModulo.h"
#include "main/link/StatoSessioneCondiviso.h"
#include "main/link/StatoLogger.h"
#include "main/link/TabelleEstese.h"
#include "main/startup/FileCoefficienti.h"
#include "main/startup/FilePreset.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/FrmPrima.h"
#include "main/startup/GlobaliAvvio.h"
#include "main/startup/IdentitaFirmware.h"
#include "main/startup/ModArchivioDatiInstallatore.h"
#include "main/startup/ModLingue.h"
#include "main/startup/NomiMarchio.h"
#include "main/startup/PercorsiProgramma.h"

// Where the program runs: the executable and the folders of the user's session.
// The program takes them from the system; tests name their own.
struct AmbienteProgramma {
  std::string PercorsoEseguibile;  // absolute path of the running executable
  std::string CartellaRuntime;     // the user's runtime folder ("" = none)
  // The Documents folder: unset = ask the system; set to nothing = there is none.
  std::optional<std::optional<std::string>> CartellaDocumenti;

  // The running program's own environment.
  static AmbienteProgramma DalSistema();
};

class ContestoPrincipale {
 public:
  ContestoPrincipale(const DatiMarchio& marchio, AmbienteProgramma ambiente);
  // Ends the bridge when it still runs and drops its record.
  ~ContestoPrincipale();
  ContestoPrincipale(const ContestoPrincipale&) = delete;
  ContestoPrincipale& operator=(const ContestoPrincipale&) = delete;

  const DatiMarchio& Marchio;
  AmbienteProgramma Ambiente;

  // The program's own folder (bin), its name without folder, the installation root
  // (parent of bin), the bridge beside the program (native path), the data folder.
  std::string CartellaProgramma;
  std::string NomeEseguibile;
  std::string CartellaRadice;
  std::string PercorsoPonte;
  std::string CartellaDati;
  PercorsiProgramma Percorsi;

  ModGlobFunct::RecVersioneWindows VersioneWindows;
  GlobaliAvvio Globali;
  // The installer archive as last decoded from block 17 (or as last added to).
  ModArchivioDatiInstallatore::ArchivioInstallatore ArchivioInstallatore;

  ModelloEcu Modello;
  // The gas map with its axes and line correction, the sample texts, and the
  // adaptive map's tables: read at every connect, shown and edited by the pages.
  MemorieEcu Memorie;
  TabelleEstese Estese;
  // What the shared module services keep for the run (map resolution, the
  // adaptivity question and its refusal, ...).
  DatiServiziModulo ServiziModulo;
  ImpostazioniProgramma Impostazioni;
  ContestoLingue Lingue;
  TabelleFile Tabelle;
  std::vector<RecCoefficienti> TabellaCoefficienti;
  RecBloccoEcu TempoRealeFiltrato;  // smoothed display copy of block 1
  StatoLogger Logger;
  // The log replay's frames and position.
  DatiReplay Replay;
  ElencoPreset Preset;
  DatiFirmware Firmware;

  StatoSessioneCondiviso Sessione;
  RegistroPagine Pagine;
  ModPipe::DatiPipe Pipe{Sessione};
  CollegamentoPipe Collegamento{Pipe, Impostazioni.AttesaPipe_usec};
  // The block-specific steps after every block decode; start-up installs them once
  // the table file's factors are read.
  PassiDecodifica Decodifica{Modello, TempoRealeFiltrato, ServiziModulo, Logger, Pagine};

  // Held for the whole run: one main tool per installation and brand.
  Piattaforma::BloccoFile BloccoIstanza;

  // The splash while it exists.
  QPointer<FrmPrima> Prima;

  // Ends the bridge (PIPE_ESCI already sent or not): closes its pipe, waits at most
  // attesaUs, kills it if needed, and drops its record. Safe to call again.
  void ChiudiPonte(int64_t attesaUs);
};
