#pragma once
// LogicaFrmView: what the recorded-data viewer FrmView holds and does without a
// widget: the sample store, the eight channels with their display settings and the
// settings file "\LNG\OsciConfig.ini", the readers of the two kinds of data file
// (the link's traffic trace "\BIN\RxTx.TXT" and its saved copies .vfl, and the text
// sample files with "|"-separated values), the time slider's range after a read, and
// the saving of a trace under a chosen name. The window draws from it and sets its
// controls from it; every rule lives here.
//
// Files, all under the tool's root (the context's CartellaRadice):
//   \LNG\OsciConfig.ini   per channel five lines, CR LF after each:
//                           [<identifier>]   e.g. [T Inj Gas]
//                           <shown flag>     "1" shown, "0" hidden, as the show box holds it
//                           <colour>         RGB as a 32-bit integer (R + 256 G + 65536 B)
//                           <offset>         twips from the plot's top to the zero marker
//                           <gain>           twips per unit of the value
//                         numbers in print form: a blank (or "-"), the digits with the
//                         tool's decimal separator, a blank. Read with either "," or
//                         ".", so a file written under one locale reads under another.
//                         The keys of earlier versions ("[LastPath]", "[SecDiv]",
//                         "[ChannelSel]") are skipped with their value line; a channel
//                         the file does not name keeps the reset values below.
//   \BIN\RxTx.TXT          the trace: quoted lines "<ms> <tag> <hex>", the samples being
//                         the "R" lines of live-data replies (see CaricaLogRxTx)
//   \SAMPLES               where the open and save dialogs start
//
// Times are milliseconds held in 64 bits: the trace's stamps count from the moment the
// system started, which passes the 32-bit range after about 24.8 days.
//
// The readers let window messages run (and advance the progress band through
// MostraCaricamento) every PASSO_MESSAGGI_US of the clock, not on every line. They
// build what they read apart and put it in place at the end, so a click served
// meanwhile never sees a store half read; a read asked for while one runs is refused.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "secondline/link/ContestoSecondaLinea.h"

// One sample: the live-data record the link fills from every CMD_READ_MEM1 reply, so a
// live sample is that record copied whole. What the viewer plots of it: TempoGas and
// TempoBenzina (per injector), PressioneMappa ("Vacuum"), PressioneGas, TensioneSonda
// (lambda), Rpm, TempGas, TempRiduttore; TempoCampione is the sample's time in ms.
using RecCampioneLive = RecTempoReale;

inline constexpr int NUMERO_CANALI_VIEW = 8;

// The channel table: identifier (the presence box's caption and the settings file's
// key), gain and offset of the vertical reset, and the colour a channel has until the
// settings file gives one (the presence box's own colour, which shows on the black plot).
struct CanaleTabellaView {
  const char* Identificatore;
  double ZoomReset;    // twips per unit
  double OffsetReset;  // twips
  int32_t Colore;      // RGB
};
inline constexpr std::array<CanaleTabellaView, NUMERO_CANALI_VIEW> TABELLA_CANALI_VIEW{{
    {"T Inj Gas", 64, 1065, 0xFFFF00},   // cyan
    {"T Inj Benz", 64, 1650, 0x00FFFF},  // yellow
    {"Vacuum", 0.5, 2820, 0x0080FF},     // orange
    {"Press", 0.5, 3405, 0x0000FF},      // red
    {"Lambda", 512, 4575, 0x00FF00},     // green
    {"Rpm", 0.25, 5745, 0xFF8080},       // light blue
    {"Temp Inj", 2, 6330, 0xFFFFFF},     // white
    {"Temp Gas", 8, 6630, 0xFF00FF},     // magenta
}};

// One channel's row besides its gain and offset.
struct CanaleView {
  bool Presente = true;         // its presence box checked: the row is visible
  std::string TagMostra = "1";  // the show box's Tag as the settings file holds it
  std::string Nome;             // the name box's text, shown on the row's label
  int32_t Colore = 0;           // RGB of the trace, the label and the zero marker
  // The Tag reads as the number 1. Only present and shown channels are plotted.
  bool Mostrato() const;
};

// The kind of a data file, as its first deciding line tells.
enum class TipoFileDati { Nessuno, Traccia, FileTesto };

// The time slider: minimum 0; the value is the time in ms after TempoInizio at the
// plot's left edge.
struct SliderView {
  int64_t Massimo = 0;
  int64_t PassoGrande = 0;
  int64_t Valore = 0;
};

// The two seek buttons of a large trace and the slider's place between them (twips).
struct PulsantiFinestraView {
  bool Visibili = false;
  bool PrecedenteAbilitato = false;  // "<<"
  bool SuccessivoAbilitato = false;  // ">>"
  double SliderLeft = 1665;
  double SliderWidth = 9300;
};

class LogicaFrmView {
 public:
  // A trace is read in windows of this many characters.
  static constexpr int64_t FINESTRA = 3'000'000;
  // The rpm constant of a trace without a "[K_gm]" line near its start.
  static constexpr double COSTANTE_GIRI_TRACCIA = 15'000'000;
  // How often the readers let window messages run.
  static constexpr double PASSO_MESSAGGI_US = 20'000;

