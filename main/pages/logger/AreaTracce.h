#pragma once
// AreaTracce: the logger's trace picture (Pct). A black picture that keeps what is
// drawn on it (it repaints from its own image), addressed in twips, y downward. Every
// drawing call is also kept in a list of operations, so the geometry of a drawing can
// be checked without looking at pixels; the list starts afresh at every clear and
// keeps at most the newest LIMITE_OPERAZIONI entries.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

class AreaTracce final : public QWidget {
  Q_OBJECT

 public:
  static constexpr size_t LIMITE_OPERAZIONI = 200000;

  enum class Tipo { Punto, Linea };
  struct Operazione {
    Tipo Cosa;
    double X1, Y1, X2, Y2;  // twips; a point has X2 = X1, Y2 = Y1
    uint32_t Colore;        // 0x00BBGGRR
    bool operator==(const Operazione&) const = default;
  };

  explicit AreaTracce(QWidget* genitore);

  // The picture's size in twips.
  int32_t Larghezza() const;
  int32_t Altezza() const;

  // Black picture, empty list.
  void Pulisci();
  void Punto(double x, double y, uint32_t colore);
  void Linea(double x1, double y1, double x2, double y2, uint32_t colore);

  const std::vector<Operazione>& Operazioni() const { return operazioni_; }

 signals:
  // The pointer moved over the picture, at x twips.
  void MovimentoMouse(double x);
  void Ridimensionata();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;

 private:
  void Registra(const Operazione& o);
  // Asks for a repaint of r (pixels), together with what waits already.
  void DaRidisegnare(const QRect& r);
  QImage immagine_;
  QRect inAttesa_;  // what waits to be repainted, as one rectangle
  std::vector<Operazione> operazioni_;
};
