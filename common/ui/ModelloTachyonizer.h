#pragma once
// The round dial gauge without a window: its properties, the places of its marks,
// labels and needle, and the needle's zone colour. The widget (Tachyonizer.h) paints
// what this computes; every number follows the gauge's own rules (whole degrees,
// halves to even, single-precision ratios and font sizes).
//
// The scale runs clockwise over 252 degrees: angle 0 points left, 90 up, 180 right;
// the scale starts at -36 (36 degrees below the left horizontal) and ends at 216.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/ui/ElementiDisegno.h"

namespace GeometriaTachimetro {

inline constexpr int ANGOLO_INIZIO = -36;
inline constexpr int AMPIEZZA_SCALA = 252;

// Whole-degree angle of a value: Int((x - min) x 252 / (max - min)) - 36, rounded
// toward minus infinity. Empty when the scale is empty (max = min).
std::optional<int> AngoloValore(double valore, int32_t minimo, int32_t massimo);

struct Punto {
  int x = 0;
  int y = 0;
};

// The point at a whole-degree angle and a radius around (cx, cy), twips; the
// offsets are rounded halves to even with the gauge's own 3.14159 for pi.
Punto PuntoAngolo(int cx, int cy, int angolo, int raggio);

// Step between two scale labels: (max - min) / 6 rounded halves to even.
int64_t PassoEtichette(int32_t minimo, int32_t massimo);

}  // namespace GeometriaTachimetro

class ModelloTachyonizer {
 public:
  // The reference frame the element places below are given in (twips).
  static constexpr int LARGHEZZA_PROGETTO = 6000;
  static constexpr int ALTEZZA_PROGETTO = 6000;
  static constexpr int NUMERO_TACCHE = 7;
  static constexpr int SPESSORE_CENTRO = 10;  // pixels: the hub's dot

  // A gauge as created: every property at its default, the size 6000 x 6000 twips,
  // its marks, labels and needle placed for that size.
  explicit ModelloTachyonizer(Disegno::MisuraTesto misura);

  // --- Properties. A property marked "stored" below only takes effect at the next
  // Aggiorna_Parametri_Visuali, resize or PlottaVal that reads it.

