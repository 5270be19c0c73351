#pragma once
// The main window's parameter-set transfers and the small rules that go with them,
// over the window's view (VistaFrmZU315): sending a configuration file to the ECU (or
// loading it into the window offline) with the configuration path that waits for it,
// choosing a file, reading the live data or block 2 at once, the marks of the modeling
// limits, the recorded-data viewer, the full set of controls with the watch on the
// FTDI devices, and the layout of the "PARAMETRI" frame of live values. The main
// window owns one, for its whole life.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/model/VistaFrmZU315.h"

// The controls the full set shows once the first ECU has answered, by name (every
// element of an array).
inline constexpr const char* CONTROLLI_COMPLETI[] = {
    "ChkSampleTara", "ImgSoglia",    "ImgSogliaH",         "ImgTarget",      "ImgTargetVal",
    "LblTarget",     "LblSwtchPres", "LblSwtchPressDelay", "CmbSwtchBar",    "CmbSwtchDelayPress",
    "LblSwtchSeq",   "CmbSwtchSeq",  "LblSwtchSovra",      "CmbSwtchSovra",  "LblInjTGas",
    "TxtInjTimeGas", "LblCalInjTg",  "LblParLambda",       "LblParLambdaMv", "ShpLambda1",
    "ImgLambda1",    "TxtLambda",    "LblCalLambda",       "CmbSwtchLambda", "LblSwtchLambda",
    "ImgTime",       "LblTime",      "LblTimeBack",
};

// The "PARAMETRI" frame laid out for a frame width (twips): the logo, the level and
// the switch shapes at its right, then seven value boxes (rpm, pressure, petrol time,
// gas time, vapour temperature, gas temperature, lambda: element 1 of each box array)
// with their captions above them, and the font sizes for the window's width.
struct GeometriaFrameParametri {
  double ImgLogoSLeft = 0;
  double ShpLevelSLeft = 0;
  double ShpCalCommLeft = 0;
  double LarghezzaBox = 0;               // each box's Width
  std::array<double, 7> BoxLeft{};       // TxtRpm(1) ... TxtLambda(1); Top that of TxtRpm(1)
  double LarghezzaEtichetta = 0;         // each caption's Width
  std::array<double, 7> EtichettaLeft{}; // LblCalRpm ... LblCalLambda
  int FontEtichette = 0;                 // points
  int FontBox = 0;
};

class TrasferimentiParametri {
 public:
  // Colours of the marks (0x00BBGGRR).
  static constexpr uint32_t ROSSO = 0x0000FF;
  static constexpr uint32_t GIALLO = 0x00FFFF;
  static constexpr uint32_t BIANCO = 0xFFFFFF;
  static constexpr uint32_t ARANCIO = 0x0080FF;
  static constexpr uint32_t BLU_SCURO = 0xC00000;

  TrasferimentiParametri(ContestoSecondaLinea& c, VistaFrmZU315& vista) : c_(c), vista_(vista) {}

  // ---- sending a configuration
  // Timer2 stopped for the whole send. An ECU on gas is switched to petrol first and
  // back to gas only after a whole success; the file is loaded and, online, written
  // (ModZU315::CaricaFileConfigurazione), the correction table read back, the modeling
  // page redrawn, the flash saved. Offline the window shows the loaded file (blocks, the
  // correction table, the compensation tables). The caption then names the file.
  // -1 only when the file was written, read back and saved in flash. A file that cannot
  // be read or is damaged is refused before anything is done (UltimoFileRifiutato).
  // `servizio`: the block 2 whose hour counters and service fields the ECU keeps,
  // whatever the file's kind (ModZU315::CaricaFileConfigurazioneEsito); the default
  // that "Reset All" queued (AccodaConfigurazione), sent as the waiting configuration,
  // keeps those of block 2 as held. The car ends on the fuel it was on: the load
  // keeps the fuel asked of the ECU.
  int16_t FileParametriInvia(const std::string& percorso, const RecBlocco2* servizio = nullptr);
  // The last send refused its file (missing or damaged), or the ECU did not keep its
  // correction table, said once: trying again is pointless, so the waiting path is
  // dropped.
  bool UltimoFileRifiutato() const { return rifiutato_; }

