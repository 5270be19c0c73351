#pragma once
// UCtrlBar: the segmented bar of the second-line tool's live page (a petrol and a gas
// bar per cylinder), drawn from BarraSegmentata. Its empty colour is its background;
// its segments take ForeColor, with a border line in mode 1 or when StepBorder is 1.

#include <QColor>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "secondline/shell/BarraSegmentata.h"

class UCtrlBar : public QWidget {
  Q_OBJECT

 public:
  explicit UCtrlBar(QWidget* genitore = nullptr);

  // Colours as 0x00BBGGRR.
  void Configura(int16_t& maxVal, int16_t minVal, int16_t& stepVal, uint32_t backBarClr, uint32_t foreBarClr,
                 int16_t modeVal);
  void SetValore(double v);
  int16_t Valore() const { return barra_.Valore(); }
  int16_t MaxVal() const { return barra_.MaxVal(); }
  int16_t MimVal() const { return barra_.MimVal(); }
  int16_t StepVal() const { return barra_.StepVal(); }
  void SetStepBorder(int16_t stile);
  void SetForeColor(uint32_t colore);
  uint32_t ForeColor() const { return primoPiano_; }
  const BarraSegmentata& Barra() const { return barra_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  // A new width lays the segments out again over it, the value kept.
  void resizeEvent(QResizeEvent* e) override;

 private:
  BarraSegmentata barra_;
  uint32_t sfondo_ = 0x8000000Fu;
  uint32_t primoPiano_ = 0x80000001u;
  bool bordoSegmenti_ = false;
  bool configurata_ = false;
  std::optional<double> valore_;
};
