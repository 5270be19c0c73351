/*
 * Finds the protocol and address at which the engine ECU answers, and stores them with the
 * supported PIDs in the gas ECU's blocks. CercaProtocolloObd drives it all: in direct mode it runs
 * Esegui, whose steps wait for the engine, switch OBD adaptivity off, try protocols and addresses,
 * read the PID ranges and switch OBD on. The steps pass their findings on through the shared block
 * table and copia12_. Old values of changed elements go into modifiche_ before the write, and
 * PassiFinali uses them to undo a search that did not succeed. Last, the dialog shows the outcome.
 */
#include "main/session/RicercaProtocolloObd.h"

#include <algorithm>
#include <exception>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/session/ModEvoObd.h"
#include "main/session/SessioneEcu.h"
#include "main/link/TrasferimentiBlocchi.h"
#include "main/startup/ModLingue.h"

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/ObdErr.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"

using namespace ElementiBlocchi;

using ModTrasferimento::EsitoScambio;

namespace {

constexpr int32_t FAMIGLIA_HW3 = 0;

constexpr uint8_t CMD_WRIT_OBD_DAT3 = 0x93;
constexpr uint8_t CMD_WRIT_OBD_ERR = 0x9C;

// The first two group values are also sent as the bus byte of an initialisation. 11 only marks a
// search over both buses and is not sent as one.
constexpr uint8_t GRUPPO_KLINE = 1;
constexpr uint8_t GRUPPO_CAN = 4;
constexpr uint8_t GRUPPO_TUTTI = 11;
constexpr uint8_t PROTOCOLLO_GENERICO = 11;
// Also the starting code of a search over both buses: ScegliProtocolloSuccessivo has no case for
// 255 and answers with 4.
constexpr uint8_t NESSUN_PROTOCOLLO = 255;

// Reply positions counted from 0 in the whole frame; sizes the replies are cut or
// extended to.
constexpr size_t DIM_INIZIALIZZAZIONE = 61;
// Reaches position 8, the last one needed before the addresses: the no-answer mark stands at 6 and
// 7, the protocol at 7, and the number that limits the address loop at 8.
constexpr size_t MIN_INIZIALIZZAZIONE = 9;
constexpr size_t DIM_SERVIZIO = 12;
constexpr uint8_t RISPOSTA_01 = 0x41;
constexpr uint8_t NEGATIVA = 0x7F;

constexpr double ATTESA_GIRO_US = 250000;
constexpr double ATTESA_OBD_SPENTO_US = 100000;
constexpr double DURATA_OBD_SPENTO_US = 5000000;

// Dictionary entries of the search.
constexpr int16_t VOCE_OBD_SPENTO = 26;
constexpr int16_t VOCE_AVVIA_MOTORE = 27;
constexpr int16_t VOCE_INDIRIZZI = 28;
constexpr int16_t VOCE_COMUNICAZIONE = 29;
constexpr int16_t VOCE_NESSUN_PROTOCOLLO = 30;
constexpr int16_t VOCE_NESSUN_PID = 31;
constexpr int16_t VOCE_INTERROTTA = 32;
constexpr int16_t VOCE_RIUSCITA = 33;
constexpr int16_t VOCE_CHIUDI = 34;
constexpr int16_t VOCE_ANNULLA = 43;
constexpr int16_t VOCE_PID03 = 57;
constexpr int16_t VOCE_VALVETRONIC = 73;

// Reading past the end gives 0, so the checks on a reply need no length test, but a missing byte
// looks the same as a zero one.
uint8_t U(const std::string& s, size_t i) { return i < s.size() ? static_cast<uint8_t>(s[i]) : 0; }

std::string Dimensiona(std::string s, size_t n) {
  s.resize(n, '\0');
  return s;
}

// A reply too short to reach position 7 does not count as silence, because U gives 0 there.
bool NessunoRisponde(const std::string& r) { return U(r, 6) == 0xFF && U(r, 7) == 0xFF; }

std::string Byte(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v & 0xFF));
  return s;
}

// Puts back only the masked bits and leaves the others as they are now; mask 0 stands for the
// whole element. With attuale 0xF1, maschera 0x0C and originale 0x08 the result is 0xF9.
int32_t Riporta(int32_t attuale, int32_t maschera, int32_t originale) {
  return maschera == 0 ? originale : (attuale & ~maschera) | (originale & maschera);
}

}  // namespace

RicercaProtocolloObd::RicercaProtocolloObd(const ContestoRicercaObd& contesto) : c_(contesto) {}

// ---- Small pieces ------------------------------------------------------------------

std::string RicercaProtocolloObd::Voce(int16_t voce) const {
  return c_.Dizionario.VoceDizionario(c_.Dizionario.IdLingua(), voce);
}