  // The store holds one empty sample, PosizioneFinestra 1, 5 s per division, every
  // channel present and shown at its reset gain, offset and colour.
  explicit LogicaFrmView(ContestoSecondaLinea& c);
  LogicaFrmView(const LogicaFrmView&) = delete;
  LogicaFrmView& operator=(const LogicaFrmView&) = delete;

  // ---- files
  std::string PercorsoOsciConfig() const;  // <root>\LNG\OsciConfig.ini
  std::string PercorsoTraccia() const;     // <root>\BIN\RxTx.TXT
  std::string CartellaSamples() const;     // <root>\SAMPLES
  // True when the path exists and is not a folder; false on any error.
  static bool FileExists(std::string_view percorso);
  // "View 1.1 - [<path>]".
  static std::string TitoloPer(std::string_view percorso);

  // ---- channel settings
  // Reads OsciConfig.ini into the channels. A missing file leaves them as they are
  // (true). False with the reason (a sentence naming the file) when the file cannot be
  // read, or for the first value line that is not a number (that value keeps what it
  // had; the rest is read).
  bool LeggiOsciConfig(std::string* errore = nullptr);
  // Writes every channel's shown flag, colour, offset and gain, replacing the file
  // (temporary file and rename). False with the reason; the settings stay in memory.
  bool SalvaOsciConfig(std::string* errore = nullptr);
  // The start-up state after LeggiOsciConfig: every channel present, the names as the
  // main window hands them over (gas time, petrol time, absolute pressure, pressure,
  // lambda, rpm, gas temperature, vapour temperature), the injector list "1".."8" at
  // its first entry.
  void ImpostaCanaliDefault(const std::array<std::string, NUMERO_CANALI_VIEW>& nomi);
  // Every channel's gain and offset back to the channel table's.
  void ReimpostaScalaVerticale();
  // The value channel ch plots of a sample (channels 0 and 1: IniettoreSelezionato's
  // element); 0 for another channel number.
  double ValoreCanale(const RecCampioneLive& campione, int ch) const;

  // ---- reading
  // The kind of a file: the first line that decides, empty lines and lines whose
  // second or third blank-separated item is empty skipped: a request of this tool
  // (second item "T", third beginning "4102") makes it a trace; a second and fourth
  // item "|" a text sample file. Nessuno when no line decides or it cannot be read.
  static TipoFileDati RiconosciTipoFile(std::string_view percorso);
  // Recognises the file and reads it: a trace with CaricaCostantiRxTx and
  // CaricaLogRxTx (direction 1 the next window, -1 the previous one, 0 the one held),
  // a text sample file with CaricaFileTesto. A file of no kind is not read: the
  // samples and everything shown stay. When the store holds no sample afterwards, or
  // the file was of no kind, a box says that the file holds no samples, and which file
  // stays shown when one does (with the count of the sample lines skipped, if any).
  // The kind read; Nessuno also for a refused call.
  TipoFileDati ApriFileDati(const std::string& percorso, int direzione);
  // What the open button does with a chosen file: ApriFileDati with direction 0;
  // when the file is of a known kind it becomes FileVisualizzato and the caption
  // names it (a trace or text file without samples then shows an empty plot), else
  // the file shown before stays whole: its samples, FileVisualizzato and caption.
  TipoFileDati ApriFile(const std::string& percorso);
  // CostanteGiri (the context's) from the trace's "[K_gm]" line, sought among the
  // comma-separated items that begin within its first 1000 characters: the line after
  // the item, as a number; COSTANTE_GIRI_TRACCIA without such an item. Nothing changes
  // for a missing file. A value line that is not a number shows
  // "CaricaCostantiRxTx_Err:" and leaves COSTANTE_GIRI_TRACCIA.
  void CaricaCostantiRxTx(const std::string& percorso);
  // The samples of a trace (replaced). A file up to FINESTRA characters is read whole
  // (PosizioneFinestra 1, seek buttons hidden); a larger one a window of FINESTRA
  // characters at PosizioneFinestra, moved first by the direction, with the seek
  // buttons shown. Another file than the one read last starts at the first window.
  // The first and the last line of the text read are never used. A sample is an R
  // line (RigaR) whose frame DecodificaCampioneRxTx accepts and whose stamp is a number
  // of milliseconds within the 64-bit range; any other R line is counted in
  // ErroriChecksum, which a box reports
  // ("Num checksum error: ") while VistaEstesa is on.
  void CaricaLogRxTx(const std::string& percorso, int direzione);
  // The R-line rules: the line at least 183 characters, its second blank-separated
  // item "R", characters 7 and 8 of its third item "0C", the third item at least 182
  // characters (it still ends with the closing quote).
  static bool RigaR(std::string_view riga);
  // The third item of an R line (the reply frame in hexadecimal and the closing
  // quote) decoded into the sample with the context's scale steps and CostanteGiri.
  // False, the sample untouched, unless the text without its last character is an
  // even number of hexadecimal digits, the frame's length byte matches its size and
  // the XOR of its bytes is 0 (the status byte is not examined). Riservato87,
  // ErroriPresenti, Byte90 and TempoCampione are left 0.
  bool DecodificaCampioneRxTx(std::string_view terzoElemento, RecCampioneLive& campione) const;
  // The samples of a text sample file (replaced): after its first line, value lines of
  // at least 12 "|"-separated numbers (blanks around them, "," or "." as decimal
  // separator; fields after the thirteenth ignored), and time steps "> <ms>" (a line
  // without "|" starting with ">" and longer than 3 characters: the whole milliseconds
  // are added to the running time, which starts at 0). A line with "|" but fewer than
  // 12 fields or a field that is not a number is skipped and counted in RigheScartate.
  // While recording, only the last 50,000 characters of a larger file are read.
  void CaricaFileTesto(const std::string& percorso);
  // The slider after a read or a change of scale: nothing when the samples span less
  // than 2 ms; else maximum = the span, large step = half a screen (3 divisions); the
  // value held to the maximum when stopped, and 0 while recording or with azzera.
  void CaricaScalaTemporale(bool azzera);
  // Shows or hides the seek buttons and fits the slider between or over them.
  void MostraPulsantiFinestra(bool mostra);

