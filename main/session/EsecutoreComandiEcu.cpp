/*
 * Carries out the command code waiting in SlotComandoPendente and tells the pages what changed.
 * EseguiComandoPendente looks up the code's row, calls its action and puts seguito_ back into the
 * slot, so that one code can lead to the next. An action typically joins its transfers with &&, so
 * the first refusal stops the rest, and reports through Fallisce; many then refresh their pages
 * after a failure as well. The row, the code and the "message shown" flag are members that
 * describe the command in progress, so calls must not be nested. Ripristina stands apart from this
 * frame: it puts back the copies kept from an auto-calibration and shows its own message.
 */
#include "main/session/EsecutoreComandiEcu.h"

#include <exception>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "main/link/ModBlck.h"
#include "main/link/ModRetta.h"
#include "main/link/SequenzaIniezione.h"
#include "main/link/ServiziModulo.h"
#include "main/link/TrasferimentoEcu.h"
#include "main/session/RichiesteTester.h"
#include "main/session/RipristinoTaratura.h"

using namespace ElementiBlocchi;

using E = EsecutoreComandiEcu;

namespace {

// Sends MODO_POLLING_PERIODICO when it goes out of scope: the restore after an
// auto-calibration leaves the bridge polling on every path.
class PollingAllaFine {
 public:
  explicit PollingAllaFine(CollegamentoPonte& ponte) : ponte_(ponte) {}
  ~PollingAllaFine() {
    // This destructor may run while another exception is unwinding, and a second one leaving it
    // would end the program; a failed mode change is therefore dropped.
    try {
      std::string r;
      ponte_.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_POLLING_PERIODICO)), r);
    } catch (...) {
    }
  }
  // A copy would send the mode change a second time, and possibly too early.
  PollingAllaFine(const PollingAllaFine&) = delete;
  PollingAllaFine& operator=(const PollingAllaFine&) = delete;

 private:
  // A reference, so the bridge must outlive this object.
  CollegamentoPonte& ponte_;
};

// The request the "[TRisult]" line answers: the result-sample read.
const std::string RICHIESTA_RISULTATO = TramaEcu::Richiesta(CMD_READ_SMPL_GAS1);

// Takes off a run of CR and LF, so a line cut at '\n' from a CR LF file still compares equal to
// "[TRisult]".
std::string SenzaFineRiga(std::string riga) {
  while (!riga.empty() && (riga.back() == '\r' || riga.back() == '\n')) riga.pop_back();
  return riga;
}

}  // namespace