std::string RicercaProtocolloObd::VoceSezione(int k, const char* predefinita) const {
  const int16_t m = ModLingue::TrovaMarcatore(c_.Dizionario, MARCATORE_DIZIONARIO);
  std::string t = ModLingue::VoceDopoMarcatore(c_.Dizionario, m, k);
  // A dictionary without the section still says what happened.
  return t.empty() ? std::string(predefinita) : t;
}

void RicercaProtocolloObd::Titolo(const std::string& testo) { c_.Finestra.ImpostaTitolo(testo); }

void RicercaProtocolloObd::CommutaStato() { c_.Finestra.ImpostaStatoVisibile(!c_.Finestra.StatoVisibile()); }

// Keeps a pipe error apart from the other failures. The flag stays set until a new search or a
// restore attempt clears it, and the restore stops retrying on it.
EsitoScambio RicercaProtocolloObd::Nota(EsitoScambio e) {
  if (e == EsitoScambio::ErrorePipe) ponteGuasto_ = true;
  return e;
}

// Always returns false, so that a step can record its failure and leave in one statement. With Ok
// the text is the step alone, for a failure that is not one of the exchange.
bool RicercaProtocolloObd::Comunicazione(const std::string& passo, EsitoScambio e) {
  esito_ = ESITO_OBD_COMUNICAZIONE;
  errore_ = passo;
  if (e != EsitoScambio::Ok) errore_ += std::string(": ") + ModTrasferimento::TestoEsito(e);
  return false;
}

// On success the decoded values replace those in the shared table, where later steps look them up
// through B. After a failed exchange the table keeps its earlier values, so the result must be
// checked before they are used.
EsitoScambio RicercaProtocolloObd::Leggi(int32_t blocco) {
  RecBloccoEcu& b = B(blocco);
  const std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(b.Richiesta);
  if (richiesta.empty() || b.NumeroVariabili() == 0) return EsitoScambio::TramaErrata;  // not in the settings file
  std::string risposta;
  const EsitoScambio e = Nota(ModTrasferimento::ScambiaEcu(c_.Ponte, richiesta, risposta));
  if (e != EsitoScambio::Ok) return e;
  b.UltimaRisposta = risposta;
  ModBlck::DecodificaBlocco(risposta, b, c_.Modello);
  return e;
}

// Sends the whole block, not just the changed element, so valori has to start from a recent read
// or it would put old values back. The content of the reply is not examined here.
EsitoScambio RicercaProtocolloObd::Scrivi(const RecBloccoEcu& valori, uint8_t comando) {
  EsitoCodifica codifica;
  const std::string dati = ModBlck::CodificaBlocco(valori, &codifica);
  if (!codifica.Codificabile || valori.NumeroVariabili() == 0) return EsitoScambio::TramaErrata;
  const std::string trama = TramaEcu::Richiesta(comando, dati);
  if (trama.empty()) return EsitoScambio::TramaErrata;
  std::string risposta;
  return Nota(ModTrasferimento::ScambiaEcu(c_.Ponte, trama, risposta));
}

// The reply is not decoded into a block; callers pick its bytes out by position.
EsitoScambio RicercaProtocolloObd::RichiestaObd(const std::string& dati, std::string& risposta) {
  const std::string trama = TramaEcu::Richiesta(CMD_EOBD, dati);
  return Nota(ModTrasferimento::ScambiaEcu(c_.Ponte, trama, risposta));
}

// True means only that a long enough reply arrived. It may still be the one that reports silence,
// which the caller tests with NessunoRisponde.
bool RicercaProtocolloObd::Inizializza(const std::string& dati, std::string& risposta) {
  const EsitoScambio e = RichiestaObd(dati, risposta);
  if (e != EsitoScambio::Ok) return Comunicazione("OBD initialisation", e);
  if (risposta.size() < MIN_INIZIALIZZAZIONE) return Comunicazione("OBD initialisation: short reply");
  return true;
}

// Does not pass through Nota, so a failure here leaves ponteGuasto_ as it was.
bool RicercaProtocolloObd::PosaAttesa(double millisecondi) {
  std::string risposta;
  return c_.Ponte.InviaRiceviPipe(PIPE_IMPOSTA_ATTESA_GLOBALE, ModBlck::CodificaAttesaGlobale(millisecondi).Dati, risposta) ==
         0;
}

void RicercaProtocolloObd::Annota(int32_t blocco, uint8_t comando, int32_t elemento, int32_t maschera,
                                  int32_t originale) {
  // The first note of an element holds the value from before the search.
  for (const Modifica& m : modifiche_)
    if (m.Blocco == blocco && m.Elemento == elemento) return;
  // Later notes for the same element are dropped, so the first must carry a mask that covers all
  // the bits the search will touch there.
  modifiche_.push_back({blocco, comando, elemento, maschera, originale});
}

