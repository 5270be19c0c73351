#include "main/shell/LayoutPrincipale.h"

namespace LayoutPrincipale {

namespace {

// Margins of the frame: 120 around the children, 105 for the window's border.
constexpr int32_t MARGINE = 120;
constexpr int32_t BORDO = 105;
constexpr int32_t ALTEZZA_BARRA = 750;
constexpr int32_t ALTEZZA_STRISCIA = 1650;
constexpr int32_t LARGHEZZA_ICONA = 1350;

}  // namespace

bool DaDisporre(int32_t w, int32_t h) { return w >= LARGHEZZA_MINIMA && h >= ALTEZZA_MINIMA; }

int32_t DimensioneFontPer(int32_t w) {
  if (w > 19000) return 12;
  if (w > 17625) return 11;
  if (w > 15765) return 10;
  return 9;
}

Disposizione Calcola(int32_t w, int32_t h) {
  Disposizione d;
  d.DimensioneFont = DimensioneFontPer(w);
  d.Connessione = {MARGINE, MARGINE, LARGHEZZA_ICONA, ALTEZZA_BARRA};
  d.Barre = {1470, MARGINE, w - LARGHEZZA_ICONA - 2 * MARGINE - BORDO, ALTEZZA_BARRA};
  // Below the bars, above the band of the strips (720 for the window's caption).
  d.Pagina = {MARGINE, 990, w - 2 * MARGINE - BORDO, h - 720 - ALTEZZA_BARRA - ALTEZZA_STRISCIA - BORDO};
  const int32_t striscia = d.Pagina.Top + d.Pagina.Height + MARGINE;
  d.Commutatore = {MARGINE, striscia, LARGHEZZA_ICONA, ALTEZZA_STRISCIA};
  d.Cruscotto = {1590, striscia, w - 3 * MARGINE - BORDO - LARGHEZZA_ICONA, ALTEZZA_STRISCIA};
  d.RicercaPorta = {MARGINE, striscia, w - 2 * MARGINE - BORDO, ALTEZZA_STRISCIA};
  d.Avviso = {(w - 3000) / 2, (h - 375) / 2, 3000, 375};
  return d;
}

}  // namespace LayoutPrincipale