// Rows give the code, its name, whether it marks the parameters as written, the failure message,
// whether that box has a title, and the action. Codes that share an action are told apart inside
// it by codice_, as 11 and 50 are in Cmd11Mappa. The table is static because Trova hands out
// pointers into it.
std::span<const E::VoceComando> E::TabellaMarcaA() {
// Brand A: every code of the build. Messages: 29 unless the row says otherwise.
static constexpr VoceComando kTabellaA[] = {
    {1, "CP_SCRIVI_CONFIG_OBD", true, 29, false, &E::Cmd01ConfigObd},
    {2, "CP_LEGGI_BLOCCO3", false, 29, false, &E::Cmd02LeggiBlocco3},
    {4, "CP_CANCELLA_ERRORI", false, 29, false, &E::Cmd04CancellaErrori},
    {7, "CP_SCRIVI_BLOCCO3", true, 29, false, &E::Cmd07Blocco3},
    {8, "CP_SALVA_CONFIGURAZIONE", false, 29, false, &E::Cmd08SalvaConfigurazione},
    {11, "CP_SCRIVI_MAPPA", true, 29, false, &E::Cmd11Mappa},
    {12, "CP_COMMUTA_CARBURANTE", false, 29, false, &E::Cmd12CommutaCarburante},
    {13, "CP_SCRIVI_CILINDRI", true, 29, false, &E::Cmd13Cilindri},
    {14, "CP_SCRIVI_RITARDI_COMMUTAZIONE", true, 29, false, &E::Cmd14Ritardi},
    {15, "CP_SCRIVI_COMPENSAZIONI", true, 29, false, &E::Cmd15Compensazioni},
    {16, "CP_SCRIVI_TEMPERATURA_COMMUTAZIONE", true, 29, false, &E::Cmd16TemperaturaCommutazione},
    {17, "CP_CARICA_CALIBRAZIONE", true, 29, false, &E::Cmd17CaricaConfigurazione},
    {18, "CP_CARICA_CONFIGURAZIONE", true, 29, false, &E::Cmd17CaricaConfigurazione},
    {19, "CP_SCRIVI_COLLAUDO", true, 29, false, &E::Cmd19Collaudo},
    {20, "CP_RICERCA_PROTOCOLLO_OBD", false, 29, false, &E::Cmd20RicercaObd},
    {21, "CP_SCRIVI_DATI_OBD", true, 29, false, &E::Cmd21DatiObd},
    {22, "CP_LEGGI_ERRORI", false, 29, false, &E::Cmd22LeggiErrori},
    {23, "CP_SCRIVI_ASSI", true, 9, false, &E::Cmd23Assi},
    {24, "CP_SCRIVI_RETTA", true, 29, false, &E::Cmd24Retta},
    {25, "CP_SCRIVI_SERVIZI", true, 29, false, &E::Cmd25Servizi},
    {27, "CP_SCRIVI_BLOCCO2", true, 29, false, &E::Cmd27Blocco2},
    {28, "CP_SCRIVI_CONFIG_MAPPA", true, 29, false, &E::Cmd28ConfigMappa},
    {32, "CP_CANCELLA_STORICO", true, 29, false, &E::Cmd32CancellaStorico},
    {33, "CP_LEGGI_CAMPIONI", false, 29, false, &E::Cmd33LeggiCampioni},
    {36, "CP_SCRIVI_ABILITAZIONE_OBD", true, 29, false, &E::Cmd36AbilitazioneObd},
    {38, "CP_CARICA_MAPPE_VCM", true, 29, false, &E::Cmd38MappeVcm},
    {39, "CP_SCRIVI_BANCO_INIETTORI", true, 29, false, &E::Cmd39BancoIniettori},
    {40, "CP_SCRIVI_EMULAZIONE_LAMBDA", true, 29, false, &E::Cmd40EmulazioneLambda},
    {41, "CP_SCRIVI_SONDA_LAMBDA", true, 29, false, &E::Cmd41SondaLambda},
    {48, "CP_CANCELLA_ARCHIVIO_INSTALLATORE", false, 9, false, &E::Cmd48CancellaArchivio},
    {49, "CP_SCRIVI_TEMPI_OBD", true, 29, false, &E::Cmd49TempiObd},
    {50, "CP_RILEGGI_MAPPA", true, 29, false, &E::Cmd11Mappa},
    {51, "CP_SCRIVI_RETTA_CARBURAZIONE", true, 29, false, &E::Cmd24Retta},
    {53, "CP_CARICA_COMPENSAZIONI", true, 29, false, &E::Cmd17CaricaConfigurazione},
    {54, "CP_SCRIVI_BLOCCO15", true, 29, false, &E::Cmd54Blocco15},
    {56, "CP_ACQUISISCI_SEQUENZA", false, 29, false, &E::Cmd56AcquisisciSequenza},
    {57, "CP_SCRIVI_TIPO_INIETTORI", true, 9, false, &E::Cmd57TipoIniettori},
    {58, "CP_AGGIORNA_CURSORI_MAPPA", true, 29, false, &E::Cmd28ConfigMappa},
    {59, "CP_WIZARD_PASSO_59", false, 29, false, &E::Cmd59Wizard},
    {60, "CP_WIZARD_PASSO_60", false, 29, false, &E::Cmd59Wizard},
    {61, "CP_WIZARD_COMANDO", false, 29, false, &E::Cmd59Wizard},
    {63, "CP_SCRIVI_ARCHIVIO_INSTALLATORE", false, 9, false, &E::Cmd63ScriviArchivio},
    {64, "CP_LEGGI_CAMPIONI_BENZINA_EXT", false, 29, false, &E::Cmd64CampioniBenzinaExt},
    {65, "CP_LEGGI_CAMPIONI_GAS_EXT", false, 29, false, &E::Cmd65CampioniGasExt},
    {66, "CP_LEGGI_RISULTATO_EXT", false, 29, false, &E::Cmd66RisultatoExt},
    {67, "CP_LEGGI_ISTOGRAMMA_EXT", false, 29, false, &E::Cmd67IstogrammaExt},
    {68, "CP_CANCELLA_CAMPIONI_BENZINA_EXT", false, 29, false, &E::Cmd68CancellaExt},
    {69, "CP_CANCELLA_CAMPIONI_GAS_EXT", false, 29, false, &E::Cmd68CancellaExt},
    {70, "CP_CANCELLA_ISTOGRAMMA_EXT", false, 29, false, &E::Cmd68CancellaExt},
    {71, "CP_SCRIVI_BIT_BLOCCA_MAPPA", false, 29, false, &E::Cmd71BitBloccaMappa},
    {72, "CP_SCRIVI_VALORI_RISULTATO_EXT", false, 29, false, &E::Cmd72ValoriRisultatoExt},
    {73, "CP_SCRIVI_RISULTATO_EXT", false, 29, false, &E::Cmd73AzzeraRisultatoExt},
    {86, "CP_SCRIVI_TEMPI_OBD_BLOCCO3", true, 29, false, &E::Cmd49TempiObd},
    {87, "CP_SCRIVI_OBD_DAT3", true, 29, true, &E::Cmd87ObdDat3},
    {90, "CP_TESTER_RICHIESTA", false, 29, false, &E::Cmd90Tester},
    {91, "CP_LEGGI_DTC", false, 29, false, &E::Cmd90Tester},
    {92, "CP_LEGGI_INFO_VEICOLO", false, 29, false, &E::Cmd90Tester},
    {93, "CP_CANCELLA_DTC", false, 29, false, &E::Cmd90Tester},
    {95, "CP_LEGGI_DTC_PENDENTI", false, 29, false, &E::Cmd90Tester},
    {96, "CP_CANCELLA_CAMPIONI_BENZINA", true, 29, false, &E::Cmd32CancellaStorico},
    {99, "CP_SCRIVI_ERRORI_SELETTIVI", true, 41, true, &E::Cmd99ErroriSelettivi},
    {102, "CP_SCRIVI_DATI_OBD_ERRORI_SELETTIVI", true, 41, true, &E::Cmd102DatiObdErroriSelettivi},
    {103, "CP_LEGGI_INFO_ERRORI_OBD", false, 41, true, &E::Cmd103InfoErroriObd},
    {104, "CP_RISERVATO_MAPPETTA", false, 29, false, &E::NessunaAzione},
};

  return kTabellaA;
}

// Trova looks here first and falls back to brand A, so a code that must do nothing on brand B
// needs a row of its own: without the one for 32, brand A's erase would run.
std::span<const E::VoceComando> E::TabellaMarcaB() {
// Brand B: the rows that differ from brand A.
static constexpr VoceComando kTabellaB[] = {
    {1, "CP_SCRIVI_CONFIG_OBD", true, 29, false, &E::Cmd01ConfigObdB},
    {20, "CP_RICERCA_PROTOCOLLO_OBD", false, 29, false, &E::Cmd20RicercaObdB},
    {32, "CP_CANCELLA_STORICO", true, 29, false, &E::NessunaAzione},
    {33, "CP_LEGGI_CAMPIONI", false, 29, false, &E::NessunaAzione},
    {38, "CP_CARICA_MAPPE_VCM", true, 29, false, &E::Cmd38MappeVcmB},
    {96, "CP_CANCELLA_CAMPIONI_BENZINA", true, 29, false, &E::NessunaAzione},
};

  return kTabellaB;
}

// A null subsystem or window pointer is replaced by the member nulli_ or finestraNulla_, so the
// actions can call through s_ and finestra_ without testing them.
EsecutoreComandiEcu::EsecutoreComandiEcu(const ContestoEsecutore& contesto, SottosistemiEsecutore* sottosistemi,
                                         FinestraSessione* finestra)
    : c_(contesto), s_(sottosistemi ? sottosistemi : &nulli_), finestra_(finestra ? finestra : &finestraNulla_) {}

// Brand B's rows take precedence over brand A's for the same code. Returns null for an unknown
// code, which EseguiComandoPendente and CodiceNoto rely on.
const E::VoceComando* EsecutoreComandiEcu::Trova(int32_t codice) const {
  if (c_.MarcaB)
    for (const auto& v : TabellaMarcaB())
      if (v.Codice == codice) return &v;
  for (const auto& v : TabellaMarcaA())
    if (v.Codice == codice) return &v;
  return nullptr;
}

bool EsecutoreComandiEcu::CodiceNoto(int32_t codice) const { return Trova(codice) != nullptr; }

std::string EsecutoreComandiEcu::Voce(int16_t voce) const {
  return c_.Dizionario.VoceDizionario(c_.Dizionario.IdLingua(), voce);
}

