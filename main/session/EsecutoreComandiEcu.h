#pragma once
// The executor of the pending command (the main window's EseguiComandoPendente): on a
// Timer1 tick that finds the session connected with a code in the slot it carries out
// that code with the transfer routines, refreshes the page concerned, reports a
// failure once in a message box and frees the slot or puts the follow-on code.
//
// Every code is a row of a table (brand A, with the brand-B rows that differ laid
// over it): its failure message, whether it counts as a parameter write, and its
// action. An action returns false at its first failed step, after which nothing more
// of the code reaches the ECU and no follow-on code is put: a later step or code
// built on a step the ECU did not take would write a calibration that is half new
// and half old. The page refreshes of the code still run, so the pages show what the
// ECU holds.
//
// Also here: the restore after an auto-calibration that a lost link interrupted, and
// the load of the adaptivity table from a map file (code 38).

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "main/link/ComandiPendenti.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/link/StatoSessioneCondiviso.h"
#include "main/link/TabelleEstese.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/session/DatiSessione.h"
#include "main/session/InterfacceSessione.h"
#include "main/link/TrasferimentiBlocchi.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/GlobaliAvvio.h"

// Dictionary entries of the executor's boxes (absolute entries of the current language).
inline constexpr int16_t VOCE_TITOLO = 0;
inline constexpr int16_t VOCE_SCRITTURA_FALLITA = 9;
inline constexpr int16_t VOCE_ERRORE_COMUNICAZIONE = 29;
inline constexpr int16_t VOCE_OPERAZIONE_FALLITA = 41;
// The restore after an interrupted auto-calibration did not complete.
inline constexpr int16_t VOCE_RIPRISTINO_FALLITO = 361;
// Code 38: the map file cannot be read or its adaptivity table is damaged.
inline constexpr int16_t VOCE_FILE_MAPPA_ERRATO = 362;

// Result of LeggiMappeVcmRpmDafileEScarica when the file is unreadable or its
// "[TRisult]" line is not a whole, intact table frame (nothing is sent then).
inline constexpr int32_t ESITO_FILE_MAPPA_ERRATO = 6;
// The block-2 write of code 38 failed.
inline constexpr int32_t ESITO_SCRITTURA_BLOCCO2 = 4;

// The blocks and configuration bytes the auto-calibration saves before it changes the
// ECU (its preparing phase fills them; a calibration start empties them).
struct CopieTaratura {
  RecBloccoEcu CopiaTaraturaBlocco2;
  RecBloccoEcu CopiaTaraturaBlocco3;
  RecBloccoEcu CopiaTaraturaBlocco9;
  RecBloccoEcu CopiaTaraturaBlocco15;
  std::string CopiaTaraturaZona5;  // 16 bytes of memory zone 5
  // Also saved, because the later phases change them: each restored when present
  // (a block copy with its request text, the map and the vectors with their flag).
  RecBloccoEcu CopiaTaraturaBlocco5;
  RecBloccoEcu CopiaTaraturaBlocco16;
  bool MappaSalvata = false;
  MatriceMappa CopiaTaraturaMappa{};
  bool VettoriSalvati = false;
  std::vector<uint8_t> CopiaTaraturaVettoreRpm, CopiaTaraturaVettoreTempoInj;
};

// The inputs and flags of the codes that belong to no other owned object.
struct DatiEsecutore {
  // -1: the auto-calibration asks code 63 to archive a calibration record.
  int16_t ArchiviaTaratura = 0;
  // Record of the installer archive that code 48 erases (0..7; other values all).
  int32_t RecordArchivioDaCancellare = -1;
  CopieTaratura Taratura;
};

namespace ModTester {
class FinestraRichieste;
}

