#include "main/session/SottosistemiProgramma.h"

#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/SalvaConfigurazione.h"

SottosistemiProgramma::SottosistemiProgramma(const ContestoSottosistemi& contesto, CreaFinestraInitObd creaFinestra)
    : c_(contesto), creaFinestra_(std::move(creaFinestra)) {}

bool SottosistemiProgramma::CaricaConfigurazioneInEcu(const std::string& file, int32_t codice) {
  errore_.clear();
  return ModMain::CaricaConfigurazioneInEcu(c_.Configurazione, c_.Ponte, file, false, codice, &errore_);
}

bool SottosistemiProgramma::SalvaConfigurazioneDaEcu(const std::string& file) {
  errore_.clear();
  return ModMain::SalvaConfigurazioneDaEcu(c_.Configurazione, c_.Ponte, file, &errore_);
}

bool SottosistemiProgramma::CercaProtocolloObd() {
  errore_.clear();
  std::unique_ptr<FinestraInitObd> finestra = creaFinestra_ ? creaFinestra_(datiObd_) : nullptr;
  if (!finestra) {
    errore_ = "no window for the OBD search";
    return false;
  }
  ContestoRicercaObd contesto{c_.Ponte,
                              c_.Modello,
                              c_.Impostazioni,
                              c_.Dizionario,
                              c_.Orologio,
                              *finestra,
                              datiObd_,
                              c_.Globali.FamigliaEcu,
                              c_.Globali.ErroriSelettiviSupportati,
                              c_.TitoloFinestra ? c_.TitoloFinestra() : std::string()};
  RicercaProtocolloObd ricerca(contesto);
  const bool ok = ricerca.CercaProtocolloObd();
  errore_ = ricerca.UltimoErrore();
  return ok;
}