  // Needle value: clamped to TK_ValMin..TK_ValMax, then the needle is redrawn.
  void TK_ValOre(double valore);
  double TK_ValOre() const { return valOre_; }
  // Scale ends (stored); a fraction is rounded halves to even, as a whole-number
  // property takes it.
  void TK_ValMin(double valore);
  int32_t TK_ValMin() const { return valMin_; }
  void TK_ValMax(double valore);
  int32_t TK_ValMax() const { return valMax_; }
  // Lower limits of the second and third colour zones (stored).
  void TK_Val2ND(double valore);
  double TK_Val2ND() const { return val2nd_; }
  void TK_Val3RD(double valore);
  double TK_Val3RD() const { return val3rd_; }
  // Value text and the two caption lines: shown at once when they differ from
  // what the label shows.
  void TK_ValCha(std::string_view testo);
  const std::string& TK_ValCha() const { return valCha_; }
  void TK_Dida1(std::string_view testo);
  const std::string& TK_Dida1() const { return dida1_; }
  void TK_Dida2(std::string_view testo);
  const std::string& TK_Dida2() const { return dida2_; }
  // Needle and hub colour per zone (stored).
  void TK_Colore1(uint32_t c) { colore1_ = c; }
  uint32_t TK_Colore1() const { return colore1_; }
  void TK_Colore2(uint32_t c) { colore2_ = c; }
  uint32_t TK_Colore2() const { return colore2_; }
  void TK_Colore3(uint32_t c) { colore3_ = c; }
  uint32_t TK_Colore3() const { return colore3_; }
  // Marks: line width (pixels) and colour (stored).
  void TK_Bordo_Scala(int32_t v) { bordoScala_ = v; }
  int32_t TK_Bordo_Scala() const { return bordoScala_; }
  void TK_Colore_Scala(uint32_t c) { coloreScala_ = c; }
  uint32_t TK_Colore_Scala() const { return coloreScala_; }
  // Rim (stored).
  void TK_Cerchio_Visible(bool v) { cerchioVisibile_ = v; }
  bool TK_Cerchio_Visible() const { return cerchioVisibile_; }
  void TK_Cerchio_Trasparente(bool v) { cerchioTrasparente_ = v; }
  bool TK_Cerchio_Trasparente() const { return cerchioTrasparente_; }
  void TK_Cerchio_SpessoreBordo(int32_t v) { cerchioSpessore_ = v; }
  int32_t TK_Cerchio_SpessoreBordo() const { return cerchioSpessore_; }
  void TK_Cerchio_ColoreBordo(uint32_t c) { cerchioColoreBordo_ = c; }
  uint32_t TK_Cerchio_ColoreBordo() const { return cerchioColoreBordo_; }
  void TK_Cerchio_ColoreInterno(uint32_t c) { cerchioColoreInterno_ = c; }
  uint32_t TK_Cerchio_ColoreInterno() const { return cerchioColoreInterno_; }
  // The control's own background (stored).
  void TK_Tachione_Trasparente(bool v) { tachioneTrasparente_ = v; }
  bool TK_Tachione_Trasparente() const { return tachioneTrasparente_; }
  void TK_Tachione_ColoreSfondo(uint32_t c) { tachioneColoreSfondo_ = c; }
  uint32_t TK_Tachione_ColoreSfondo() const { return tachioneColoreSfondo_; }
  // Needle width in pixels (stored).
  void TK_Indicatore_Spessore(int32_t v) { indicatoreSpessore_ = v; }
  int32_t TK_Indicatore_Spessore() const { return indicatoreSpessore_; }
  // Fonts of the scale labels, of the caption lines and of the value text (stored).
  void TK_ScalFont_Colore(uint32_t c) { scalFontColore_ = c; }
  uint32_t TK_ScalFont_Colore() const { return scalFontColore_; }
  void TK_ScalFont_Nome(std::string_view n) { scalFontNome_ = n; }
  const std::string& TK_ScalFont_Nome() const { return scalFontNome_; }
  void TK_ScalFont_Bold(bool v) { scalFontBold_ = v; }
  bool TK_ScalFont_Bold() const { return scalFontBold_; }
  void TK_CommFont_Colore(uint32_t c) { commFontColore_ = c; }
  uint32_t TK_CommFont_Colore() const { return commFontColore_; }
  void TK_CommFont_Nome(std::string_view n) { commFontNome_ = n; }
  const std::string& TK_CommFont_Nome() const { return commFontNome_; }
  void TK_CommFont_Bold(bool v) { commFontBold_ = v; }
  bool TK_CommFont_Bold() const { return commFontBold_; }
  void TK_MainFont_Colore(uint32_t c) { mainFontColore_ = c; }
  uint32_t TK_MainFont_Colore() const { return mainFontColore_; }
  void TK_MainFont_Nome(std::string_view n) { mainFontNome_ = n; }
  const std::string& TK_MainFont_Nome() const { return mainFontNome_; }
  void TK_MainFont_Bold(bool v) { mainFontBold_ = v; }
  bool TK_MainFont_Bold() const { return mainFontBold_; }

  // --- Methods of the control.

  // Applies the appearance properties: marks, rim, background, needle width, scale
  // label texts (0, step, ... 6 x step) and fonts, caption texts. Moves nothing.
  void Aggiorna_Parametri_Visuali();
  // Places each scale label against the outer end of its mark.
  void RiposizionaScala();
  // Redraws the needle for TK_ValOre. With an empty scale (max = min) the needle
  // keeps its last place and colour: there is no angle to compute.
  void PlottaVal();
  // The control got a new size (twips): scales the labels, rebuilds the rim, hub,
  // marks and fonts, then RiposizionaScala and PlottaVal. A size of zero (or less)
  // in either direction keeps the last geometry and returns false, so a later
  // resize never divides by a zero reference.
  bool Ridimensiona(int larghezza, int altezza);

