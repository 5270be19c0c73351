#pragma once
// The firmware update window FrmUpdate without its widgets: the states of the window,
// the engine check, and the update itself (configuration kept, commissioning data
// read, programming mode, erase, the image written in 128-byte blocks, end of write,
// restart, identities again, commissioning data and configuration back), all through
// the tool's one link (ModComm::InviaEAttendiRisposta), over the image and the flash
// zones the firmware check read into ClsComm.
//
// The window owns one, for its life, fills its two interfaces and calls its steps
// from its events: Carica from the load, Avanti from Next, Esc from Esc, TastoSu from
// the key-up; when Esc closes the window, Uscita says what the main window does next.
//
// States (StatoAggiornamento): 0 waiting for the engine check; 1 engine check passed,
// Next runs the update; 4 update ended, Esc closes and the ECU is read again; 5 Esc
// pressed once, Esc again ends the program.
//
// Every way the update can go wrong ends in state 1 with the reason on the window and
// Next offered again, never in "update ended":
//  - nothing is erased before the configuration is saved (Upda.Xar with equal
//    versions; else a dated copy, since the fuel's default replaces it afterwards)
//    from the ECU's blocks 2, 3 and 7, compensation, correction and sample tables read
//    afresh (the window may open before the main window has read any), a
//    whole commissioning reply is held (22 bytes, its checksum right, status 0), the
//    live data were read with the engine stopped and the key off, and the image's
//    project code is there and matches a non-empty ECU code;
//  - a block left unwritten, the ECU out of flash mode while writing, an end of write
//    not confirmed, an identity after the restart other than the image's, the
//    commissioning data or the configuration not written back, each stop the update;
//  - once the flash has been touched, a retry keeps the commissioning data and the
//    configuration choice of the first run (the ECU may no longer hold them);
//  - the configuration sent back keeps the ECU's hour counters and service fields as
//    read before the erase: they belong to the car, not to the calibration.
// The long commands (programming mode, erase) wait at most 30 s, shown on the step.
//
// Before the erase the mark of the update (SegnoAggiornamentoFw) is written with what
// the update sends back and the ECU it is for; only an update that ended takes it
// away. A later window (of this run or of the next start) that finds it resumes from
// it when the connected ECU is the mark's: the ECU, maybe half programmed, is not read
// for a configuration, the first try's is sent back. An ECU that answers outside
// programming mode is the mark's when its commissioning data read erased or as the
// mark keeps them (and it reports the mark's project, if any); another ECU's mark is
// dropped, a box says so, and the update goes on as a first try.
//
// A request to end (AnnunciaFine) while the ECU is being programmed lets the update
// run to its end, says so on the window at once, and closes the window after it (the
// program ends); a block that its three tries did not write then stops the update,
// its mark kept, in place of the question whether to go on. Before the programming
// began, nothing more is sent (the link gives the exchanges up) and the window closes.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/SegnoAggiornamentoFw.h"

// What the update shows on its window.
class VistaFrmUpdate {
 public:
  virtual ~VistaFrmUpdate() = default;
  // LblMsg.
  virtual void ImpostaMessaggio(const std::string& testo) = 0;
  // The captions of LblRelEcu and LblRelFle.
  virtual void ImpostaEtichetteRilasci(const std::string& ecu, const std::string& file) = 0;
  // LblRelEcu_Val and LblRelFle_Val.
  virtual void ImpostaRilasci(const std::string& ecu, const std::string& file) = 0;
  // CmdUpdate (Next): shown, enabled; CmdEsc shown.
  virtual void MostraAvanti(bool visibile) = 0;
  virtual void AbilitaAvanti(bool abilitato) = 0;
  virtual void MostraEsc(bool visibile) = 0;
  // LblBackBar: shown, its text (the running step), its width in twips (the bar's
  // 100 % plus 90).
  virtual void MostraPasso(bool visibile) = 0;
  virtual void ImpostaPasso(const std::string& testo) = 0;
  virtual int32_t LarghezzaPasso() const = 0;
  // ShpBarUpDate: shown, its width in twips.
  virtual void MostraBarra(bool visibile) = 0;
  virtual bool BarraVisibile() const = 0;
  virtual void ImpostaLarghezzaBarra(int32_t twips) = 0;
  // The hourglass pointer on or off.
  virtual void CursoreAttesa(bool attesa) = 0;
  // The window's caption, the title of its boxes.
  virtual std::string Caption() const = 0;
  // Closes the window (after the handler that asks for it has returned).
  virtual void Chiudi() = 0;
};

