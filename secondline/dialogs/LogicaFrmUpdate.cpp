#include "secondline/dialogs/LogicaFrmUpdate.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/LogicaFirmwareSecondaLinea.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Campioni.h"
#include "secondline/model/ModZU315Compensazioni.h"
#include "secondline/model/ModZU315Correzione.h"
#include "secondline/model/SegnoAggiornamentoFw.h"

namespace {

using Id = MessaggiFileZU740::IdMessaggioFile;

constexpr const char* CRLF = "\r\n";
constexpr const char* OK = "%OK";
constexpr const char* KO = "%KO";
constexpr const char* ERRORE_COMUNICAZIONE = "COMUNICATION ERROR, SEND MESSAGE";
// The steps' names on the window; a failure names the step it stopped in.
constexpr const char* PASSO_INIZIO = "Inizialization";
constexpr const char* PASSO_CANCELLAZIONE = "Erase Flash";
constexpr const char* PASSO_SCRITTURA = "Write Memory";
constexpr const char* PASSO_FINE_SCRITTURA = "Write End";
constexpr const char* PASSO_CONFIGURAZIONE = "Configuration";
constexpr int TENTATIVI = 3;
constexpr int32_t BARRA_INIZIO = 45;
constexpr int32_t BARRA_MARGINE = 90;
constexpr size_t LUNGHEZZA_RISPOSTA_COLLAUDO = 22;
constexpr size_t DATI_COLLAUDO = CampiSecondaLinea::Collaudo::LUNGHEZZA;
constexpr int16_t SILENZIO_RIAVVIO_MS = 30000;
constexpr double ATTESA_ERRORE_LETTURA_US = 11 * 100000.0;

std::string Maiuscolo(std::string t) {
  for (char& ch : t)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return t;
}

std::string Esa6(uint32_t a) {
  char b[16];
  std::snprintf(b, sizeof b, "%06X", a);
  return b;
}

std::string DataOraLocale() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char b[32];
  std::strftime(b, sizeof b, "%Y%m%d_%H%M%S", &tm);
  return b;
}

// A commissioning reply the ECU sent whole: 22 bytes, the read's echo, status 0, its
// checksum right.
bool RispostaCollaudoIntera(std::string_view r) {
  return r.size() == LUNGHEZZA_RISPOSTA_COLLAUDO && TramaEcu::IntegraTrama(r) &&
         TramaEcu::Byte(r, TramaEcu::POS_INIZIO) == TramaEcu::INIZIO_RISPOSTA &&
         TramaEcu::Byte(r, TramaEcu::POS_COMANDO) == CMD_READ_DCOL_FL && TramaEcu::Byte(r, TramaEcu::POS_ESITO) == 0;
}

// The 16 data bytes of a whole commissioning reply.
std::string DatiCollaudo(const std::string& risposta) {
  return risposta.substr(TramaEcu::POS_DATI_RISPOSTA - 1, DATI_COLLAUDO);
}

// The ECU is being programmed from the moment it is asked into programming mode to
// the end of the update, whatever the outcome: a request to end waits for it.
class Programmazione {
 public:
  explicit Programmazione(ContestoSecondaLinea& c) : c_(c) { c_.ProgrammazioneInCorso = true; }
  ~Programmazione() { c_.ProgrammazioneInCorso = false; }
  Programmazione(const Programmazione&) = delete;
  Programmazione& operator=(const Programmazione&) = delete;

 private:
  ContestoSecondaLinea& c_;
};

}  // namespace

LogicaFrmUpdate::LogicaFrmUpdate(ContestoSecondaLinea& c, VistaFrmUpdate& vista,
                                 ConfigurazioneFrmUpdate& configurazione, std::function<std::string(int)> voce,
                                 OpzioniFrmUpdate opzioni)
    : c_(c), v_(vista), conf_(configurazione), voce_(std::move(voce)), o_(std::move(opzioni)) {
  if (!o_.DataOra) o_.DataOra = DataOraLocale;
  if (!voce_) voce_ = [](int) { return std::string(); };
}

// ---- the window's events --------------------------------------------------------------

