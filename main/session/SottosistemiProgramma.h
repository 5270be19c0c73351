#pragma once
// The executor's subsystems as the program has them: the configuration files loaded
// into and saved from the connected ECU, the OBD protocol search with its dialog and the
// installer archive of block 17, and the open scan tool window the car's services
// report in.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "main/link/CollegamentoPonte.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "main/session/RicercaProtocolloObd.h"
#include "main/startup/ModArchivioDatiInstallatore.h"
#include "main/startup/ContestoConfigurazione.h"

// Opens the search's dialog for one search (it lives as long as the returned object).
using CreaFinestraInitObd = std::function<std::unique_ptr<FinestraInitObd>(DatiRicercaObd&)>;

struct ContestoSottosistemi {
  ContestoConfigurazione& Configurazione;
  CollegamentoPonte& Ponte;
  ModelloEcu& Modello;
  const ImpostazioniProgramma& Impostazioni;
  const ClsLingue& Dizionario;
  OrologioSessione& Orologio;
  const GlobaliAvvio& Globali;  // the connected ECU's family and fault-erase flag
  // The main window's caption, for the search's boxes.
  std::function<std::string()> TitoloFinestra;
  // The installer archive, block 17's write list (the pending commands), and the pages
  // whose archive window is refreshed after an erase.
  ModArchivioDatiInstallatore::ArchivioInstallatore* Archivio = nullptr;
  ComandiPendenti* Comandi = nullptr;
  RegistroPagine* Pagine = nullptr;
  // The wall clock of the archive's records (default: the local time).
  std::function<Piattaforma::DataOra()> Adesso;
  // The open scan tool window (none: codes 90..95 ask nothing of the car).
  std::function<ModTester::FinestraRichieste*()> ScanTool{};
};

class SottosistemiProgramma final : public SottosistemiEsecutore {
 public:
  SottosistemiProgramma(const ContestoSottosistemi& contesto, CreaFinestraInitObd creaFinestra);

  bool CaricaConfigurazioneInEcu(const std::string& file, int32_t codice) override;
  bool FileRifiutato() const override { return rifiutato_; }
  bool SalvaConfigurazioneDaEcu(const std::string& file) override;
  // False without a dialog to show the search in.
  bool CercaProtocolloObd() override;

  // Codes 63 and 48: false, nothing changed or written, when the archive is missing or
  // block 17 cannot take a whole image.
  bool AggiungiRecordArchivio(int32_t tipo) override;
  bool CancellaRecordArchivio(int32_t indice) override;
  void ConvertiArchivio(bool decodifica) override;
  void ArchivioInstallatoreCambiato() override;

  // The open scan tool window, as the program's page services give it (codes 90..95).
  ModTester::FinestraRichieste* ScanTool() override { return c_.ScanTool ? c_.ScanTool() : nullptr; }

  // Why the last load, save or search failed ("" after a success).
  const std::string& UltimoErrore() const { return errore_; }

 private:
  std::optional<ModArchivioDatiInstallatore::ContestoArchivio> Archivio();
  ServiziPagine& Pagine() { return c_.Pagine ? c_.Pagine->Servizi() : nessuna_; }
  ServiziPagine nessuna_;
  ContestoSottosistemi c_;
  CreaFinestraInitObd creaFinestra_;
  DatiRicercaObd datiObd_;
  std::string errore_;
  bool rifiutato_ = false;
};