// Read, set (or clear) bits of one element, write, read back.
bool RicercaProtocolloObd::ModificaBits(int32_t blocco, uint8_t comando, int32_t elemento, int32_t imposta,
                                        int32_t azzera) {
  const std::string passo = "block " + std::to_string(blocco);
  EsitoScambio e = Leggi(blocco);
  if (e != EsitoScambio::Ok) return Comunicazione(passo + " read", e);
  RecBloccoEcu& b = B(blocco);
  const int32_t v = b.Valore(elemento);
  // Noted before the write, so that a change which reached the ECU is undone even when its reply
  // was lost.
  Annota(blocco, comando, elemento, imposta | azzera, v);
  // Clearing comes first, so a bit in both masks ends up set. With v 0x0A, imposta 0x01 and azzera
  // 0x08 the element becomes 0x03.
  b.ImpostaValore(elemento, (v & ~azzera) | imposta);
  if ((e = Scrivi(b, comando)) != EsitoScambio::Ok) return Comunicazione(passo + " write", e);
  if ((e = Leggi(blocco)) != EsitoScambio::Ok) return Comunicazione(passo + " read-back", e);
  return true;
}

// ---- The search ----------------------------------------------------------------------

bool RicercaProtocolloObd::CercaProtocolloObd() {
  esito_ = ESITO_OBD_NESSUNO;
  ripristino_ = RipristinoObd::NonNecessario;
  errore_.clear();
  finestraRipristinata_ = modoRipristinato_ = false;
  ponteGuasto_ = pid03Mancante_ = false;
  // A note left from an earlier search would keep its old value and shut out the new one.
  modifiche_.clear();
  c_.Dati.RicercaObdAnnullata = false;
  c_.Dati.ProtocolloInProva = NESSUN_PROTOCOLLO;

  c_.Finestra.ImpostaColoreBack(ColoriInitObd::VERDE);
  c_.Finestra.ImpostaColoreStato(ColoriInitObd::VERDE_CHIARO);
  Titolo(Voce(VOCE_AVVIA_MOTORE));
  c_.Finestra.ImpostaPulsante(Voce(VOCE_ANNULLA));
  c_.Finestra.Mostra();

  bool riuscita = false;
  {
    // Saves the mode of the bridge's last reply and sends MODO_DIRETTO.
    ModTrasferimento::ModoDiretto modo(c_.Ponte);
    // Without direct mode Esegui is skipped and esito_ stays ESITO_OBD_NESSUNO. PassiFinali still
    // runs, but with no notes it has nothing to undo.
    if (!modo.Attivo()) {
      errore_ = "direct mode refused";
    } else {
      // An exception must not skip the final steps, because OBD adaptivity may already be off in
      // the ECU. It is turned into an ordinary failed search.
      try {
        riuscita = Esegui();
      } catch (const std::exception& ex) {
        riuscita = false;
        errore_ = std::string("fault: ") + ex.what();
      } catch (...) {
        riuscita = false;
        errore_ = "fault";
      }
    }
    try {
      PassiFinali(riuscita, modo);
    } catch (...) {
      // The mode guard still sends the saved mode on the way out.
      if (!riuscita && !modifiche_.empty()) ripristino_ = RipristinoObd::NonRiuscito;
    }
  }
  // Needed when PassiFinali left by an exception, before it could set the outcome that goes with a
  // failed restore.
  if (!riuscita && ripristino_ == RipristinoObd::NonRiuscito) esito_ = ESITO_OBD_COMUNICAZIONE;
  try {
    ChiudiFinestra(riuscita);
  } catch (...) {
    // The dialog must not stay behind a search that has ended.
    try {
      c_.Finestra.Scarica();
    } catch (...) {
    }
  }
  if (riuscita) errore_.clear();
  return riuscita;
}

// The order matters: SpegniObd works on the status block that AttendiMotore read last,
// CercaIndirizzo on the initialisation reply from ProvaProtocolli, and ScriviIntervalliPid on the
// address that CercaIndirizzo stored.
bool RicercaProtocolloObd::Esegui() {
  if (!AttendiMotore()) return false;
  if (!SpegniObd()) return false;

  // The long reply window: an initialisation makes the ECU try the line first.
  c_.Finestra.ImpostaStatoVisibile(true);
  // The setting is in microseconds and PosaAttesa takes milliseconds: 200000 with a multiplier of
  // 5 gives 200 * 5 = 1000 ms. PassiFinali sets the normal window again.
  const double normaleMs = static_cast<double>(c_.Impostazioni.AttesaGlobale_usec) / 1000.0;
  if (!PosaAttesa(normaleMs * static_cast<double>(c_.Impostazioni.MolAttesaGlobale)))
    return Comunicazione("long reply window");

  std::string inizializzazione;
  if (!ProvaProtocolli(inizializzazione)) return false;
  if (!CercaIndirizzo(inizializzazione)) return false;
  if (!ScriviIntervalliPid()) return false;
  return ScrittureFinali();
}

