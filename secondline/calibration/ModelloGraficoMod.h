#pragma once
// The modeling plot as data, in twips inside the frame FrmMod (origin top left, y
// downward): petrol time across (0 to 20 ms), gas time up (0 to 31 ms), the dotted
// 2 ms grid with its numbers, the eight point labels joined by red segments, the
// reference line y = Alfa x + Offset, the trail of the last 16 live operating points,
// the guided calibration's minimum and load points, the two translucent zones
// (minimum injector opening, sensitivity band), one dot per entry of the ECU's
// correction table and the lean/rich legend. The canvas (FrmMod) paints it.
//
// Nothing is drawn twice for nothing: each operation compares every element's new
// place with the one it has and moves (and marks for repainting) only what changed;
// the canvas takes the marked areas (PrendiAreeSporche) and repaints only those.
//
// A time pair (x ms, y ms) stands at left = ScalaX x + OrigineX, top = OrigineY -
// ScalaY y; an element is centred on it by taking off half its width and height.
// Places are rounded to whole twips, halves to the even one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/ui/ElementiDisegno.h"
#include "secondline/link/TabelleSecondaLinea.h"

namespace GraficoMod {

// The plot's scales, from the size of FrmMod (InizVarMod).
struct Geometria {
  double Larghezza = 0;  // FrmMod, twips
  double Altezza = 0;
  int OrigineX = 330;
  int OrigineY = 0;      // height - 360, rounded
  int ScalaX = 0;        // twips per ms of petrol time: (width - 600) \ 20
  int ScalaY = 0;        // twips per ms of gas time: (height - 525) \ 31
  double Left(double x) const { return ScalaX * x + OrigineX; }
  double Top(double y) const { return OrigineY - ScalaY * y; }
};
Geometria InizVarMod(double larghezza, double altezza);

inline constexpr int DIVISIONI_X = 20;    // ms across
inline constexpr int DIVISIONI_Y = 31;    // ms up
inline constexpr int PASSO_GRIGLIA = 2;   // ms between grid lines
inline constexpr int LINEE_X = 10;        // vertical grid lines (the 10th is the solid 20 ms line)
inline constexpr int LINEE_Y = 15;        // horizontal grid lines; line 16 is the solid 31 ms one
inline constexpr int PUNTI = 8;
inline constexpr int SEGMENTI = 7;
inline constexpr int INDICATORI = 16;     // live trail
inline constexpr int PUNTI_TABELLA = 192;
inline constexpr double LATO_ETICHETTA = 165;
inline constexpr double LATO_INDICATORE_0 = 195;
inline constexpr double LATO_INDICATORE = 135;   // 60 less than marker 0
inline constexpr double LATO_PUNTO_TARATURA = 75;
inline constexpr double LATO_PUNTO_TABELLA = 45;
inline constexpr double LATO_MARCATORE_CAMPIONE = 120;
inline constexpr double ATTESA_CINEMA_US = 40000;  // between two items of an animated redraw
inline constexpr double MARGINE_LEGENDA = 45;      // twips between the legend's texts and the 20 ms line

// Colours, &HBBGGRR.
inline constexpr uint32_t ROSSO = 0x0000FF;
inline constexpr uint32_t GIALLO = 0x00FFFF;
inline constexpr uint32_t NERO = 0x000000;
inline constexpr uint32_t GRIGIO_GRIGLIA = 0x404040;
inline constexpr uint32_t SFONDO = 0xE0E0E0;
inline constexpr uint32_t VERDE_RETTA = 0x80FF80;
inline constexpr uint32_t BLU_INDICATORE = 0xC00000;
inline constexpr uint32_t CIANO_TRACCIA = 0xFFFF00;  // + 15 per older marker
inline constexpr uint32_t VERDE = 0x00FF00;
inline constexpr uint32_t ROSSO_SCURO = 0x000080;
inline constexpr uint32_t GIALLO_CHIARO = 0x80FFFF;
inline constexpr uint32_t ROSSO_CHIARO = 0x8080FF;

struct LineaGrafico {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t colore = NERO;
  int spessore = 1;          // pixels
  bool punteggiata = false;
  bool visibile = true;
  bool operator==(const LineaGrafico&) const = default;
};

enum class Riempimento {
  Pieno,      // the fill colour over what lies below
  Maschera,   // multiplied with what lies below (the translucent zones)
  Sfumato,    // top to bottom from the fill colour to the border colour (the legend picture)
};

struct FormaGrafico {
  Disegno::TipoForma tipo = Disegno::TipoForma::Rettangolo;
  Disegno::Rettangolo posto;
  uint32_t riempimento = NERO;
  uint32_t bordo = NERO;
  bool conBordo = true;
  Riempimento modo = Riempimento::Pieno;
  bool visibile = true;
};

struct EtichettaGrafico {
  std::string testo;
  Disegno::Rettangolo posto;
  Disegno::Carattere carattere;
  uint32_t coloreTesto = NERO;
  std::optional<uint32_t> sfondo;  // none: transparent
  bool conBordo = false;
  std::string suggerimento;        // tool tip
  bool visibile = true;
};

// Where the guided calibration found its minimum and load points (ms).
struct PuntiTaratura {
  double TBenMin = 0, CorrMin = 0;
  double TBenLoad = 0, CorrLoad = 0;
};

// The main window's histories of the live petrol and gas injection times, element 0
// the newest (ms).
using Storico = std::array<double, 17>;

class ModelloGraficoMod {
 public:
  // misura: the size a text takes (the canvas measures with the real fonts).
  explicit ModelloGraficoMod(Disegno::MisuraTesto misura);

