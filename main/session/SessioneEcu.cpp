#include "main/session/SessioneEcu.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <optional>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ProtocolloPipe.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/ModRetta.h"
#include "main/link/ServiziModulo.h"
#include "main/session/AiutiSessione.h"
#include "main/startup/ModLingue.h"

using namespace ElementiBlocchi;

namespace {

bool Tra(int32_t codice, std::initializer_list<int32_t> codici) {
  return std::find(codici.begin(), codici.end(), codice) != codici.end();
}

constexpr int32_t PUNTATORE_ATTESA = 11;
constexpr int32_t PUNTATORE_NORMALE = 0;

}  // namespace

double OrologioProgramma::AdessoUs() { return ModGlobFunct::LeggiTempoMicrosecondi(); }
void OrologioProgramma::AttendiUs(double us) { ModLingue::AttendiMicrosecondi(us); }

SessioneEcu::SessioneEcu(const ContestoSessione& contesto, const CollaboratoriSessione& collaboratori)
    : c_(contesto),
      trasferimenti_(c_.Ponte, c_.Modello, c_.Comandi, c_.Impostazioni, c_.Registro),
      esecutoreNullo_(c_.Comandi),
      taraturaNulla_(c_.Stato) {
  ImpostaCollaboratori(collaboratori);
}

void SessioneEcu::ImpostaCollaboratori(const CollaboratoriSessione& k) {
  esecutore_ = k.Esecutore ? k.Esecutore : &esecutoreNullo_;
  connessione_ = k.Connessione ? k.Connessione : &connessioneNulla_;
  taratura_ = k.Taratura ? k.Taratura : &taraturaNulla_;
  offline_ = k.Offline ? k.Offline : &offlineNullo_;
  finestra_ = k.Finestra ? k.Finestra : &finestraNulla_;
  orologio_ = k.Orologio ? k.Orologio : &orologioProgramma_;
}

std::string SessioneEcu::Voce(int16_t voce) const {
  return c_.Dizionario.VoceDizionario(c_.Dizionario.IdLingua(), voce);
}

// ---- The tick ------------------------------------------------------------------------

void SessioneEcu::Timer1_Timer() {
  DatiSessione& d = c_.Dati;
  if (d.Timer1Occupato == 1) return;
  d.Timer1Occupato = 1;
  std::string guasto;
  try {
    PassoTimer1();
  } catch (const std::exception& e) {
    guasto = e.what();
    if (guasto.empty()) guasto = "?";
  } catch (...) {
    guasto = "?";
  }
  if (!guasto.empty()) {
    // A fault in the executor's run must not leave the session busy for good.
    if (c_.Stato.StatoSessioneAttuale == SESSIONE_OCCUPATA) c_.Stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
    finestra_->ImpostaPuntatore(PUNTATORE_NORMALE);
    d.Timer1Occupato = 0;
    Messaggi::Mostra("Timer1_Timer_Err: " + guasto, PulsantiMessaggio::Ok, IconaMessaggio::Critico);
  }
  d.Timer1Occupato = 0;
}

void SessioneEcu::PassoTimer1() {
  StatoSessioneCondiviso& s = c_.Stato;
  DatiSessione& d = c_.Dati;
  // The tick's waits serve no input of the installer: a click that comes meanwhile is
  // served once the tick is over, so the window it opens opens behind the tick, never
  // inside it, and the ticks go on behind it. The tick's own boxes and the port
  // search's stop are served at once; the port search serves the rest between its
  // attempts.
  std::optional<Pompa::TrattieniIngresso> trattenuta(std::in_place);
  // A firmware update in progress holds every request but its own (see the header).
  auto inAggiornamento = [&] { return s.StatoSessioneAttuale == SESSIONE_AGGIORNAMENTO_FW; };

  // 1. Connect.
  if (!inAggiornamento() && s.RichiestaConnessione == 1) ServiConnessione(trattenuta);

  // 2. Stop (served in the same tick as a connect it ended).
  if (!inAggiornamento() && s.RichiestaStop == 1) ServiStop();

  // 3. Auto-calibration, never begun inside a page refresh, nor while a command posted
  // before its start still waits (it goes out first: the run owns the ECU from here to
  // its end, and nothing waits to go out after it).
  if (!inAggiornamento() && d.Timer2Occupato == 0 && d.RichiestaAutoTaratura == 1 &&
      c_.Comandi.SlotComandoPendente == 0) {
    d.RichiestaAutoTaratura = 0;
    s.StatoSessioneAttuale = SESSIONE_AUTOTARATURA;
  }

  // 4. Firmware update.
  ServiAggiornamentoFw();

  // 5. Exit. The flag is never lowered; the window unloads once the update is over.
  if (!inAggiornamento() && s.RichiestaUscita == 1) {
    RipristinaAdattivitaAllUscita();
    s.StatoSessioneAttuale = SESSIONE_USCITA;
    finestra_->Scarica();
  }

  // 6. By state.
  switch (s.StatoSessioneAttuale) {
    case SESSIONE_CONNESSA:
      if (c_.Comandi.SlotComandoPendente != 0) {
        s.StatoSessioneAttuale = SESSIONE_OCCUPATA;
        finestra_->ImpostaPuntatore(PUNTATORE_ATTESA);
        esecutore_->EseguiComandoPendente();
        s.StatoSessioneAttuale = SESSIONE_CONNESSA;
        finestra_->ImpostaPuntatore(PUNTATORE_NORMALE);
      } else {
        LeggiTempoReale();
      }
      break;
    case SESSIONE_AUTOTARATURA:
      // The calibration's step waits for the installer's answers on its page.
      trattenuta.reset();
      taratura_->EseguiAutoTaratura();
      break;
    case SESSIONE_OFFLINE:
      RamoOffline();
      break;
    default:
      break;
  }
}

