#pragma once
// The segmented bar's rules without a widget: a horizontal row of equal segments that
// shows a value as the number of lit segments from the left or, in pointer mode, as
// the one lit segment. Sizes in twips (15 to a screen pixel). UCtrlBar draws it.

#include <cstdint>
#include <cstddef>
#include <vector>

class BarraSegmentata {
 public:
  static constexpr int16_t MODO_SEMPLICE = 0;
  static constexpr int16_t MODO_BORDI = 1;
  static constexpr int16_t MODO_PUNTATORE = 2;

  // Sets the scale and mode for a control `larghezza` twips wide and lays out the
  // segments, all lit. A top not above the bottom leaves no segments. The corrected
  // top and step are written back.
  void Configura(int16_t& maxVal, int16_t minVal, int16_t& stepVal, int16_t modeVal, int32_t larghezza);

  void ImpostaValore(double v);  // the value, rounded to a whole number halves to even
  int16_t Valore() const;        // what the lit segments stand for

  int16_t MaxVal() const { return maxVal_; }
  int16_t MimVal() const { return mimVal_; }
  int16_t StepVal() const { return stepVal_; }
  int16_t Modo() const { return modo_; }
  int32_t LarghezzaSegmento() const { return larghezzaSegmento_; }
  size_t Segmenti() const { return accesi_.size(); }
  bool Acceso(size_t k) const { return k < accesi_.size() && accesi_[k]; }
  const std::vector<bool>& Accesi() const { return accesi_; }

 private:
  int16_t maxVal_ = 100;
  int16_t mimVal_ = 0;
  int16_t stepVal_ = 10;
  int16_t modo_ = 0;
  int32_t larghezzaSegmento_ = 195;
  std::vector<bool> accesi_ = std::vector<bool>(1, true);
};