  // The scales from FrmMod's size; nothing is placed until DisegnaGraficoMod.
  void InizVarMod(double larghezza, double altezza);
  const Geometria& Geo() const { return geo_; }

  // Axes, grid, numbers, background, the point labels (1..7 stacked 300 twips apart
  // and hidden, until the points are plotted), the segments (1..6 hidden), the dots
  // and the legend. Everything is to be repainted.
  void DisegnaGraficoMod();

  // The points recomputed (ModZU315::AggiornaPuntiMod on the model) and every label
  // and segment whose place changed moved and hidden (a moved label takes its tool
  // tip "P3 (4.0 ; 5.5)"). Without cinema the hidden ones are shown at once; with it
  // they reappear one item at a time, labels 0..7 then segments 0..6, 40 ms apart
  // (PassoCinema), whether an item moved or not: true when that reveal runs.
  bool PlottaMatricePuntiMod(RecMatricePuntiMod& m, bool cinema);
  // One item of the reveal shown; true while items remain.
  bool PassoCinema();
  bool CinemaInCorso() const { return cinema_ >= 0; }

  // The reference line from (0, Offset) to (20.096, Alfa x 20.096 + Offset).
  void DisegnaRettaMod(float alfa, float offset);

  // The 16 trail markers on the last live points (petrol time capped at 20 ms, gas
  // time at 31 ms) and, in the extended view, the calibration points.
  void VisualizzaPuntoInjTimeMod(const Storico& benzina, const Storico& gas, bool vistaEstesa,
                                 const PuntiTaratura& taratura);

  // The zones: the minimum opening (units of 32 µs) as a band of gas time on the
  // bottom, the sensitivity (units of 96 µs) as a band of petrol time on the left.
  void DisponiZonaDiMinimaAperura(int valMinOn, int valTimeInj);

  // One dot per entry of the table at (0.128 i, 0.128 i + entry i).
  void DisponiPuntiTabellaCorrezione(const TabelleSecondaLinea::TabellaCorrezione_t& tabella);

  // The extended view shows the calibration points and the table's dots.
  void ImpostaVistaEstesa(bool estesa);

  // The markers the petrol and gas time comparison window puts on the plot
  // (ShpSampleTara): all hidden and back to 120 x 120 twips.
  void NascondiMarcatoriCampioni();
  std::vector<FormaGrafico>& ShpSampleTara() { return ShpSampleTara_; }

  // The point labels' back colours: the page's selection (red, or yellow selected).
  uint32_t ColoreEtichetta(int i) const { return LblPntMod_[static_cast<size_t>(i)].sfondo.value_or(ROSSO); }
  void ImpostaColoreEtichetta(int i, uint32_t colore);

