/*
 * Paints the lamp-bar indicator from the shapes and labels its model computes, and decides how
 * much of the widget each change repaints. Setters and painting first call Sincronizza, which
 * gives the model the widget's present size, and only then change or read the model. A new value
 * repaints just the shapes that differ from before, while captions and appearance settings repaint
 * the whole widget. The model works in twips; DisegnoQt and Twips convert to and from pixels.
 */
#include "common/ui/SlideIndicatore.h"

#include <QPainter>
#include <QRegion>

#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/Twips.h"

SlideIndicatore::SlideIndicatore(QWidget* parent) : QWidget(parent) {
  resize(Twips::InPixel(ModelloSlideIndicatore::LARGHEZZA_PROGETTO),
         Twips::InPixel(ModelloSlideIndicatore::ALTEZZA_PROGETTO));
}

void SlideIndicatore::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  // The model is resized only on a real difference, so calling this at each entry point costs
  // little. A widget of 492 x 92 pixels counts as 7380 x 1380 twips.
  if (larghezza != modello_.LarghezzaRiferimento() || altezza != modello_.AltezzaRiferimento()) {
    if (modello_.Ridimensiona(larghezza, altezza)) update();
  }
}

const ModelloSlideIndicatore& SlideIndicatore::Modello() {
  Sincronizza();
  return modello_;
}

void SlideIndicatore::SL_ValOre(double valore) {
  Sincronizza();
  // Only the lamps, bars and cursor that changed are repainted, each in its place.
  const auto lampade = modello_.Lampade();
  // These copies must be taken before the value is set; references into the model would already
  // show the new state and no difference would be found.
  const auto barre = modello_.Barre();
  const Disegno::Forma cursore = modello_.Cursore();
  modello_.SL_ValOre(valore);
  QRegion cambiato;
  auto confronta = [&](const Disegno::Forma& prima, const Disegno::Forma& dopo) {
    if (prima == dopo) return;
    // Both places are added: the old one to erase the shape, the new one to draw it.
    for (const Disegno::Forma* f : {&prima, &dopo}) {
      // Room for the border and the antialiased edge: a border of 1 gives a margin of 3 pixels on
      // each side.
      const int margine = f->spessoreBordo + 2;
      cambiato += DisegnoQt::InPixel(f->posto).toAlignedRect().adjusted(-margine, -margine, margine, margine);
    }
  };
  // The old count bounds the loop, so setting a value must not leave the model with fewer lamps;
  // the same holds for the bars.
  for (size_t i = 0; i < lampade.size(); ++i) confronta(lampade[i], modello_.Lampade()[i]);
  for (size_t i = 0; i < barre.size(); ++i) confronta(barre[i], modello_.Barre()[i]);
  confronta(cursore, modello_.Cursore());
  if (!cambiato.isEmpty()) update(cambiato);
}

// A caption repaints only when the label's text really changes.
#define GSK_DIDASCALIA(Nome, Etichetta)                     \
  void SlideIndicatore::Nome(std::string_view testo) {      \
    Sincronizza();                                          \
    const bool cambia = modello_.Etichetta().testo != testo; \
    modello_.Nome(testo);                                   \
    if (cambia) update();                                   \
  }
// The old text is read before the model's setter runs, since afterwards the two would always
// match. The setter is called even for an equal text.
GSK_DIDASCALIA(SL_STRTit, Titolo)
GSK_DIDASCALIA(SL_STRLef, EtichettaSinistra)
GSK_DIDASCALIA(SL_STRRig, EtichettaDestra)
GSK_DIDASCALIA(SL_STRVal, EtichettaCentro)
#undef GSK_DIDASCALIA

// Appearance properties apply at once.
#define GSK_ASPETTO(Nome, Tipo)         \
  void SlideIndicatore::Nome(Tipo v) {  \
    Sincronizza();                      \
    modello_.Nome(v);                   \
    update();                           \
  }
GSK_ASPETTO(SL_TITLEFont_Colore, uint32_t)
GSK_ASPETTO(SL_TITLEFont_Nome, std::string_view)
GSK_ASPETTO(SL_TITLEFont_Bold, bool)
GSK_ASPETTO(SL_OTHERFont_Colore, uint32_t)
GSK_ASPETTO(SL_OTHERFont_Nome, std::string_view)
GSK_ASPETTO(SL_OTHERFont_Bold, bool)
GSK_ASPETTO(SL_BACK_Color, uint32_t)
GSK_ASPETTO(SL_BARRA_Color, uint32_t)
GSK_ASPETTO(SL_BORDER_Color, uint32_t)
GSK_ASPETTO(SL_LambTy, bool)
GSK_ASPETTO(SL_ShpBkVis, bool)
#undef GSK_ASPETTO

void SlideIndicatore::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  Sincronizza();
}

void SlideIndicatore::paintEvent(QPaintEvent*) {
  Sincronizza();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // Qt clips the painter to the region asked for in update, so drawing the full scene here still
  // touches only the changed places.
  p.fillRect(rect(), Colori::ColoreQt(Colori::FINESTRA));
  // Back to front.
  DisegnoQt::DisegnaForma(p, modello_.Cornice());
  DisegnoQt::DisegnaForma(p, modello_.Fascia());
  for (const auto& l : modello_.Lampade()) DisegnoQt::DisegnaForma(p, l);
  DisegnoQt::DisegnaEtichetta(p, modello_.Titolo());
  DisegnoQt::DisegnaEtichetta(p, modello_.EtichettaSinistra());
  DisegnoQt::DisegnaEtichetta(p, modello_.EtichettaDestra());
  DisegnoQt::DisegnaEtichetta(p, modello_.EtichettaCentro());
  for (const auto& b : modello_.Barre()) DisegnoQt::DisegnaForma(p, b);
  DisegnoQt::DisegnaForma(p, modello_.Cursore());
}