void LogicaFrmUpdate::Carica() {
  stato_ = STATO_ATTESA;
  uscita_ = Uscita::Nessuna;
  v_.ImpostaRilasci("", "");
  v_.MostraAvanti(true);
  v_.MostraEsc(true);
  v_.MostraPasso(false);
  v_.MostraBarra(false);
  v_.AbilitaAvanti(true);
  v_.ImpostaEtichetteRilasci(voce_(VOCE_RILASCIO_ECU), voce_(VOCE_RILASCIO_FILE));
  versioneEcuApertura_ = c_.Comm.FirmwareEcuVersNum();
  if (EcuTroppoVecchia()) {
    v_.ImpostaMessaggio(CRLF + voce_(VOCE_TROPPO_VECCHIA));
    v_.MostraAvanti(false);
  } else {
    v_.ImpostaMessaggio(voce_(VOCE_APERTURA) + CRLF + voce_(VOCE_APERTURA + 1) + CRLF + CRLF +
                        voce_(VOCE_APERTURA + 2));
  }
  MostraRilasci();
  v_.CursoreAttesa(false);
}

void LogicaFrmUpdate::Avanti() {
  // Nothing can be programmed into an ECU too old to take this firmware; and one
  // sequence at a time (the waits let clicks through).
  if (EcuTroppoVecchia() || inCorso_) return;
  inCorso_ = true;
  v_.AbilitaAvanti(false);
  try {
    // An ECU programming its flash has no live data to give.
    const bool letto = EcuInProgrammazione() ? false : LeggiTempoReale();
    if (stato_ == STATO_ATTESA) {
      ControlloMotore();
    } else if (stato_ == STATO_PRONTO) {
      Aggiorna(letto);
    }
  } catch (...) {
    Fallisce(Testo(Id::AggGuastoImprevisto));
  }
  c_.Comm.AttesaGlobale_usec_Default();
  v_.CursoreAttesa(false);
  v_.AbilitaAvanti(true);
  inCorso_ = false;
  if (fineChiesta_) ChiudiPerFine();
}

void LogicaFrmUpdate::AnnunciaFine() {
  fineChiesta_ = true;
  if (!inCorso_) {
    ChiudiPerFine();
  } else if (c_.ProgrammazioneInCorso) {
    v_.ImpostaMessaggio(TestoFine());
  }
}

std::string LogicaFrmUpdate::TestoFine() const { return Testo(Id::AggFineDopoAggiornamento); }

void LogicaFrmUpdate::ChiudiPerFine() {
  c_.Richieste.EcuVerificata = false;
  c_.VerificaFirmware.RichiestaChiusura = true;
  uscita_ = Uscita::ChiudiProgramma;
  v_.Chiudi();
}

void LogicaFrmUpdate::Esc() {
  if (!inCorso_) AzioneEsc();
}

void LogicaFrmUpdate::AzioneEsc() {
  RichiesteEcu& r = c_.Richieste;
  switch (stato_) {
    case STATO_FINITO:
      r.EcuVerificata = true;
      r.RICH_LEGGI_MEM1 = r.RICH_LEGGI_BLOCCO2 = r.RICH_LEGGI_BLOCCO3 = r.RICH_LEGGI_TABELLA_COR =
          r.RICH_LEGGI_COMPENSAZIONI = r.RICH_LEGGI_COLLAUDO = r.RICH_LEGGI_BLOCCO7 = RichiesteEcu::SI;
      c_.Dati.RicaricaPagineBlocco3 = true;
      c_.Dati.Blocco7.clear();
      uscita_ = Uscita::RileggiEcu;
      v_.Chiudi();
      break;
    case STATO_USCITA: ChiudiPerFine(); break;
    default:
      v_.ImpostaMessaggio(CRLF + voce_(VOCE_PRIMO_ESC) + CRLF + CRLF);
      stato_ = STATO_USCITA;
      v_.MostraAvanti(false);
      break;
  }
}

void LogicaFrmUpdate::TastoSu(int codiceTasto, int statoShift) {
  constexpr int TASTO_U = 85, CTRL_ALT = 6;
  if (codiceTasto == TASTO_U && statoShift == CTRL_ALT && !EcuTroppoVecchia()) v_.MostraAvanti(true);
}

// ---- engine check and update -----------------------------------------------------------

