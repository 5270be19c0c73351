#pragma once
// The main window's fixed layout in twips, from its outer width W and height H: the
// font-size step by width and the place of every child window. Plain numbers, so the
// rule can be checked without a window; MDIFrm applies it.

#include <cstdint>

namespace LayoutPrincipale {

// Below either of these the window keeps its children where they are.
inline constexpr int32_t LARGHEZZA_MINIMA = 11700;
inline constexpr int32_t ALTEZZA_MINIMA = 6000;

// A place in twips of the window's client area.
struct Posto {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;

  bool operator==(const Posto&) const = default;
};

struct Disposizione {
  int32_t DimensioneFont = 9;  // points: 12, 11, 10 or 9
  Posto Connessione;           // FRM_GSKConnected
  Posto Barre;                 // MenuParametri, FRM_GSKMenuTop2, FRM_GSKLanguage
  Posto Pagina;                // the page area: FRM_GSKMain, FRM_GSKMap, ... and ResizaFormPese
  Posto Commutatore;           // FrmCommutatore (fuel switch)
  Posto Cruscotto;             // FRM_GSKDashBoard (compact live strip)
  Posto RicercaPorta;          // FRM_GSKPortSearch (covers the two strips above)
  Posto Avviso;                // FrmUpdate (UPDATE notice), centred

  bool operator==(const Disposizione&) const = default;
};

// False when the window is too small to be laid out.
bool DaDisporre(int32_t w, int32_t h);

// 12 when W > 19000, 11 when W > 17625, 10 when W > 15765, else 9.
int32_t DimensioneFontPer(int32_t w);

// The layout of a window W x H twips (meaningful when DaDisporre).
Disposizione Calcola(int32_t w, int32_t h);

}  // namespace LayoutPrincipale