void EsecutoreComandiEcu::MostraVoce(int16_t voce, bool titolato) {
  Messaggi::Mostra(Voce(voce), PulsantiMessaggio::Ok, IconaMessaggio::Nessuna, titolato ? Voce(VOCE_TITOLO) : "");
}

// Returns false so that it can close a chain, as in "transfer || Fallisce()". The row's message
// appears at most once per command; an action that has shown its own box sets mostrato_ first. The
// follow-up code is cleared in either case, so a failed command does not lead to the next.
bool EsecutoreComandiEcu::Fallisce() {
  if (!mostrato_ && riga_) MostraVoce(riga_->Messaggio, riga_->Titolato);
  mostrato_ = true;
  seguito_ = 0;
  return false;
}

// ---- The frame of one call -------------------------------------------------------

void EsecutoreComandiEcu::EseguiComandoPendente() {
  // Kept in a member because an action may change the slot while it runs, as code 16 does, and
  // because shared actions branch on it.
  codice_ = c_.Comandi.SlotComandoPendente;
  seguito_ = 0;
  mostrato_ = false;
  riga_ = Trova(codice_);
  // The slot is emptied here too; otherwise the unknown code would still be pending at the next
  // call.
  if (!riga_) {
    MostraVoce(VOCE_ERRORE_COMUNICAZIONE, false);
    c_.Comandi.SlotComandoPendente = 0;
    return;
  }
  try {
    // Set before the action runs, so it also holds when the write fails halfway.
    if (riga_->Parametri) c_.Globali.ParametriScritti = true;
    (this->*(riga_->Azione))();
  } catch (...) {
    // A fault inside a transfer or a page: the code failed, and says so; its chain
    // is dropped.
    Fallisce();
  }
  // Replaces the finished code with its follow-up, or 0 for none. After a successful code 23 the
  // slot holds CP_SCRIVI_MAPPA, so the next call writes the map.
  c_.Comandi.SlotComandoPendente = seguito_;
  riga_ = nullptr;
}

// ---- Shared steps ----------------------------------------------------------------

bool EsecutoreComandiEcu::ScriviConfigDa(const ByteConfigurazione& sorgente) {
  // The transfer works on a copy, so the caller's bytes stay as they were. It also keeps the two
  // arguments apart when the source is ByteConfig itself, as for codes 36 and 39.
  ByteConfigurazione daScrivere = sorgente;
  return ModBlck::ScriviConfigMappa(c_.Trasferimenti, daScrivere, c_.Modello.ByteConfig);
}

// completa is true for code 50 and for the two line codes, 24 and 51, and false for code 11. The
// undo copies of the map and of the configuration bytes go along with the current ones.
bool EsecutoreComandiEcu::ScriviMappa(bool completa) {
  MemorieEcu& m = c_.Memorie;
  return ModBlck::ScriviMappaInEcu(c_.Trasferimenti, m.MappaGas, m.MappaGasUndo, c_.Modello.ByteConfig,
                                   m.ByteConfigUndo, completa);
}

// Called after a refused map write as well, so the pages follow the map in memory whatever the
// outcome.
void EsecutoreComandiEcu::RicaricaGriglieMappa() {
  ServiziPagine& p = Servizi();
  p.MappaGasCambiata();
  p.RiabilitaTastiMappa();
  p.RegioniCaricoCambiate();
}

void EsecutoreComandiEcu::SceltaEditore() {
  // Bit 3 of byte 15 picks the page: 0x0A has it set and opens SCHEDA_CARBURAZIONE, 0x02 does not
  // and opens SCHEDA_MATRICE. The test reads ByteConfig, not the edited bytes, so code 50 calls
  // this after its configuration write.
  finestra_->SelezioneScheda((c_.Modello.ByteConfig[15] & 0x08) ? SCHEDA_CARBURAZIONE : SCHEDA_MATRICE);
}

// ---- The codes -------------------------------------------------------------------

bool EsecutoreComandiEcu::Cmd01ConfigObd() {
  TrasferimentiBlocchi& b = c_.Blocchi;
  // The order is block 2, configuration bytes, block 14, block 3, and the first refusal leaves the
  // later ones unsent. The bytes sent are the edited ones.
  bool ok = b.ScriviListaBlocco2() && ScriviConfigDa(c_.Modello.ByteConfigModificati) && b.ScriviListaBlocco14() &&
            b.ScriviListaBlocco3();
  if (!ok) Fallisce();
  // Whatever the outcome: each table holds what the ECU last gave.
  Servizi().ByteConfigurazioneCambiati();
  for (int32_t blocco : {BLOCCO_STATO, BLOCCO_OBD_TEMPI, BLOCCO_CONFIGURAZIONE}) c_.Registro.BloccoAggiornato(blocco);
  return ok;
}

bool EsecutoreComandiEcu::Cmd01ConfigObdB() {
  // Brand B sends block 2 alone, so just that block is announced.
  bool ok = c_.Blocchi.ScriviListaBlocco2();
  if (!ok) Fallisce();
  c_.Registro.BloccoAggiornato(BLOCCO_STATO);
  return ok;
}

bool EsecutoreComandiEcu::Cmd02LeggiBlocco3() {
  // A failed read leaves block 3 as it was.
  return c_.Blocchi.LeggiBlocco(BLOCCO_CONFIGURAZIONE) || Fallisce();
}

bool EsecutoreComandiEcu::Cmd04CancellaErrori() {
  bool ok = ModBlck::CancellaErroriEcu(c_.Trasferimenti) || Fallisce();
  // The fault list is shown again whatever the outcome: the block holds what the ECU
  // last gave.
  c_.Registro.BloccoAggiornato(BLOCCO_ERRORI);
  return ok;
}

bool EsecutoreComandiEcu::Cmd07Blocco3() {
  bool ok = c_.Blocchi.ScriviListaBlocco3() || Fallisce();
  c_.Registro.BloccoAggiornato(BLOCCO_CONFIGURAZIONE);
  return ok;
}

bool EsecutoreComandiEcu::Cmd08SalvaConfigurazione() {
  bool ok = s_->SalvaConfigurazioneDaEcu(c_.Comandi.FileDaSalvare) || Fallisce();
  // Cleared after success and failure alike, so a later save cannot pick up an old file name.
  c_.Comandi.FileDaSalvare.clear();
  return ok;
}