  // ---- saving
  // Asks for a .vfl name (the file-dialog service, from the SAMPLES folder), arms the
  // reply watchdog, and copies the shown file there (temporary file and rename); a
  // trace copy is then cleaned (CleanLogRxTx). The shown file itself is refused as
  // the target, another existing file is replaced only when the installer says yes.
  // The copy becomes FileVisualizzato and the caption names it. False when nothing was
  // saved (a cancelled dialog, a refusal, a failed copy, which says why).
  bool SalvaFileVfl();
  // Of consecutive lines with the same tag (the second blank-separated item; "" for a
  // line without a blank) only the last stays; the first line counts as one without
  // a tag, so a recording's header, followed by the "[K_gm]" line, is dropped. When a
  // line was dropped the file is written again (temporary file and rename) without
  // its empty lines, CR LF after each. False with a box ("CleanLogRxTx_Err: ") when
  // it could not be read or written.
  bool CleanLogRxTx(const std::string& percorso);

  // ---- the progress band over the plot (the window's): shown and advanced with the
  // text ("LOADING", "SAVING") while a file is read or saved, hidden with false.
  std::function<void(bool mostra, const std::string& testo)> MostraCaricamento;

  // ---- state (the viewer's own names)
  std::vector<RecCampioneLive> Campioni;                  // in time order; never empty
  std::string FileVisualizzato;                           // the file the samples come from
  std::string Titolo = "View";                            // the window's caption
  int64_t IndiceCampione = 0;                             // viewing: first sample drawn; recording: newest, -1 none
  int64_t UltimaXLive = 0;                                // twips: x of the newest recorded sample
  int32_t IniettoreSelezionato = 0;                       // element plotted by channels 0 and 1
  std::vector<std::string> ElencoIniettori;               // the injector list's entries
  int64_t TempoInizio = 0;                                // ms: the first sample held
  int64_t TempoFine = 0;                                  // ms: the last sample held (text files: the running time)
  int64_t TempoInizioFile = 0;                            // ms: the first sample of the whole trace file
  int64_t PosizioneFinestra = 1;                          // 1-based start of the trace window held
  std::array<double, NUMERO_CANALI_VIEW> ZoomCanale{};    // twips per unit
  std::array<double, NUMERO_CANALI_VIEW> OffsetCanale{};  // twips: the zero marker's top
  std::array<CanaleView, NUMERO_CANALI_VIEW> Canali;
  int32_t CanaleSelezionato = 0;   // the channel the scale buttons act on
  double SecondiPerDivisione = 5;  // 1, 2, 5, 7.5, 10 or 20
  bool Registrazione = false;      // the record option is selected (else stop)
  bool VistaEstesa = false;        // the main window's extended view
  SliderView Slider;
  PulsantiFinestraView PulsantiFinestra;
  int64_t ErroriChecksum = 0;  // R lines refused by the last trace read
  int64_t RigheScartate = 0;   // sample lines skipped by the last text-file read

  // Flags the window's handlers share.
  bool CaricamentoForm = false;    // the window's load runs
  bool ChiusuraRichiesta = false;  // closed while recording: the next tick unloads
  bool LetturaInCorso = false;     // a file is being read: mouse moves ignored
  bool SliderInAggiornamento = false;
  bool TickInCorso = false;
  bool ArrestoRichiesto = false;
  double CursoreMinuti = 0, CursoreSecondi = 0, CursoreMillesimi = 0;
  double ProssimoPassoBarra = 0;  // µs: the progress band's next step

 private:
  // Lets window messages run and advances the band when PASSO_MESSAGGI_US have passed
  // since it last did.
  void LasciaScorrereMessaggi(const std::string& testo);

  ContestoSecondaLinea& c_;
  int64_t campioniLetti_ = 0;  // samples the last read found (the store is never empty)
  std::string fileFinestra_;   // the trace PosizioneFinestra belongs to
  double prossimoPasso_ = 0;
};