bool RicercaProtocolloObd::AttendiMotore() {
  // Polls with the key bit set count down, the others up, and the wait ends below -10. From 0 that
  // takes eleven polls with the bit set, with ten waits of 250 ms between them. A single poll
  // without the bit sets the count back by one, not to the start.
  int contatore = 0;
  for (;;) {
    if (Annullata()) {
      esito_ = ESITO_OBD_ANNULLATO;
      errore_ = "cancelled while waiting for the engine";
      return false;
    }
    EsitoScambio e = Leggi(BLOCCO_TEMPO_REALE);
    // SpegniObd uses this copy of the status block without reading it again.
    if (e == EsitoScambio::Ok) e = Leggi(BLOCCO_STATO);
    if (e != EsitoScambio::Ok) return Comunicazione("engine poll", e);
    if (B(BLOCCO_TEMPO_REALE).Valore(TempoReale::FLAG01_0) & TempoReale::BIT_CHIAVE)
      --contatore;
    else
      ++contatore;
    if (contatore > 10) {
      // Holding the count at 10 limits the way down: however long the wait was, 21 polls with the
      // bit set are enough. The next poll without it passes 10 again and toggles the status once
      // more.
      contatore = 10;
      Titolo(Voce(VOCE_AVVIA_MOTORE));
      CommutaStato();
    } else if (contatore < -10) {
      return true;
    }
    Attendi(ATTESA_GIRO_US);
  }
}

bool RicercaProtocolloObd::SpegniObd() {
  c_.Finestra.ImpostaStatoVisibile(true);
  RecBloccoEcu& b2 = B(BLOCCO_STATO);
  const int32_t v = b2.Valore(Stato::FLAG);
  // With adaptivity already off there is nothing to write and no five-second wait.
  if ((v & Stato::BIT_ADATTIVITA_OBD) == 0) return true;

  // Bits 2 and 3 are the ones the search touches in this element; both go back
  // as they were when it does not succeed.
  Annota(BLOCCO_STATO, CMD_WRT_MEM2, Stato::FLAG, 0x0C, v);
  b2.ImpostaValore(Stato::FLAG, v & ~Stato::BIT_ADATTIVITA_OBD);
  const EsitoScambio e = Scrivi(b2, CMD_WRT_MEM2);
  if (e != EsitoScambio::Ok) return Comunicazione("OBD switch-off", e);

  Titolo(Voce(VOCE_OBD_SPENTO));
  // The polls go on during the wait, so a broken link or a cancel ends it early. The clock is
  // checked after the body, which therefore runs at least once.
  const double scadenza = c_.Orologio.AdessoUs() + DURATA_OBD_SPENTO_US;
  do {
    if (Annullata()) {
      esito_ = ESITO_OBD_ANNULLATO;
      errore_ = "cancelled while OBD was off";
      return false;
    }
    EsitoScambio l = Leggi(BLOCCO_TEMPO_REALE);
    if (l == EsitoScambio::Ok) l = Leggi(BLOCCO_STATO);
    if (l != EsitoScambio::Ok) return Comunicazione("poll with OBD off", l);
    Attendi(ATTESA_OBD_SPENTO_US);
    CommutaStato();
  } while (c_.Orologio.AdessoUs() <= scadenza);
  return true;
}