  // --- State, for the widget that paints and for checks.
  int LarghezzaRiferimento() const { return larghezzaRif_; }
  int AltezzaRiferimento() const { return altezzaRif_; }
  double DimensioneScala() const { return dimScala_; }
  double DimensioneDidascalie() const { return dimDida_; }
  double DimensioneValore() const { return dimValore_; }
  int LunghezzaAgo() const { return lunghezzaAgo_; }
  int RaggioInizioAgo() const { return raggioInizioAgo_; }

  const Disegno::Forma& Centro() const { return centro_; }        // SHAPE_CENTER
  const Disegno::Linea& Ago() const { return ago_; }              // LINE_MAIN
  const std::array<Disegno::Etichetta, NUMERO_TACCHE>& EtichetteScala() const {
    return etichetteScala_;                                      // LAB_SCALE
  }
  const Disegno::Etichetta& EtichettaValore() const { return labValore_; }  // LAB_VALUE
  const Disegno::Etichetta& Didascalia1() const { return lab1_; }           // LAB_1
  const Disegno::Etichetta& Didascalia2() const { return lab2_; }           // LAB_2
  const std::array<Disegno::Linea, NUMERO_TACCHE>& Tacche() const { return tacche_; }  // LINE_SCALA
  const Disegno::Forma& Cerchio() const { return cerchio_; }                // SHP_CIRCLE
  bool SfondoTrasparente() const { return sfondoTrasparente_; }
  uint32_t ColoreSfondo() const { return coloreSfondo_; }

 private:
  // Sizes a label to its text, keeping its left edge or its centre.
  void AdattaAlTesto(Disegno::Etichetta& etichetta, bool tieniCentro) const;
  void ImpostaTesto(Disegno::Etichetta& etichetta, std::string_view testo, bool tieniCentro);

  Disegno::MisuraTesto misura_;

  // Properties.
  double valOre_ = 1500;
  int32_t valMin_ = 0;
  int32_t valMax_ = 3000;
  double val2nd_ = 1000;
  double val3rd_ = 2000;
  std::string valCha_ = "1500";
  std::string dida1_ = "RPM (x100)";
  std::string dida2_;
  uint32_t colore1_ = 0xFF;
  uint32_t colore2_ = 0xFF;
  uint32_t colore3_ = 0xFF;
  int32_t bordoScala_ = 3;
  uint32_t coloreScala_ = 0;
  bool cerchioVisibile_ = true;
  bool cerchioTrasparente_ = false;
  int32_t cerchioSpessore_ = 3;
  uint32_t cerchioColoreBordo_ = 0;
  uint32_t cerchioColoreInterno_ = 0xFFFFFF;
  bool tachioneTrasparente_ = true;
  uint32_t tachioneColoreSfondo_ = 0xFFFFFF;
  int32_t indicatoreSpessore_ = 3;
  uint32_t scalFontColore_ = 0;
  std::string scalFontNome_ = "Arial";
  bool scalFontBold_ = false;
  uint32_t commFontColore_ = 0;
  std::string commFontNome_ = "Arial";
  bool commFontBold_ = false;
  uint32_t mainFontColore_ = 0;
  std::string mainFontNome_ = "Arial";
  bool mainFontBold_ = true;

  // State.
  int larghezzaRif_ = LARGHEZZA_PROGETTO;
  int altezzaRif_ = ALTEZZA_PROGETTO;
  double dimScala_ = 0;
  double dimDida_ = 0;
  double dimValore_ = 0;
  int lunghezzaAgo_ = 0;
  int raggioInizioAgo_ = 0;

  // Elements.
  Disegno::Forma centro_;
  Disegno::Linea ago_;
  std::array<Disegno::Etichetta, NUMERO_TACCHE> etichetteScala_;
  Disegno::Etichetta labValore_;
  Disegno::Etichetta lab1_;
  Disegno::Etichetta lab2_;
  std::array<Disegno::Linea, NUMERO_TACCHE> tacche_;
  Disegno::Forma cerchio_;
  bool sfondoTrasparente_ = true;
  uint32_t coloreSfondo_ = 0xFFFFFF;
};
