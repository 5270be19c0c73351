#include "main/session/SottosistemiProgramma.h"

#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/SalvaConfigurazione.h"

SottosistemiProgramma::SottosistemiProgramma(const ContestoSottosistemi& contesto, CreaFinestraInitObd creaFinestra)
    : c_(contesto), creaFinestra_(std::move(creaFinestra)) {}

bool SottosistemiProgramma::CaricaConfigurazioneInEcu(const std::string& file, int32_t codice) {
  errore_.clear();
  return ModMain::CaricaConfigurazioneInEcu(c_.Configurazione, c_.Ponte, file, false, codice, &errore_, &rifiutato_);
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

std::optional<ModArchivioDatiInstallatore::ContestoArchivio> SottosistemiProgramma::Archivio() {
  if (!c_.Archivio || !c_.Comandi) return std::nullopt;
  return ModArchivioDatiInstallatore::ContestoArchivio{*c_.Archivio,
                                                       c_.Modello.TabellaBlocchi[BLOCCO_ARCHIVIO_INSTALLATORE],
                                                       c_.Comandi->ListaScritturaBlocco17, c_.Globali.CodicePc};
}

bool SottosistemiProgramma::AggiungiRecordArchivio(int32_t tipo) {
  auto a = Archivio();
  errore_ = "block 17 cannot hold the installer archive";
  if (!a || !ModArchivioDatiInstallatore::AggiungiRecordArchivio(
                *a, tipo, c_.Adesso ? c_.Adesso() : Piattaforma::DataOraLocale()))
    return false;
  errore_.clear();
  return true;
}

bool SottosistemiProgramma::CancellaRecordArchivio(int32_t indice) {
  auto a = Archivio();
  errore_ = "block 17 cannot hold the installer archive";
  if (!a || !ModArchivioDatiInstallatore::CancellaRecordArchivio(
                *a, indice, c_.Adesso ? c_.Adesso() : Piattaforma::DataOraLocale()))
    return false;
  errore_.clear();
  return true;
}

void SottosistemiProgramma::ConvertiArchivio(bool decodifica) {
  if (auto a = Archivio()) ModArchivioDatiInstallatore::ConvertiArchivio(*a, decodifica);
}

void SottosistemiProgramma::ArchivioInstallatoreCambiato() {
  if (c_.Pagine) c_.Pagine->Servizi().ArchivioInstallatoreCambiato();
}