bool RicercaProtocolloObd::ProvaProtocolli(std::string& inizializzazione) {
  c_.Dati.ProtocolloInProva = NESSUN_PROTOCOLLO;
  // The copy holds what the ECU holds now, so that the elements the search does not
  // change are written back as they are.
  const EsitoScambio e = Leggi(BLOCCO_OBD_DATA);
  if (e != EsitoScambio::Ok) return Comunicazione("block 12 read", e);
  // copia12_ gathers the findings, while originale12_ stays as read and supplies the old values
  // for the notes. The shared block cannot do either, since each read of it replaces its values.
  copia12_ = B(BLOCCO_OBD_DATA);
  originale12_ = copia12_;
  const int32_t p = copia12_.Valore(ObdData::PROTOCOLLO);

  uint8_t gruppo;
  // The stored protocol limits the search to its own bus. 0 counts as K-line, though it has no
  // text for the title; 9, 10 and other values outside the three groups end the search here.
  if (p >= 0 && p <= 3) {
    gruppo = GRUPPO_KLINE;
  } else if (p >= 4 && p <= 8) {
    gruppo = GRUPPO_CAN;
  } else if (p == PROTOCOLLO_GENERICO) {
    gruppo = GRUPPO_TUTTI;
  } else {
    esito_ = ESITO_OBD_NESSUN_PROTOCOLLO;
    errore_ = "stored protocol " + std::to_string(p) + " is not searched";
    return false;
  }

  if (gruppo != GRUPPO_TUTTI) {
    // First try: the stored protocol.
    c_.Dati.ProtocolloInProva = static_cast<uint8_t>(p);
    Titolo(ModEvoObd::DescriviProtocolloObd(static_cast<uint8_t>(p)));
    // Stored protocol 6 goes out as 0, 4, 6, 2; the walk further down sends 1 as the last byte.
    if (!Inizializza(Byte({0, gruppo, p, 2}), inizializzazione)) return false;
    if (!NessunoRisponde(inizializzazione)) {
      esito_ = ESITO_OBD_ANNULLATO;
      return true;
    }
    esito_ = ESITO_OBD_NESSUN_PROTOCOLLO;
  } else {
    esito_ = ESITO_OBD_NESSUN_PROTOCOLLO;
    // The cylinder count is not read here but taken from the shared table, so the configuration
    // block must have been loaded before the search.
    if (c_.FamigliaEcu == FAMIGLIA_HW3 && B(BLOCCO_CONFIGURAZIONE).Valore(Configurazione::NUMERO_CILINDRI) == 8) {
      // This ECU cannot search from "GENERIC": it starts from protocol 4 and gets 11
      // back unless the search succeeds.
      RecBloccoEcu& b12 = B(BLOCCO_OBD_DATA);
      // This note holds the stored protocol, so the later one for the same element in
      // CercaIndirizzo has no effect.
      Annota(BLOCCO_OBD_DATA, CMD_WRIT_OBD_DATA, ObdData::PROTOCOLLO, 0, originale12_.Valore(ObdData::PROTOCOLLO));
      b12.ImpostaValore(ObdData::PROTOCOLLO, 4);
      const EsitoScambio s = Scrivi(b12, CMD_WRIT_OBD_DATA);
      if (s != EsitoScambio::Ok) return Comunicazione("protocol 4 in place of GENERIC", s);
      Attendi(ATTESA_GIRO_US);
    }
  }

  // The search among the group's protocols.
  uint8_t prova = gruppo == GRUPPO_CAN ? 3 : gruppo == GRUPPO_KLINE ? 8 : NESSUN_PROTOCOLLO;
  // The walk ends at 3 or 8 within seven steps; the bound only guards the loop.
  for (int giro = 0; giro < 8; ++giro) {
    // The starting code is the one before the first to try. CAN starts from 3 and tries 4, 5, 6,
    // 7, 8; K-line starts from 8 and tries 1 and 3; the search over both buses tries 4 to 8, then
    // 1 and 3.
    const std::string selezione = ModEvoObd::ScegliProtocolloSuccessivo(prova);
    c_.Dati.ProtocolloInProva = prova;
    Titolo(ModEvoObd::DescriviProtocolloObd(prova));
    if (!Inizializza(std::string(1, '\0') + selezione, inizializzazione)) return false;
    if (!NessunoRisponde(inizializzazione)) {
      esito_ = ESITO_OBD_ANNULLATO;
      return true;
    }
    // Code 8 ends only the CAN walk; over both buses it leads on to 1.
    if ((prova == 3 && gruppo == GRUPPO_KLINE) || (prova == 8 && gruppo == GRUPPO_CAN) ||
        (prova == 3 && gruppo == GRUPPO_TUTTI))
      break;
  }
  esito_ = ESITO_OBD_NESSUN_PROTOCOLLO;
  errore_ = "no protocol answered";
  return false;
}