bool EsecutoreComandiEcu::Cmd11Mappa() {
  // Code 50 asks for the complete map, then also writes block 15 and the configuration bytes and
  // opens the editor page; code 11 stops after the map and the grids.
  const bool rilettura = codice_ == CP_RILEGGI_MAPPA;
  bool ok = ScriviMappa(rilettura) || Fallisce();
  RicaricaGriglieMappa();
  if (rilettura) {
    // Skipped when the map was refused, so block 15 and the bytes do not go out beside a map the
    // ECU did not take.
    if (ok) ok = (c_.Blocchi.ScriviListaBlocco15() && ScriviConfigDa(c_.Modello.ByteConfigModificati)) || Fallisce();
    SceltaEditore();
  }
  return ok;
}

bool EsecutoreComandiEcu::Cmd12CommutaCarburante() { return ModBlck::CommutaCarburante(c_.Trasferimenti) || Fallisce(); }

bool EsecutoreComandiEcu::Cmd13Cilindri() {
  bool ok = ModBlck::ScriviCilindri(c_.Trasferimenti);
  if (ok) {
    // Byte 14 cleared in the bytes sent, not in the program's copy: that copy changes
    // only by the read-back, so a refused write leaves it showing what the ECU holds.
    ByteConfigurazione configurazione = c_.Modello.ByteConfig;
    configurazione[14] = 0;
    ok = ScriviConfigDa(configurazione);
    // Recomputed even when the configuration bytes were refused: the cylinder write before them
    // went through, and the constant depends on the cylinder and coil counts in block 3.
    c_.Modello.CostanteGiri = ModBlck::CalcolaCostanteGiri(
        c_.Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI),
        c_.Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_BOBINE));
  }
  if (!ok) Fallisce();
  // Block 3 is shown again whatever the outcome: the block holds what the ECU last
  // gave.
  c_.Registro.BloccoAggiornato(BLOCCO_CONFIGURAZIONE);
  AggiornaPagina(SCHEDA_COMMUTAZIONE);
  return ok;
}

bool EsecutoreComandiEcu::Cmd14Ritardi() { return ModBlck::ScriviRitardiCommutazione(c_.Trasferimenti) || Fallisce(); }

bool EsecutoreComandiEcu::Cmd15Compensazioni() {
  // The new-firmware flag goes both to the write and to CompensazioniScelte below; the two must
  // get the same value, or the tables announced would not be the ones written.
  bool ok = ModBlck::ScriviCompensazioni(c_.Trasferimenti, c_.Globali.FwNuovoHw3) || Fallisce();
  // The tables the code chose, each told whatever the outcome.
  for (int32_t blocco : ModBlck::CompensazioniScelte(c_.Comandi.CompensazioneDaScrivere, c_.Globali.FwNuovoHw3))
    c_.Registro.BloccoAggiornato(blocco);
  return ok;
}

bool EsecutoreComandiEcu::Cmd16TemperaturaCommutazione() {
  // The pressure compensation follows the switching temperature just written: it is
  // prepared only from a block 3 the ECU took.
  if (!c_.Blocchi.ScriviListaBlocco3()) return Fallisce();
  ComandiPendenti& k = c_.Comandi;
  if (!ModMain::PreparaCompensazionePressione(
          c_.Modello, c_.Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::TEMPERATURA_COMMUTAZIONE) + 1,
          k.TramaScritturaBlocco9))
    return Fallisce();
  // The write takes neither the table choice nor the code as an argument, so both are set in the
  // shared commands beforehand: choice 3, under the code for compensations.
  k.CompensazioneDaScrivere = 3;
  k.SlotComandoPendente = CP_SCRIVI_COMPENSAZIONI;
  const bool ok = ModBlck::ScriviCompensazioni(c_.Trasferimenti, c_.Globali.FwNuovoHw3);
  // The slot gets this command's own code back before the outcome is looked at, so it is right on
  // both paths.
  k.SlotComandoPendente = codice_;
  return ok || Fallisce();
}

bool EsecutoreComandiEcu::Cmd17CaricaConfigurazione() {
  // Codes 17, 18 and 53 share this action; the code is passed on so that the loader can tell them
  // apart.
  const bool ok = s_->CaricaConfigurazioneInEcu(c_.Comandi.FileDaCaricare, codice_);
  c_.Comandi.FileDaCaricare.clear();
  // The caption names a file only once it is in the ECU.
  std::optional<std::string> titolo = std::move(c_.Dati.TitoloFileInCaricamento);
  // Moving from an optional leaves it holding a moved-from string, so it has to be emptied
  // explicitly or the next load would find a title here.
  c_.Dati.TitoloFileInCaricamento.reset();
  if (!ok) {
    // A refused file has said so and sent nothing: no second message.
    if (s_->FileRifiutato()) mostrato_ = true;
    // Still called for a refused file: with mostrato_ set it shows nothing, but it returns false
    // and clears the follow-up code.
    return Fallisce();
  }
  if (titolo) c_.Dati.TitoloFileAperto = std::move(*titolo);
  // The whole ECU is read again by a fresh connect.
  c_.Stato.RichiestaConnessione = 1;
  return true;
}

bool EsecutoreComandiEcu::Cmd19Collaudo() {
  return c_.Blocchi.InviaComandoSalvaFlash(c_.Comandi.TramaCollaudo) || Fallisce();
}

bool EsecutoreComandiEcu::Cmd20RicercaObd() {
  // The search reports its own outcome in its dialog; the default parameters are
  // written only over a search that stored its findings.
  if (!s_->CercaProtocolloObd()) return false;
  ComandiPendenti& k = c_.Comandi;
  // Code 1 follows and writes block 2 first; emptying the list keeps entries left from an earlier
  // command out of that write.
  k.ListaScritturaBlocco2 = ListaVuota();
  if (!c_.ParametriObd) return Fallisce();
  if (!ModGsk::PreparaParametriObd(std::span<const int32_t, 20>(*c_.ParametriObd),
                                   k.ListaScritturaBlocco3, k.ListaScritturaObd, c_.Modello))
    return Fallisce();
  // Code 1 then sends the block 3 and OBD lists prepared just above.
  seguito_ = CP_SCRIVI_CONFIG_OBD;
  return true;
}

// On brand B the search prepares no default parameters and has no follow-up code.
bool EsecutoreComandiEcu::Cmd20RicercaObdB() { return s_->CercaProtocolloObd(); }

bool EsecutoreComandiEcu::Cmd21DatiObd() {
  bool ok = c_.Blocchi.ScriviListaBlocco12() || Fallisce();
  c_.Registro.BloccoAggiornato(BLOCCO_OBD_DATA);
  return ok;
}

bool EsecutoreComandiEcu::Cmd22LeggiErrori() {
  bool ok = ModMain::LeggiBloccoErrori(c_.Trasferimenti.Ponte, c_.Modello) || Fallisce();
  c_.Registro.BloccoAggiornato(BLOCCO_ERRORI);
  return ok;
}