  // The legend's texts (from the dictionary).
  void ImpostaTestiLegenda(const std::string& magro, const std::string& ricco);
  // The decimal separator of the tool tips (the tool's, from the locale at start-up).
  void ImpostaSeparatore(std::string separatore) { separatore_ = std::move(separatore); }

  // The visible point label at a place (twips), the topmost; -1 none.
  int EtichettaIn(double x, double y) const;

  // The areas (twips) changed since the last call.
  std::vector<Disegno::Rettangolo> PrendiAreeSporche();

  // ---- the elements, for painting and for the tests
  const std::array<LineaGrafico, LINEE_X + 1>& LneXMod() const { return LneXMod_; }
  const std::array<LineaGrafico, LINEE_Y + 2>& LneYMod() const { return LneYMod_; }
  const std::array<EtichettaGrafico, LINEE_X + 1>& LblXMod() const { return LblXMod_; }
  const std::array<EtichettaGrafico, LINEE_Y + 1>& LblYMod() const { return LblYMod_; }
  const FormaGrafico& ShpBackMod() const { return ShpBackMod_; }
  const std::array<EtichettaGrafico, PUNTI>& LblPntMod() const { return LblPntMod_; }
  const std::array<LineaGrafico, SEGMENTI>& LineRMod() const { return LineRMod_; }
  const LineaGrafico& LineRifModel() const { return LineRifModel_; }
  const std::array<FormaGrafico, INDICATORI>& ShpInjTimeMod() const { return ShpInjTimeMod_; }
  const FormaGrafico& ShpPmin() const { return ShpPmin_; }
  const FormaGrafico& ShpPLoad() const { return ShpPLoad_; }
  const std::array<FormaGrafico, PUNTI_TABELLA>& ShpPunti() const { return ShpPunti_; }
  const FormaGrafico& ShpMinOpen() const { return ShpMinOpen_; }
  const FormaGrafico& ShpSens() const { return ShpSens_; }
  const EtichettaGrafico& LblLean() const { return LblLean_; }
  const FormaGrafico& ImgRicrLean() const { return ImgRicrLean_; }
  const EtichettaGrafico& LblRich() const { return LblRich_; }

 private:
  void Segna(const Disegno::Rettangolo& r);
  void Segna(const LineaGrafico& l);
  void SegnaTutto();
  void MettiLinea(LineaGrafico& l, double x1, double y1, double x2, double y2);
  // Moves a shape's place when it changed; true when it moved.
  bool Sposta(FormaGrafico& f, double left, double top);
  void Mostra(EtichettaGrafico& e);
  void Mostra(LineaGrafico& l);
  void MostraNascosti();
  Disegno::Rettangolo Testo(EtichettaGrafico& e, double left, double top);

  Disegno::MisuraTesto misura_;
  Geometria geo_;
  std::string separatore_ = ".";
  bool vistaEstesa_ = false;
  int cinema_ = -1;  // the reveal's next item, -1 none

  std::array<LineaGrafico, LINEE_X + 1> LneXMod_{};
  std::array<LineaGrafico, LINEE_Y + 2> LneYMod_{};
  std::array<EtichettaGrafico, LINEE_X + 1> LblXMod_{};
  std::array<EtichettaGrafico, LINEE_Y + 1> LblYMod_{};
  FormaGrafico ShpBackMod_;
  std::array<EtichettaGrafico, PUNTI> LblPntMod_{};
  std::array<LineaGrafico, SEGMENTI> LineRMod_{};
  LineaGrafico LineRifModel_;
  std::array<FormaGrafico, INDICATORI> ShpInjTimeMod_{};
  FormaGrafico ShpPmin_, ShpPLoad_;
  std::array<FormaGrafico, PUNTI_TABELLA> ShpPunti_{};
  FormaGrafico ShpMinOpen_, ShpSens_;
  EtichettaGrafico LblLean_, LblRich_;
  FormaGrafico ImgRicrLean_;
  std::vector<FormaGrafico> ShpSampleTara_;
  std::vector<Disegno::Rettangolo> sporche_;
};

// The tool tip of a point label: "P" + i + " (" + x + " ; " + y + ")", each number
// with one decimal cut (not rounded), at least one integer digit, the separator given.
std::string SuggerimentoPunto(int i, float x, float y, std::string_view separatore);

}  // namespace GraficoMod