bool RicercaProtocolloObd::CercaIndirizzo(const std::string& inizializzazione) {
  Titolo(Voce(VOCE_INDIRIZZI));
  const std::string i = Dimensiona(inizializzazione, DIM_INIZIALIZZAZIONE);
  const int n = U(i, 8);
  // Up to three addresses of four bytes stand at 9, 13 and 17 of the initialisation reply. Each is
  // asked for PID 00, and the first whose reply lists PID 06 is taken.
  for (size_t k = 0; k < 3; ++k) {
    const size_t a = 9 + 4 * k;
    std::string r;
    const EsitoScambio e = RichiestaObd(Byte({1, 0x00, U(i, a), U(i, a + 1), U(i, a + 2), U(i, a + 3)}), r);
    if (e != EsitoScambio::Ok) return Comunicazione("PID 00 of address " + std::to_string(k + 1), e);
    r = Dimensiona(r, DIM_SERVIZIO);
    const bool presa = !NessunoRisponde(r) && U(r, 5) != NEGATIVA && (U(r, 6) == 0 || U(r, 5) == RISPOSTA_01);
    if (presa) {
      // Cleared for each accepted address, so that nothing stays from an earlier one that answered
      // without PID 06.
      for (int32_t el = ObdData::PID_STATO_CARBURANTE; el <= ObdData::SPEGNI_SPIA; ++el) copia12_.ImpostaValore(el, 0);
      // PID n is bit 0x80 >> (n - 1) % 8 of bitmap byte (n - 1) / 8, and the bitmap starts at 7:
      // PID 3 is 0x20 at 7, PID 9 is 0x80 at 8.
      const bool pid03 = (U(r, 7) & 0x20) != 0;
      copia12_.ImpostaValore(ObdData::PID_STATO_CARBURANTE, pid03 ? 3 : 0);
      pid03Mancante_ = !pid03;
      if (U(r, 7) & 0x04) {
        // PID 06: this is the engine ECU. The findings go into the copy, the copy
        // into the ECU.
        const bool pid01 = (U(r, 7) & 0x80) != 0;
        // Taken from the initialisation reply, not from the code that was being tried.
        copia12_.ImpostaValore(ObdData::PROTOCOLLO, U(i, 7));
        for (int32_t j = 0; j < 4; ++j)
          copia12_.ImpostaValore(ObdData::INDIRIZZO + j, U(i, a + static_cast<size_t>(j)));
        copia12_.ImpostaValore(ObdData::PID_TRIM_BREVE_1, 6);
        copia12_.ImpostaValore(ObdData::PID_TRIM_LUNGO_1, (U(r, 7) & 0x02) ? 7 : 0);
        copia12_.ImpostaValore(ObdData::PID_TRIM_BREVE_2, (U(r, 7) & 0x01) ? 8 : 0);
        copia12_.ImpostaValore(ObdData::PID_TRIM_LUNGO_2, (U(r, 8) & 0x80) ? 9 : 0);
        copia12_.ImpostaValore(ObdData::PID_SONDA_1, (U(r, 9) & 0x08) ? 0x15 : 0);
        copia12_.ImpostaValore(ObdData::PID_SONDA_2, (U(r, 10) & 0x80) ? 4 : 0);
        copia12_.ImpostaValore(ObdData::SPEGNI_SPIA, pid01 && c_.ErroriSelettiviSupportati ? 1 : 0);
        for (int32_t j = 0; j < 4; ++j)
          copia12_.ImpostaValore(ObdData::PID_SUPPORTATI + j, U(r, 7 + static_cast<size_t>(j)));

        // A finding added above needs its element in this list too, or a failed search would leave
        // the new value in the ECU.
        for (int32_t el : {ObdData::PROTOCOLLO, ObdData::INDIRIZZO, ObdData::INDIRIZZO + 1, ObdData::INDIRIZZO + 2,
                           ObdData::INDIRIZZO + 3, ObdData::PID_STATO_CARBURANTE, ObdData::PID_TRIM_BREVE_1,
                           ObdData::PID_TRIM_LUNGO_1, ObdData::PID_TRIM_BREVE_2, ObdData::PID_TRIM_LUNGO_2,
                           ObdData::PID_SONDA_1, ObdData::PID_SONDA_2, ObdData::SPEGNI_SPIA, ObdData::PID_SUPPORTATI,
                           ObdData::PID_SUPPORTATI + 1, ObdData::PID_SUPPORTATI + 2, ObdData::PID_SUPPORTATI + 3})
          Annota(BLOCCO_OBD_DATA, CMD_WRIT_OBD_DATA, el, 0, originale12_.Valore(el));
        EsitoScambio s = Scrivi(copia12_, CMD_WRIT_OBD_DATA);
        if (s != EsitoScambio::Ok) return Comunicazione("block 12 write", s);
        // The read-back also refreshes the shared block, from which ScriviIntervalliPid takes the
        // address and ScrittureFinali takes SPEGNI_SPIA.
        if ((s = Leggi(BLOCCO_OBD_DATA)) != EsitoScambio::Ok) return Comunicazione("block 12 read-back", s);
        return true;
      }
    }
    if (static_cast<int>(k) + 1 > n || k == 2) {
      esito_ = ESITO_OBD_NESSUN_PID;
      errore_ = "no engine ECU reports PID 06";
      return false;
    }
  }
  return false;
}

