/*
 * Computes the window's rectangles top down from the picture's size: each one starts from the
 * edges of those already placed, so their order matters.
 */
#include "secondline/dialogs/LogicaFrmStartUp.h"

namespace LogicaFrmStartUp {
namespace {

// The design's places and sizes (invented where the layout does not move them).
constexpr int32_t MARGINE_IMMAGINE = 150;
constexpr int32_t ALTEZZA_TESTO = 2895;
constexpr int32_t LARGHEZZA_PULSANTE = 1815;
constexpr int32_t ALTEZZA_PULSANTE = 495;
constexpr int32_t DISTANZA = 120;
constexpr int32_t BORDO = 60;

}  // namespace

DisposizioneFrmStartUp Disponi(int32_t larghezzaImmagine, int32_t altezzaImmagine) {
  // One bad dimension replaces both, so the default area keeps its proportions.
  if (larghezzaImmagine <= 0 || altezzaImmagine <= 0) {
    larghezzaImmagine = LARGHEZZA_IMMAGINE;
    altezzaImmagine = ALTEZZA_IMMAGINE;
  }
  DisposizioneFrmStartUp d;
  d.Immagine = {MARGINE_IMMAGINE, MARGINE_IMMAGINE, larghezzaImmagine, altezzaImmagine};
  d.Larghezza = larghezzaImmagine + 300;
  // The fixed 4000 has to hold margin, gaps, text and buttons: 150 + 120 + 2895 + 120 + 495 =
  // 3780, leaving 220 below the buttons.
  d.Altezza = altezzaImmagine + 4000;
  d.Sfondo = {BORDO, BORDO, d.Larghezza - 2 * BORDO, d.Altezza - 2 * BORDO};
  const Rettangolo& im = d.Immagine;
  d.Testo = {im.Left, im.Top + im.Height + DISTANZA, im.Width, ALTEZZA_TESTO};
  const int32_t sotto = d.Testo.Top + d.Testo.Height + DISTANZA;
  d.Aggiorna = {im.Left + DISTANZA, sotto, LARGHEZZA_PULSANTE, ALTEZZA_PULSANTE};
  // With the default picture: 150 + 6450 - 120 - 1815 = 4665.
  d.Esc = {im.Left + im.Width - DISTANZA - LARGHEZZA_PULSANTE, sotto, LARGHEZZA_PULSANTE, ALTEZZA_PULSANTE};
  return d;
}

}  // namespace LogicaFrmStartUp