void SessioneEcu::RipristinaAdattivitaAllUscita() {
  ServiziPagine& pagine = c_.Registro.Servizi();
  const int32_t bit = pagine.BitAdattivitaDaRipristinare();
  if (bit == 0) return;
  // Written here, while the bridge still runs: the code that may wait in the slot is
  // never carried out any more, and its list is put back untouched.
  bool scritto = false;
  if (c_.Stato.StatoSessioneAttuale == SESSIONE_CONNESSA) {
    ListaScrittura altrui = std::move(c_.Comandi.ListaScritturaBlocco2);
    c_.Comandi.ListaScritturaBlocco2 = ModMain::ListaRipristinoAdattivita(bit);
    scritto = trasferimenti_.ScriviListaBlocco2();
    c_.Comandi.ListaScritturaBlocco2 = std::move(altrui);
  }
  pagine.ChiudiSospensioneAdattivita();
  if (!scritto) Messaggi::Mostra(TestiSospensione::RESTA_SOSPESA, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
}

void SessioneEcu::ServiConnessione(std::optional<Pompa::TrattieniIngresso>& trattenuta) {
  StatoSessioneCondiviso& s = c_.Stato;
  DatiSessione& d = c_.Dati;
  s.RichiestaConnessione = 0;
  finestra_->ImpostaTitolo(Voce(0) + VERSIONE_PROGRAMMA + d.TitoloFileAperto);
  s.StatoSessioneAttuale = SESSIONE_RICERCA;
  // The search holds the installer's input during each of its attempts and serves it
  // between them (a search with no ECU lasts until STOP): the tick's own hold is off
  // while it runs, and back for the rest of the tick.
  trattenuta.reset();
  connessione_->ConnettiCentralina();
  trattenuta.emplace();
  // (Nor when the program is closing: there is nobody to tell.)
  if (s.RichiestaStop != 1 && s.RichiestaUscita != 1)
    connessione_->VerificaVersioneFirmware(c_.Globali.FirmwareAtteso, Blocco(BLOCCO_IDENTITA).UltimaRisposta);
  if (d.MarcatoreAutoTaratura == -1.0) {
    // A failed connect drops the marker: the saved copies are not written back.
    d.MarcatoreAutoTaratura = 0.0;
    if (s.StatoSessioneAttuale == SESSIONE_CONNESSA) esecutore_->RipristinaBlocchiDopoTaratura();
  }
  finestra_->AbilitaTastiNautici();
}

void SessioneEcu::ServiStop() {
  StatoSessioneCondiviso& s = c_.Stato;
  DatiSessione& d = c_.Dati;
  s.RichiestaStop = 0;
  s.StatoSessioneAttuale = SESSIONE_OFFLINE;
  if (s.RichiestaUscita != 1) {
    // Direct mode ends the bridge's cyclic polling; a time-out here is the pipe
    // client's business (it raises stop and exit, served later).
    std::string risposta;
    c_.Ponte.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_DIRETTO)), risposta);
  }
  finestra_->ImpostaTitolo(Voce(0) + VERSIONE_PROGRAMMA + " - [" + Voce(47) + "] " + d.TitoloFileAperto);
  ModSessione::AzzeraTempoReale(c_.Modello);
  if (c_.Globali.NessunaConnessioneDaAvvio == 1 && c_.Comandi.Libero()) {
    // No ECU since start: the LPG defaults go into the block table, in this same
    // tick. While another code waits, the file it names is left alone and the
    // defaults are loaded at a later stop.
    c_.Comandi.FileDaCaricare = d.FileDefaultGpl;
    if (c_.Comandi.RichiediComando(CP_CARICA_CONFIGURAZIONE, true)) {
      c_.Globali.NessunaConnessioneDaAvvio = 0;
      d.TitoloFileAperto.clear();
    }
  }
  d.CopiaBlocco3 = Blocco(BLOCCO_CONFIGURAZIONE);
  d.MarcatoreAutoTaratura = 0.0;
  finestra_->AbilitaTastiNautici();
}

