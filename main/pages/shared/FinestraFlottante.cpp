/*
 * Builds a child window with its own caption strip, close box and client area, and ties its
 * visibility to the program. Showing it registers it with the page registry and runs
 * Form_Activate; hiding it removes it and enables the pages behind. The close box reaches that
 * path through Chiudi, which first lets the derived form refuse. Sizes are given in twips and
 * converted to pixels here.
 */
#include "main/pages/shared/FinestraFlottante.h"

#include <QHideEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QToolButton>

#include "common/ui/Colori.h"
#include "common/ui/Twips.h"

namespace {

constexpr uint32_t COLORE_TITOLO = 0x8A4A1F;  // a dark blue caption strip

}  // namespace

FinestraFlottante::FinestraFlottante(const AmbientePagina& ambiente, QWidget* parent, const char* nome, uint32_t coloreSfondo)
    : FormPagina(parent, nome), principale_(ambiente) {
  setAutoFillBackground(true);
  QPalette pal = palette();
  // The window's own background shows as the caption strip and as the thin border that resizeEvent
  // leaves around the area.
  pal.setColor(QPalette::Window, Colori::ColoreQt(COLORE_TITOLO));
  setPalette(pal);

  titolo_ = new QLabel(this);
  titolo_->setObjectName("Titolo");
  QPalette palTitolo = titolo_->palette();
  palTitolo.setColor(QPalette::WindowText, Qt::white);
  titolo_->setPalette(palTitolo);
  titolo_->setIndent(Twips::InPixel(90));

  PulsanteChiudi = new QToolButton(this);
  PulsanteChiudi->setObjectName("PulsanteChiudi");
  PulsanteChiudi->setText(QStringLiteral("X"));
  PulsanteChiudi->setFocusPolicy(Qt::NoFocus);
  connect(PulsanteChiudi, &QToolButton::clicked, this, &FinestraFlottante::Chiudi);

  area_ = new QWidget(this);
  area_->setObjectName("Area");
  area_->setAutoFillBackground(true);
  QPalette palArea = area_->palette();
  palArea.setColor(QPalette::Window, Colori::ColoreQt(coloreSfondo));
  area_->setPalette(palArea);
}

// The registry was given this pointer, so it is removed here too, in case the window is destroyed
// while still shown.
FinestraFlottante::~FinestraFlottante() { principale_.Pagine.RimuoviFinestra(this); }

void FinestraFlottante::setVisible(bool visibile) {
  FormPagina::setVisible(visibile);
  if (visibile)
    principale_.Pagine.RegistraFinestra(this);
  else
    principale_.Pagine.RimuoviFinestra(this);
}

void FinestraFlottante::Form_Unload() {
  int16_t cancel = 0;
  Form_QueryUnload(cancel, UNLOAD_CODICE);
}

void FinestraFlottante::Caption(const QString& testo) {
  titolo_->setText(testo);
  setWindowTitle(testo);
}

QString FinestraFlottante::Caption() const { return titolo_->text(); }

void FinestraFlottante::DimensioniArea(int larghezza, int altezza) {
  // Mirrors resizeEvent: one pixel of border left, right and below. The title height is converted
  // on its own in both places, so rounding cannot make the area a pixel too small.
  resize(Twips::InPixel(larghezza) + 2, Twips::InPixel(ALTEZZA_TITOLO) + Twips::InPixel(altezza) + 1);
}

int FinestraFlottante::LarghezzaArea() const { return Twips::DaPixel(area_->width()); }
int FinestraFlottante::AltezzaArea() const { return Twips::DaPixel(area_->height()); }

void FinestraFlottante::Chiudi() {
  int16_t cancel = 0;
  Form_QueryUnload(cancel, UNLOAD_UTENTE);
  // The form refuses by setting cancel to a nonzero value. Otherwise hide() runs setVisible and
  // hideEvent, which do the removal and enable the pages.
  if (cancel == 0) hide();
}

void FinestraFlottante::resizeEvent(QResizeEvent* evento) {
  const int titolo = Twips::InPixel(ALTEZZA_TITOLO);
  // With a 22 pixel strip the box is 18 pixels square, 2 pixels from the top and right edges, and
  // the label ends 2 pixels before it.
  const int lato = titolo - 4;
  titolo_->setGeometry(0, 0, width() - lato - 4, titolo);
  PulsanteChiudi->setGeometry(width() - lato - 2, 2, lato, lato);
  area_->setGeometry(1, titolo, width() - 2, height() - titolo - 1);
  FormPagina::resizeEvent(evento);
}

// Esc does not pass through Chiudi, so Form_QueryUnload is not asked here.
void FinestraFlottante::TastoEsc() {
  principale_.AbilitaDisabilitaForm(true);
  principale_.SelezioneScheda(SCHEDA_MENU);
}

void FinestraFlottante::showEvent(QShowEvent* evento) {
  FormPagina::showEvent(evento);
  Form_Activate();
}

void FinestraFlottante::hideEvent(QHideEvent* evento) {
  FormPagina::hideEvent(evento);
  // A spontaneous hide comes from the window system, for instance when the main window is
  // minimised. The floating window is still open then, so the pages behind must stay as they are.
  if (!evento->spontaneous()) principale_.AbilitaDisabilitaForm(true);
}