bool LogicaFrmUpdate::LeggiTempoReale() { return ModZU315::RichiediLetturaBlocco(c_, 1); }

bool LogicaFrmUpdate::MotoreFermo() const {
  const RecTempoReale& t = c_.Dati.TempoReale;
  return t.Rpm == 0 && t.Chiave == 0;
}

bool LogicaFrmUpdate::EcuInProgrammazione() const {
  return c_.Comm.EcuState == ECU_PRG || c_.Comm.EcuState == ECU_FLASH;
}

bool LogicaFrmUpdate::EcuTroppoVecchia() const {
  return versioneEcuApertura_ >= 1 && versioneEcuApertura_ <= LogicaFirmwareSecondaLinea::VERSIONE_NON_AGGIORNABILE;
}

void LogicaFrmUpdate::MostraRilasci() {
  const ClsComm& p = c_.Comm;
  using MessaggiFileZU740::Stampabile;
  v_.ImpostaRilasci(Stampabile(p.FirmwareEcuVersStr() + " - " + p.FirmwareEcuDataStr()),
                    Stampabile(p.FirmwareFleVersStr() + " - " + p.FirmwareFleDataStr()));
}

void LogicaFrmUpdate::ControlloMotore() {
  // Stale live data never pass the check: without a fresh reading the update waits.
  if (!EcuInProgrammazione() && !LeggiTempoReale()) {
    v_.ImpostaMessaggio(voce_(VOCE_ERRORE_COMUNICAZIONE));
    Attendi(ATTESA_ERRORE_LETTURA_US);
    stato_ = STATO_ATTESA;
    return;
  }
  if (!EcuInProgrammazione() && !MotoreFermo()) {
    stato_ = STATO_ATTESA;
    v_.ImpostaMessaggio(CRLF + voce_(VOCE_MOTORE));
    return;
  }
  stato_ = STATO_PRONTO;
  v_.CursoreAttesa(false);
  v_.ImpostaMessaggio(voce_(VOCE_CONFERMA) + CRLF + voce_(VOCE_CONFERMA + 1) + CRLF + CRLF + voce_(VOCE_CONFERMA + 2));
}

void LogicaFrmUpdate::Aggiorna(bool tempoRealeLetto) {
  if (!EcuInProgrammazione() && (!tempoRealeLetto || !MotoreFermo())) {
    stato_ = STATO_ATTESA;
    v_.ImpostaMessaggio(tempoRealeLetto ? CRLF + voce_(VOCE_MOTORE) : voce_(VOCE_ERRORE_COMUNICAZIONE));
    v_.MostraAvanti(true);
    v_.MostraEsc(true);
    v_.MostraPasso(false);
    v_.MostraBarra(false);
    return;
  }
  if (!EseguiAggiornamento()) return;
  c_.Richieste.EcuVerificata = true;
  stato_ = STATO_FINITO;
  std::string testo = voce_(VOCE_FINE) + CRLF + CRLF + voce_(VOCE_FINE + 1);
  if (!copia_.empty()) testo += CRLF + Testo(Id::AggCopiaConfigurazione) + " " + MessaggiFileZU740::Percorso(copia_);
  v_.ImpostaMessaggio(testo);
  v_.MostraAvanti(false);
  v_.MostraEsc(true);
  v_.MostraPasso(false);
  v_.MostraBarra(false);
}