bool EsecutoreComandiEcu::Cmd23Assi() {
  MemorieEcu& m = c_.Memorie;
  // Narrows the 32-bit entry number that the axis check passes to the 16 bits Voce takes.
  auto voce = [this](int32_t v) { return Voce(static_cast<int16_t>(v)); };
  const std::string titolo = Voce(VOCE_TITOLO);
  bool ok = ModBlck::VerificaOrdineAssi(m.VettoreRpm, m.VettoreTempoInj, m.AsseRpm, m.AsseTempoInj, false, voce,
                                        titolo);
  // Axes out of order: their own box was shown, nothing goes to the ECU.
  if (ok) {
    // This transfer returns 0 for success, unlike the list writes, which return true.
    if (ModBlck::TrasferisciVettoriAssi(c_.Trasferimenti, m.VettoreRpm, m.VettoreTempoInj, true) != 0) {
      ok = Fallisce();
    } else {
      ok = ModBlck::VerificaOrdineAssi(m.VettoreRpm, m.VettoreTempoInj, m.AsseRpm, m.AsseTempoInj, true, voce,
                                       titolo);
    }
  }
  // Told on each path, including axes refused before sending, so the map page shows the vectors as
  // they now stand.
  Servizi().AssiMappaCambiati();
  // The map follows only axes the ECU took.
  seguito_ = ok ? CP_SCRIVI_MAPPA : 0;
  return ok;
}

bool EsecutoreComandiEcu::Cmd24Retta() {
  ServiziPagine& p = Servizi();
  ServiziRetta retta{c_.Memorie, c_.Memorie.ModelloMappa, c_.Comandi, c_.Modello};
  // The order matters: the table is computed from the line and then packed into the matrix,
  // because the map write sends the matrix and not the table.
  retta.CalcolaTabellaDaRetta();
  retta.CompattaTabellaInMatrice();
  bool ok = (ScriviMappa(true) && c_.Blocchi.ScriviListaBlocco15()) || Fallisce();
  // The table is taken back out of the matrix after a failure too, so the page shows what the
  // matrix holds rather than the values computed before packing.
  retta.EstraiTabellaDaMatrice();
  p.RegioniCaricoCambiate();
  p.TabellaRettaCambiata();
  // Code 51 adds the configuration bytes, provided the map and block 15 went through, and brings
  // up the line page in either case.
  if (codice_ == CP_SCRIVI_RETTA_CARBURAZIONE) {
    if (ok) ok = ScriviConfigDa(c_.Modello.ByteConfigModificati) || Fallisce();
    finestra_->SelezioneScheda(SCHEDA_RETTA);
  }
  return ok;
}

bool EsecutoreComandiEcu::Cmd25Servizi() {
  TrasferimentiBlocchi& b = c_.Blocchi;
  // The message is shown inside this expression, before the pages are refreshed below.
  bool ok = (b.ScriviListaBlocco2() && b.ScriviListaBlocco3() && b.ScriviListaBlocco15()) || Fallisce();
  if (Su(SCHEDA_COMMUTAZIONE)) AggiornaPagina(SCHEDA_COMMUTAZIONE);
  // The three blocks are shown again whatever the outcome: each holds what the ECU
  // last gave.
  for (int32_t blocco : {BLOCCO_STATO, BLOCCO_CONFIGURAZIONE, BLOCCO_SERVIZIO}) c_.Registro.BloccoAggiornato(blocco);
  return ok;
}

bool EsecutoreComandiEcu::Cmd27Blocco2() {
  bool ok = c_.Blocchi.ScriviListaBlocco2() || Fallisce();
  // Shown again whatever the outcome: the block holds what the ECU last gave.
  c_.Registro.BloccoAggiornato(BLOCCO_STATO);
  return ok;
}

bool EsecutoreComandiEcu::Cmd28ConfigMappa() {
  bool ok = ScriviConfigDa(c_.Modello.ByteConfigModificati) || Fallisce();
  Servizi().ByteConfigurazioneCambiati();
  // Just these two pages are redrawn here; the others are reached through
  // ByteConfigurazioneCambiati alone.
  switch (c_.Registro.SchedaCorrente) {
    case SCHEDA_COMMUTAZIONE:
    case SCHEDA_GESTIONE: AggiornaPagina(c_.Registro.SchedaCorrente); break;
    default: break;
  }
  // Code 58 runs the same write as 28 and then opens the editor page that the configuration bytes
  // select.
  if (codice_ == CP_AGGIORNA_CURSORI_MAPPA) SceltaEditore();
  return ok;
}

bool EsecutoreComandiEcu::Cmd32CancellaStorico() {
  ContestoTrasferimenti& t = c_.Trasferimenti;
  // Code 96 erases the petrol samples and stops there; code 32 goes on to the gas samples, the
  // adaptive table and the histogram.
  if (codice_ == CP_CANCELLA_CAMPIONI_BENZINA) return ModBlck::CancellaCampioniBenzina(t) == 0 || Fallisce();
  MemorieEcu& m = c_.Memorie;
  // These calls return 0 for success, hence the comparisons. The closing read brings the program's
  // sample tables in line with the ECU after the erases; it is not reached when one of them fails.
  return (ModBlck::CancellaCampioniGas(t) == 0 && ModBlck::AzzeraTabellaAdattiva(t) == 0 &&
          ModBlck::CancellaIstogramma(t) == 0 &&
          ModBlck::LeggiCampioni(t, m.CampioniBenzina, m.CampioniGas, m.CampioniRisultato, m.CampioniIstogramma) ==
              0) ||
         Fallisce();
}

bool EsecutoreComandiEcu::Cmd33LeggiCampioni() {
  MemorieEcu& m = c_.Memorie;
  return ModBlck::LeggiCampioni(c_.Trasferimenti, m.CampioniBenzina, m.CampioniGas, m.CampioniRisultato,
                                m.CampioniIstogramma) == 0 ||
         Fallisce();
}

bool EsecutoreComandiEcu::Cmd36AbilitazioneObd() {
  TrasferimentiBlocchi& b = c_.Blocchi;
  // Sends the program's current configuration bytes, not the edited ones, between block 3 and
  // block 2.
  bool ok = (b.ScriviListaBlocco3() && ScriviConfigDa(c_.Modello.ByteConfig) && b.ScriviListaBlocco2()) || Fallisce();
  for (int32_t blocco : {BLOCCO_CONFIGURAZIONE, BLOCCO_STATO}) c_.Registro.BloccoAggiornato(blocco);
  return ok;
}

