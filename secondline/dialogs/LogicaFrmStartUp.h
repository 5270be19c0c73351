#pragma once
// The About window FrmStartUp without its widgets: its layout around its picture
// ("\LNG\IMG.IMG", or the empty picture area of its design when there is none). All
// sizes in twips. Its text and whether it offers "Update firmware" are the main
// window's (LogicaFirmwareSecondaLinea).

#include <cstdint>

namespace LogicaFrmStartUp {

struct Rettangolo {
  int32_t Left = 0, Top = 0, Width = 0, Height = 0;
};

// The picture area of the design, where no picture is loaded.
inline constexpr int32_t LARGHEZZA_IMMAGINE = 6450;
inline constexpr int32_t ALTEZZA_IMMAGINE = 2310;

struct DisposizioneFrmStartUp {
  int32_t Larghezza = 0, Altezza = 0;  // the window
  Rettangolo Sfondo;                   // LblBackGrd
  Rettangolo Immagine;                 // Image1
  Rettangolo Testo;                    // LblVersioneVal
  Rettangolo Aggiorna;                 // CmdUpdateFrm
  Rettangolo Esc;                      // Command1
};

// The window 300 wider and 4000 higher than the picture, the background 60 inside
// its edges, the text under the picture, the two buttons under the text (Update at
// the picture's left + 120, Esc with its right edge 120 inside the picture's right).
// A picture of no size takes the design's area.
DisposizioneFrmStartUp Disponi(int32_t larghezzaImmagine, int32_t altezzaImmagine);

}  // namespace LogicaFrmStartUp
