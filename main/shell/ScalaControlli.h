#pragma once
// The resize rule of the page forms: every control keeps its design place (twips)
// and font size; a new size of the form places each control at its design place
// times the width and height ratios, and sets its font to the design size times the
// width ratio, rounded to whole points.
//
// Ratios are taken against the design size, not the previous size, so repeated
// resizes never let places or fonts drift; a size of zero in either direction keeps
// the last layout (there is no ratio to take).

#include <QRectF>

class QPainter;
#include <vector>

#include "common/ui/ElementiDisegno.h"

class QWidget;

class ScalaControlli {
 public:
  ScalaControlli(int larghezzaProgetto, int altezzaProgetto);

  // Registers a control of the form and places it at its design place (twips).
  // With carattere, its font follows the width ratio from the size it has now.
  void Aggiungi(QWidget& controllo, int left, int top, int width, int height, bool carattere = true);

  // The form now measures larghezza x altezza twips: every registered control is
  // placed again (also the first time at the design size: fonts then become whole
  // points). False, nothing moved, when either is zero or less, or when the size is
  // the one already applied.
  bool Applica(int larghezza, int altezza);

  double RapportoLarghezza() const { return rapportoL_; }
  double RapportoAltezza() const { return rapportoA_; }
  int LarghezzaApplicata() const { return larghezza_; }
  int AltezzaApplicata() const { return altezza_; }

  // A design place at the current ratios, still in twips (for painted shapes).
  Disegno::Rettangolo Scala(const Disegno::Rettangolo& progetto) const;
  // Draws a shape of the design at its scaled place (nothing when it is hidden).
  void Disegna(QPainter& p, const Disegno::Forma& forma) const;

 private:
  struct Voce {
    QWidget* controllo;
    Disegno::Rettangolo posto;
    double punti;  // design font size; 0 = the control's font is left alone
  };
  void Posiziona(const Voce& v) const;

  int larghezzaProgetto_;
  int altezzaProgetto_;
  int larghezza_;
  int altezza_;
  double rapportoL_ = 1.0;
  double rapportoA_ = 1.0;
  std::vector<Voce> voci_;
};