bool EsecutoreComandiEcu::Cmd38MappeVcm() {
  const int32_t esito = LeggiMappeVcmRpmDafileEScarica(c_.Memorie.CampioniRisultato, c_.Comandi.FileDaCaricare);
  bool ok = esito == 0;
  // A wrong file has its own message instead of the row's communication text. Setting mostrato_
  // keeps a second box away should something after it throw.
  if (esito == ESITO_FILE_MAPPA_ERRATO) {
    MostraVoce(VOCE_FILE_MAPPA_ERRATO, false);
    mostrato_ = true;
  } else if (!ok) {
    Fallisce();
  }
  c_.Registro.BloccoAggiornato(BLOCCO_STATO);
  return ok;
}

bool EsecutoreComandiEcu::Cmd38MappeVcmB() {
  // Nothing is sent; the OBD page is told block 2 as brand A's code tells it.
  c_.Registro.BloccoAggiornato(BLOCCO_STATO);
  return true;
}

bool EsecutoreComandiEcu::Cmd39BancoIniettori() {
  bool ok = ScriviConfigDa(c_.Modello.ByteConfig) || Fallisce();
  Servizi().BanchiIniettoriCambiati();
  return ok;
}

bool EsecutoreComandiEcu::Cmd40EmulazioneLambda() {
  bool ok = c_.Blocchi.ScriviListaEmulazione() || Fallisce();
  AggiornaPagina(SCHEDA_LAMBDA);
  return ok;
}

bool EsecutoreComandiEcu::Cmd41SondaLambda() {
  bool ok = (c_.Blocchi.ScriviListaBlocco3() && c_.Blocchi.ScriviListaEmulazione()) || Fallisce();
  // The emulation needs a probe type: with none (0) it is switched off.
  if (ok && (c_.Modello.Valore(BLOCCO_STATO, Stato::FLAG) & Stato::BIT_EMULAZIONE_LAMBDA) &&
      c_.Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::TIPO_SONDA_LAMBDA) == 0) {
    // Replaces the whole list, so the correction carries this one bit and nothing left from
    // earlier. The leading 0 is the bit's new state.
    c_.Comandi.ListaScritturaBlocco2 = ListaScrittura{
        RecScrittura{0, Stato::FLAG, Stato::BIT_EMULAZIONE_LAMBDA}};
    ok = c_.Blocchi.ScriviListaBlocco2() || Fallisce();
  }
  AggiornaPagina(SCHEDA_LAMBDA);
  return ok;
}

bool EsecutoreComandiEcu::ArchivioNonScritto() {
  // The archive goes back to block 17 as the ECU holds it (the write read it fresh): a
  // record or an erase the ECU did not take must not ride along with the next write.
  s_->ConvertiArchivio(true);
  return Fallisce();
}

bool EsecutoreComandiEcu::Cmd48CancellaArchivio() {
  // An image that cannot be built whole is never written.
  if (!s_->CancellaRecordArchivio(c_.Esecutore.RecordArchivioDaCancellare)) return Fallisce();
  if (!c_.Blocchi.ScriviListaBlocco17()) return ArchivioNonScritto();
  s_->ConvertiArchivio(true);
  s_->ArchivioInstallatoreCambiato();
  return true;
}

bool EsecutoreComandiEcu::Cmd49TempiObd() {
  // The second write finds the list in its resting form and writes block 14 back as
  // read: the ECU then holds the timings the page shows.
  TrasferimentiBlocchi& b = c_.Blocchi;
  bool ok = (b.ScriviListaBlocco14() && b.ScriviListaBlocco14()) || Fallisce();
  c_.Registro.BloccoAggiornato(BLOCCO_OBD_TEMPI);
  // Code 86 continues with CP_SCRIVI_BLOCCO3, but only after both timing writes succeeded; code 49
  // ends here.
  if (ok && codice_ == CP_SCRIVI_TEMPI_OBD_BLOCCO3) seguito_ = CP_SCRIVI_BLOCCO3;
  return ok;
}

bool EsecutoreComandiEcu::Cmd54Blocco15() {
  bool ok = c_.Blocchi.ScriviListaBlocco15() || Fallisce();
  // Block 15 is shown again whatever the outcome: the block holds what the ECU last
  // gave.
  c_.Registro.BloccoAggiornato(BLOCCO_SERVIZIO);
  return ok;
}

bool EsecutoreComandiEcu::Cmd56AcquisisciSequenza() {
  // The same long-wait command 0x5C serves the wizard codes with 1 to 3; here the subcode is 4.
  // The injection sequence is computed only once this command has succeeded.
  if (!ModBlck::InviaComandoAttesaLunga(c_.Trasferimenti, 0x5C, 4, c_.Memorie.RispostaComandoLungo))
    return Fallisce();
  switch (ModBlck::CalcolaSequenzaIniezione(c_.Modello, c_.Comandi, c_.Registro)) {
    // The result reaches the ECU through the follow-up code, which writes the block 15 list.
    case EsitoSequenza::Calcolata: seguito_ = CP_SCRIVI_BLOCCO15; return true;
    case EsitoSequenza::Impossibile: return false;  // the sequence page's own box was shown
    case EsitoSequenza::NonValida: break;
  }
  return Fallisce();
}

bool EsecutoreComandiEcu::Cmd57TipoIniettori() {
  bool ok = (c_.Blocchi.ScriviListaBlocco3() && c_.Blocchi.ScriviListaBlocco15()) || Fallisce();
  if (Su(SCHEDA_COMMUTAZIONE)) AggiornaPagina(SCHEDA_COMMUTAZIONE);
  return ok;
}

bool EsecutoreComandiEcu::Cmd59Wizard() {
  // Codes 59, 60 and 61 become subcodes 1, 2 and 3. Giving this action to another code would send
  // whatever the subtraction yields.
  const auto sottocodice = static_cast<uint8_t>(codice_ - 58);
  return ModBlck::InviaComandoAttesaLunga(c_.Trasferimenti, 0x5C, sottocodice, c_.Memorie.RispostaComandoLungo) ||
         Fallisce();
}

bool EsecutoreComandiEcu::Cmd63ScriviArchivio() {
  int32_t tipo = 0;
  // A value of -1 asks for a single record of type 1. It is reset before the record is built, so a
  // failure does not turn the next ordinary archive write into type 1.
  if (c_.Esecutore.ArchiviaTaratura == -1) {
    tipo = 1;
    c_.Esecutore.ArchiviaTaratura = 0;
  }
  if (!s_->AggiungiRecordArchivio(tipo)) return Fallisce();
  if (!c_.Blocchi.ScriviListaBlocco17()) return ArchivioNonScritto();
  s_->ConvertiArchivio(true);
  return true;
}