bool LogicaFrmUpdate::EseguiAggiornamento() {
  errore_.clear();
  ClsComm& p = c_.Comm;

  // The image and the identities as they are now; the image must be meant for this
  // ECU's project.
  std::string motivo;
  p.FirmwareEcu.clear();
  if (!ModComm::LeggiFirmwareEcu(c_, &motivo)) return Fallisce(Testo(Id::AggImmagineInutilizzabile, {motivo}));
  MostraRilasci();
  const std::string codiceFile = Maiuscolo(p.DescProgettoFle_CODICE());
  const std::string codiceEcu = Maiuscolo(p.DescProgettoEcu_CODICE());
  using MessaggiFileZU740::Stampabile;
  if (codiceFile.empty()) return Fallisce(Testo(Id::AggImmagineSenzaProgetto));
  if (!codiceEcu.empty() && codiceEcu != codiceFile)
    return Fallisce(Testo(Id::AggProgettoDiverso, {Stampabile(codiceFile), Stampabile(codiceEcu)}));
  if (!Prepara()) return false;
  // Asked to end before anything was sent to program it: the ECU stays as it is.
  if (fineChiesta_ || c_.FineInCorso) return Fallisce(Testo(Id::AggFineChiesta));

  const Programmazione programmazione(c_);
  v_.CursoreAttesa(true);
  v_.MostraAvanti(false);
  v_.MostraEsc(false);
  v_.MostraPasso(true);
  v_.MostraBarra(true);
  Barra(BARRA_INIZIO);

  const std::string attesa = "(max " + Numeri::TestoBreve(Numeri::ArrotondaDecimali(AttesaLunga() / 1e6, 1), ".") +
                             " s)";
  Passo(std::string(PASSO_INIZIO) + " " + attesa);
  if (!EntraModoProgrammazione()) return Fallisce(Testo(Id::AggNoModoProgrammazione, {PASSO_INIZIO}));
  ScriviSegno();
  Passo(std::string(PASSO_CANCELLAZIONE) + " " + attesa);
  if (!EraseAllFlash()) {
    // Nothing sent that could have erased it: no mark to leave.
    if (!flashToccata_) SegnoAggiornamentoFw::Cancella(c_);
    return Fallisce(Testo(Id::AggCancellazioneNonConfermata, {PASSO_CANCELLAZIONE}));
  }

  Passo(PASSO_SCRITTURA);
  bool chiusa = false;
  if (!ScriviMemoria(chiusa)) return false;

  Passo(PASSO_FINE_SCRITTURA);
  const int16_t silenzio = p.Attesa_Silenzio;
  // No keep-alive while the ECU restarts.
  p.Attesa_Silenzio = SILENZIO_RIAVVIO_MS;
  p.LoadWDogSend();
  const bool chiusura = ChiudiScritturaFlash();
  if (chiusura) Lampeggia(o_.PassiRiavvio, o_.PassoRiavvioUs);
  p.Attesa_Silenzio = silenzio;
  p.LoadWDogSend();
  if (!chiusura) return Fallisce(Testo(Id::AggFineScritturaNonConfermata, {PASSO_FINE_SCRITTURA}));

  // The ECU restarted with its new program: it must say so.
  p.FirmwareEcu.clear();
  ModComm::LeggiFirmwareEcu(c_);
  MostraRilasci();
  ModZU315::VerificaVersioneSmagrimento(c_);
  ModZU315::VerificaVersioneBlocco7(c_);
  if (p.FirmwareEcu.empty() || p.FirmwareEcu != p.FirmwareFle)
    return Fallisce(
        Testo(Id::AggVersioneDopoRiavvio, {Stampabile(p.FirmwareEcuVersStr() + " - " + p.FirmwareEcuDataStr()),
                                           Stampabile(p.FirmwareFleVersStr() + " - " + p.FirmwareFleDataStr())}));

  Passo(std::string(PASSO_CONFIGURAZIONE) + " ");
  Barra(BARRA_INIZIO);
  Cresci(10, 15, 20000);
  if (!RiportaDatiCollaudo()) return Fallisce(Testo(Id::AggCollaudoNonRiscritto, {PASSO_CONFIGURAZIONE}));
  if (!conf_.FileParametriInvia(configurazione_, servizio_))
    return Fallisce(
        Testo(Id::AggConfigurazioneNonInviata, {PASSO_CONFIGURAZIONE, MessaggiFileZU740::Percorso(configurazione_)}));

  Passo("Save Flash ");
  p.AttesaGlobale_usec_Default();
  Cresci(10, 15, 20000);
  Passo("End UpGrade ");
  Barra(v_.LarghezzaPasso() - BARRA_MARGINE);
  SegnoAggiornamentoFw::Cancella(c_);
  Lampeggia(10, 100000);
  return true;
}