// The subsystems the codes call that live outside the session. The base class is the
// null object: an operation that is not there reports failure (the code then shows
// its message), the scan tool is closed and the refreshes do nothing.
class SottosistemiEsecutore {
 public:
  virtual ~SottosistemiEsecutore() = default;
  // Configuration files (codes 17, 18, 53 pick their sections by the code; 8 saves).
  virtual bool CaricaConfigurazioneInEcu(const std::string& file, int32_t codice) { return false; }
  // Whether the last load failed because the file itself was refused: the refusal has
  // told the installer, and nothing reached the ECU.
  virtual bool FileRifiutato() const { return false; }
  virtual bool SalvaConfigurazioneDaEcu(const std::string& file) { return false; }
  // The OBD protocol search with its dialog; true when it succeeded and stored its
  // findings.
  virtual bool CercaProtocolloObd() { return false; }
  // Installer archive: add a record of the type / erase a record, re-encoding block 17
  // into ListaScritturaBlocco17 (true when done); decode block 17 into the list.
  virtual bool AggiungiRecordArchivio(int32_t tipo) { return false; }
  virtual bool CancellaRecordArchivio(int32_t indice) { return false; }
  virtual void ConvertiArchivio(bool) {}
  // The archive list decoded again after an erase: the window that shows it redraws.
  virtual void ArchivioInstallatoreCambiato() {}
  // The open scan tool window, which codes 90..95 report in (its grid and boxes);
  // none while it is closed.
  virtual ModTester::FinestraRichieste* ScanTool() { return nullptr; }
};

struct ContestoEsecutore {
  ComandiPendenti& Comandi;
  ModelloEcu& Modello;
  MemorieEcu& Memorie;
  TabelleEstese& Tabelle;
  DatiSessione& Dati;
  // The expected firmware identity, the parameter-write flag, the connected ECU's
  // firmware flags (FwNuovoHw3: the MultiAir table of block 16; ErroriSelettiviSupportati:
  // code 103 reads block 21).
  GlobaliAvvio& Globali;
  DatiEsecutore& Esecutore;
  StatoSessioneCondiviso& Stato;
  TrasferimentiBlocchi& Blocchi;
  ContestoTrasferimenti& Trasferimenti;  // its Ponte is the bridge of every exchange
  RegistroPagine& Registro;
  const ClsLingue& Dizionario;
  bool MarcaB = false;
  // The table file's "[SetDeffoOBD]" defaults written after a protocol search (code
  // 20); none: code 20 fails after the search.
  const std::array<int32_t, 20>* ParametriObd = nullptr;
  // The session's clock, for the pauses of the scan tool's car services (codes
  // 90..95); none: those codes send nothing.
  OrologioSessione* Orologio = nullptr;
};

class EsecutoreComandiEcu final : public EsecutoreComandi {
 public:
  EsecutoreComandiEcu(const ContestoEsecutore& contesto, SottosistemiEsecutore* sottosistemi = nullptr,
                      FinestraSessione* finestra = nullptr);

  // MDIFrm.EseguiComandoPendente.
  void EseguiComandoPendente() override;

  // MDIFrm.RipristinaBlocchiDopoTaratura. On a failure the installer is told, the
  // marker is set again so that the next connect tries once more, and the bridge is
  // put back in MODO_POLLING_PERIODICO on every path. True when every step went
  // through (nothing to restore counts as done).
  bool Ripristina();
  void RipristinaBlocchiDopoTaratura() override { Ripristina(); }

  // MDIFrm.LeggiMappeVcmRpmDafileEScarica: 0, or the code of the failing step.
  int32_t LeggiMappeVcmRpmDafileEScarica(const std::string& testoRisultato, const std::string& percorso);

  // Whether the build's table has a row for the code.
  bool CodiceNoto(int32_t codice) const;

  // One row of a table.
  struct VoceComando {
    int32_t Codice;
    const char* Nome;
    bool Parametri;     // a parameter write (sets GlobaliAvvio::ParametriScritti)
    int16_t Messaggio;  // dictionary entry of the failure box
    bool Titolato;      // the box has entry 0 as its title
    bool (EsecutoreComandiEcu::*Azione)();
  };
  static std::span<const VoceComando> TabellaMarcaA();
  static std::span<const VoceComando> TabellaMarcaB();  // rows that differ from brand A