  // The mark of a send to the ECU: CartellaRadice + "\BIN\InvioInCorso.ini", a line
  // with the file's path, then a line that says what the send was (TipoInvio's word).
  // Every send to the ECU writes it (whole or not at all) before it touches the ECU,
  // and a send that has ended takes it away: written, read back and saved in flash, or
  // failed with a message that says so (and not tried again); so a program that ended
  // meanwhile (or whose send failed and was never done again) leaves it behind for the
  // next start.
  std::string PercorsoSegnoInvio() const;
  // What a send was: a file the installer loaded, the fuel default "Reset All" chose,
  // or the configuration a firmware update sends back. A mark of an earlier release
  // holds the path alone: one that names a fuel default of this tree was a "Reset All"
  // (the file dialog offers no ".Xar"), one that names its "\LNG\Upda.Xar" an update's
  // restore, any other a load.
  enum class TipoInvio { Caricamento, ResetAll, Ripristino };
  struct SegnoInvio {
    std::string Percorso;
    TipoInvio Tipo = TipoInvio::Caricamento;
  };
  // The mark as it stands on disk; nothing without one.
  std::optional<SegnoInvio> LeggiSegnoInvio() const;
  // The mark taken away, by a caller that tells the installer itself how its send
  // ended (the firmware update's restore).
  void TogliSegnoInvio();
  // At the window's load: the send a mark names was interrupted; a box says so (the
  // ECU may hold part of that file, nothing of it saved in flash) and the mark goes.
  // Its advice keeps the car's hour counters and service fields: a fuel default (a cut
  // "Reset All", or a default the installer opened) goes in through "Reset All"
  // (loading it by hand would restart the hours), any other cut load is loaded again.
  // A firmware update's restore, while the update's mark (SegnoAggiornamentoFw) is
  // there, goes without a box: the update's tells it, and the update sends it again
  // with the hours it keeps.
  void AvvisaInvioInterrotto();

  // The configuration waiting to be sent, queued whole by the command that opens it:
  // its path and whether it is the fuel default that "Reset All" chose. A new queue
  // replaces what waited, its kind with it; "" queues nothing. Nothing is queued while
  // a long run owns the ECU (ContestoSecondaLinea::EcuInEsclusiva).
  void AccodaConfigurazione(const std::string& percorso, bool delReset = false) {
    if (c_.EcuInEsclusiva != ContestoSecondaLinea::Esclusiva::Nessuna) return;
    attesa_ = {percorso, delReset && !percorso.empty()};
  }
  void TogliConfigurazioneInAttesa() { attesa_ = {}; }
  const std::string& FileConfigurazioneInAttesa() const { return attesa_.Percorso; }
  bool InvioInCorso = false;
  // Timer2's slot: the waiting file sent; the path dropped after a success or a
  // refusal, kept for another try otherwise.
  void InviaFileInAttesa();
  // Timer1, once the link is offline: the waiting file's samples and the file loaded
  // into the window; the path dropped whatever the result.
  void CaricaFileInAttesaOffline();

  // The open-file dialog for a configuration file, in the tool's root, "Mod Files
  // (*.tzv)"; the reply watchdog re-armed after it. The chosen path, "" after a cancel.
  std::string ScegliFileConfigurazione();

  // The live data (CMD_READ_MEM1) or block 2 (CMD_READ_MEM2) read at once, up to three
  // tries with a 1 s reply wait; the reply dispatch stores them. The usual reply wait
  // comes back in every case.
  void RileggiMem1();
  void RileggiMem2();

  // One blink step of the modeling limits: the compensation mark orange while any
  // table's last pair is in use, else dark blue; the Alfa and Offset boxes red in
  // every other step while outside the calibration profile's range, else yellow when
  // selected and white otherwise. A colour is set only when it changes.
  void SegnalaLimitiAlfaOffset();

  // The recorded-data viewer, shown modally with Timer2 stopped (running on while a
  // long run owns the ECU) and the speed constant kept; not while the 1 ms tick runs
  // or no ECU answers.
  void ApriVisualizzatore();

  // The first call shows the full set of controls and lets the link show its error
  // boxes; every call watches the number of FTDI devices, and a change after the
  // first restarts the link so that it searches again.
  void AggiornaVisibilitaControlli();

  // The layout of the frame for frame width W and the window's width, both in twips.
  static GeometriaFrameParametri DisponiFrameParametri(double larghezzaFrame, double larghezzaForm);

 private:
  void RileggiAdesso(uint8_t comando);
  // The path names the file at `relativo` below CartellaRadice ("\LNG\Upda.Xar").
  bool PercorsoDellAlbero(const std::string& percorso, const char* relativo) const;
  void SegnalaLimite(std::string_view casella, double valore, double minimo, double massimo);

  struct ConfigurazioneInAttesa {
    std::string Percorso;
    bool DelReset = false;
  };

  ContestoSecondaLinea& c_;
  VistaFrmZU315& vista_;
  ConfigurazioneInAttesa attesa_;
  bool rifiutato_ = false;
  bool primaVisibilita_ = true;
  int32_t NumeroDispositiviUsbVisti = 0;
};
