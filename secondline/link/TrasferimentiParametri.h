#pragma once
// The main window's parameter-set transfers and the small rules that go with them,
// over the window's view (VistaFrmZU315): choosing a configuration file, reading the
// live data or block 2 at once, and the layout of the "PARAMETRI" frame of live values.
// The main window owns one, for its whole life.

#include <array>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/VistaFrmZU315.h"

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
  TrasferimentiParametri(ContestoSecondaLinea& c, VistaFrmZU315& vista) : c_(c), vista_(vista) {}

  // The open-file dialog for a configuration file, in the tool's root, "Mod Files
  // (*.tzv)"; the reply watchdog re-armed after it. The chosen path, "" after a cancel.
  std::string ScegliFileConfigurazione();

  // The live data (CMD_READ_MEM1) or block 2 (CMD_READ_MEM2) read at once, up to three
  // tries with a 1 s reply wait; the reply dispatch stores them. The usual reply wait
  // comes back in every case.
  void RileggiMem1();
  void RileggiMem2();

  // The layout of the frame for frame width W and the window's width, both in twips.
  static GeometriaFrameParametri DisponiFrameParametri(double larghezzaFrame, double larghezzaForm);

 private:
  void RileggiAdesso(uint8_t comando);

  ContestoSecondaLinea& c_;
  VistaFrmZU315& vista_;
};
