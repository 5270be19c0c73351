#pragma once
// The three correction bar charts of the learnt OBD table (low, middle and high rpm
// range), one bar per load row, with the row labels, the row frames that mark the
// working point and the load cursor of the low chart. A plain child widget so that
// the OBD page and the floating OBD window draw the same charts.

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "main/pages/obd/ProposteObd.h"

class QFrame;
class QLabel;

class GraficiCorrezioniObd final : public QWidget {
 public:
  static constexpr int LARGHEZZA_PROGETTO = 7000;  // twips
  static constexpr int ALTEZZA_PROGETTO = 3300;
  static constexpr int GRAFICI = 3;

  explicit GraficiCorrezioniObd(QWidget* genitore);

  // One chart's controls: bars 0..14, the reference shape 15 and the row frames
  // 16..30 (as one array), the row labels and the zero line.
  struct Grafico {
    std::array<QFrame*, 31> Barre{};
    std::array<QLabel*, ProposteObd::RIGHE_CARICO> Etichette{};
    QFrame* Zero = nullptr;
    std::array<uint32_t, ProposteObd::RIGHE_CARICO> ColoreCornice{};  // the border colour each frame shows
  };
  std::array<Grafico, GRAFICI> Grafici;
  QLabel* IMG_Cursor = nullptr;
  QLabel* LBL_CARRICO = nullptr;

  // Draws chart g (0 low, 1 middle, 2 high) over bands prima..fine-1 of the result
  // frame with maximum correction massima; riga / banda: the working point; the
  // vacuum list labels the load cursor (low chart only).
  void Disegna(int g, const std::string& stringaTRisult, int32_t prima, int32_t fine, int32_t massima, int32_t riga,
               int32_t banda, const std::vector<std::string>& elencoVuoto, const std::string& separatore);

 protected:
  void resizeEvent(QResizeEvent* evento) override;

 private:
  // Twips of the design to this widget's pixels.
  double ScalaX() const;
  double ScalaY() const;
  void Posiziona(QWidget& w, double l, double t, double lw, double h);
  double RigaTop(int r) const;
  static constexpr int ALTEZZA_RIGA = 195;
  static constexpr int TOP_RIGHE = 120;
  double SinistraGrafico(int g) const { return 500 + g * 2180; }
  static constexpr int LARGHEZZA_GRAFICO = 1600;
};
