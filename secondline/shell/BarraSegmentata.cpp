/*
 * Turns a numeric scale into a row of on/off segments and back. Configura must run before
 * ImpostaValore, since it fixes the step and the number of segments the other methods count in.
 * ImpostaValore rewrites every flag, and Valore reads the value back from those flags, so it
 * returns a multiple of the step.
 */
#include "secondline/shell/BarraSegmentata.h"

#include <algorithm>

#include "common/Numeri.h"

void BarraSegmentata::Configura(int16_t& maxVal, int16_t minVal, int16_t& stepVal, int16_t modeVal,
                                int32_t larghezza) {
  if (maxVal < minVal) maxVal = minVal;
  // With limits 0 and 5 and step 10, the step becomes 5 and one segment remains.
  if (maxVal - minVal < stepVal) stepVal = static_cast<int16_t>(maxVal - minVal);
  if (stepVal < 1) stepVal = 1;
  maxVal_ = maxVal;
  mimVal_ = minVal;
  stepVal_ = stepVal;
  modo_ = modeVal;
  const int n = (maxVal_ - mimVal_) / stepVal_;
  if (n <= 0) {
    // An empty scale: nothing to show.
    accesi_.clear();
    return;
  }
  larghezzaSegmento_ =
      static_cast<int32_t>(Numeri::ArrotondaPari(static_cast<double>(larghezza) / n / 15.0)) * 15;
  // Segments made before stay (a smaller scale keeps them after the new ones).
  if (accesi_.size() < static_cast<size_t>(n)) accesi_.resize(static_cast<size_t>(n));
  std::fill(accesi_.begin(), accesi_.end(), true);
}

void BarraSegmentata::ImpostaValore(double valore) {
  if (accesi_.empty()) return;
  double v = Numeri::ArrotondaPari(valore);
  v = std::clamp(v, 0.0, 32767.0);
  // Whole steps count: with step 10, 37 lights three segments.
  auto segmenti = static_cast<size_t>(static_cast<int32_t>(v) / stepVal_);
  if (modo_ == MODO_PUNTATORE) {
    segmenti = std::min(segmenti, accesi_.size() - 1);
    for (size_t k = 0; k < accesi_.size(); ++k) accesi_[k] = k == segmenti;
  } else {
    for (size_t k = 0; k < accesi_.size(); ++k) accesi_[k] = k < segmenti;
  }
}

int16_t BarraSegmentata::Valore() const {
  const auto primoSpento = std::find(accesi_.begin(), accesi_.end(), false);
  const auto i = static_cast<int32_t>(primoSpento - accesi_.begin());
  // The product is formed in 32 bits and capped before narrowing, so it cannot wrap.
  return static_cast<int16_t>(std::min<int32_t>(i * stepVal_, 32767));
}