bool RicercaProtocolloObd::ScriviIntervalliPid() {
  EsitoScambio e = Leggi(BLOCCO_OBD_DAT3);
  if (e != EsitoScambio::Ok) return Comunicazione("block 19 read", e);
  RecBloccoEcu& b19 = B(BLOCCO_OBD_DAT3);
  // Eight ranges of four bitmap bytes. They are cleared first so that an unanswered range does not
  // keep PIDs found earlier. The elements below 20, with the monitored list, go back as they were
  // read.
  for (int32_t el = 20; el <= 51; ++el) {
    Annota(BLOCCO_OBD_DAT3, CMD_WRIT_OBD_DAT3, el, 0, b19.Valore(el));
    b19.ImpostaValore(el, 0);
  }
  const RecBloccoEcu& b12 = B(BLOCCO_OBD_DATA);
  for (int r = 0; r < 8; ++r) {
    const int pid = r * 0x20;
    std::string risposta;
    e = RichiestaObd(Byte({1, pid, b12.Valore(ObdData::INDIRIZZO), b12.Valore(ObdData::INDIRIZZO + 1),
                           b12.Valore(ObdData::INDIRIZZO + 2), b12.Valore(ObdData::INDIRIZZO + 3)}),
                     risposta);
    // A range the engine ECU does not answer is left at 0; a bridge that fails ends it.
    if (e == EsitoScambio::ErrorePipe) return Comunicazione("supported-PID range " + std::to_string(pid), e);
    if (e != EsitoScambio::Ok) continue;
    const std::string x = Dimensiona(risposta, DIM_SERVIZIO);
    if (NessunoRisponde(x) || U(x, 5) == NEGATIVA || (U(x, 6) != pid && U(x, 5) != RISPOSTA_01)) continue;
    // Range r = 2 covers PIDs 0x41 to 0x60; its second byte, j = 1, goes to element 20 + 8 + 1 =
    // 29.
    for (int32_t j = 0; j < 4; ++j) b19.ImpostaValore(20 + 4 * r + j, U(x, 7 + static_cast<size_t>(j)));
    // The last bit of a bitmap stands for the PID that asks for the next range, 0x20 after the
    // first. When it is clear the questions end and the ranges beyond stay 0.
    if ((U(x, 10) & 0x01) == 0) break;
  }
  // Up to here only the table has changed. If the loop failed, the restore reads block 19, finds
  // the old values and writes nothing.
  if ((e = Scrivi(b19, CMD_WRIT_OBD_DAT3)) != EsitoScambio::Ok) return Comunicazione("block 19 write", e);
  if ((e = Leggi(BLOCCO_OBD_DAT3)) != EsitoScambio::Ok) return Comunicazione("block 19 read-back", e);
  return true;
}

bool RicercaProtocolloObd::ScrittureFinali() {
  // SPEGNI_SPIA comes from the block 12 read back after the address was found, so it is what the
  // ECU holds.
  if (B(BLOCCO_OBD_DATA).Valore(ObdData::SPEGNI_SPIA) == 1 && c_.ErroriSelettiviSupportati) {
    // Selective erase: bit 0 on, bit 3 off.
    if (!ModificaBits(BLOCCO_OBD_ERR, CMD_WRIT_OBD_ERR, ObdErr::OPZIONI, ObdErr::BIT_TIPO_1, ObdErr::BIT_TIPO_2))
      return false;
  }
  // OBD and OBD adaptivity on.
  if (!ModificaBits(BLOCCO_STATO, CMD_WRT_MEM2, Stato::FLAG, 0x0C, 0)) return false;
  // The search does not read the service block: the option bit is the one already in the shared
  // table.
  if (B(BLOCCO_SERVIZIO).Valore(Servizio::OPZIONI) & Servizio::BIT_VALVETRONIC) {
    if (!ModificaBits(BLOCCO_CONFIGURAZIONE, CMD_WRT_MEM3, Configurazione::FLAG, Configurazione::BIT_OBD_ATTIVO, 0))
      return false;
  }
  return true;
}

// ---- End steps -------------------------------------------------------------------------

void RicercaProtocolloObd::PassiFinali(bool riuscita, ModTrasferimento::ModoDiretto& modo) {
  // The normal reply window first, so that the restore writes are ordinary commands.
  finestraRipristinata_ = PosaAttesa(static_cast<double>(c_.Impostazioni.AttesaGlobale_usec) / 1000.0);
  // Without notes nothing was changed, and ripristino_ stays NonNecessario.
  if (!riuscita && !modifiche_.empty()) {
    ripristino_ = Ripristina() ? RipristinoObd::Riuscito : RipristinoObd::NonRiuscito;
    if (ripristino_ == RipristinoObd::NonRiuscito) {
      // A failed restore replaces the outcome of the search itself, while errore_ keeps the first
      // cause in front.
      esito_ = ESITO_OBD_COMUNICAZIONE;
      errore_ += errore_.empty() ? "restore failed" : "; restore failed";
    }
  }
  // Comes after the restore, whose exchanges still run in direct mode.
  modoRipristinato_ = modo.Ripristina();
}

bool RicercaProtocolloObd::Ripristina() {
  // OBD goes back on last, once its settings are back.
  static constexpr int32_t ordine[] = {BLOCCO_CONFIGURAZIONE, BLOCCO_OBD_ERR, BLOCCO_OBD_DATA, BLOCCO_OBD_DAT3,
                                       BLOCCO_STATO};
  bool tutto = true;
  // Blocks are taken from this list, not from the notes: one that the search starts to change must
  // be added here, or its notes are never used.
  for (int32_t blocco : ordine) {
    std::vector<Modifica> voci;
    for (const Modifica& m : modifiche_)
      if (m.Blocco == blocco) voci.push_back(m);
    if (voci.empty()) continue;
    if (!RipristinaBlocco(blocco, voci)) {
      tutto = false;
      if (ponteGuasto_) break;  // nothing more gets through
    }
  }
  return tutto;
}