bool EsecutoreComandiEcu::Cmd64CampioniBenzinaExt() {
  return ModBlck::TrasferisciCampioniBenzinaExt(c_.Trasferimenti.Ponte, c_.Tabelle.CampioniBenzinaExt, false,
                                                false) == 0 ||
         Fallisce();
}

bool EsecutoreComandiEcu::Cmd65CampioniGasExt() {
  return ModBlck::LeggiCampioniGasExt(c_.Trasferimenti.Ponte, c_.Tabelle.CampioniGasExt) == 0 || Fallisce();
}

bool EsecutoreComandiEcu::Cmd66RisultatoExt() {
  // Codes 66, 72 and 73 use this same transfer on the same table and differ in its last two flags:
  // false/false here, true/false for 72 and true/true for 73.
  return ModBlck::TrasferisciRisultatoExt(c_.Trasferimenti.Ponte, c_.Tabelle.CampioniRisultatoExt, false, false) ==
             0 ||
         Fallisce();
}

bool EsecutoreComandiEcu::Cmd67IstogrammaExt() {
  return ModBlck::LeggiIstogrammaExt(c_.Trasferimenti.Ponte, c_.Tabelle.CampioniIstogrammaExt) == 0 || Fallisce();
}

bool EsecutoreComandiEcu::Cmd68CancellaExt() {
  CollegamentoPonte& p = c_.Trasferimenti.Ponte;
  TabelleEstese& t = c_.Tabelle;
  int32_t esito = 0;
  switch (codice_) {
    case 68: esito = ModBlck::CancellaCampioniBenzinaExt(p, t.CampioniBenzinaExt); break;
    case 69: esito = ModBlck::CancellaCampioniGasExt(p, t.CampioniGasExt); break;
    // Stands for code 70, the remaining code whose row leads here. A new row pointing to this
    // action would erase the histogram unless it gets its own case.
    default: esito = ModBlck::CancellaIstogrammaExt(p, t.CampioniIstogrammaExt); break;
  }
  return esito == 0 || Fallisce();
}

bool EsecutoreComandiEcu::Cmd71BitBloccaMappa() {
  bool ok = ModBlck::TrasferisciBitBloccaMappa(c_.Trasferimenti.Ponte, c_.Tabelle.BitBloccaMappa, true) == 0 ||
            Fallisce();
  // The page is told after a refused write too.
  Servizi().BitBloccaMappaCambiati();
  return ok;
}

bool EsecutoreComandiEcu::Cmd72ValoriRisultatoExt() {
  return ModBlck::TrasferisciRisultatoExt(c_.Trasferimenti.Ponte, c_.Tabelle.CampioniRisultatoExt, true, false) ==
             0 ||
         Fallisce();
}

bool EsecutoreComandiEcu::Cmd73AzzeraRisultatoExt() {
  return ModBlck::TrasferisciRisultatoExt(c_.Trasferimenti.Ponte, c_.Tabelle.CampioniRisultatoExt, true, true) ==
             0 ||
         Fallisce();
}

bool EsecutoreComandiEcu::Cmd87ObdDat3() {
  if (c_.Blocchi.ScriviListaBlocco19(false)) return true;
  // The scan tool changed its monitored list in the block table before the post: the
  // table takes back what the ECU holds.
  {
    // The inner block limits modo to the read, so it is gone before Fallisce opens a box. The
    // read's result is not looked at, because the command has failed already.
    ModTrasferimento::ModoDiretto modo(c_.Trasferimenti.Ponte);
    if (modo.Attivo()) c_.Blocchi.LeggiBlocco(BLOCCO_OBD_DAT3);
  }
  return Fallisce();
}

bool EsecutoreComandiEcu::Cmd90Tester() {
  // The car's services report in the scan tool's own grid and boxes, never in the
  // executor's message box; with the window closed nothing is asked of the car.
  ModTester::FinestraRichieste* f = s_->ScanTool();
  // Both the window and the clock are needed. Without them the requests are skipped, yet the
  // command still counts as done and the pages are told below that results are ready.
  if (f && c_.Orologio) {
    ModTester::ContestoRichiesteTester c{c_.Trasferimenti.Ponte,
                                         c_.Modello,
                                         c_.Trasferimenti.Impostazioni,
                                         *c_.Orologio,
                                         [f](int32_t n) { return f->Voce(n); },
                                         f->Pid(),
                                         f->DescrizioniDtc(),
                                         f->TipiInfo(),
                                         f->ColonnaLingua(),
                                         {}};
    switch (codice_) {
      case 90: ModTester::LeggiFreezeFrame(c, f->Messaggio(), f->Sfondo(), f->Griglia()); break;
      case 91:
      case 95:
        // For both trouble-code reads, the supported PIDs are refreshed from the block table and
        // the grid refilled before the car is asked. codice_ goes along so that the reader can
        // tell 91 from 95.
        ModTester::AggiornaPidSupportati(c_.Modello.TabellaBlocchi[BLOCCO_OBD_DAT3], f->Pid());
        ModTester::RiempiGrigliaPid(f->Griglia(), f->Pid(), f->ColonnaLingua(), f->Titoli());
        ModTester::LeggiCodiciDtc(c, f->Messaggio(), f->Sfondo(), f->Griglia(), codice_);
        break;
      case 92: ModTester::LeggiInfoVeicolo(c, f->Griglia(), f->Messaggio(), f->Sfondo()); break;
      // Stands for code 93, the last of the codes whose rows lead here.
      default: ModTester::CancellaCodiciDtc(c, f->Messaggio(), f->Sfondo()); break;
    }
  }
  Servizi().ScanToolRisultatiPronti();
  return true;
}

bool EsecutoreComandiEcu::Cmd99ErroriSelettivi() {
  bool ok = c_.Blocchi.ScriviListaBlocco20() || Fallisce();
  c_.Registro.BloccoAggiornato(BLOCCO_OBD_ERR);
  return ok;
}

bool EsecutoreComandiEcu::Cmd102DatiObdErroriSelettivi() {
  // Block 12 goes first; if it is refused, block 20 is not sent, but both are announced below.
  bool ok = (c_.Blocchi.ScriviListaBlocco12() && c_.Blocchi.ScriviListaBlocco20()) || Fallisce();
  for (int32_t blocco : {BLOCCO_OBD_DATA, BLOCCO_OBD_ERR}) c_.Registro.BloccoAggiornato(blocco);
  return ok;
}

