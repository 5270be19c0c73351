#pragma once
// What the home menu, the two top bars and the language bar have in common: a
// borderless child form with a background colour and picture, the frame rectangle
// over the whole form (SHP_Contorno), key preview for Esc (back to the home menu)
// and the layout rule of a resize (every control scaled by the width and height
// ratios, optionally its font by the width ratio, as the page forms scale theirs).

#include <QPixmap>
#include <QWidget>
#include <cstdint>

#include "main/shell/ScalaControlli.h"

class NavigazioneMenu;

class FormMenuGsk : public QWidget {
  Q_OBJECT

 public:
  // Size in twips; scalaFont: a resize also scales the controls' fonts.
  FormMenuGsk(QWidget* parent, NavigazioneMenu& navigazione, int larghezzaTwips, int altezzaTwips, bool scalaFont);

  // Form state of the layout rule: the size last laid out (whole twips) and the
  // font scale (the width ratio; 1.0 while the fonts do not follow the size).
  int LarghezzaRicordata() const { return scala_.LarghezzaApplicata(); }
  int AltezzaRicordata() const { return scala_.AltezzaApplicata(); }
  float ScalaFont() const { return conScalaFont_ ? static_cast<float>(scala_.RapportoLarghezza()) : 1.0f; }

  void ImpostaSfondo(uint32_t colore, const QPixmap& immagine);
  void BordoContorno(uint32_t colore) { bordoContorno_ = colore; update(); }
  uint32_t BordoContorno() const { return bordoContorno_; }

 protected:
  // Creates nothing: registers a control with its design place (twips) and places
  // it; a resize scales it from there.
  void Registra(QWidget& controllo, int left, int top, int width, int height);
  // Lays out at the current size (load).
  void RicordaDimensioni();
  // Key preview: a key-up of Esc on the form or any of its controls opens the home
  // menu. Controls created after the constructor are hooked by this call.
  void AnteprimaTasti();

  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

  NavigazioneMenu& navigazione_;

 private:
  void Tasto(int codice);

  bool conScalaFont_;
  ScalaControlli scala_;
  QPixmap sfondo_;
  uint32_t bordoContorno_ = 0x999999u;
};