 private:
  const VoceComando* Trova(int32_t codice) const;
  // Shows the code's failure box (once per call), drops any follow-on code; false.
  bool Fallisce();
  bool PassiRipristino();
  void MostraVoce(int16_t voce, bool titolato);
  std::string Voce(int16_t voce) const;
  RecBloccoEcu& Blocco(int32_t n) { return c_.Modello.TabellaBlocchi[static_cast<size_t>(n)]; }
  ServiziPagine& Servizi() { return c_.Registro.Servizi(); }
  void AggiornaPagina(int32_t scheda) { c_.Registro.Pagina(scheda).AggiornaSelezioni(); }
  bool Su(int32_t scheda) const { return c_.Registro.SchedaCorrente == scheda; }

  // Steps shared by several codes.
  bool ScriviConfigDa(const ByteConfigurazione& sorgente);
  bool ScriviMappa(bool completa);
  void RicaricaGriglieMappa();
  void SceltaEditore();
  // A block-17 write failed: the archive decoded again from block 17; false.
  bool ArchivioNonScritto();

  // The actions, one per code (or group of codes).
  bool Cmd01ConfigObd();
  bool Cmd01ConfigObdB();
  bool Cmd02LeggiBlocco3();
  bool Cmd04CancellaErrori();
  bool Cmd07Blocco3();
  bool Cmd08SalvaConfigurazione();
  bool Cmd11Mappa();
  bool Cmd12CommutaCarburante();
  bool Cmd13Cilindri();
  bool Cmd14Ritardi();
  bool Cmd15Compensazioni();
  bool Cmd16TemperaturaCommutazione();
  bool Cmd17CaricaConfigurazione();
  bool Cmd19Collaudo();
  bool Cmd20RicercaObd();
  bool Cmd20RicercaObdB();
  bool Cmd21DatiObd();
  bool Cmd22LeggiErrori();
  bool Cmd23Assi();
  bool Cmd24Retta();
  bool Cmd25Servizi();
  bool Cmd27Blocco2();
  bool Cmd28ConfigMappa();
  bool Cmd32CancellaStorico();
  bool Cmd33LeggiCampioni();
  bool Cmd36AbilitazioneObd();
  bool Cmd38MappeVcm();
  bool Cmd38MappeVcmB();
  bool Cmd39BancoIniettori();
  bool Cmd40EmulazioneLambda();
  bool Cmd41SondaLambda();
  bool Cmd48CancellaArchivio();
  bool Cmd49TempiObd();
  bool Cmd54Blocco15();
  bool Cmd56AcquisisciSequenza();
  bool Cmd57TipoIniettori();
  bool Cmd59Wizard();
  bool Cmd63ScriviArchivio();
  bool Cmd64CampioniBenzinaExt();
  bool Cmd65CampioniGasExt();
  bool Cmd66RisultatoExt();
  bool Cmd67IstogrammaExt();
  bool Cmd68CancellaExt();
  bool Cmd71BitBloccaMappa();
  bool Cmd72ValoriRisultatoExt();
  bool Cmd73AzzeraRisultatoExt();
  bool Cmd87ObdDat3();
  bool Cmd90Tester();
  bool Cmd99ErroriSelettivi();
  bool Cmd102DatiObdErroriSelettivi();
  bool Cmd103InfoErroriObd();
  bool NessunaAzione();

  ContestoEsecutore c_;
  SottosistemiEsecutore nulli_;
  FinestraSessione finestraNulla_;
  SottosistemiEsecutore* s_;
  FinestraSessione* finestra_;
  int32_t codice_ = 0;    // the code being carried out
  int32_t seguito_ = 0;   // the follow-on code the end step puts (0 none)
  const VoceComando* riga_ = nullptr;
  bool mostrato_ = false;  // the failure of this call was shown
};
