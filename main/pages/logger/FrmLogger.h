#pragma once
// FrmLogger: the data logger page (SCHEDA_LOGGER). A toolbar (gain and zero line of
// the selected channel, open and save, run and stop, time windows and time zoom,
// reset of the zero lines, export), eight channel labels with their visibility ticks,
// the OBD and time read-outs, and the trace picture Pct with its scroll bar, zero-line
// arrows, cursor line, time labels, progress bar and the list of quantities.
//
// A run records block 1 and block 12 through the block decoder into "Logger.tmp" and
// the sample rings (StatoLogger); the page starts and stops it, saves it as ".vfl"
// (with the ECU configuration beside it when an ECU is connected), opens a saved log
// offline with the configuration it was recorded with, and exports a parsed log as a
// text table. Channel settings are written to the set-up file after every change.
//
// The page posts no ECU write of its own: only the configuration save (code 8) and
// the offline load of a log's configuration (code 18), each on a tick on which the
// command slot is free.

#include <QPointer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "main/pages/logger/ModOscillo.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/shell/FormPagina.h"

class AreaTracce;
class PulsanteGsk;
class QFrame;
class QLabel;
class QListWidget;
class QScrollBar;
class QTimer;

class FrmLogger final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 12000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 7005;
  static constexpr const char* MARCATORE = "[Frm_Logger]";

  FrmLogger(const AmbientePagina& ambiente, QWidget* genitore);
  ~FrmLogger() override;

  // ---- The page role.
  void CaricaLingua() override;
  // Entry: run buttons only with an ECU; offline the stop is selected (which stops a
  // run in progress); the export button shown.
  void PreparaPagina() override;
  // Serves the configuration save or load that waits for the command slot; run every
  // 100 ms by the page's own timer while one waits (also when the page is hidden).
  void AggiornaRealTime() override;

  // ---- Public members of the page.
  // The open's second half: called by the main tick, offline, once the log's
  // configuration is in the block table.
  void ApriFileLogger();
  // Redraws the current window of the loaded log (or the empty frame of a run).
  void PlottaFinestra();
  void SelezionaCanale(int32_t canale);
  // Writes the channel set-up file; false (and the reason told once) when it cannot.
  bool SalvaImpostazioniCanali();
  // Cursor line at x and the values of the sample under it.
  void MostraValoriCursore(double x);
  // One live sample of a run (the block decoder, while this page is open).
  void DrawLineeRunMode();
  // The channel's name in the language (0 or 1).
  static std::string NomeVariabileInLingua(const RecVariabileOscillo& variabile, int32_t lingua);
  // The channel label's text for a value (name, gain, value x scale, unit).
  std::string TestoCanale(int32_t canale, int32_t valore) const;
  // "Time: M'S\"ms".
  static std::string TestoTempo(int64_t ms);
  // The scroll label of a record time: hours ' minutes (two digits).
  static std::string TestoScorrimento(int64_t ms);

  // ---- Controls, by their design names.
  QFrame* Frame1 = nullptr;
  PulsanteGsk* CmdZoomOut = nullptr;
  PulsanteGsk* CmdZoomIn = nullptr;
  PulsanteGsk* CmdUp = nullptr;
  PulsanteGsk* CmdDw = nullptr;
  PulsanteGsk* CmdOpen = nullptr;
  PulsanteGsk* CmdSaveLogOsc = nullptr;
  std::array<PulsanteGsk*, 2> OptRun{};
  PulsanteGsk* CmdPrev = nullptr;
  PulsanteGsk* CmdNext = nullptr;
  PulsanteGsk* CmdZOut = nullptr;
  PulsanteGsk* CmdZin = nullptr;
  PulsanteGsk* CmdReset = nullptr;
  PulsanteGsk* CmdEsporta = nullptr;
  std::array<QLabel*, NUMERO_CANALI_OSCILLO> LblSignal{};
  std::array<QLabel*, NUMERO_CANALI_OSCILLO> PctMostra{};
  QLabel* LblObdVal = nullptr;
  QLabel* LblTime2 = nullptr;
  AreaTracce* Pct = nullptr;
  QScrollBar* ScrlTime = nullptr;
  QLabel* LblTempoScroll = nullptr;
  std::array<QLabel*, NUMERO_CANALI_OSCILLO> LblFreccia{};
  QFrame* LneCursor = nullptr;
  std::vector<QLabel*> LblRifTempo;
  QLabel* LblBarra = nullptr;
  QFrame* ShpBarra = nullptr;
  QListWidget* LstVar = nullptr;

  // ---- Channels, quantities and the loaded log.
  std::vector<RecCanaleOscillo> CanaliOscillo;
  std::vector<RecVariabileOscillo> ListaVariabiliOscillo;
  std::vector<int32_t> SerieLog;
  std::vector<int32_t> SerieObd;
  std::string FileLogAperto;

  // ---- View state of the traces.
  int32_t ZoomTempo = 100;
  int32_t InizioFinestraMs = 0;
  int32_t IndiceInizioFinestra = 0;
  int32_t IndiceFineFinestra = 0;
  int32_t XSinistraTracce = 150;
  int32_t XDestraTracce = 0;
  int32_t CanaleSelezionato = 0;
  std::vector<int32_t> XCampioni;
  // The live sweep.
  int32_t XCorrenteRun = 150;
  int32_t XPuntiniRun = 150;
  std::vector<int32_t> IndiciRunPerX;
  int32_t NumeroColonneRun = 0;
  int16_t IndiceVoceLogger = -1;
  double XCursore = 150;

  // ---- Requests waiting for a free command slot (the 100 ms tick serves them).
  std::string ConfigurazioneDaSalvare;   // a saved log's companion, to be read from the ECU
  std::string ConfigurazioneDaCaricare;  // an opened log's companion, to be loaded offline

  // The page's own questions and messages: dictionary entries after the page's
  // marker, with the text used when the dictionary lacks them (%1 the log file, %2 a
  // line number).
  static constexpr int VOCE_NESSUN_RECORD = 19;
  static constexpr const char* TESTO_NESSUN_RECORD = "The log file %1 holds no valid record.";
  static constexpr int VOCE_LOG_TAGLIATO = 20;
  static constexpr const char* TESTO_LOG_TAGLIATO =
      "The log file %1 is cut short at line %2: the records before that line are shown.";
  static constexpr int VOCE_RUN_NON_SALVATO = 21;
  static constexpr const char* TESTO_RUN_NON_SALVATO =
      "The stopped recording has not been saved and will be lost. Continue?";
  static constexpr int VOCE_SOSTITUISCI = 22;
  static constexpr const char* TESTO_SOSTITUISCI = "The file already exists. Replace it?";
  static constexpr int VOCE_NON_SCRITTO = 23;
  static constexpr const char* TESTO_NON_SCRITTO = "The file could not be written";
  static constexpr int VOCE_NON_AVVIATO = 24;
  static constexpr const char* TESTO_NON_AVVIATO = "The recording could not be started";
  static constexpr int VOCE_CONFIGURAZIONE_NON_SALVATA = 25;
  static constexpr const char* TESTO_CONFIGURAZIONE_NON_SALVATA =
      "The ECU configuration was not saved beside the log: the ECU is no longer connected.";
  static constexpr int VOCE_IMPOSTAZIONI = 26;
  static constexpr const char* TESTO_IMPOSTAZIONI = "The channel settings could not be saved";

 public slots:
  void OptRun_Click(int indice);
  void CmdSaveLogOsc_Click();
  void CmdOpen_Click();
  void CmdEsporta_Click();
  void CmdZoomIn_Click();
  void CmdZoomOut_Click();
  void CmdUp_Click();
  void CmdDw_Click();
  void CmdReset_Click();
  void CmdZin_Click();
  void CmdZOut_Click();
  void CmdNext_Click();
  void CmdPrev_Click();
  void LblSignal_MouseDown(int canale, bool destro);
  void LstVar_Click();
  void PctMostra_Click(int canale);
  void ScrlTime_Scroll();
  void ScrlTime_Change();

 protected:
  void Sincronizza() override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void paintEvent(QPaintEvent* evento) override;

 private:
  void Disponi();  // the page's resize (also after an offset change)
  void PctResize();
  void DisegnaAsseTempi();
  void PlottaPuntiniRunTime();
  void MostraBarra(bool visibile);
  AvanzamentoFile Barra();
  // Parses FileLogAperto with the bar. segnala: an opened or saved log is told about
  // when it holds no record (the read-out emptied) or is cut short; a parse again for
  // another quantity tells nothing.
  void CaricaLog(bool segnala = false);
  void SvuotaLettura();  // channel values, time and OBD read-out without a sample
  void DopoCaricamento(double xCursore);
  void AggiornaCanale(int32_t canale);  // tick, arrow and its colour, label text
  void ColoraEtichetta(int32_t canale, bool selezionato);
  bool Revisione() const;               // review mode (no run pending)
  double Y0(int32_t canale) const;
  double Riga(int32_t canale, double valore) const;
  std::string Voce(int k) const;
  // Entry k after the page's marker in the current language; the built-in text when
  // the dictionary lacks it.
  std::string Testo(int k, const char* predefinito) const;
  bool ChiediSostituzione(const std::string& percorso);
  void SegnalaErrore(const std::string& testo, const std::string& motivo);
  uint8_t& Stato();

  AmbientePagina amb_;
  QTimer* attesaSlot_ = nullptr;
  bool guardiaScorrimento_ = false;
  bool guardiaLista_ = false;
  int32_t valoreScorrimento_ = 0;
  int32_t indiceScorrimento_ = 0;
  bool impostazioniSegnalate_ = false;
  int larghezzaPrecedente_ = -1;
  int altezzaPrecedente_ = -1;
};
