#include "main/session/SessioneProgramma.h"

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "main/startup/ContestoPrincipale.h"
#include "main/startup/IdentitaFirmware.h"

namespace {

ContestoSessione ContestoDi(ContestoPrincipale& c, DatiSessione& dati, ComandiPendenti& comandi) {
  return ContestoSessione{c.Sessione,
                          dati,
                          c.Globali,
                          comandi,
                          c.Modello,
                          c.Memorie,
                          c.Impostazioni,
                          c.Collegamento,
                          c.Pagine,
                          c.Lingue.Dizionario,
                          c.Marchio.Emblema == EmblemaMarchio::Tessaro};
}

}  // namespace

SessioneProgramma::SessioneProgramma(ContestoPrincipale& c, const FinestreProgramma& finestre)
    : Trasferimenti(c.Collegamento, c.Modello, c.Memorie, Comandi, c.Impostazioni, c.Pagine),
      ServiziConfigurazione(Trasferimenti, c.Impostazioni, &c.Lingue.Dizionario, c.Marchio.NomeProgramma),
      Configurazione(c.Modello, c.Memorie, c.Estese, ServiziConfigurazione, c.Tabelle, c.Impostazioni),
      Sessione(ContestoDi(c, Dati, Comandi)) {
  // The table file may name its own defaults file; start-up has read it by now.
  Dati.FileDefaultGpl = c.Tabelle.PercorsoDefaultLpg.empty() ? c.Percorsi.PercorsoDefaultLpg
                                                             : c.Tabelle.PercorsoDefaultLpg;

  ContestoConfigurazione& k = Configurazione;
  k.Dizionario = &c.Lingue.Dizionario;
  k.Globali = &c.Globali;
  k.Pagine = &c.Pagine;
  k.CartellaRadice = c.CartellaRadice;
  k.EstensionePreset = c.Percorsi.EstensionePreset;
  k.PercorsoBackupConfigurazione = c.Percorsi.PercorsoBackupConfigurazione;
  k.VersioneWindows = c.VersioneWindows;

  FinestraSessione* finestra = finestre.Finestra;
  auto titolo = [f = finestre.Connessione] { return f ? f->Titolo() : std::string(); };
  ContestoSottosistemi sottosistemi{Configurazione, c.Collegamento, c.Modello, c.Impostazioni, c.Lingue.Dizionario,
                                    Sessione.Orologio(), c.Globali, titolo};
  sottosistemi.Archivio = &c.ArchivioInstallatore;
  sottosistemi.Comandi = &Comandi;
  sottosistemi.Pagine = &c.Pagine;
  sottosistemi.ScanTool = finestre.ScanTool;
  sottosistemi_ = std::make_unique<SottosistemiProgramma>(sottosistemi, finestre.FinestraRicercaObd);

  ContestoConnessione connessione{c.Sessione,  Dati,           c.Globali, Connessione,  c.Modello,
                                  c.Memorie,   c.Estese,       Comandi,   c.Impostazioni, c.Tabelle,
                                  c.Collegamento, c.Pagine,    c.Lingue.Dizionario,
                                  c.Percorsi.PercorsoPortCom};
  CollaboratoriConnessione perConnessione;
  perConnessione.Finestra = finestre.Connessione;
  perConnessione.Striscia = finestre.Striscia;
  perConnessione.ElencaPorte = finestre.ElencaPorte;
  perConnessione.LeggiIdentitaFirmware = [&c](int32_t famiglia) {
    return ModMain::LeggiIdentitaFirmware(famiglia, c.Percorsi, c.Firmware);
  };
  perConnessione.ErroreImmagine = [&c](int32_t famiglia) -> std::string {
    const std::string& file = ModMain::PercorsoFirmware(famiglia, c.Percorsi);
    if (!ModGlobFunct::EsisteFile(file) || c.Firmware.Errore.empty()) return {};
    return Piattaforma::PercorsoNativo(file) + ": " + c.Firmware.Errore;
  };
  perConnessione.FileImmagine = [&c](int32_t famiglia) {
    return Piattaforma::PercorsoNativo(ModMain::PercorsoFirmware(famiglia, c.Percorsi));
  };
  perConnessione.InAvvio = [&c] { return c.Globali.InAvvio; };
  connessione_ = std::make_unique<ConnessioneEcu>(connessione, perConnessione);

  ContestoEsecutore esecutore{Comandi,   c.Modello, c.Memorie,      c.Estese,     Dati,
                              c.Globali, Esecuzione, c.Sessione,    Sessione.Trasferimenti(),
                              Trasferimenti, c.Pagine, c.Lingue.Dizionario,
                              c.Marchio.Emblema == EmblemaMarchio::Tessaro};
  esecutore.ParametriObd = &c.Tabelle.DeffoObd;
  esecutore.Orologio = &Sessione.Orologio();
  esecutore_ = std::make_unique<EsecutoreComandiEcu>(esecutore, sottosistemi_.get(), finestra);

  offline_ = std::make_unique<CaricamentoOfflineEcu>(c.Modello, c.Memorie, c.Estese, c.Pagine, c.Lingue.Dizionario,
                                                     finestre.Connessione);

  collaboratori_.Esecutore = esecutore_.get();
  collaboratori_.Connessione = connessione_.get();
  collaboratori_.Offline = offline_.get();
  collaboratori_.Finestra = finestra;
  ApplicaCollegamenti();
}

SessioneProgramma::~SessioneProgramma() = default;
