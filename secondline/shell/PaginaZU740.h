#pragma once
// The role every page of the second-line tool's main window plays, and the ids of its
// pages, windows and menu functions.
//
// A page is a class of its own in its folder (General and Configuration in
// secondline/shell, Calibration, Modeling and Map in secondline/calibration), created
// only by the program's factory with its one handle (AmbientePaginaZU740). The main
// window reaches it only through this role: it tells the page what happens (its
// load, its page being chosen, the block-3 refresh, the first reading, the ticks of
// the polling timer) and the page does its part. A page includes no other page.
//
// Controls keep the names the window gives them ("CmdView", "GrdMappetta") as their
// object names; an element of a control array is "Name(i)" ("TxtRpm(1)"). The main
// window finds them by these names for the layer's view and the service chords.

#include <QWidget>
#include <cstdint>

// SstMain's pages by index.
enum class IdPagina : int {
  Taratura = 0,        // Calibration - F5
  Modellazione = 1,    // Modeling - F6
  Mappa = 2,           // Map - F7
  Generale = 3,        // General - F2, the page shown at start
  Configurazione = 4,  // Configuration - F3
};
inline constexpr int NUMERO_PAGINE = 5;

// The windows the main window and its pages open (each made by the program's factory
// at its first showing, owned by the main window).
enum class IdFinestra : int {
  FrmStartUp,       // the About box
  FrmUpdate,        // the firmware update
  FrmView,          // the recorded-data viewer
  FrmCompensaTbl,   // the compensation tables
  FrmSampleTara,    // the petrol and gas time comparison
  FrmErrEcu,        // the ECU errors
  FrmServ,          // the service reminder
  FrmNozzle,        // the nozzle size
  FrmSetExpert,     // the expert settings
  FrmResetParam,    // the reset to defaults question
  FrmLevelSetting,  // the level sensor thresholds
  FrmInjSet,        // the injector settings
  FrmAbilAutoAdat,  // the adaptivity suspension prompt
};

// Functions of the main window's menus that other parts of the tool carry out.
enum class IdFunzione : int {
  CaricaConfigurazione,  // File - Load configuration
  SalvaConfigurazione,   // File - Save configuration
  InformazioniSu,        // ? - About
};

// What happens to the main window that its pages take part in, at the places of the
// window's load, its page checks and its timers.
enum class EventoFinestra : int {
  // The window's load (bars, logo pictures, map grids, option lists, modeling plot),
  // once, after the table file's type tables were read.
  Carica,
  // The page was chosen (a tab, the View menu, an F key): it is prepared (layout,
  // refresh, focus). Only the chosen page gets it.
  Mostra,
  // Blocco3 changed (or every block was read): the block-3 dependent controls.
  AggiornaBlocco3,
  // Every block was read after a (re)connection: the first-reading checks.
  PrimaLettura,
  // The 14 ms timer's refreshes, by its cadences: every 4th tick (live values), 8th
  // (lambda, LEDs, the open page's refresh, blinks), 24th (status lamps, errors, the
  // open page's checks), 54th (temperatures, pressure, supply, the open page's marks).
  Passo4,
  Passo8,
  Passo24,
  Passo54,
  // The guided calibration waits for a ready engine: why, and its hold countdown.
  AttesaTaratura,
  // The service controls were shown or hidden (StatoFrmZU315::MostraControlliNascosti).
  ControlliNascosti,
  // The modeling plot's routines the window and the layer ask for: the reference
  // line, the points (at once, or one after the other), the point and Alfa/Offset
  // boxes, no point selected.
  DisegnaRettaMod,
  PlottaMatricePuntiMod,
  PlottaMatricePuntiModCinema,
  AggiornaStatoPuntoMod,
  DeselezionaPuntiMod,
  // Another language was chosen: the window's captions are in it already; the option
  // lists are refilled in it and select the current values again.
  Lingua,
  // A long run took the ECU or gave it back (ContestoSecondaLinea::EcuInEsclusiva): the
  // page shuts, or opens again, the controls that would edit it.
  Esclusiva,
};

class PaginaZU740 : public QWidget {
  Q_OBJECT

 public:
  explicit PaginaZU740(QWidget* genitore = nullptr) : QWidget(genitore) {}
  ~PaginaZU740() override = default;

  // The page's part of the event; `aperta` while it is SstMain's current page. The
  // default does nothing.
  virtual void Evento(EventoFinestra evento, bool aperta) {
    (void)evento;
    (void)aperta;
  }
  // True for a page this program has not built (its placeholder).
  virtual bool Segnaposto() const { return false; }
  // True while one of the page's arrows is held (its repeat runs).
  virtual bool RipetizioneAttiva() const { return false; }
};
