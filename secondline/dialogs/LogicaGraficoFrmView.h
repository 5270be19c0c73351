#pragma once
// LogicaGraficoFrmView: what the viewer draws and reads on its plot, without a widget:
// the full redraw of the window that starts at the slider (DrawLinee), the live sweep
// step (DrawLineeRunMode), the start of a recording with its first sample, the
// recording tick (one live-data read, stored and drawn), and the cursor read-out.
// The traces go into a kept image (SuperficieFrmView, the window's), so a repaint of
// the plot never draws them again.
//
// Traces are step lines in twips of the plot: between two samples one horizontal
// segment at one sample's level and one vertical segment to the other's. A sample's
// Rpm above 18000 is a spike: drawing channel 5 sets it to 0 in the store for good.
//
// While recording, the store is a sweep buffer of 2,401 samples (0..2400) filled from
// 0; the sweep starts again at x = 0 when it passes the right edge or when the buffer
// is full, so a large time base on a fast link never freezes the trace.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "secondline/dialogs/LogicaFrmView.h"

// The plot's kept image, in twips of the plot.
class SuperficieFrmView {
 public:
  virtual ~SuperficieFrmView() = default;
  // Clears what was drawn (to the black background).
  virtual void Pulisci() = 0;
  // A one-pixel line in the colour (RGB as R + 256 G + 65536 B).
  virtual void Linea(double x1, double y1, double x2, double y2, int32_t colore) = 0;
  // Clears the band x1..x2 over the plot's whole height.
  virtual void PulisciBanda(double x1, double x2) = 0;
  // Around a run of lines: the image may keep its pen open until the run ends.
  virtual void InizioDisegno() {}
  virtual void FineDisegno() {}
};

class LogicaGraficoFrmView {
 public:
  static constexpr int64_t ULTIMO_CAMPIONE_LIVE = 2400;
  static constexpr double RPM_MASSIMO = 18000;
  static constexpr int32_t BIANCO = 0xFFFFFF;

  LogicaGraficoFrmView(ContestoSecondaLinea& c, LogicaFrmView& v, SuperficieFrmView& s) : c_(c), v_(v), s_(s) {}

  // Channel ch is plotted: present and shown.
  bool Disegnato(int ch) const;
  std::array<bool, NUMERO_CANALI_VIEW> Disegnati() const;
  // The level of channel ch in sample j (the store's), by the level rule.
  double Livello(int ch, size_t j) const;

  // Clears the image and draws the window that starts at the slider's value (ms after
  // the first sample held); the sample after the first one at or past it is x = 0.
  // Stops at the first sample beyond the right edge. IndiceCampione = that sample.
  void DrawLinee();
  // The sweep step from sample indice - 1 to sample indice; indice becomes -1 when
  // the next sample starts a new sweep.
  void DrawLineeRunMode(int64_t& indice);
  // A recording starts: slider at 0, the store sized 0..2400 and zeroed, the shown
  // file the live trace, the caption "View 1.1 - [- - -]", one live-data read whose
  // record (read or not) is sample 0, the image cleared.
  void AvviaRegistrazione();
  // The store emptied and sized 0..2400 again, the image cleared: the next sample
  // starts a sweep at x = 0 (a time-base, setting or cylinder change while recording).
  void RiavviaSweep();

  // What one recording tick did.
  enum class EsitoTick { Occupato, SenzaRisposta, Fallito, Campione };
  // One tick: nothing while one runs; while the ECU does not answer (the reply
  // watchdog expired) the band shows the no-answer text and nothing is sent; else one
  // live-data read, whose record is stored after the newest sample and drawn; none
  // while the link is busy or restarting.
  EsitoTick TickRegistrazione();

  // The cursor at x (twips): its time text (viewing a file; "" while recording), the
  // sample under it (-1 none) and the eight label captions ("name\r\nvalue", "- - -"
  // for a channel not shown or whose label is hidden, the name alone with no sample).
  struct LetturaCursore {
    std::string TestoTempo;
    int64_t Campione = -1;
    std::array<std::string, NUMERO_CANALI_VIEW> Etichette;
  };
  LetturaCursore AggiornaCursore(double x, const std::array<bool, NUMERO_CANALI_VIEW>& etichettaVisibile);
  // The value text of channel ch in a sample.
  std::string TestoValore(int ch, const RecCampioneLive& campione) const;

  // The no-answer text the band shows while recording.
  std::string TestoAttesaRisposta = "NO ANSWER FROM THE ECU";
  // Trace lines drawn into the image since the window opened (the paint cost test).
  int64_t LineeDisegnate = 0;

 private:
  void Linea(double x1, double y1, double x2, double y2, int32_t colore);
  // Opens a run of lines on the surface for its lifetime.
  struct Disegno {
    explicit Disegno(SuperficieFrmView& s) : s_(s) { s_.InizioDisegno(); }
    ~Disegno() { s_.FineDisegno(); }
    Disegno(const Disegno&) = delete;
    Disegno& operator=(const Disegno&) = delete;
    SuperficieFrmView& s_;
  };
  // The spike rule on sample j when channel 5 is drawn.
  void Picco(size_t j);

  ContestoSecondaLinea& c_;
  LogicaFrmView& v_;
  SuperficieFrmView& s_;
};