void SessioneEcu::ServiAggiornamentoFw() {
  StatoSessioneCondiviso& s = c_.Stato;
  DatiSessione& d = c_.Dati;
  ServiziPagine& p = c_.Registro.Servizi();
  if (d.RichiestaAggiornamentoFw == 1) {
    d.RichiestaAggiornamentoFw = 0;
    finestra_->ImpostaPuntatore(PUNTATORE_ATTESA);
    const bool bootLoader = Blocco(BLOCCO_IDENTITA).UltimaRisposta == c_.Globali.IdBootLoader;
    const bool condizioni = p.AggiornamentoFirmwareConsentito();  // asked in every case
    if (bootLoader || condizioni) {
      s.StatoSessioneAttuale = SESSIONE_AGGIORNAMENTO_FW;
      const int16_t m = ModLingue::TrovaMarcatore(c_.Dizionario, "[Frm_Firmware]");
      p.MostraAggiornamentoFirmwarePronto(ModLingue::VoceDopoMarcatore(c_.Dizionario, m, 27) + "\r\n\r\n" +
                                          ModLingue::VoceDopoMarcatore(c_.Dizionario, m, 28));
      finestra_->AbilitaTimer2(false);
    }
    finestra_->ImpostaPuntatore(PUNTATORE_NORMALE);
  } else if (d.RichiestaAggiornamentoFw == 2) {
    d.RichiestaAggiornamentoFw = 0;
    s.RichiestaConnessione = 1;
    p.MostraAggiornamentoFirmwareConcluso();
    finestra_->AbilitaTimer2(true);
    // The update is over: the requests it held are served from now on, the
    // reconnect first.
    if (s.StatoSessioneAttuale == SESSIONE_AGGIORNAMENTO_FW) s.StatoSessioneAttuale = SESSIONE_RICERCA;
  }
}

// ---- Idle poll -------------------------------------------------------------------------

void SessioneEcu::CommutaPolling(int32_t blocco, bool attivo) {
  RecBloccoEcu& b = Blocco(blocco);
  std::string risposta;
  if (attivo) {
    if (!b.Interrogato) {
      const std::string dati{static_cast<char>(blocco), '\x01'};
      if (c_.Ponte.InviaRiceviPipe(PIPE_ABILITA_MESSAGGIO, dati, risposta) == 0) b.Interrogato = true;
    }
    trasferimenti_.LeggiBlocco(blocco);  // also when the enable failed: it is retried next cycle
  } else if (b.Interrogato) {
    const std::string dati{static_cast<char>(blocco), '\x00'};
    if (c_.Ponte.InviaRiceviPipe(PIPE_ABILITA_MESSAGGIO, dati, risposta) == 0) b.Interrogato = false;
  }
}

void SessioneEcu::LeggiTempoReale() {
  trasferimenti_.LeggiBlocco(BLOCCO_TEMPO_REALE);
  if (contatoreLettura_ == 6) {
    contatoreLettura_ = 0;
    trasferimenti_.LeggiBlocco(BLOCCO_STATO);
  }
  // OBD enabled in the ECU, as the last status read says.
  auto obdAttivo = [&] { return (c_.Modello.Valore(BLOCCO_STATO, Stato::FLAG) & Stato::BIT_ADATTIVITA_OBD) != 0; };
  if (contatoreLettura_ == 2) CommutaPolling(BLOCCO_OBD_DATA, obdAttivo());
  if (contatoreLettura_ == 4) CommutaPolling(BLOCCO_OBD_DATA_VAR, obdAttivo() && c_.Dati.TesterAperto == -1);
  ++contatoreLettura_;
}

// ---- Offline -----------------------------------------------------------------------------