// The configuration files the update keeps and sends back (the main window's).
class ConfigurazioneFrmUpdate {
 public:
  virtual ~ConfigurazioneFrmUpdate() = default;
  // ModZU315::SalvaFileConfigurazione: the configuration held in memory, as the update
  // has just read it from the ECU (its sample tables included), into the file (a full
  // path); true when written.
  virtual bool SalvaFileConfigurazione(const std::string& percorso) = 0;
  // FrmZU315::FileParametriInvia: the file loaded and written to the ECU, its flash
  // saved; true on success. The hour counters and service fields written are those of
  // `servizio` (the ECU's, read before its flash was erased), whatever the file holds.
  virtual bool FileParametriInvia(const std::string& percorso, const RecBlocco2& servizio) = 0;
};

struct OpzioniFrmUpdate {
  // The wait while the ECU restarts after the end of write: this many steps of this
  // many µs (about 20 s), the bar blinking.
  int PassiRiavvio = 201;
  double PassoRiavvioUs = 100000;
  // The date and time in the dated copy's name, "YYYYMMDD_HHMMSS" (local time by
  // default).
  std::function<std::string()> DataOra;
};

class LogicaFrmUpdate {
 public:
  static constexpr int16_t STATO_ATTESA = 0;
  static constexpr int16_t STATO_PRONTO = 1;
  static constexpr int16_t STATO_FINITO = 4;
  static constexpr int16_t STATO_USCITA = 5;

  // Entries of the dictionary (TestiDizionario) the window shows.
  static constexpr int VOCE_TROPPO_VECCHIA = 29;
  static constexpr int VOCE_PRIMO_ESC = 31;
  static constexpr int VOCE_RILASCIO_ECU = 32;
  static constexpr int VOCE_RILASCIO_FILE = 33;
  static constexpr int VOCE_APERTURA = 34;  // 34, 35, 36
  static constexpr int VOCE_CONFERMA = 37;  // 37, 38, 39
  static constexpr int VOCE_FINE = 40;      // 40, 41
  static constexpr int VOCE_ERRORE_COMUNICAZIONE = 43;
  static constexpr int VOCE_MOTORE = 46;

  static constexpr size_t BYTE_BLOCCO = 128;
  // The longest wait of the programming mode and of the erase.
  static constexpr double MASSIMA_ATTESA_LUNGA_US = 30e6;

  // What the main window does once the window has closed.
  enum class Uscita {
    Nessuna,          // still open
    RileggiEcu,       // every block read again, as after a connection
    ChiudiProgramma,  // the program ends
  };

  // voce(n): entry n of the dictionary.
  LogicaFrmUpdate(ContestoSecondaLinea& c, VistaFrmUpdate& vista, ConfigurazioneFrmUpdate& configurazione,
                  std::function<std::string(int)> voce, OpzioniFrmUpdate opzioni = {});

  // The window's load: state 0, the captions, the two releases and the opening
  // message (an ECU of version 1 to 142 cannot be updated: Next hidden).
  void Carica();
  // Next: the step of the current state. Never throws.
  void Avanti();
  // Esc: state 4 closes (the ECU read again), state 5 closes (the program ends),
  // any other state asks for a second press. Nothing while Next's sequence runs.
  void Esc();
  // Key up: Ctrl+Alt+U (85 with shift state 6) shows Next again, except for an ECU
  // too old to update.
  void TastoSu(int codiceTasto, int statoShift);
  // The session asked the program to end: the window closes, the program ending, at
  // once when idle, else once Next's sequence is over; while the ECU is being
  // programmed the window says that the program ends after the update.
  void AnnunciaFine();
  // Next's sequence is running (the window cannot close).
  bool InCorso() const { return inCorso_; }