void LogicaFrmUpdate::ScriviSegno() {
  const ClsComm& p = c_.Comm;
  SegnoAggiornamentoFw::Contenuto segno;
  segno.Immagine = MessaggiFileZU740::Stampabile(p.FirmwareFleVersStr() + " - " + p.FirmwareFleDataStr());
  segno.Configurazione = configurazione_;
  segno.Copia = copia_;
  segno.Collaudo = datiCollaudo_;
  segno.Ecu = ecu_;
  segno.Servizio = servizio_;
  std::string motivo;
  if (!SegnoAggiornamentoFw::Scrivi(c_, segno, &motivo))
    ModComm::ScriviLogRxTx(c_, "AggiornamentoInCorso Error ", motivo);
}

// What must be safe before anything is erased: the configuration in a file, the
// commissioning data whole. Once the flash has been touched, a retry goes on with
// what the first run kept.
bool LogicaFrmUpdate::Prepara() {
  if (preparato_ && flashToccata_) return true;
  switch (RiprendiDaSegno()) {
    case Segno::Ripreso: return true;
    case Segno::EcuNonRiconosciuta: return Fallisce(Testo(Id::AggCollaudoNonLetto));
    case Segno::Nessuno: break;
  }
  preparato_ = false;
  const ClsComm& p = c_.Comm;
  ecu_ = p.FirmwareEcu;
  if (!LeggiConfigurazioneEcu()) return false;
  if (p.FirmwareEcuVersNum() == p.FirmwareFleVersNum()) {
    const std::string upda = Percorso("\\LNG\\Upda.Xar");
    if (!conf_.SalvaFileConfigurazione(upda))
      return Fallisce(Testo(Id::AggConfigurazioneNonSalvata, {MessaggiFileZU740::Percorso(upda)}));
    configurazione_ = upda;
    copia_.clear();
  } else {
    // The fuel's default replaces the configuration afterwards: the one the ECU has
    // is kept in a copy of its own first.
    const std::string copia = Percorso("\\LNG\\Upda_" + o_.DataOra() + ".Xar");
    if (!conf_.SalvaFileConfigurazione(copia))
      return Fallisce(Testo(Id::AggConfigurazioneNonSalvata, {MessaggiFileZU740::Percorso(copia)}));
    copia_ = copia;
    const bool metano = (c_.Dati.Blocco3.OpzioniBlocco3 & CampiSecondaLinea::Blocco3::BIT_METANO) != 0;
    configurazione_ = Percorso(metano ? "\\LNG\\DefaultCng.Xar" : "\\LNG\\Default.Xar");
  }
  if (!LeggiDatiCollaudo()) return false;
  preparato_ = true;
  return true;
}

// An update that did not end left its mark: the ECU may no longer hold its
// configuration nor its commissioning data, so those the first try kept go back. A
// mark that cannot be resumed from (damaged, its file gone) leaves the preparation to
// read the ECU as for a first try; so does a mark written for another ECU, which goes.
LogicaFrmUpdate::Segno LogicaFrmUpdate::RiprendiDaSegno() {
  const std::optional<SegnoAggiornamentoFw::Contenuto> segno = SegnoAggiornamentoFw::Leggi(c_);
  if (!segno || !segno->Integro || !RispostaCollaudoIntera(segno->Collaudo) ||
      !ModGlobFunct::EsisteFile(segno->Configurazione))
    return Segno::Nessuno;
  // An ECU that answers only in programming mode is the one whose update was cut.
  if (!EcuInProgrammazione()) {
    const std::optional<std::string> collaudo = LeggiRispostaCollaudo();
    if (!collaudo) return Segno::EcuNonRiconosciuta;
    if (!SegnoDiQuestaEcu(*segno, *collaudo)) {
      SegnoAggiornamentoFw::Cancella(c_);
      ModComm::ScriviLogRxTx(c_, "AggiornamentoInCorso ", "another ECU's mark dropped");
      Messaggi::Mostra(Testo(Id::AggSegnoAltraEcu), PulsantiMessaggio::Ok, IconaMessaggio::Avviso, v_.Caption());
      return Segno::Nessuno;
    }
  }
  configurazione_ = segno->Configurazione;
  copia_ = segno->Copia;
  datiCollaudo_ = segno->Collaudo;
  servizio_ = segno->Servizio;
  ecu_ = segno->Ecu;
  preparato_ = flashToccata_ = true;
  return Segno::Ripreso;
}