void SessioneEcu::RamoOffline() {
  if (c_.Comandi.SlotComandoPendente != 0) ApplicaComandoOffline(c_.Comandi.SlotComandoPendente);
  // After the command: a log's configuration posted with it is in the table before
  // the log opens.
  if (c_.Dati.RichiestaApriLogger == 1) {
    c_.Registro.Servizi().ApriLogScelto();
    c_.Dati.RichiestaApriLogger = 0;
  }
}

void SessioneEcu::ApplicaListaOffline(int32_t blocco, ListaScrittura& lista, uint8_t comando, bool svuota,
                                      RegolaMaschera regola) {
  RecBloccoEcu& b = Blocco(blocco);
  // The same mask rule as the block's write to the ECU, so a configuration saved
  // offline holds what the ECU would hold after the same command.
  if (ApplicaVoci(b, lista, regola)) c_.Registro.BloccoAggiornato(blocco);
  if (svuota) lista = ListaVuota();
  // The stored reply follows the values (a configuration saved offline carries the
  // change); a block that cannot be encoded keeps the reply it had.
  std::string risposta = ModBlck::CodificaBloccoComeRisposta(b, comando);
  if (!risposta.empty()) b.UltimaRisposta = std::move(risposta);
}

void SessioneEcu::BloccoDaTrama(int32_t blocco, std::string& trama, uint8_t comando, size_t minimo) {
  if (trama.size() <= minimo) return;
  // The request's data (without its four head bytes and its XOR) as the ECU's reply
  // to a read of the block; the length byte is the data's own.
  std::string risposta = TramaEcu::CostruisciRisposta(comando, 0x00, std::string_view(trama).substr(4, trama.size() - 5));
  if (risposta.empty()) return;
  RecBloccoEcu& b = Blocco(blocco);
  b.UltimaRisposta = risposta;
  trama.clear();
  ModBlck::DecodificaBlocco(b.UltimaRisposta, b, c_.Modello);
}

void SessioneEcu::SincronizzaObdDat3(int32_t codice) {
  // Block 12 elements 18..25 and block 19 elements 0..7 are the same ECU data.
  RecBloccoEcu& b12 = Blocco(BLOCCO_OBD_DATA);
  RecBloccoEcu& b19 = Blocco(BLOCCO_OBD_DAT3);
  const bool verso12 = codice == CP_SCRIVI_OBD_DAT3;
  for (int32_t i = 0; i <= 7; ++i) {
    if (verso12)
      b12.ImpostaValore(18 + i, b19.Valore(i));
    else
      b19.ImpostaValore(i, b12.Valore(18 + i));
  }
  RecBloccoEcu& destinazione = verso12 ? b12 : b19;
  std::string risposta = ModBlck::CodificaBloccoComeRisposta(destinazione, verso12 ? 0x44 : 0x92);
  if (!risposta.empty()) destinazione.UltimaRisposta = std::move(risposta);
}

int32_t SessioneEcu::SchedaEditorMappa() const {
  const uint8_t tipo = c_.Modello.ByteConfig[15];
  if (tipo & 0x04) return SCHEDA_RETTA;
  if (tipo & 0x08) return SCHEDA_CARBURAZIONE;
  return SCHEDA_MATRICE;
}

