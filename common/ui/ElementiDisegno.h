#pragma once
// The drawing elements the painted controls are made of: lines, shapes and labels,
// placed in twips in the control's own frame. They are plain data, so the geometry
// of a control can be computed and checked without a window; the widget paints them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Disegno {

// A place in twips. Kept fractional: controls scale their elements by ratios again
// and again, and rounding each time would let them drift.
struct Rettangolo {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  bool operator==(const Rettangolo&) const = default;
};

struct Dimensione {
  double width = 0;
  double height = 0;
};

// A straight line between two points (twips), width in pixels, round ends.
struct Linea {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  uint32_t colore = 0;  // &HBBGGRR
  int spessore = 1;     // pixels
  bool visibile = true;
  bool operator==(const Linea&) const = default;
};

enum class TipoForma {
  Rettangolo,
  RettangoloArrotondato,
  Cerchio,  // the largest circle centred in the place
  Ovale,    // the ellipse that fills the place
};

// A shape with a border drawn on its outline. A shape of no size shows only its
// border, as a round dot of the border's width centred on the place.
struct Forma {
  TipoForma tipo = TipoForma::Rettangolo;
  Rettangolo posto;
  int spessoreBordo = 1;  // pixels
  uint32_t coloreBordo = 0;
  uint32_t coloreRiempimento = 0xFFFFFF;
  bool opaca = true;  // false: transparent inside, only the border is drawn
  bool visibile = true;
  bool operator==(const Forma&) const = default;
};

// A shape at a design place (left, top, width, height), with a black border.
inline Forma NuovaForma(TipoForma tipo, int left, int top, int width, int height, int bordo, uint32_t riempimento,
                        bool opaca) {
  Forma f;
  f.tipo = tipo;
  f.posto = Rettangolo{static_cast<double>(left), static_cast<double>(top), static_cast<double>(width),
                       static_cast<double>(height)};
  f.spessoreBordo = bordo;
  f.coloreBordo = 0;
  f.coloreRiempimento = riempimento;
  f.opaca = opaca;
  return f;
}

enum class Allineamento { Sinistra, Centro, Destra };

struct Carattere {
  std::string nome = "Arial";  // Windows-1252 bytes
  double punti = 8.25;
  bool grassetto = false;
};

// A text in a box; the text starts at the top of the box, aligned as asked, and
// is never clipped to it. The background is always transparent.
struct Etichetta {
  std::string testo;  // Windows-1252 bytes; CR LF or LF break lines
  Rettangolo posto;
  Carattere carattere;
  uint32_t colore = 0;
  Allineamento allineamento = Allineamento::Centro;
  bool visibile = true;
};

// Size in twips that a text takes in a font; the widget measures with the real
// font, the tests with a fixed rule.
using MisuraTesto = std::function<Dimensione(std::string_view testo, const Carattere& carattere)>;

}  // namespace Disegno