// The ECU the mark was written for: its commissioning data, read now, are erased (as
// the erase of a cut update leaves them) or the mark's, and the project it reports,
// when both name one, is the mark's.
bool LogicaFrmUpdate::SegnoDiQuestaEcu(const SegnoAggiornamentoFw::Contenuto& segno,
                                       const std::string& collaudo) const {
  const std::string dati = DatiCollaudo(collaudo);
  const bool cancellati = std::all_of(dati.begin(), dati.end(), [](char b) { return b == '\0'; }) ||
                          std::all_of(dati.begin(), dati.end(), [](char b) { return static_cast<uint8_t>(b) == 0xFF; });
  if (!cancellati && dati != DatiCollaudo(segno.Collaudo)) return false;
  const std::string progetto = Maiuscolo(ClsComm::Parola(segno.Ecu, 2));
  const std::string progettoEcu = Maiuscolo(c_.Comm.DescProgettoEcu_CODICE());
  return progetto.empty() || progettoEcu.empty() || progetto == progettoEcu;
}

// The configuration kept must be the ECU's own: the window may open before the main
// window has read a single block, so everything the file holds is read now, and a
// configuration that could not be read whole is never saved (nor the flash erased).
bool LogicaFrmUpdate::LeggiConfigurazioneEcu() {
  ModZU315::VerificaVersioneSmagrimento(c_);
  ModZU315::VerificaVersioneBlocco7(c_);
  const auto nonLetto = [this](const std::string& cosa) { return Fallisce(Testo(Id::AggNonLetto, {cosa})); };
  const auto blocco = [this](const char* n) { return Testo(Id::AggNomeBlocco, {n}); };
  if (!ModZU315::RichiediLetturaBlocco(c_, 2)) return nonLetto(blocco("2"));
  if (!ModZU315::RichiediLetturaBlocco(c_, 3)) return nonLetto(blocco("3"));
  if (!ModZU315::RichiediLetturaBlocco(c_, 8)) return nonLetto(blocco("7"));
  if (!ModZU315::LeggiTabelleCompensazione(c_)) return nonLetto(Testo(Id::AggNomeCompensazioni));
  if (!ModZU315::LeggiTabellaCorrezione(c_)) return nonLetto(Testo(Id::AggNomeCorrezione));
  if (!ModZU315::LeggiCampioni(c_, CAMPIONI_TUTTI)) return nonLetto(Testo(Id::AggNomeCampioni));
  // The file takes the working correction table: the ECU's, as just read.
  TabelleSecondaLinea& t = c_.TabelleEcu;
  t.TabellaCorrezione = t.TabellaCorrezioneEcu;
  servizio_ = c_.Dati.Blocco2;
  return true;
}

std::optional<std::string> LogicaFrmUpdate::LeggiRispostaCollaudo() {
  for (int i = 0; i < TENTATIVI; ++i) {
    ModComm::RispostaScambio r;
    if (Scambia(CMD_READ_DCOL_FL, {}, &r) && RispostaCollaudoIntera(r.Risposta)) return r.Risposta;
  }
  return std::nullopt;
}

bool LogicaFrmUpdate::LeggiDatiCollaudo() {
  const std::optional<std::string> r = LeggiRispostaCollaudo();
  if (!r) return Fallisce(Testo(Id::AggCollaudoNonLetto));
  datiCollaudo_ = *r;
  return true;
}

bool LogicaFrmUpdate::RiportaDatiCollaudo() {
  const std::string dati = DatiCollaudo(datiCollaudo_);
  for (int i = 0; i < TENTATIVI; ++i)
    if (Scambia(CMD_WRIT_DCOL, dati)) return true;
  return false;
}