bool EsecutoreComandiEcu::Cmd103InfoErroriObd() {
  // An ECU without selective errors is no failure: nothing is asked of it and no box appears.
  if (!c_.Globali.ErroriSelettiviSupportati) return true;
  return c_.Blocchi.LeggiOBDInfoError() || Fallisce();
}

// Lets a code be known and yet send nothing. With no row at all, EseguiComandoPendente would show
// the communication error for it.
bool EsecutoreComandiEcu::NessunaAzione() { return true; }

// ---- The restore after an interrupted auto-calibration ----------------------------

bool EsecutoreComandiEcu::Ripristina() {
  CopieTaratura& t = c_.Esecutore.Taratura;
  // Without a complete set of copies there is nothing to put back, and that counts as success.
  if (!RipristinoTaratura::CopieComplete(t)) return true;
  bool ok = false;
  try {
    // Lives inside the try block, so polling is switched back on before the failure box below
    // opens, on the exception path as well.
    PollingAllaFine polling(c_.Trasferimenti.Ponte);
    ok = PassiRipristino();
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    // The ECU may still hold the calibration's trial values: the next connect tries
    // again, and the installer knows.
    c_.Dati.MarcatoreAutoTaratura = -1.0;
    // Shown directly and not through Fallisce, which takes its text from the current row: between
    // commands riga_ is null and Fallisce would stay silent.
    MostraVoce(VOCE_RIPRISTINO_FALLITO, true);
  }
  return ok;
}

bool EsecutoreComandiEcu::PassiRipristino() {
  ContestoTrasferimenti& c = c_.Trasferimenti;
  // Both the accepted mode change and an active link are required before a calibration value is
  // written.
  if (!c.InviaPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_DIRETTO)), "direct mode") ||
      c.Ponte.StatoPonte().StatoLink != LINK_PONTE_ATTIVO)
    return false;
  // The restore answers with a text, and an empty one counts as success.
  return RipristinoTaratura::Ripristina(c, c_.Esecutore.Taratura, c.Attendi).empty();
}

// ---- Code 38: the adaptivity table from a map file ---------------------------------

int32_t EsecutoreComandiEcu::LeggiMappeVcmRpmDafileEScarica(const std::string& /*testoRisultato*/,
                                                            const std::string& percorso) {
  // Returns 0 for success, ESITO_FILE_MAPPA_ERRATO for a file that cannot be used, or the code of
  // the step that failed. The file is checked completely before the bridge is touched, so a bad
  // one changes nothing in the ECU.
  std::string contenuto;
  if (percorso.empty() || !Piattaforma::LeggiFile(percorso, contenuto)) return ESITO_FILE_MAPPA_ERRATO;
  std::string riga;
  bool trovata = false;
  {
    size_t inizio = 0;
    bool sezione = false;
    // The <= lets the empty text after a final line break count as a line: a file ending in
    // "[TRisult]" and a break yields an empty table line, and the function then returns 0 without
    // writing.
    while (inizio <= contenuto.size()) {
      size_t fine = contenuto.find('\n', inizio);
      if (fine == std::string::npos) fine = contenuto.size();
      std::string r = SenzaFineRiga(contenuto.substr(inizio, fine - inizio));
      // Tested before the header comparison, so the line right after "[TRisult]" is taken whatever
      // it contains, and nothing beyond it is read.
      if (sezione) {
        riga = r;
        trovata = true;
        break;
      }
      if (r == "[TRisult]") sezione = true;
      if (fine == contenuto.size()) break;
      inizio = fine + 1;
    }
  }
  // No table in the file: nothing to write, and the bridge is left as it is.
  if (!trovata || riga.empty()) return 0;

  // The line is a whole result-table reply frame: checked (hexadecimal, length byte,
  // XOR) before any of it goes to the ECU.
  std::string esa = riga;
  const std::string trama = ModGlobFunct::ConvertiEsadecimaleInTesto(esa);
  // Seven bytes is the smallest frame: six ahead of the data and one after. The size test also
  // keeps the subtraction below from wrapping round.
  if (trama.size() < 7 || ModTrasferimento::VerificaRispostaEcu(RICHIESTA_RISULTATO, trama) !=
                               ModTrasferimento::EsitoScambio::Ok)
    return ESITO_FILE_MAPPA_ERRATO;
  // Drops the six leading bytes and the closing one: a 71-byte frame leaves 64 bytes of table.
  const std::string tabella = trama.substr(6, trama.size() - 7);
  if (tabella.size() != LUNGHEZZA_META_TABELLA) return ESITO_FILE_MAPPA_ERRATO;

  ContestoTrasferimenti& c = c_.Trasferimenti;
  ModTrasferimento::ModoDiretto modo(c.Ponte);
  // A failed activation whose code is 0 would look like success to the caller, so ESITO_PIPE_DATI
  // takes its place.
  if (!modo.Attivo()) return modo.CodiceAttivazione() != 0 ? modo.CodiceAttivazione() : ESITO_PIPE_DATI;
  int32_t esito = 0;
  // One block 2 write sets the adaptivity option and clears the MAP adaptivity bit; the leading 1
  // and 0 are the new states of the bits.
  c_.Comandi.ListaScritturaBlocco2 = ListaScrittura{
      RecScrittura{1, Stato::FLAG, Stato::BIT_OPZIONE_ADATTIVITA},
      RecScrittura{0, Stato::FLAG, Stato::BIT_ADATTIVITA_MAP}};
  // The steps run in a fixed order: flags, erase of the gas samples, table, erase of the
  // histogram. Each is tried only if the one before it succeeded, and esito keeps the code of the
  // one that failed.
  if (!c_.Blocchi.ScriviListaBlocco2()) {
    esito = ESITO_SCRITTURA_BLOCCO2;
  } else if ((esito = ModBlck::CancellaCampioniGas(c)) == 0) {
    std::string risposta;
    if (!c.Scambia(TramaEcu::Richiesta(CMD_WRIT_ADAT, tabella), risposta, -1, "adaptivity table write"))
      esito = c.UltimoCodice != 0 ? c.UltimoCodice : ESITO_PIPE_DATI;
    else
      esito = ModBlck::CancellaIstogramma(c);
  }
  // Ripristina stands first in the test so that it runs even after an earlier error. Its own code
  // is used only when esito is still 0, so the first failure is the one returned.
  if (!modo.Ripristina() && esito == 0)
    esito = modo.CodiceRipristino() != 0 ? modo.CodiceRipristino() : ESITO_PIPE_DATI;
  return esito;
}
