#pragma once
// The executor's subsystems as the program has them: the configuration files loaded
// into and saved from the connected ECU, and the OBD protocol search with its
// dialog. What is not built into
// this program (installer archive, scan tool) keeps the base class's behaviour: the
// code reports failure.

#include <functional>
#include <memory>
#include <string>

#include "main/link/CollegamentoPonte.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "main/session/RicercaProtocolloObd.h"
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
};

class SottosistemiProgramma final : public SottosistemiEsecutore {
 public:
  SottosistemiProgramma(const ContestoSottosistemi& contesto, CreaFinestraInitObd creaFinestra);

  bool CaricaConfigurazioneInEcu(const std::string& file, int32_t codice) override;
  bool SalvaConfigurazioneDaEcu(const std::string& file) override;
  // False without a dialog to show the search in.
  bool CercaProtocolloObd() override;

  // Why the last load, save or search failed ("" after a success).
  const std::string& UltimoErrore() const { return errore_; }

 private:
  ContestoSottosistemi c_;
  CreaFinestraInitObd creaFinestra_;
  DatiRicercaObd datiObd_;
  std::string errore_;
};