bool LogicaFrmUpdate::ScriviMemoria(bool& chiusa) {
  const ClsComm& p = c_.Comm;
  const int64_t larghezza = p.LargFlash;
  const int64_t base = p.BFlash[0][0];
  std::optional<uint32_t> saltato;
  for (int64_t offset = 0; offset <= larghezza; offset += static_cast<int64_t>(BYTE_BLOCCO)) {
    const auto indirizzo = static_cast<uint32_t>(base + offset);
    std::string esito = WriteMemoryToTab(indirizzo);
    for (int i = 1; i < TENTATIVI && esito == KO; ++i) esito = WriteMemoryToTab(indirizzo);
    // The program is asked to end: a block its tries did not write stops the update
    // (its mark kept for the next start) instead of asking whether to go on, so that
    // an unanswering ECU cannot keep the program from ending.
    if (esito == KO && (fineChiesta_ || c_.FineInCorso))
      return Fallisce(Testo(Id::AggBloccoNonScritto, {PASSO_SCRITTURA, Esa6(indirizzo)}));
    if (esito == KO) {
      const RispostaMessaggio r = Messaggi::Mostra(std::string(CRLF) + ERRORE_COMUNICAZIONE + CRLF + "YES TO CONTINUE!",
                                                   PulsantiMessaggio::SiNo, IconaMessaggio::Nessuna,
                                                   v_.Caption() + " - ScaricaFirmwareDefaultParametri ");
      if (r != RispostaMessaggio::Si) {
        c_.Richieste.EcuVerificata = false;
        stato_ = STATO_FINITO;
        v_.MostraAvanti(false);
        v_.MostraEsc(false);
        v_.MostraPasso(false);
        v_.MostraBarra(false);
        chiusa = true;
        AzioneEsc();
        return false;
      }
      if (!saltato) saltato = indirizzo;
    }
    if (p.EcuState != ECU_FLASH) return Fallisce(Testo(Id::AggUscitaFlash, {PASSO_SCRITTURA, Esa6(indirizzo)}));
    if (larghezza > 0)
      Barra(Numeri::InteroPari32(static_cast<double>(v_.LarghezzaPasso() - BARRA_MARGINE) *
                                 static_cast<double>(offset) / static_cast<double>(larghezza)));
  }
  // A program with a block missing must not run: the writing is not ended, so the
  // ECU stays in flash mode for another try.
  if (saltato) return Fallisce(Testo(Id::AggBloccoNonScritto, {PASSO_SCRITTURA, Esa6(*saltato)}));
  return true;
}

std::string LogicaFrmUpdate::Testo(Id id, std::initializer_list<std::string_view> parti) const {
  return MessaggiFileZU740::Testo(c_, id, parti);
}

bool LogicaFrmUpdate::Fallisce(const std::string& perche) {
  errore_ = perche;
  v_.ImpostaMessaggio(voce_(VOCE_ERRORE_COMUNICAZIONE) + CRLF + CRLF + perche);
  v_.MostraAvanti(true);
  v_.MostraEsc(true);
  v_.MostraPasso(false);
  v_.MostraBarra(false);
  v_.CursoreAttesa(false);
  return false;
}

// ---- the ECU commands ------------------------------------------------------------------

double LogicaFrmUpdate::AttesaLunga() const {
  const ClsComm& p = c_.Comm;
  const double normale = p.AttesaGlobaleDefault_usec;
  return std::max(normale, std::min(normale * p.MolAttesaGlobale, MASSIMA_ATTESA_LUNGA_US));
}

bool LogicaFrmUpdate::EntraModoProgrammazione() {
  ClsComm& p = c_.Comm;
  if (p.EcuState == ECU_FLASH) return true;
  p.AttesaGlobale_usec = AttesaLunga();
  const bool ok = Scambia(CMD_SET_ECU_PRG, std::string(1, '\0')) && p.ComState != COM_RIAVVIO;
  p.AttesaGlobale_usec_Default();
  if (!ok) Messaggi::Mostra(ERRORE_COMUNICAZIONE, PulsantiMessaggio::Ok, IconaMessaggio::Critico, v_.Caption());
  return ok;
}

