/*
 * Runs an auto-calibration from start to finish: EseguiAutoTaratura opens the report, calls the
 * phases of Fasi in order until one returns something other than ESITO_PROSEGUI, then closes with
 * restore, messages and menus. Of the phases, the first waits for a suitable engine and the user's
 * choices, and the second saves what the run may change and prepares the ECU. Blocks are read into
 * the shared ECU model and Valore looks only there, so a decision is as fresh as the last
 * LeggiBlocco. Waits go through Attendi, which turns a request to close the program into a press
 * of the cancel key (TastoEscTaratura at -1). linkPerso_ stays set for the rest of a run and rules
 * out any restore over a lost link.
 */
#include "main/pages/autocal/MotoreTaratura.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/platform/File.h"
#include "main/link/ModBlck.h"
#include "main/session/DatiConnessione.h"
#include "main/session/RipristinoTaratura.h"
#include "main/startup/ModLingue.h"

namespace Taratura {

namespace {

// The dictionary line from which Voce counts its entries.
constexpr const char* MARCATORE = "[Frm_AutoTuning]";
constexpr const char* A_CAPO = "\r\n";

// Used when the context supplies no DataOra. If localtime returns null, tm stays zeroed and the
// text reads "00/01/1900 00:00:00".
std::string DataOraSistema() {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  if (const std::tm* l = std::localtime(&t)) tm = *l;
  char testo[80];
  std::snprintf(testo, sizeof testo, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return testo;
}

// Runs at every exit of phase 1: the choice controls put back.
struct AllaFine {
  std::function<void()> f;
  // Called without a test, so f must hold a callable: an empty std::function would throw out of a
  // destructor, which ends the program.
  ~AllaFine() { f(); }
};

}  // namespace

// ecu_ is built on c_.Trasferimenti because the parameter has been moved from by then. Members are
// initialised in declaration order, so c_ has to be declared before ecu_.
MotoreTaratura::MotoreTaratura(ContestoTaratura contesto, PaginaTaratura& pagina, FinestraTaratura& finestra)
    : c_(std::move(contesto)), ecu_(c_.Trasferimenti), pagina_(pagina), finestra_(finestra) {
  // The phases capture this, so a copied or moved object would still run them on the old one.
  Fasi[0] = [this] { return AttendiCondizioniTaratura(); };
  Fasi[1] = [this] { return PreparaEcuTaratura(); };
  // The driver calls the slots up to NUMERO_FASI without testing them. An empty one would throw,
  // and the run would end as ESITO_INTERROTTA.
  InstallaFasiSuccessive();
  // Looked up here as well as at each run, so that VerificaAvvio has its texts before the first
  // run.
  marcatore_ = ModLingue::TrovaMarcatore(c_.Dizionario, MARCATORE);
}

std::string MotoreTaratura::Voce(int k) const { return ModLingue::VoceDopoMarcatore(c_.Dizionario, marcatore_, k); }

// Entry k counted from the start of the current language, not from the marker as in Voce.
std::string MotoreTaratura::VoceAssoluta(int16_t k) const {
  return c_.Dizionario.VoceDizionario(c_.Dizionario.IdLingua(), k);
}

// Returns the outcome as well as noting the reason, so a phase can end with "return
// FaseNonDisponibile(n)"; the driver appends Stato.Motivo to the message for ESITO_INTERROTTA.
int32_t MotoreTaratura::FaseNonDisponibile(int32_t fase) {
  Stato.Motivo = Voce(Voce::FASE) + " " + std::to_string(fase) + " " + Voce(Voce::FASE_NON_DISPONIBILE);
  return ESITO_INTERROTTA;
}

// The program's paths win over the context's own field whenever they are present. They are looked
// up at every call, so a changed path counts from the next read.
std::string MotoreTaratura::FileParametri() const {
  return c_.Percorsi ? c_.Percorsi->PercorsoParametriTaratura : c_.FileParametri;
}

// Newest first: index 0 is the report of the current run, 1 to 4 those of the runs before it.
// ApriRapporto relies on this order.
std::array<std::string, 5> MotoreTaratura::FileRapporto() const {
  if (!c_.Percorsi) return c_.FileRapporto;
  const PercorsiProgramma& p = *c_.Percorsi;
  return {p.PercorsoStatoTaratura, p.PercorsoStatoTaratura1, p.PercorsoStatoTaratura2, p.PercorsoStatoTaratura3,
          p.PercorsoStatoTaratura4};
}

// ---- Checks and exchanges -------------------------------------------------------------

std::string MotoreTaratura::TestoRifiuto(const ModTaratura::EsitoParametri& e) const {
  using Rifiuto = ModTaratura::EsitoParametri::Rifiuto;
  int voce = 0;
  // The order here is the meaning of the placeholders: the first value goes to %1, the second to
  // %2, and so on. Changing it means changing the dictionary texts too.
  std::vector<std::string> valori;
  switch (e.Caso) {
    case Rifiuto::FileMancante: voce = Voce::PARAMETRI_MANCANTI, valori = {e.File}; break;
    case Rifiuto::FileIlleggibile: voce = Voce::PARAMETRI_ILLEGGIBILI, valori = {e.File}; break;
    case Rifiuto::NonNumero:
    case Rifiuto::FuoriIntervallo:
      voce = e.Caso == Rifiuto::NonNumero ? Voce::PARAMETRO_NON_NUMERO : Voce::PARAMETRO_FUORI_INTERVALLO;
      valori = {e.Chiave, e.Cng ? "CNG" : "LPG", e.Testo, e.File};
      break;
    case Rifiuto::ChiaviMancanti: voce = Voce::PARAMETRI_INCOMPLETI, valori = {e.File, e.Mancanti}; break;
    case Rifiuto::Nessuno: return {};
  }
  std::string testo = Voce(voce);
  // A dictionary without the entry still says what is wrong.
  if (testo.empty()) return e.Errore;
  // For a value out of range, %1 becomes the key, %2 "LPG" or "CNG", %3 the text found and %4 the
  // file. A placeholder that the text does not contain is passed over.
  for (size_t i = 0; i < valori.size(); ++i) {
    const std::string posto = "%" + std::to_string(i + 1);
    if (const size_t p = testo.find(posto); p != std::string::npos) testo.replace(p, posto.size(), valori[i]);
  }
  return testo;
}

// Returns an empty text when a run may start, otherwise the reason to show. Both fuels are tried
// because the vehicle's own is looked at only in stage 4 of phase 1, too late to refuse a bad
// column before the run begins.
std::string MotoreTaratura::VerificaAvvio() {
  // A scratch copy: the check leaves Stato.Parametri as it is.
  ModTaratura::ParametriTaratura prova = Stato.Parametri;
  for (bool cng : {false, true}) {
    const ModTaratura::EsitoParametri e = ModTaratura::LeggiParametriTaratura(FileParametri(), cng, prova);
    if (!e.Letto) return TestoRifiuto(e);
  }
  // A table file without types holds one empty record: nothing to choose.
  const auto& tipi = c_.Tabelle.TabellaTipiInj;
  const bool tipo = std::any_of(tipi.begin(), tipi.end(), [](const RecTipoInj& r) { return !r.Nome.empty() || r.Id != 0; });
  // Both lists are needed: phase 1 turns the chosen entry into an Id through
  // ElencoIdTipoIniettore, then looks for that Id in TabellaTipiInj.
  if (!tipo || c_.ServiziModulo.ElencoIdTipoIniettore.empty()) {
    const std::string testo = Voce(Voce::NESSUN_TIPO_INIETTORE);
    return testo.empty() ? "the table file holds no injector type to choose" : testo;
  }
  return {};
}

// Returns nothing, so the caller must test parametriLetti_ afterwards. After a refusal
// Stato.Parametri still holds the earlier values and Stato.Motivo the reason.
void MotoreTaratura::LeggiParametri(bool cng) {
  const ModTaratura::EsitoParametri e = ModTaratura::LeggiParametriTaratura(FileParametri(), cng, Stato.Parametri);
  parametriLetti_ = e.Letto;
  if (!e.Letto) Stato.Motivo = TestoRifiuto(e);
}

bool MotoreTaratura::LinkConnesso() const { return !linkPerso_ && ecu_.LinkAttivo(); }

void MotoreTaratura::NotaFallimento() {
  // A pipe that gave up counts as a lost link too.
  if (ecu_.LinkPerso()) linkPerso_ = true;
}

// The answer lands in the model's table, where Valore finds it. The table is completed before it
// is indexed, and the last code is cleared so that one left by an earlier exchange is not taken
// for this one's.
bool MotoreTaratura::LeggiBlocco(int32_t blocco) {
  ContestoTrasferimenti& t = c_.Trasferimenti;
  t.Modello.CompletaTabella();
  t.UltimoCodice = 0;
  if (t.LeggiBlocco(blocco, t.Modello.TabellaBlocchi[static_cast<size_t>(blocco)])) return true;
  NotaFallimento();
  return false;
}

// Sends the record as it stands in the model, so the new values must be set first. Unlike
// LeggiBlocco it does not complete the table: the caller must have done so. A later LeggiBlocco of
// the same block replaces the record with what the ECU holds.
bool MotoreTaratura::Scrivi(int32_t blocco, uint8_t comando) {
  ContestoTrasferimenti& t = c_.Trasferimenti;
  t.UltimoCodice = 0;
  if (t.ScriviBlocco(t.Modello.TabellaBlocchi[static_cast<size_t>(blocco)], comando,
                     std::string(NomeBlocco(blocco)) + " write"))
    return true;
  NotaFallimento();
  return false;
}

// No exchange with the ECU: the value is the one from the last read or from a later ImpostaValore.
int32_t MotoreTaratura::Valore(int32_t blocco, int32_t elemento) const {
  return c_.Trasferimenti.Modello.Valore(blocco, elemento);
}

bool MotoreTaratura::MotoreAcceso() const { return (Valore(BLOCCO_TEMPO_REALE, 37) & 1) != 0; }

bool MotoreTaratura::GiriSufficienti() const {
  return Valore(BLOCCO_TEMPO_REALE, 32) >= Stato.Parametri.RpmMinimi;
}

// The engine watchdog: 10 after each check that finds the engine running; a check
// that finds it stopped counts down, and one that finds the count below 0 ends the
// phase with ESITO_MOTORE_FERMO.
void MotoreTaratura::ControlloMotore(int32_t& esito) {
  // From a count of 10, eleven failed checks bring it to -1 and the twelfth ends the phase; one
  // good check in between starts again from 10. The test for 0 keeps a stopped engine from passing
  // when RpmMinimi is 0. esito is touched only on a stop, so the caller must set it beforehand.
  const int32_t giri = Valore(BLOCCO_TEMPO_REALE, 32);
  if (giri != 0 && giri >= Stato.Parametri.RpmMinimi) {
    Stato.ContoMotoreAcceso = 10;
  } else if (Stato.ContoMotoreAcceso < 0) {
    esito = ESITO_MOTORE_FERMO;
  } else {
    --Stato.ContoMotoreAcceso;
  }
}

// The request is looked at after the wait, so it is noticed at the latest when the current wait
// ends. fineRichiesta_ makes sure it is served once per run.
void MotoreTaratura::Attendi(double us) {
  c_.Orologio.AttendiUs(us);
  if (c_.Stato.RichiestaUscita == 1 && !fineRichiesta_) FineRichiesta();
}

// Works through the cancel key, so the loops that test it end by their usual way out. The flag
// also silences the driver's closing messages, which would otherwise wait for the user.
void MotoreTaratura::FineRichiesta() {
  fineRichiesta_ = true;
  Stato.TastoEscTaratura = -1;
  pagina_.Messaggio(Voce(Voce::USCITA_RICHIESTA));
}

// ---- Report ---------------------------------------------------------------------------

void MotoreTaratura::ApriRapporto() {
  rapporto_.clear();
  rapportoAperto_ = false;
  const std::array<std::string, 5> file = FileRapporto();
  percorsoRapporto_ = file[0];
  // Without a path the run goes on: lines are still gathered in rapporto_, but none is written.
  if (percorsoRapporto_.empty()) return;
  const std::string cartella = ModGlobFunct::EstraiCartellaPadre(percorsoRapporto_);
  if (!cartella.empty() && !ModGlobFunct::EsisteCartella(cartella)) ModGlobFunct::CreaCartella(cartella);
  // Oldest first, each step only from a file that is there; the sources stay.
  for (size_t k = file.size() - 1; k >= 1; --k) {
    // With five paths the copies go 3 to 4, 2 to 3, 1 to 2, 0 to 1. The opposite order would
    // spread the newest report over all the older ones.
    const std::string& da = file[k - 1];
    const std::string& a = file[k];
    if (!da.empty() && !a.empty() && ModGlobFunct::EsisteFile(da)) Piattaforma::CopiaFile(da, a, true);
  }
  // Set after the rotation, because the first line added replaces file[0], which must have been
  // copied by then.
  rapportoAperto_ = true;
}

void MotoreTaratura::AggiungiRapporto(const std::string& riga) {
  rapporto_ += riga;
  rapporto_ += A_CAPO;
  // Written whole each time: a crash leaves the report as it was up to its last line.
  if (rapportoAperto_) Piattaforma::ScriviFileAtomico(percorsoRapporto_, rapporto_);
}

void MotoreTaratura::ChiudiRapporto() {
  if (rapportoAperto_) Piattaforma::ScriviFileAtomico(percorsoRapporto_, rapporto_);
  rapportoAperto_ = false;
}

// The temperatures come from the real-time block as last read before the run: nothing has been
// exchanged with the ECU yet at this point.
void MotoreTaratura::Intestazione() {
  const std::string quando = c_.DataOra ? c_.DataOra() : DataOraSistema();
  AggiungiRapporto(finestra_.Titolo() + " - " + quando);
  AggiungiRapporto("TEMP - " + std::to_string(Valore(BLOCCO_TEMPO_REALE, 42)) + "TEMP 1 - " +
                   std::to_string(Valore(BLOCCO_TEMPO_REALE, 43)));
}

// ---- The driver -----------------------------------------------------------------------

void MotoreTaratura::EseguiAutoTaratura() {
  marcatore_ = ModLingue::TrovaMarcatore(c_.Dizionario, MARCATORE);
  // These belong to a single run. A linkPerso_ left from the previous one would make LinkConnesso
  // false throughout and block the restore.
  linkPerso_ = false;
  scrittureFinali_ = false;
  fineRichiesta_ = false;
  NonRipristinati.clear();
  Stato.Motivo.clear();
  ContestoTrasferimenti& t = c_.Trasferimenti;

  ApriRapporto();
  Intestazione();
  // The installer archive is requested at the end only if this is still -1.
  c_.Esecutore.ArchiviaTaratura = -1;

  int32_t esito = ESITO_PROSEGUI;
  try {
    for (int32_t n = 1; n <= NUMERO_FASI && esito == ESITO_PROSEGUI; ++n) {
      // Set before the call, since the phases compute their progress from it.
      Stato.FaseTaratura = n;
      esito = Fasi[static_cast<size_t>(n - 1)]();
      // Done for every early end, whatever its reason, so that a pipe that gave up is known before
      // the restore is considered.
      if (esito != ESITO_PROSEGUI) NotaFallimento();
    }
    if (esito == ESITO_PROSEGUI) {
      t.UltimoCodice = 0;
      // The map is read back from the ECU so that the editors open on what it really holds. A
      // failure here still counts as a failed run, and what was saved can be restored.
      if (ModBlck::LeggiMappaDaEcu(t, t.Memorie.MappaGas, t.Modello.ByteConfig, t.Memorie.TabellaRetta) != 0) {
        NotaFallimento();
        esito = ESITO_COMUNICAZIONE;
      } else {
        // The calibration is in the ECU: from here on nothing may revert it.
        scrittureFinali_ = true;
        // Bit 4 of byte 15 is the one phase 2 sets for METODO_RETTA and clears for the other
        // methods.
        finestra_.CaricaEditori((t.Modello.ByteConfig[15] & 4) != 0);
        if (LinkConnesso()) {
          finestra_.AbilitaMenu(true);
          finestra_.ApriEditoreMappa();
        } else {
          // scrittureFinali_ is already true here, so the lost-link branch at the end asks for a
          // new connection without marking the calibration to be taken back.
          esito = ESITO_COMUNICAZIONE;
        }
      }
    }
  } catch (const std::exception& e) {
    // An exception becomes an ordinary interrupted outcome, so the restore, the messages and the
    // release of the menus below still take place.
    Stato.Motivo = e.what();
    esito = ESITO_INTERROTTA;
  }
  ChiudiRapporto();
  UltimoEsito = esito;

  pagina_.CampionamentoVisibile(false);
  pagina_.MessaggioVisibile(true);
  pagina_.Avanzamento(VoceAssoluta(VOCE_AVANZAMENTO), 0);
  pagina_.LampeggioInTaratura(true);
  // (An exit asked before the run's first wait is served as one asked during it.)
  if (c_.Stato.RichiestaUscita == 1 && !fineRichiesta_) FineRichiesta();
  if (Stato.TastoEscTaratura == -1) pagina_.Messaggio(Voce(fineRichiesta_ ? Voce::USCITA_RICHIESTA : Voce::ANNULLATA));

  // The restore: only what phase 2 saved, and only while the ECU can be reached
  // (otherwise the next connection does it).
  if (esito != ESITO_PROSEGUI && RipristinoTaratura::CopieComplete(c_.Esecutore.Taratura) && LinkConnesso()) {
    // This wait and those inside the restore go through Attendi, so a request to close made
    // meanwhile is still noted.
    Attendi(750000);
    NonRipristinati = RipristinoTaratura::Ripristina(t, c_.Esecutore.Taratura, [this](double us) { Attendi(us); });
    NotaFallimento();
    // What did not go back is tried again after the next connection.
    if (!NonRipristinati.empty()) c_.Dati.MarcatoreAutoTaratura = -1.0;
  }

  // Stays empty for ESITO_PROSEGUI and ESITO_ANNULLATA: a finished run has no error to show, and a
  // user who cancelled has nothing to acknowledge.
  std::string testo;
  switch (esito) {
    case ESITO_MOTORE_FERMO: testo = Voce(Voce::MOTORE_FERMO); break;
    case ESITO_MOTORE_SPENTO: testo = Voce(Voce::MOTORE_FERMO); break;
    case ESITO_COMUNICAZIONE: testo = Voce(Voce::COMUNICAZIONE); break;
    case ESITO_NON_STABILE: testo = Voce(Voce::ANNULLATA) + A_CAPO + A_CAPO + Voce(Voce::NON_STABILE); break;
    case ESITO_CARBURANTE: testo = Voce(Voce::CARBURANTE); break;
    case ESITO_INTERROTTA: testo = Voce(Voce::INTERROTTA) + " " + Stato.Motivo; break;
    case ESITO_PRESSIONE: testo = Voce(Voce::PRESSIONE); break;
    default: break;
  }
  if (!testo.empty() && !fineRichiesta_) {
    if (!NonRipristinati.empty()) {
      testo += A_CAPO;
      testo += Voce(Voce::INTERROTTA);
      for (const std::string& n : NonRipristinati) testo += " [" + n + "]";
    }
    pagina_.Messaggio(testo + A_CAPO + A_CAPO + Voce(Voce::PREMI) + " < " + Voce(Voce::TASTO_ANNULLA) + " >");
    // Ends on the cancel key, or on a request to close, which Attendi turns into the same value;
    // without that the program could not close while the message is up.
    while (Stato.TastoEscTaratura != -1) {
      Attendi(20000);
      pagina_.LampeggioInTaratura(false);
    }
    pagina_.LampeggioInTaratura(true);
  }

  // Reached after a cancelled run and also after an acknowledged error, since the acknowledgement
  // is the cancel key itself.
  if (Stato.TastoEscTaratura == -1 && !fineRichiesta_) {
    pagina_.Messaggio(Voce(Voce::ANNULLATA));
    // Ten changes of 250 ms, 2.5 s in all. The count is even, so the message ends as visible as it
    // began, unless a request to close cuts the loop short.
    for (int i = 0; i < 10 && !fineRichiesta_; ++i) {
      Attendi(250000);
      pagina_.MessaggioVisibile(!pagina_.MessaggioVisibile());
    }
  }
  // (The blinking may have met a request to end: the run is over, the close follows.)
  if (fineRichiesta_) pagina_.MessaggioVisibile(true);
  // Undoes the direct mode that phase 2 switches on.
  if (LinkConnesso()) ecu_.ModoPolling();
  // The page says so until the program has closed.
  if (!fineRichiesta_) pagina_.Messaggio(Voce(Voce::PREMI_AVVIO) + " <" + Voce(Voce::TASTO_AVVIO) + ">");
  pagina_.FineTaratura();
  finestra_.AbilitaMenu(true);
  if (!LinkConnesso()) {
    c_.Stato.RichiestaConnessione = 1;
    // Only a run that stopped before its final writes has something to take back.
    if (!scrittureFinali_) c_.Dati.MarcatoreAutoTaratura = -1.0;
  }
  c_.Stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
  // A command already waiting in the slot is left alone, and the archive is then not requested.
  if (esito == ESITO_PROSEGUI && c_.Globali.FwDatiInstallatore && c_.Esecutore.ArchiviaTaratura == -1 &&
      t.Comandi.SlotComandoPendente == 0)
    t.Comandi.RichiediComando(CP_SCRIVI_ARCHIVIO_INSTALLATORE, false);
}

// ---- Phase 1: start conditions --------------------------------------------------------

int32_t MotoreTaratura::AttendiCondizioniTaratura() {
  // The share of seven phases as a whole number: phase 1 gives 14.29, shown as 14, and phase 2
  // gives 28.57, shown as 29.
  const auto intestazione = [this] {
    pagina_.Avanzamento(VoceAssoluta(VOCE_AVANZAMENTO) + " " +
                            std::to_string(static_cast<int32_t>(Numeri::ArrotondaPari(100.0 / 7.0 * Stato.FaseTaratura))) +
                            " %",
                        Stato.FaseTaratura);
  };
  AllaFine fine{[this] { pagina_.ChiudiScelte(); }};
  // Refreshes what MotoreAcceso, GiriSufficienti and the status tests look at. The status block is
  // not asked for when the real-time block has failed.
  const auto letture = [this] { return LeggiBlocco(BLOCCO_TEMPO_REALE) && LeggiBlocco(BLOCCO_STATO); };
  const auto esc = [this] { return Stato.TastoEscTaratura == -1; };
  // A reference, not a copy: stage 5 sees the values that stage 4 reads again for the vehicle's
  // fuel.
  const ModTaratura::ParametriTaratura& p = Stato.Parametri;

  // Stage 1: preparation.
  Stato.OffsetIndicatoreUgelli = 0;
  intestazione();
  pagina_.Messaggio(Voce(Voce::INTESTAZIONE));
  // Bit 2 of element 50 gives 64, otherwise 128. The configuration block is not read in this
  // phase, so the value comes from an earlier read.
  Stato.RisoluzioneMappa = (Valore(BLOCCO_CONFIGURAZIONE, 50) & 2) != 0 ? 64 : 128;
  // Emptied so that a stop before phase 2 has saved anything cannot send an earlier run's copies
  // to the ECU.
  c_.Esecutore.Taratura = CopieTaratura{};
  // An earlier run's count must not decide whether this engine counts as stopped.
  Stato.ContoMotoreAcceso = 10;
  // The LPG column serves until stage 4 finds out the fuel, because stages 2 and 3 already need
  // RpmMinimi.
  LeggiParametri(false);
  if (!parametriLetti_) return ESITO_INTERROTTA;

  // Stage 2: a running engine that is not about to change to gas.
  for (;;) {
    Attendi(50000);
    if (!letture()) return ESITO_COMUNICAZIONE;
    if (MotoreAcceso() && GiriSufficienti()) {
      // Only element 0 at 3 together with element 1 at 0 keeps waiting. With both at 3 the loop
      // ends too, and stage 3 then commands the change to petrol.
      if (Valore(BLOCCO_STATO, 1) != 0 || Valore(BLOCCO_STATO, 0) != 3) break;
      intestazione();
      pagina_.Messaggio(Voce(Voce::ATTESA_GAS));
      pagina_.LampeggioInTaratura(false);
    } else {
      pagina_.Messaggio(Voce(Voce::MOTORE_NON_AVVIATO));
    }
    Attendi(50000);
    if (esc()) return ESITO_ANNULLATA;
  }

  // Stage 3: to petrol.
  intestazione();
  pagina_.Messaggio(Voce(Voce::INTESTAZIONE));
  pagina_.LampeggioInTaratura(true);
  for (;;) {
    Attendi(50000);
    // The first pass judges by stage 2's last reading. The command is repeated only if, 2 s later,
    // the new reading still shows 3 here.
    if (Valore(BLOCCO_STATO, 0) == 3) {
      c_.Trasferimenti.UltimoCodice = 0;
      if (!ModBlck::CommutaABenzina(c_.Trasferimenti)) {
        NotaFallimento();
        return ESITO_COMUNICAZIONE;
      }
      Attendi(2000000);
    }
    Attendi(50000);
    if (esc()) return ESITO_ANNULLATA;
    if (!letture()) return ESITO_COMUNICAZIONE;
    if (MotoreAcceso() && GiriSufficienti()) {
      // The command being accepted is not enough: the stage waits until element 1 has left 3, with
      // the engine still running.
      if (Valore(BLOCCO_STATO, 1) != 3) break;
    } else {
      pagina_.Messaggio(Voce(Voce::MOTORE_NON_AVVIATO));
    }
  }

  // Stage 4: the fuel of the vehicle and its parameters.
  int32_t esito = ESITO_PROSEGUI;
  Stato.CngTaratura = -1;
  pagina_.Messaggio("");
  if (esc()) return ESITO_ANNULLATA;
  if (!letture()) return ESITO_COMUNICAZIONE;
  // Here a stopped engine ends the run, whereas stages 2, 3 and 5 show a message and wait for it
  // to start.
  if (!MotoreAcceso()) return ESITO_MOTORE_SPENTO;
  ControlloMotore(esito);
  if (esito != ESITO_PROSEGUI) return esito;
  Attendi(100000);
  // Masked but not shifted, so the result is 32 or 0, and the next line tests for greater than 0.
  // Until here it was -1, not known.
  Stato.CngTaratura = Valore(BLOCCO_CONFIGURAZIONE, 33) & 0x20;
  LeggiParametri(Stato.CngTaratura > 0);
  if (!parametriLetti_) return ESITO_INTERROTTA;

  // Stage 5: a warm engine.
  for (;;) {
    Attendi(50000);
    if (esc()) return ESITO_ANNULLATA;
    if (!letture()) return ESITO_COMUNICAZIONE;
    if (MotoreAcceso() && GiriSufficienti()) {
      if (Valore(BLOCCO_TEMPO_REALE, 42) >= p.TempTaratura) break;
      pagina_.Messaggio(Voce(Voce::MOTORE_FREDDO) + " (< " + std::to_string(p.TempTaratura) + ")");
    } else {
      pagina_.Messaggio(Voce(Voce::MOTORE_NON_AVVIATO));
    }
  }

  // Stage 6: the injector type, confirmed with Ok.
  Stato.IndiceIniettoreTaratura = -1;
  pagina_.ApriSceltaIniettore();
  // Cleared so that an earlier press of Ok does not confirm a choice not yet made.
  Stato.TastoOkTaratura = 0;
  pagina_.Messaggio(Voce(Voce::SCEGLI_INIETTORE) + " <" + Voce(Voce::TASTO_OK) + ">");
  for (;;) {
    pagina_.LampeggioCornice();
    if (esc()) return ESITO_ANNULLATA;
    if (Stato.TastoOkTaratura == -1) {
      Stato.TastoOkTaratura = 0;
      // The position in the page's list is not the position in the table, so the Id links them. If
      // entry 2 has Id 7 and record 5 of the table carries Id 7, the index kept is 5. An entry
      // outside the list, or an Id the table lacks, leaves -1 and the question stays open.
      const int32_t voce = pagina_.IndiceTipoIniettore();
      const auto& ids = c_.ServiziModulo.ElencoIdTipoIniettore;
      if (voce < 0 || static_cast<size_t>(voce) >= ids.size()) {
        Stato.IndiceIniettoreTaratura = -1;
      } else {
        const auto& tipi = c_.Tabelle.TabellaTipiInj;
        for (size_t i = 0; i < tipi.size(); ++i)
          if (tipi[i].Id == ids[static_cast<size_t>(voce)]) {
            Stato.IndiceIniettoreTaratura = static_cast<int32_t>(i);
            break;
          }
      }
    }
    if (!letture()) return ESITO_COMUNICAZIONE;
    if (!MotoreAcceso()) return ESITO_MOTORE_SPENTO;
    // Low revs are tolerated for a while, a cleared running bit is not. With a check about every
    // 100 ms plus the reads, the twelve failed checks take a little over a second.
    ControlloMotore(esito);
    if (esito != ESITO_PROSEGUI) return esito;
    Attendi(100000);
    if (Stato.IndiceIniettoreTaratura > -1) break;
  }

  // Stage 7: the method.
  Stato.MetodoTaratura = METODO_NON_SCELTO;
  Stato.TastoOkTaratura = 0;
  const int32_t famiglia = c_.Globali.FamigliaEcu;
  // Offered only on these two families, and only with bit 8 of service element 5 and bit 0x40 of
  // configuration element 33 both clear. Both blocks are used as last read before this phase.
  const bool easy = (famiglia == FAMIGLIA_HW3 || famiglia == FAMIGLIA_HW5) &&
                    (Valore(BLOCCO_SERVIZIO, 5) & 8) == 0 && (Valore(BLOCCO_CONFIGURAZIONE, 33) & 0x40) == 0;
  pagina_.ApriSceltaMetodo(easy);
  pagina_.Messaggio(Voce(Voce::SCEGLI_METODO));
  for (;;) {
    pagina_.LampeggioCornice();
    if (esc()) return ESITO_ANNULLATA;
    if (!letture()) return ESITO_COMUNICAZIONE;
    if (!MotoreAcceso()) return ESITO_MOTORE_SPENTO;
    ControlloMotore(esito);
    if (esito != ESITO_PROSEGUI) return esito;
    Attendi(100000);
    if (Stato.MetodoTaratura != METODO_NON_SCELTO) return ESITO_PROSEGUI;
  }
}

// ---- Phase 2: the copies, then the ECU prepared ---------------------------------------

int32_t MotoreTaratura::PreparaEcuTaratura() {
  ContestoTrasferimenti& t = c_.Trasferimenti;
  ModelloEcu& m = t.Modello;
  m.CompletaTabella();
  // Returns a reference into the table. b3, b15, b2 and b9 below are kept across further reads, so
  // the table must not be reallocated meanwhile.
  auto blocco = [&](int32_t n) -> RecBloccoEcu& { return m.TabellaBlocchi[static_cast<size_t>(n)]; };
  // For calls made directly on ecu_ or ModBlck. LeggiBlocco and Scrivi note a failure themselves,
  // so after them the outcome is returned as it is.
  auto fallito = [&] {
    NotaFallimento();
    return ESITO_COMUNICAZIONE;
  };
  CopieTaratura& copie = c_.Esecutore.Taratura;

  pagina_.Avanzamento(VoceAssoluta(VOCE_AVANZAMENTO) + " " +
                          std::to_string(static_cast<int32_t>(Numeri::ArrotondaPari(100.0 / 7.0 * Stato.FaseTaratura))) +
                          " %",
                      Stato.FaseTaratura);
  pagina_.Messaggio(Voce(Voce::INTESTAZIONE));

  t.UltimoCodice = 0;
  if (!ecu_.ModoDiretto() || !LinkConnesso()) return fallito();

  // Everything the run may change, saved before the first write. The copies count
  // only once all of them are taken.
  CopieTaratura nuove;
  if (!LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
  nuove.CopiaTaraturaBlocco2 = blocco(BLOCCO_STATO);
  if (!LeggiBlocco(BLOCCO_CONFIGURAZIONE)) return ESITO_COMUNICAZIONE;
  nuove.CopiaTaraturaBlocco3 = blocco(BLOCCO_CONFIGURAZIONE);
  if (!LeggiBlocco(BLOCCO_SERVIZIO)) return ESITO_COMUNICAZIONE;
  nuove.CopiaTaraturaBlocco15 = blocco(BLOCCO_SERVIZIO);
  auto leggiZona5 = [&] {
    t.UltimoCodice = 0;
    return ecu_.LeggiZona5(m.ByteConfig);
  };
  if (!leggiZona5()) return fallito();
  nuove.CopiaTaraturaZona5 = std::string(m.ByteConfig.begin(), m.ByteConfig.end());
  if (!LeggiBlocco(BLOCCO_COMP_PRESSIONE)) return ESITO_COMUNICAZIONE;
  nuove.CopiaTaraturaBlocco9 = blocco(BLOCCO_COMP_PRESSIONE);
  if (!LeggiBlocco(BLOCCO_COLLAUDO)) return ESITO_COMUNICAZIONE;
  nuove.CopiaTaraturaBlocco5 = blocco(BLOCCO_COLLAUDO);
  // The MultiAir table: the easy method writes it whatever the firmware says.
  if (c_.Globali.FwNuovoHw3 || Stato.MetodoTaratura == METODO_EASY) {
    if (!LeggiBlocco(BLOCCO_COMP_MULTIAIR)) return ESITO_COMUNICAZIONE;
    nuove.CopiaTaraturaBlocco16 = blocco(BLOCCO_COMP_MULTIAIR);
  }
  // A local buffer, so that this read does not replace m.ByteConfig, which is changed and written
  // further down.
  ByteConfigurazione config{};
  t.UltimoCodice = 0;
  if (ModBlck::LeggiMappaDaEcu(t, nuove.CopiaTaraturaMappa, config, t.Memorie.TabellaRetta) != 0) return fallito();
  nuove.MappaSalvata = true;
  nuove.CopiaTaraturaVettoreRpm = t.Memorie.VettoreRpm;
  nuove.CopiaTaraturaVettoreTempoInj = t.Memorie.VettoreTempoInj;
  t.UltimoCodice = 0;
  if (ModBlck::TrasferisciVettoriAssi(t, nuove.CopiaTaraturaVettoreRpm, nuove.CopiaTaraturaVettoreTempoInj, false) != 0)
    return fallito();
  nuove.VettoriSalvati = true;
  t.Memorie.MappaGas = nuove.CopiaTaraturaMappa;
  // Handed over in one step: until here a failure leaves the copies empty and the driver restores
  // nothing, which is right because nothing has been written. From here on a failure leads to the
  // restore.
  copie = std::move(nuove);

  // Block 3: the chosen injector type, every per-injector offset at 0.
  const auto& tipi = c_.Tabelle.TabellaTipiInj;
  // Tested ahead of the first write, since the record taken from this index supplies the values to
  // be written.
  if (Stato.IndiceIniettoreTaratura < 0 || static_cast<size_t>(Stato.IndiceIniettoreTaratura) >= tipi.size()) {
    Stato.Motivo = "no injector type chosen";
    return ESITO_INTERROTTA;
  }
  const RecTipoInj& r = tipi[static_cast<size_t>(Stato.IndiceIniettoreTaratura)];
  RecBloccoEcu& b3 = blocco(BLOCCO_CONFIGURAZIONE);
  for (int32_t k = 24; k >= 17; --k) b3.ImpostaValore(k, 0);
  b3.ImpostaValore(4, r.Id);
  b3.ImpostaValore(6, r.Dato1);
  b3.ImpostaValore(7, r.Dato2);
  b3.ImpostaValore(8, r.Dato3);
  b3.ImpostaValore(36, r.Dato6);
  // Clears this bit alone: 18 becomes 2, so the bit that gave RisoluzioneMappa in phase 1
  // survives.
  if ((b3.Valore(50) & 16) != 0) b3.ImpostaValore(50, b3.Valore(50) & ~16);
  if (!Scrivi(BLOCCO_CONFIGURAZIONE, CMD_WRT_MEM3)) return ESITO_COMUNICAZIONE;
  // Read back so that the rev constant comes from what the ECU now holds.
  if (!LeggiBlocco(BLOCCO_CONFIGURAZIONE)) return ESITO_COMUNICAZIONE;
  m.CostanteGiri = ModBlck::CalcolaCostanteGiri(m.Valore(BLOCCO_CONFIGURAZIONE, 1), m.Valore(BLOCCO_CONFIGURAZIONE, 0));

  // The editor of the method, the map parameter, no line offset.
  RecBloccoEcu& b15 = blocco(BLOCCO_SERVIZIO);
  if (Stato.MetodoTaratura == METODO_RETTA) {
    // Bits 4 and 8 exclude each other. From 0x09 this gives 0x05; the other branch turns 0x05 back
    // into 0x09. The remaining bits are kept.
    m.ByteConfig[15] = static_cast<uint8_t>((m.ByteConfig[15] & ~8) | 4);
    b15.ImpostaValore(0, 0);
  } else {
    m.ByteConfig[15] = static_cast<uint8_t>((m.ByteConfig[15] & ~4) | 8);
    b15.ImpostaValore(0, r.Dato7);
  }
  b15.ImpostaValore(73, 0);
  t.UltimoCodice = 0;
  if (!ecu_.ScriviZona5(m.ByteConfig)) return fallito();
  if (!leggiZona5()) return fallito();
  if (!Scrivi(BLOCCO_SERVIZIO, CMD_WRIT_MEM6)) return ESITO_COMUNICAZIONE;
  // The petrol injection sequence acquired; its answer is not examined.
  std::string risposta;
  ModBlck::InviaComandoAttesaLunga(t, CMD_DIAG_ATT, 4, risposta);
  // A link lost during the unexamined command above shows up here as a failed read.
  if (!LeggiBlocco(BLOCCO_SERVIZIO)) return ESITO_COMUNICAZIONE;

  // Block 2: the OBD adaptivity and lambda bits suspended (noted for phase 6), no gas
  // correction, the fuel bit set.
  Stato.Bit2StatoSospeso = Stato.Bit3StatoSospeso = Stato.Bit4StatoSospeso = 0;
  if (!LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;
  RecBloccoEcu& b2 = blocco(BLOCCO_STATO);
  int32_t stato = b2.Valore(2);
  // The flags record which bits were really set, so that only those need to come back. A value of
  // 28 loses 16, 8 and 4, sets all three flags and is written as 1.
  if ((stato & 8) != 0) {
    stato &= ~8;
    Stato.Bit3StatoSospeso = 1;
  }
  if ((stato & 4) != 0) {
    stato &= ~4;
    Stato.Bit2StatoSospeso = 1;
  }
  if ((stato & 16) != 0) {
    stato &= ~16;
    Stato.Bit4StatoSospeso = 1;
  }
  b2.ImpostaValore(2, stato | 1);
  b2.ImpostaValore(6, 0);
  if (!Scrivi(BLOCCO_STATO, CMD_WRT_MEM2)) return ESITO_COMUNICAZIONE;
  if (!LeggiBlocco(BLOCCO_STATO)) return ESITO_COMUNICAZIONE;

  if (Stato.Parametri.DisabilitaCentraggioCompensazione != 1) return ESITO_PROSEGUI;
  RecBloccoEcu& b9 = blocco(BLOCCO_COMP_PRESSIONE);
  // The enable flag is the element before the last, number 30 in a table of 32 values. It goes to
  // 0 here, and RicentraCompensazionePressione sets it to 1 again; the copy taken above keeps the
  // original.
  b9.ImpostaValore(b9.NumeroVariabili() - 2, 0);
  if (!Scrivi(BLOCCO_COMP_PRESSIONE, CMD_WRITE_COMP_PRES_GAS)) return ESITO_COMUNICAZIONE;
  return ESITO_PROSEGUI;
}

}  // namespace Taratura