  int16_t StatoAggiornamento() const { return stato_; }
  Uscita UscitaFinestra() const { return uscita_; }
  // Why the last update stopped ("" after none or after a success).
  const std::string& Errore() const { return errore_; }
  // The dated copy of the configuration kept by this window ("" for none).
  const std::string& CopiaConfigurazione() const { return copia_; }
  // The notice of a request to end during the programming.
  std::string TestoFine() const;

  // ---- the steps, as the update runs them
  // The ECU into programming mode (nothing sent while it is in flash mode).
  bool EntraModoProgrammazione();
  // One erase of the whole flash when an image record lies in a zone; true when the
  // ECU is then in flash mode.
  bool EraseAllFlash();
  // The 128 image bytes from the address in one write; "%OK" when written or skipped
  // (all 0xFF), "%KO" when refused.
  std::string WriteMemoryToTab(uint32_t indirizzo);
  // The end of write; true when the ECU confirmed it.
  bool ChiudiScritturaFlash();
  // The 137-byte block-write frame: 41 02 87 08 00, the address in three bytes most
  // significant first, the 128 image bytes (0xFF outside the image), the XOR.
  std::string TramaScrittura(uint32_t indirizzo) const;

 private:
  void AzioneEsc();
  bool LeggiTempoReale();
  bool MotoreFermo() const;
  bool EcuInProgrammazione() const;
  bool EcuTroppoVecchia() const;
  void MostraRilasci();
  void ControlloMotore();
  void Aggiorna(bool tempoRealeLetto);
  // The update itself, from the configuration save on; false with errore_ set.
  bool EseguiAggiornamento();
  bool Prepara();
  // What the mark of a cut update keeps, taken in place of a preparation when the
  // mark is the connected ECU's.
  enum class Segno {
    Nessuno,             // no mark to resume from: the preparation reads the ECU
    Ripreso,             // the mark's configuration and commissioning data go back
    EcuNonRiconosciuta,  // the ECU's commissioning data could not be read
  };
  Segno RiprendiDaSegno();
  bool SegnoDiQuestaEcu(const SegnoAggiornamentoFw::Contenuto& segno, const std::string& collaudo) const;
  void ScriviSegno();
  void ChiudiPerFine();
  bool LeggiConfigurazioneEcu();
  bool LeggiDatiCollaudo();
  // A whole commissioning reply, up to three tries.
  std::optional<std::string> LeggiRispostaCollaudo();
  bool ScriviMemoria(bool& chiusa);
  bool RiportaDatiCollaudo();
  bool Fallisce(const std::string& perche);
  // A failure's text in the dictionary's language.
  std::string Testo(MessaggiFileZU740::IdMessaggioFile id, std::initializer_list<std::string_view> parti = {}) const;
  void Passo(const std::string& testo);
  void Barra(int32_t larghezza);
  void Cresci(int volte, int32_t passo, double attesaUs);
  void Lampeggia(int volte, double attesaUs);
  void Attendi(double us);
  std::string Percorso(const std::string& relativo) const;
  bool Scambia(uint8_t comando, std::string_view dati, ModComm::RispostaScambio* r = nullptr);
  // The reply wait raised for a long command (x MolAttesaGlobale, at most 30 s).
  double AttesaLunga() const;

  ContestoSecondaLinea& c_;
  VistaFrmUpdate& v_;
  ConfigurazioneFrmUpdate& conf_;
  std::function<std::string(int)> voce_;
  OpzioniFrmUpdate o_;

  int16_t stato_ = STATO_ATTESA;
  Uscita uscita_ = Uscita::Nessuna;
  int16_t versioneEcuApertura_ = 0;
  std::string errore_;
  // Kept from the first run until the window closes.
  std::string datiCollaudo_;    // the commissioning reply, whole
  RecBlocco2 servizio_;         // block 2 as read before the erase (its hours kept)
  std::string configurazione_;  // the file sent back at the end
  std::string copia_;           // the dated copy, when one was made
  std::string ecu_;             // the ECU's identity as read before the erase
  bool preparato_ = false;      // configuration and commissioning data held
  bool flashToccata_ = false;   // an erase has been sent
  int32_t larghezzaBarra_ = 0;
  bool inCorso_ = false;  // Next's sequence is running
  bool fineChiesta_ = false;  // the program is asked to end
};