// voci must not be empty, and its notes must share one write command, because the block goes out
// in a single write with the command of the first.
bool RicercaProtocolloObd::RipristinaBlocco(int32_t blocco, const std::vector<Modifica>& voci) {
  // An element is back when restoring it would change nothing, so only masked bits count: with
  // mask 0x0C and originale 0x08, 0xF9 passes.
  const auto tornato = [&](const RecBloccoEcu& b) {
    return std::all_of(voci.begin(), voci.end(),
                       [&](const Modifica& m) { return b.Valore(m.Elemento) == Riporta(b.Valore(m.Elemento), m.Maschera, m.Originale); });
  };
  for (int tentativo = 1; tentativo <= TENTATIVI_RIPRISTINO; ++tentativo) {
    if (tentativo > 1) Attendi(ATTESA_GIRO_US);
    // Cleared for each attempt, so that a pipe error from the search itself does not end the
    // restore.
    ponteGuasto_ = false;
    EsitoScambio e = Leggi(blocco);
    if (e == EsitoScambio::Ok) {
      if (tornato(B(blocco))) return true;  // the change never reached the ECU, or is back already
      // Starts from the values just read, so elements without a note keep what the ECU has now.
      RecBloccoEcu lavoro = B(blocco);
      for (const Modifica& m : voci)
        lavoro.ImpostaValore(m.Elemento, Riporta(lavoro.Valore(m.Elemento), m.Maschera, m.Originale));
      e = Scrivi(lavoro, voci.front().Comando);
      if (e == EsitoScambio::Ok) e = Leggi(blocco);
      // Success is judged by the values read back, not by the write alone.
      if (e == EsitoScambio::Ok && tornato(B(blocco))) return true;
    }
    // Other failures are tried again after 250 ms, up to TENTATIVI_RIPRISTINO attempts; a failed
    // pipe ends them at once.
    if (ponteGuasto_) return false;
  }
  return false;
}

void RicercaProtocolloObd::ChiudiFinestra(bool riuscita) {
  FinestraInitObd& f = c_.Finestra;
  if (riuscita) {
    f.ImpostaColoreBack(ColoriInitObd::VERDE);
    f.ImpostaColoreStato(ColoriInitObd::VERDE_CHIARO);
    Titolo(Voce(VOCE_RIUSCITA));
    if (B(BLOCCO_SERVIZIO).Valore(Servizio::OPZIONI) & Servizio::BIT_VALVETRONIC) {
      const std::string titolo = c_.TitoloFinestraPrincipale.empty() ? Voce(0) + VERSIONE_PROGRAMMA
                                                                    : c_.TitoloFinestraPrincipale;
      Messaggi::Mostra(Voce(VOCE_VALVETRONIC), PulsantiMessaggio::Ok, IconaMessaggio::Informazione, titolo);
    }
    if (pid03Mancante_) Messaggi::Mostra(Voce(VOCE_PID03));
    // The flag also serves as the request to close. Set here, it lets the loop below run just
    // once, so a success closes by itself after 250 ms, while a failure stays on show until the
    // flag is raised.
    c_.Dati.RicercaObdAnnullata = true;
  } else {
    f.ImpostaColoreBack(ColoriInitObd::ROSSO);
    f.ImpostaColoreStato(ColoriInitObd::ROSSO_CHIARO);
    // Stands for the outcomes without a text of their own, such as a cancel or a refused direct
    // mode.
    int16_t voce = VOCE_INTERROTTA;
    if (esito_ == ESITO_OBD_COMUNICAZIONE) voce = VOCE_COMUNICAZIONE;
    if (esito_ == ESITO_OBD_NESSUN_PROTOCOLLO) voce = VOCE_NESSUN_PROTOCOLLO;
    if (esito_ == ESITO_OBD_NESSUN_PID) voce = VOCE_NESSUN_PID;
    Titolo(Voce(voce));
    if (ripristino_ == RipristinoObd::Riuscito)
      Messaggi::Mostra(VoceSezione(1, "The ECU's OBD settings are as they were before the search."),
                       PulsantiMessaggio::Ok, IconaMessaggio::Informazione);
    else if (ripristino_ == RipristinoObd::NonRiuscito)
      Messaggi::Mostra(VoceSezione(2, "The ECU's OBD settings could not be put back as they were before the "
                                      "search: OBD may be left switched off. Check the connection and repeat "
                                      "the search, or set OBD on the OBD page."),
                       PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    // A press before the result was shown does not close it.
    c_.Dati.RicercaObdAnnullata = false;
  }
  f.ImpostaStatoVisibile(true);
  f.ImpostaPulsante(Voce(VOCE_CHIUDI));
  do {
    Attendi(ATTESA_GIRO_US);
    CommutaStato();
  } while (!c_.Dati.RicercaObdAnnullata);
  f.Scarica();
}