void SessioneEcu::ApplicaComandoOffline(int32_t codice) {
  ComandiPendenti& k = c_.Comandi;
  DatiSessione& d = c_.Dati;
  RegistroPagine& r = c_.Registro;
  ServiziPagine& p = r.Servizi();
  const bool marcaA = !c_.MarcaB;

  // O1: configuration file into the block table.
  if (Tra(codice, {CP_CARICA_CALIBRAZIONE, CP_CARICA_CONFIGURAZIONE, CP_CARICA_COMPENSAZIONI})) {
    const bool caricato = offline_->CaricaConfigurazioneOffline(codice, k.FileDaCaricare);
    // The caption names a file only once it is in the table.
    if (caricato && d.TitoloFileInCaricamento) d.TitoloFileAperto = *d.TitoloFileInCaricamento;
    d.TitoloFileInCaricamento.reset();
    // The ECU data text again, whatever the outcome: block 0 holds the identity it
    // shows.
    r.BloccoAggiornato(BLOCCO_IDENTITA);
    p.TabellaRettaCambiata();
    p.DeselezionaPuntiRetta();
    r.Pagina(SCHEDA_COMMUTAZIONE).AggiornaSelezioni();
    r.Pagina(SCHEDA_SENSORI).AggiornaSelezioni();
  }
  // O2: no map file is read offline: nothing changes.
  // O3: block-3 list.
  if (Tra(codice, {CP_SCRIVI_BLOCCO3, CP_SCRIVI_TEMPERATURA_COMMUTAZIONE, CP_SCRIVI_SERVIZI, CP_SCRIVI_SONDA_LAMBDA,
                   CP_SCRIVI_TIPO_INIETTORI, CP_SCRIVI_TEMPI_OBD_BLOCCO3}) ||
      (marcaA && codice == CP_SCRIVI_CONFIG_OBD)) {
    ApplicaListaOffline(BLOCCO_CONFIGURAZIONE, k.ListaScritturaBlocco3, 0x0E);
  }
  // O5: block-2 list.
  if (Tra(codice, {CP_SCRIVI_CONFIG_OBD, CP_SCRIVI_SERVIZI, CP_SCRIVI_BLOCCO2}))
    ApplicaListaOffline(BLOCCO_STATO, k.ListaScritturaBlocco2, 0x0D);
  // O6: no engine runs without an ECU.
  {
    RecBloccoEcu& b1 = Blocco(BLOCCO_TEMPO_REALE);
    b1.ImpostaValore(TempoReale::FLAG01_0, b1.Valore(TempoReale::FLAG01_0) & ~TempoReale::BIT_CHIAVE);
  }
  // O7: lambda emulation; this list stays as it is.
  if (Tra(codice, {CP_SCRIVI_EMULAZIONE_LAMBDA, CP_SCRIVI_SONDA_LAMBDA}))
    ApplicaListaOffline(BLOCCO_EMULA_LAMBDA, k.ListaScritturaLambda, 0x41, false);
  // O8: switching delays from their prepared frame.
  if (codice == CP_SCRIVI_RITARDI_COMMUTAZIONE) BloccoDaTrama(BLOCCO_RITARDO_COMMUTAZIONE, k.TramaScritturaBlocco6, 0x3C, 7);
  // O9: compensation tables; code 16 rebuilds the pressure table only.
  if (Tra(codice, {CP_SCRIVI_COMPENSAZIONI, CP_SCRIVI_TEMPERATURA_COMMUTAZIONE})) {
    if (codice == CP_SCRIVI_TEMPERATURA_COMMUTAZIONE) k.CompensazioneDaScrivere = 3;
    const int32_t scelta = k.CompensazioneDaScrivere;
    auto scelto = [&](int32_t n) { return scelta == 0 || scelta == n; };
    if (scelto(1)) BloccoDaTrama(BLOCCO_COMP_GAS, k.TramaScritturaBlocco8, 0x37, 6);
    if (scelto(2)) BloccoDaTrama(BLOCCO_COMP_RIDUTTORE, k.TramaScritturaBlocco7, 0x36, 6);
    if (scelto(3)) BloccoDaTrama(BLOCCO_COMP_PRESSIONE, k.TramaScritturaBlocco9, 0x38, 6);
    if (scelto(4)) BloccoDaTrama(BLOCCO_COMP_SMAGRIMENTO, k.TramaScritturaBlocco13, 0x5D, 6);
    if (scelto(5)) BloccoDaTrama(BLOCCO_COMP_MULTIAIR, k.TramaScritturaBlocco16, 0x76, 6);
  }
  // O10: cylinder count prepared by the switching page in CopiaBlocco3.
  if (codice == CP_SCRIVI_CILINDRI) {
    RecBloccoEcu& b3 = Blocco(BLOCCO_CONFIGURAZIONE);
    b3.ImpostaValore(Configurazione::NUMERO_CILINDRI, d.CopiaBlocco3.Valore(Configurazione::NUMERO_CILINDRI));
    b3.ImpostaValore(Configurazione::NUMERO_BOBINE, d.CopiaBlocco3.Valore(Configurazione::NUMERO_BOBINE));
    ModSessione::ImpostaCilindriAbilitati(c_.Modello);
    std::string risposta = ModBlck::CodificaBloccoComeRisposta(b3, 0x0E);
    if (!risposta.empty()) b3.UltimaRisposta = std::move(risposta);
    r.BloccoAggiornato(BLOCCO_CONFIGURAZIONE);
    r.Pagina(SCHEDA_COMMUTAZIONE).AggiornaSelezioni();
    r.Pagina(SCHEDA_SENSORI).AggiornaSelezioni();
  }
  // O4: the working copy follows block 3 for every code. Taken after the cylinder
  // row, which reads the page's prepared values from it.
  d.CopiaBlocco3 = Blocco(BLOCCO_CONFIGURAZIONE);
  // O11: axes.
  if (codice == CP_SCRIVI_ASSI) p.AssiMappaCambiati();
  // O12: correction line.
  if (Tra(codice, {CP_SCRIVI_RETTA, CP_SCRIVI_RETTA_CARBURAZIONE})) {
    c_.Modello.ByteConfig[15] |= 0x04;
    ServiziRetta retta{c_.Memorie, c_.Memorie.ModelloMappa, c_.Comandi, c_.Modello};
    retta.CalcolaTabellaDaRetta();
    retta.CompattaTabellaInMatrice();
    retta.EstraiTabellaDaMatrice();
    p.RegioniCaricoCambiate();
    p.TabellaRettaCambiata();
    if (codice == CP_SCRIVI_RETTA_CARBURAZIONE) finestra_->SelezioneScheda(SchedaEditorMappa());
  }
  // O13: the pages' edited configuration bytes.
  if (Tra(codice, {CP_SCRIVI_MAPPA, CP_SCRIVI_CONFIG_MAPPA, CP_SCRIVI_BANCO_INIETTORI, CP_RILEGGI_MAPPA,
                   CP_AGGIORNA_CURSORI_MAPPA})) {
    ModSessione::ApplicaByteConfig(c_.Modello);
    if (codice == CP_RILEGGI_MAPPA) finestra_->SelezioneScheda(SchedaEditorMappa());
    p.ByteConfigurazioneCambiati();
    switch (r.SchedaCorrente) {
      case SCHEDA_COMMUTAZIONE: r.Pagina(SCHEDA_COMMUTAZIONE).AggiornaSelezioni(); break;
      case SCHEDA_SENSORI: r.Pagina(SCHEDA_SENSORI).AggiornaSelezioni(); break;
      case SCHEDA_GESTIONE: r.Pagina(SCHEDA_GESTIONE).AggiornaSelezioni(); break;
      default: break;
    }
  }
  // O14: OBD data.
  if (Tra(codice, {CP_SCRIVI_DATI_OBD, CP_SCRIVI_DATI_OBD_ERRORI_SELETTIVI})) {
    ApplicaListaOffline(BLOCCO_OBD_DATA, k.ListaScritturaBlocco12, 0x44);
    SincronizzaObdDat3(codice);
  }
  // O15: OBD times.
  if (Tra(codice, {CP_SCRIVI_TEMPI_OBD, CP_SCRIVI_TEMPI_OBD_BLOCCO3}) || (marcaA && codice == CP_SCRIVI_CONFIG_OBD))
    ApplicaListaOffline(BLOCCO_OBD_TEMPI, k.ListaScritturaObd, 0x62);
  // O16: OBD data 3.
  if (codice == CP_SCRIVI_OBD_DAT3) {
    ApplicaListaOffline(BLOCCO_OBD_DAT3, k.ListaScritturaBlocco19, 0x92);
    SincronizzaObdDat3(codice);
    // Block 12's copy of those elements changed with it.
    r.BloccoAggiornato(BLOCCO_OBD_DATA);
  }
  // O17: selective OBD faults.
  if (Tra(codice, {CP_SCRIVI_ERRORI_SELETTIVI, CP_SCRIVI_DATI_OBD_ERRORI_SELETTIVI})) {
    ApplicaListaOffline(BLOCCO_OBD_ERR, k.ListaErroriSelettivi, 0x9B, true, RegolaMaschera::Sostituisci);
    r.BloccoAggiornato(BLOCCO_OBD_ERR);
  }
  // O18: service block.
  if (Tra(codice, {CP_SCRIVI_RETTA, CP_SCRIVI_SERVIZI, CP_SCRIVI_BLOCCO15, CP_SCRIVI_TIPO_INIETTORI}))
    ApplicaListaOffline(BLOCCO_SERVIZIO, k.ListaScritturaBlocco15, 0x6E);
  // O19: map-lock bits.
  if (codice == CP_SCRIVI_BIT_BLOCCA_MAPPA) p.BitBloccaMappaCambiati();
  // O20: every code ends here.
  ModSessione::AzzeraTempoReale(c_.Modello);
  if (r.SchedaCorrente == SCHEDA_MATRICE || r.SchedaCorrente == SCHEDA_CARBURAZIONE) p.RiabilitaTastiMappa();
  k.SlotComandoPendente = 0;
  finestra_->AbilitaTastiNautici();
}
