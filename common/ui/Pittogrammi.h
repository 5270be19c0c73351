#pragma once
// Pictograms for the picture buttons of the pages that have no picture file of their
// own: drawn in code, on a transparent square of the size asked (pixels), in a dark
// grey that reads on every button face.

#include <QPixmap>

namespace Pittogrammi {

QPixmap Annulla(int lato);   // undo: an arrow that turns back to the left
QPixmap Azzera(int lato);    // reset to the default: a closed circular arrow
QPixmap Piu(int lato);       // a thick plus (raise, enrich)
QPixmap Meno(int lato);      // a thick minus (lower, lean)
QPixmap Cancella(int lato);  // erase: a waste bin

}  // namespace Pittogrammi
