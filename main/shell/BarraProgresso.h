#pragma once
// A continuous progress bar with its own bar and background colours, as the live
// pages use it for injection times. A value outside the range is refused and the bar
// keeps the value it had.

#include <QWidget>
#include <cstdint>

class BarraProgresso : public QWidget {
  Q_OBJECT

 public:
  explicit BarraProgresso(QWidget* parent = nullptr, bool verticale = true);

  // The range; a maximum below the minimum is taken as equal to it.
  void ImpostaIntervallo(int minimo, int massimo);
  int Minimo() const { return minimo_; }
  int Massimo() const { return massimo_; }

  // False, value unchanged, when the value lies outside the range.
  bool ImpostaValore(int valore);
  int Valore() const { return valore_; }

  // Colours &HBBGGRR.
  void ImpostaColoreBarra(uint32_t colore);
  void ImpostaColoreSfondoBarra(uint32_t colore);
  uint32_t ColoreBarra() const { return coloreBarra_; }
  uint32_t ColoreSfondo() const { return coloreSfondo_; }

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  bool verticale_;
  int minimo_ = 0;
  int massimo_ = 100;
  int valore_ = 0;
  uint32_t coloreBarra_ = 0xD77800;
  uint32_t coloreSfondo_ = 0xFFFFFF;
};