bool LogicaFrmUpdate::EraseAllFlash() {
  ClsComm& p = c_.Comm;
  const std::vector<std::string> indirizzi = ModComm::ElencaIndirizziFirmware(c_, c_.PercorsoFirmware);
  if (indirizzi.empty() || indirizzi.front().empty()) {
    Messaggi::Mostra("Il Programma non \xE8 stato Caricato Correttamente !", PulsantiMessaggio::Ok,
                     IconaMessaggio::Avviso, v_.Caption());
    return false;
  }
  bool inZona = false;
  for (const std::string& t : indirizzi) {
    if (t.empty()) break;
    const std::string byte = ModGlobFunct::ConvertiEsadecimaleInTesto(t);
    if (byte.size() != 3) continue;
    const int64_t a = int64_t{static_cast<uint8_t>(byte[0])} << 16 | int64_t{static_cast<uint8_t>(byte[1])} << 8 |
                      static_cast<uint8_t>(byte[2]);
    for (const auto& z : p.BFlash)
      if (z[0] <= a && a <= z[1]) {
        inZona = true;
        break;
      }
    if (inZona) break;
  }
  if (!inZona) return false;
  p.AttesaGlobale_usec = AttesaLunga();
  flashToccata_ = true;
  // One command erases the whole flash. Only a confirmed erase counts: an ECU left in
  // flash mode by an earlier try is no proof of it.
  const bool ok = Scambia(CMD_ERASE_FLASH, std::string(1, '\0'));
  p.AttesaGlobale_usec_Default();
  return ok && p.EcuState == ECU_FLASH;
}

std::string LogicaFrmUpdate::TramaScrittura(uint32_t indirizzo) const {
  const ClsComm& p = c_.Comm;
  std::string dati;
  dati.reserve(4 + BYTE_BLOCCO);
  dati.push_back('\0');
  dati.push_back(static_cast<char>(indirizzo >> 16 & 0xFF));
  dati.push_back(static_cast<char>(indirizzo >> 8 & 0xFF));
  dati.push_back(static_cast<char>(indirizzo & 0xFF));
  const int64_t inizio = int64_t{indirizzo} - p.BFlash[0][0];
  for (size_t i = 0; i < BYTE_BLOCCO; ++i) {
    const int64_t k = inizio + static_cast<int64_t>(i);
    const bool dentro = k >= 0 && k < static_cast<int64_t>(p.TableFlash.size());
    dati.push_back(static_cast<char>(dentro ? p.TableFlash[static_cast<size_t>(k)] : uint8_t{0xFF}));
  }
  return ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, CMD_WRT_FLASH_ZONE,
                                     dati);
}

std::string LogicaFrmUpdate::WriteMemoryToTab(uint32_t indirizzo) {
  const std::string trama = TramaScrittura(indirizzo);
  // Erased flash already holds a block of 0xFF.
  const std::string_view immagine = std::string_view(trama).substr(8, BYTE_BLOCCO);
  if (std::all_of(immagine.begin(), immagine.end(), [](char b) { return static_cast<uint8_t>(b) == 0xFF; })) return OK;
  return ModComm::InviaEAttendiRisposta(c_, trama) ? OK : KO;
}

bool LogicaFrmUpdate::ChiudiScritturaFlash() { return Scambia(CMD_WRT_FLASH_END, {}); }

// ---- helpers ---------------------------------------------------------------------------

bool LogicaFrmUpdate::Scambia(uint8_t comando, std::string_view dati, ModComm::RispostaScambio* r) {
  return ModComm::InviaEAttendiRisposta(
      c_, ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, comando, dati), r);
}

void LogicaFrmUpdate::Passo(const std::string& testo) { v_.ImpostaPasso(testo); }

void LogicaFrmUpdate::Barra(int32_t larghezza) {
  larghezzaBarra_ = std::max<int32_t>(0, larghezza);
  v_.ImpostaLarghezzaBarra(larghezzaBarra_);
}

void LogicaFrmUpdate::Cresci(int volte, int32_t passo, double attesaUs) {
  for (int i = 0; i < volte; ++i) {
    Barra(larghezzaBarra_ + passo);
    Attendi(attesaUs);
  }
}

void LogicaFrmUpdate::Lampeggia(int volte, double attesaUs) {
  for (int i = 0; i < volte; ++i) {
    v_.MostraBarra(!v_.BarraVisibile());
    Attendi(attesaUs);
  }
  v_.MostraBarra(true);
}

void LogicaFrmUpdate::Attendi(double us) { c_.Orologio.Attendi(us); }

std::string LogicaFrmUpdate::Percorso(const std::string& relativo) const { return c_.CartellaRadice + relativo; }
